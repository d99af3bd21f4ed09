// Copies of the program forked on one person file report each save,
// deletion, edit and overwrite through a pipe; the ledger of those reports
// tells which persons the final file still owes.
#pragma once

#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A person of the table as one word: names and year, as the file is compared.
std::string person_key(int slot);
// Every person of the table, each after a blank.
std::string table_keys();
// A new person at the table's end, named by the round, the copy and its
// number within the copy, registered as the form registers one.
void register_numbered_person(int round, int copy, int number, int year);

long microseconds_now();

// Every person line of a file's bytes, as person_key writes them (the
// lines are "family_ given_ a_ b_ year month day").
std::set<std::string> persons_in_lines(const std::string &bytes);

// The copies' reports, read until every copy has closed the pipe; when
// killing, victim is killed outright kill_after microseconds in, and killed
// counts it.
std::string gather_reports(int channel, bool killing, pid_t victim, long kill_after, int &killed);

struct save_ledger {
    // When (event and round) each person was first seen saved.
    std::map<std::string, std::pair<long, int>> first_saved;
    // When a user deleted or edited the person.
    std::map<std::string, long> removed_at;
    // Each overwrite: when, and the persons it kept.
    struct overwrite {
        long event;
        int round;
        std::set<std::string> kept;
    };
    std::vector<overwrite> overwrites;

    // A report: its kind (S saved, D deleted or edited, O overwritten) and
    // the keys after it.
    void note(const std::string &kind, const std::vector<std::string> &keys, long event, int round);
    // Whether a user's own choice may have taken the person out of the file.
    bool may_be_gone(const std::string &key, const std::pair<long, int> &saved) const;
};
