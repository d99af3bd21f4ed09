/*
 * Makes persons with predictable names, collects the reports about them and judges which may be
 * absent at the end. person_key and persons_in_lines build the same family/given/year key, one
 * from the table and one from file bytes, so the two can be compared. save_ledger takes in reports
 * through note, and may_be_gone reads what they left.
 */
#include "support/copies_ledger.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "register/person_table.h"

std::string person_key(int slot)
{
    return std::string(person_table.family_kanji[slot]) + "/" + person_table.given_kanji[slot] + "/"
        + std::to_string(person_table.birth_year[slot]);
}

std::string table_keys()
{
    std::string keys;
    for (int slot = 0; slot < person_count; ++slot)
        keys += " " + person_key(slot);
    return keys;
}

void register_numbered_person(int round, int copy, int number, int year)
{
    int slot = person_count;
    clear_slot(slot);
    std::snprintf(person_table.family_kanji[slot], KANJI_NAME_BYTES, "r%dc%dn%d", round, copy, number);
    std::snprintf(person_table.given_kanji[slot], KANJI_NAME_BYTES, "g");
    std::snprintf(person_table.family_romaji[slot], ROMAJI_NAME_BYTES, "a");
    std::snprintf(person_table.given_romaji[slot], ROMAJI_NAME_BYTES, "b");
    person_table.birth_year[slot] = year;
    person_table.birth_month[slot] = 1;
    person_table.birth_day[slot] = 2;
    person_table.file_line[slot] = 0;
    // Counted only once the slot is filled.
    ++person_count;
    note_table_change(CHANGED_BY_REGISTRATION);
}

long microseconds_now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000L + now.tv_nsec / 1000;
}

std::set<std::string> persons_in_lines(const std::string &bytes)
{
    std::set<std::string> persons;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string family;
        std::string given;
        std::string skipped;
        long year = 0;
        // "r1c0n2_ g_ a_ b_ 1990 1 2" gives "r1c0n2/g/1990"; a line without five such words is
        // skipped.
        if (words >> family >> given >> skipped >> skipped >> year)
            persons.insert(family.substr(0, family.size() - 1) + "/"
                           + given.substr(0, given.size() - 1) + "/" + std::to_string(year));
    }
    return persons;
}

std::string gather_reports(int channel, bool killing, pid_t victim, long kill_after, int &killed)
{
    const long started = microseconds_now();
    bool victim_killed = false;
    std::string received;
    // Without this a quiet pipe would block read and delay the kill past its time.
    fcntl(channel, F_SETFL, O_NONBLOCK);
    for (;;) {
        // A pid of 0 or below would make kill signal a whole group of processes.
        if (killing && !victim_killed && victim > 0 && microseconds_now() - started >= kill_after) {
            victim_killed = kill(victim, SIGKILL) == 0;
            killed += victim_killed;
        }
        char chunk[4096];
        ssize_t got = read(channel, chunk, sizeof chunk);
        // Zero means that no writer holds the pipe open any more.
        if (got == 0)
            break;
        if (got > 0)
            received.append(chunk, static_cast<std::size_t>(got));
        else
            usleep(200);
    }
    return received;
}

void save_ledger::note(const std::string &kind, const std::vector<std::string> &keys, long event, int round)
{
    // Pushed before the keys are read, so an overwrite that kept nobody is recorded too.
    if (kind == "O")
        overwrites.push_back({event, round, {}});
    for (const std::string &key : keys) {
        if (kind == "O")
            overwrites.back().kept.insert(key);
        // emplace leaves an earlier entry alone, so the first save stands, while a later removal
        // replaces the one before.
        if (kind == "S")
            first_saved.emplace(key, std::make_pair(event, round));
        else if (kind == "D")
            removed_at[key] = event;
    }
}

bool save_ledger::may_be_gone(const std::string &key, const std::pair<long, int> &saved) const
{
    bool gone = removed_at.count(key) > 0;
    // A copy reports its save only once it is done: an overwrite asked
    // about in the same round may have come after it, though reported
    // before.
    for (const overwrite &over : overwrites)
        gone = gone || ((over.event > saved.first || over.round == saved.second) && over.kept.count(key) == 0);
    return gone;
}
