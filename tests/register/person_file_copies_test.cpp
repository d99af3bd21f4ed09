// Several copies of the program on one person file, each registering,
// editing, deleting and saving at random, with random answers when another
// copy saved meanwhile, and killed at random moments: every person a copy
// saw saved is in the final file, unless a user deleted or edited that
// person, or answered a question by overwriting another copy's save.
#include "register/person_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/person_file_fixture.h"
#include "register/person_merge.h"
#include "register/person_table.h"
#include "support/capture_stream.h"

namespace {

constexpr int ROUNDS = 25;
constexpr int COPIES = 3;
constexpr int STEPS = 12;
constexpr long KILL_WINDOW_MICROSECONDS = 60000;

// A person as one word: names and date, as the final file is compared.
std::string key_of(int slot)
{
    return std::string(person_table.family_kanji[slot]) + "/" + person_table.given_kanji[slot] + "/"
        + std::to_string(person_table.birth_year[slot]);
}

// One line to the parent: a pipe write of less than PIPE_BUF is never torn
// by another copy's.
void report(int channel, const std::string &line)
{
    std::string text = line + "\n";
    if (write(channel, text.data(), text.size()) < 0)
        _exit(4);
}

// A save as the title menu makes it, with a random answer to the question
// of a changed file. True when the file then holds the table.
bool save_with_answer(const char *path, std::mt19937 &random, int channel)
{
    std::int16_t result = save_person_file(path);
    while (result == SAVE_FILE_CHANGED) {
        int answer = std::uniform_int_distribution<int>(0, 9)(random);
        if (answer == 0) {
            report(channel, "N");  // keeps the file: this copy's changes stay unsaved
            return false;
        }
        if (answer == 1) {
            // Overwrites what the other copies saved: only this table's
            // persons stay.
            std::string kept = "O";
            for (int slot = 0; slot < person_count; ++slot)
                kept += " " + key_of(slot);
            report(channel, kept);
            result = save_person_file(path, true);
            continue;
        }
        if (merge_with_person_file(path) != 0)
            return false;
        result = save_person_file(path);
    }
    return result == SAVE_DONE;
}

void run_steps(const std::string &path, int round, int copy, unsigned seed, int channel);

// A copy in a child process: a failed save's screen would wait for a key,
// and what it showed is reported.
[[noreturn]] void run_copy(const std::string &path, int round, int copy, unsigned seed, int channel)
{
    try {
        run_steps(path, round, copy, seed, channel);
    } catch (const program_exit &) {
        report(channel, "F");
        _exit(5);
    }
    if (captured_output().find("File Open Error") != std::string::npos)
        report(channel, "F");
    _exit(0);
}

void run_steps(const std::string &path, int round, int copy, unsigned seed, int channel)
{
    capture_reset();
    capture_keys(std::string(STEPS, 'x'));
    clear_person_table();
    load_person_file(path.c_str());
    std::mt19937 random(seed);
    int registered = 0;
    for (int step = 0; step < STEPS; ++step) {
        int action = std::uniform_int_distribution<int>(0, 9)(random);
        if (action < 4 && person_count < REGISTER_LIMIT) {
            int slot = person_count;
            clear_slot(slot);
            std::snprintf(person_table.family_kanji[slot], KANJI_NAME_BYTES, "r%dc%dn%d", round, copy,
                          registered++);
            std::snprintf(person_table.given_kanji[slot], KANJI_NAME_BYTES, "g");
            std::snprintf(person_table.family_romaji[slot], ROMAJI_NAME_BYTES, "a");
            std::snprintf(person_table.given_romaji[slot], ROMAJI_NAME_BYTES, "b");
            person_table.birth_year[slot] = 1900 + step;
            person_table.birth_month[slot] = 1;
            person_table.birth_day[slot] = 2;
            person_table.file_line[slot] = 0;
            ++person_count;
            note_table_change(CHANGED_BY_REGISTRATION);
        } else if (action < 5 && person_count > 0) {
            int index = std::uniform_int_distribution<int>(0, person_count - 1)(random);
            report(channel, "D " + key_of(index));
            delete_person(index);
        } else if (action < 6 && person_count > 0) {
            int index = std::uniform_int_distribution<int>(0, person_count - 1)(random);
            report(channel, "D " + key_of(index));  // the old version goes
            person_table.birth_year[index] += 1000;
            note_table_change(CHANGED_BY_CORRECTION);
        } else if (save_with_answer(path.c_str(), random, channel)) {
            std::string saved = "S";
            for (int slot = 0; slot < person_count; ++slot)
                saved += " " + key_of(slot);
            report(channel, saved);
        }
    }
}

long microseconds_now()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000L + now.tv_nsec / 1000;
}

// Every person line of the file, those past the hundredth too, as key_of
// writes them: the lines are "family_ given_ a_ b_ year month day".
std::set<std::string> persons_in_file(const std::string &path)
{
    std::set<std::string> persons;
    std::istringstream lines(read_file(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string family;
        std::string given;
        std::string skipped;
        long year = 0;
        if (words >> family >> given >> skipped >> skipped >> year)
            persons.insert(family.substr(0, family.size() - 1) + "/"
                           + given.substr(0, given.size() - 1) + "/" + std::to_string(year));
    }
    return persons;
}

TEST(person_file_copies, no_saved_person_goes_missing_unasked)
{
    scratch_directory directory;
    const std::string path = directory.path("numeria.DAT");
    write_file(path, "");
    std::mt19937 random(20261220);
    // When (event and round) each person was first seen saved, and whether a
    // user deleted or edited it.
    std::map<std::string, std::pair<long, int>> first_saved;
    std::map<std::string, long> removed_at;
    // Each overwrite: when (event and round), and the persons it kept.
    struct overwrite {
        long event;
        int round;
        std::set<std::string> kept;
    };
    std::vector<overwrite> overwrites;
    long event = 0;
    int killed = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        std::vector<pid_t> copies;
        for (int copy = 0; copy < COPIES; ++copy) {
            unsigned seed = static_cast<unsigned>(random());
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(channel[0]);
                run_copy(path, round, copy, seed, channel[1]);
            }
            copies.push_back(child);
        }
        close(channel[1]);
        // One copy killed at a random moment of the round.
        long started = microseconds_now();
        long kill_after = std::uniform_int_distribution<long>(0, KILL_WINDOW_MICROSECONDS)(random);
        pid_t victim = copies[std::uniform_int_distribution<std::size_t>(0, COPIES - 1)(random)];
        bool victim_killed = false;
        std::string received;
        for (;;) {
            if (!victim_killed && microseconds_now() - started >= kill_after) {
                victim_killed = kill(victim, SIGKILL) == 0;
                killed += victim_killed;
            }
            char chunk[4096];
            fcntl(channel[0], F_SETFL, O_NONBLOCK);
            ssize_t got = read(channel[0], chunk, sizeof chunk);
            if (got == 0)
                break;
            if (got > 0)
                received.append(chunk, static_cast<std::size_t>(got));
            else
                usleep(200);
        }
        close(channel[0]);
        for (pid_t copy : copies) {
            int status = 0;
            ASSERT_EQ(waitpid(copy, &status, 0), copy);
            ASSERT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0)
                        || (WIFSIGNALED(status) && copy == victim))
                << "a copy failed in round " << round;
        }
        std::istringstream lines(received);
        std::string line;
        while (std::getline(lines, line)) {
            ++event;
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            EXPECT_NE(kind, "F") << "a save failed in round " << round;
            if (kind == "O")
                overwrites.push_back({event, round, {}});
            for (std::string key; words >> key;) {
                if (kind == "O")
                    overwrites.back().kept.insert(key);
                if (kind == "S")
                    first_saved.emplace(key, std::make_pair(event, round));
                else if (kind == "D")
                    removed_at[key] = event;
            }
        }
    }
    const std::set<std::string> final_persons = persons_in_file(path);
    int checked = 0;
    for (const auto &[key, saved] : first_saved) {
        bool may_be_gone = removed_at.count(key) > 0;
        // A copy reports its save only once it is done: an overwrite asked
        // about in the same round may have come after it, though reported
        // before.
        for (const overwrite &over : overwrites)
            may_be_gone = may_be_gone
                || ((over.event > saved.first || over.round == saved.second) && over.kept.count(key) == 0);
        if (may_be_gone)
            continue;
        ++checked;
        EXPECT_TRUE(final_persons.count(key) > 0) << key << " was saved and is gone";
    }
    std::cout << first_saved.size() << " persons seen saved, " << checked
              << " of them never deleted, edited or overwritten, all checked; " << killed
              << " copies killed; " << final_persons.size() << " persons in the file\n";
    EXPECT_GT(checked, 0);
}

} // namespace
