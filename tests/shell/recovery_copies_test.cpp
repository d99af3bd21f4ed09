// Copies of the program started one round after another on one person
// file, a few at a time: each is offered the recovery file that an ended
// copy left and answers at random, registers, edits, deletes and saves with
// random answers when another copy saved meanwhile, and is ended by a
// terminating signal in a wait (its table going to a recovery file) or
// killed outright. A ledger of what each copy showed as saved, and of what
// the users chose to delete, edit or overwrite, must find every person
// owed in the final file.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_merge.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "shell/recovery_question.h"
#include "support/capture_stream.h"
#include "support/copies_ledger.h"

namespace {

constexpr int ROUNDS = 400;
// CI's bound on the whole test; the rounds stop when it is near.
constexpr long TIME_BOUND_MICROSECONDS = 40L * 1000000;
constexpr int COPIES = 3;
constexpr int STEPS = 10;
constexpr long KILL_WINDOW_MICROSECONDS = 30000;

// The signals whose default action ends the program: each ends a copy in
// its wait for a key, where the program notices them.
const int ENDING_SIGNALS[] = {SIGHUP,  SIGTERM,   SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2,
                              SIGALRM, SIGXCPU,   SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP,
                              SIGPWR,  SIGSTKFLT, SIGIO};

const char RECOVERY_QUESTION[] = "このデータを読み込みますか？";
const char TAKEN_ELSEWHERE[] = "このデータはほかのコピーが読み込みました";
const char UNREADABLE[] = "読めません";

// The copy's number and round, before each line, for a failure's trace.
std::string reporter;

void report(int channel, const std::string &line)
{
    std::string text = reporter + " " + line + "\n";
    if (write(channel, text.data(), text.size()) < 0)
        _exit(4);
}

// The program as it starts: nothing held.
void start_afresh()
{
    std::memset(&person_table, 0, sizeof person_table);
    person_count = 0;
    person_table_changes = 0;
    saved_table = {};
    loaded_file.length = 0;
    loaded_file.lines = 0;
    loaded_file.header_length = 0;
    merged_past_table.length = 0;
    person_file_seen = {};
    recovery_file = {};
    capture_reset();
}

// A save as the menu makes it, with a random answer to the question of a
// changed file (Y overwrites, M merges, N keeps the file).
bool save_with_answer(const char *path, std::mt19937 &random, int channel)
{
    std::int16_t result = save_person_file(path);
    while (result == SAVE_FILE_CHANGED) {
        int answer = std::uniform_int_distribution<int>(0, 19)(random);
        if (answer < 2) {
            report(channel, "N");
            return false;
        }
        if (answer == 2) {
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

void run_steps(const std::string &path, int round, int copy, std::mt19937 &random, int channel)
{
    int ending = std::uniform_int_distribution<int>(0, 2 * STEPS)(random);
    int registered = 0;
    for (int step = 0; step < STEPS; ++step) {
        if (step == ending) {
            // A signal while the copy waits for a key: the table goes to a
            // recovery file and the copy ends.
            // Each signal in turn, and a real-time one after them.
            std::size_t which =
                static_cast<std::size_t>(round * COPIES + copy) % (std::size(ENDING_SIGNALS) + 1);
            int number = which < std::size(ENDING_SIGNALS) ? ENDING_SIGNALS[which] : SIGRTMIN + 3;
            report(channel, "K");
            capture_signal(number);
            read_key();
            report(channel, "F not ended");
            return;
        }
        // Deletions and edits are rare: each makes a person no longer owed.
        int action = std::uniform_int_distribution<int>(0, 39)(random);
        if (action < 16 && person_count < REGISTER_LIMIT) {
            register_numbered_person(round, copy, registered++, 1900 + step);
        } else if (action < 17 && person_count > 0) {
            int index = std::uniform_int_distribution<int>(0, person_count - 1)(random);
            report(channel, "D " + person_key(index));
            delete_person(index);
        } else if (action < 18 && person_count > 0) {
            int index = std::uniform_int_distribution<int>(0, person_count - 1)(random);
            report(channel, "D " + person_key(index));  // the old version goes
            person_table.birth_year[index] += 1000;
            note_table_change(CHANGED_BY_CORRECTION);
        } else if (save_with_answer(path.c_str(), random, channel)) {
            report(channel, "S" + table_keys());
        }
    }
}

// A copy in a child process, from its start to its end.
[[noreturn]] void run_copy(const std::string &path, int round, int copy, unsigned seed, int channel)
{
    std::mt19937 random(seed);
    reporter = std::to_string(round) + "." + std::to_string(copy);
    try {
        start_afresh();
        if (access(path.c_str(), F_OK) == 0)
            load_person_file(path.c_str());
        // The answer, and a key for any line that waits after it.
        bool taking = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        capture_keys(std::string(taking ? "Y" : "N") + "xx");
        ask_about_recovery_file(path.c_str());
        const std::string &shown = captured_output();
        if (shown.find(RECOVERY_QUESTION) != std::string::npos)
            report(channel, taking && shown.find(TAKEN_ELSEWHERE) == std::string::npos
                                    && shown.find(UNREADABLE) == std::string::npos
                                ? "T"
                                : "R");
        capture_reset();
        run_steps(path, round, copy, random, channel);
    } catch (const program_exit &end) {
        // Only a signal ends a copy, with a recovery file written when
        // anything was unsaved.
        if (end.status <= 128
            || (!end.farewell.empty() && end.farewell.rfind("Saved the unsaved data: ", 0) != 0))
            report(channel, "F " + std::to_string(end.status) + " " + end.farewell);
        _exit(0);
    }
    if (captured_output().find("File Open Error") != std::string::npos)
        report(channel, "F File Open Error");
    _exit(0);
}

std::string read_whole(const std::string &path)
{
    std::string bytes;
    if (FILE *file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, got);
        std::fclose(file);
    }
    return bytes;
}

struct scratch_folder {
    scratch_folder()
    {
        char pattern[] = "/tmp/numeria-copies-XXXXXX";
        root = mkdtemp(pattern);
    }
    ~scratch_folder() { std::filesystem::remove_all(root); }
    std::string root;
};

TEST(recovery_copies, no_person_shown_saved_is_lost_without_a_choice)
{
    scratch_folder folder;
    const std::string path = folder.root + "/numeria.DAT";
    std::mt19937 random(20270103);
    save_ledger ledger;
    long event = 0;
    int rounds = 0;
    int signalled = 0;
    int killed = 0;
    int taken = 0;
    std::set<std::string> owed;       // after the last round
    std::set<std::string> ever_owed;  // after any round
    std::set<std::string> lost;
    const long started = microseconds_now();
    for (; rounds < ROUNDS && microseconds_now() - started < TIME_BOUND_MICROSECONDS; ++rounds) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        // One copy alone at times, so that one start follows another's end.
        int running = std::uniform_int_distribution<int>(1, COPIES)(random);
        std::vector<pid_t> copies;
        for (int copy = 0; copy < running; ++copy) {
            unsigned seed = static_cast<unsigned>(random());
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(channel[0]);
                run_copy(path, rounds, copy, seed, channel[1]);
            }
            copies.push_back(child);
        }
        close(channel[1]);
        // In every other round one copy is killed outright at a random moment:
        // what it had not saved is gone, as the user would expect.
        long kill_after = std::uniform_int_distribution<long>(0, KILL_WINDOW_MICROSECONDS)(random);
        bool killing = rounds % 2 == 1;
        pid_t victim = copies[std::uniform_int_distribution<std::size_t>(0, copies.size() - 1)(random)];
        const std::string received = gather_reports(channel[0], killing, victim, kill_after, killed);
        close(channel[0]);
        for (pid_t copy : copies) {
            int status = 0;
            ASSERT_EQ(waitpid(copy, &status, 0), copy);
            ASSERT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0)
                        || (WIFSIGNALED(status) && killing && copy == victim))
                << "a copy failed in round " << rounds;
        }
        std::istringstream lines(received);
        for (std::string line; std::getline(lines, line);) {
            ++event;
            std::istringstream words(line);
            std::string who;
            std::string kind;
            words >> who >> kind;
            EXPECT_NE(kind, "F") << line << " in round " << rounds;
            signalled += kind == "K";
            taken += kind == "T";
            ledger.note(kind, {std::istream_iterator<std::string>(words), {}}, event, rounds);
        }
        // After each round, while no later choice can excuse a loss.
        const std::set<std::string> in_file = persons_in_lines(read_whole(path));
        owed.clear();
        for (const auto &[key, saved] : ledger.first_saved) {
            if (ledger.may_be_gone(key, saved))
                continue;
            owed.insert(key);
            if (in_file.count(key) == 0 && lost.insert(key).second)
                ADD_FAILURE() << key << " was shown saved in round " << saved.second
                              << " and is gone after round " << rounds << ", with no one asked";
        }
        ever_owed.insert(owed.begin(), owed.end());
    }
    std::ostringstream figures;
    figures << "recovery copies: " << rounds << " rounds, " << signalled
            << " copies ended by a signal, " << killed << " killed, " << taken
            << " recovery files taken; " << ever_owed.size() << " persons owed after some round, "
            << owed.size() << " after the last; " << lost.size() << " persons lost\n";
    std::cout << figures.str();
    // tools/test shows the figures of tests that pass, too.
    if (const char *kept = std::getenv("NUMERIA_TEST_FIGURES"); kept != nullptr && *kept != '\0')
        std::ofstream(kept, std::ios::app) << figures.str();
    EXPECT_GT(owed.size(), 0u);
    EXPECT_GT(taken, 0);
}

} // namespace
