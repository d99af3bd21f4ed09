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
#include <iterator>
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
#include "support/copies_ledger.h"

namespace {

constexpr int ROUNDS = 25;
constexpr int COPIES = 3;
constexpr int STEPS = 12;
constexpr long KILL_WINDOW_MICROSECONDS = 60000;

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
            report(channel, "O" + table_keys());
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
            register_numbered_person(round, copy, registered++, 1900 + step);
        } else if (action < 5 && person_count > 0) {
            int index = std::uniform_int_distribution<int>(0, person_count - 1)(random);
            report(channel, "D " + person_key(index));
            delete_person(index);
        } else if (action < 6 && person_count > 0) {
            int index = std::uniform_int_distribution<int>(0, person_count - 1)(random);
            report(channel, "D " + person_key(index));  // the old version goes
            person_table.birth_year[index] += 1000;
            note_table_change(CHANGED_BY_CORRECTION);
        } else if (save_with_answer(path.c_str(), random, channel)) {
            report(channel, "S" + table_keys());
        }
    }
}

TEST(person_file_copies, no_saved_person_goes_missing_unasked)
{
    scratch_directory directory;
    const std::string path = directory.path("numeria.DAT");
    write_file(path, "");
    std::mt19937 random(20261220);
    save_ledger ledger;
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
        long kill_after = std::uniform_int_distribution<long>(0, KILL_WINDOW_MICROSECONDS)(random);
        pid_t victim = copies[std::uniform_int_distribution<std::size_t>(0, COPIES - 1)(random)];
        const std::string received = gather_reports(channel[0], true, victim, kill_after, killed);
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
            ledger.note(kind, {std::istream_iterator<std::string>(words), {}}, event, round);
        }
    }
    const std::set<std::string> final_persons = persons_in_lines(read_file(path));
    int checked = 0;
    for (const auto &[key, saved] : ledger.first_saved) {
        if (ledger.may_be_gone(key, saved))
            continue;
        ++checked;
        EXPECT_TRUE(final_persons.count(key) > 0) << key << " was saved and is gone";
    }
    std::cout << ledger.first_saved.size() << " persons seen saved, " << checked
              << " of them never deleted, edited or overwritten, all checked; " << killed
              << " copies killed; " << final_persons.size() << " persons in the file\n";
    EXPECT_GT(checked, 0);
}

} // namespace
