// Saves that fail or are cut short: the old file stays whole, the table stays
// as it was, and the program goes on.
#include "register/person_file.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <iostream>
#include <random>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "register/person_file_fixture.h"
#include "register/person_table.h"
#include "support/capture_stream.h"
#include "support/person_lines.h"

namespace {

const person_record EXAMPLE{"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18};
const std::string OLD_BYTES = person_line("old", "person", "kept", "whole", 1, 2, 3);
constexpr uid_t UNPRIVILEGED_ID = 65534;

const char PROMPT_BYTES[] =
    "\033[36m\033[22;20H何かキーを押したらタイトルに戻るのだぁ！\033[33m☆\033[37m";

// What a save did in a child process, as the child saw it.
struct child_save {
    bool exited = false;
    int result = 0;
    bool program_ended = false;
    int count = 0;
    bool table_kept = false;
    std::size_t keys_left = 0;
    std::string output;
};

std::string read_all(int descriptor)
{
    std::string bytes;
    char chunk[4096];
    for (;;) {
        ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

void write_all(int descriptor, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

// Saves the example person to path in a forked child, after restrict() has
// narrowed what the child may do. One key besides the prompt's is queued.
child_save save_in_child(const std::string &path, const std::function<bool()> &restrict)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        clear_person_table();
        // The file as the program loaded it at start-up.
        if (access(path.c_str(), F_OK) == 0)
            load_person_file(path.c_str());
        store_person(0, EXAMPLE);
        person_count = 1;
        capture_reset();
        capture_keys("xy");
        if (!restrict())
            _exit(3);
        std::string report;
        int result = 0;
        bool ended = false;
        try {
            result = save_person_file(path.c_str());
        } catch (const program_exit &) {
            ended = true;
        }
        bool kept = stored_person(0) == EXAMPLE;
        report = std::to_string(result) + " " + std::to_string(ended) + " "
            + std::to_string(person_count) + " " + std::to_string(kept) + " "
            + std::to_string(capture_keys_left()) + "\n" + captured_output();
        write_all(channel[1], report);
        _exit(0);
    }
    close(channel[1]);
    std::string report = read_all(channel[0]);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    child_save seen;
    seen.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::size_t line_end = report.find('\n');
    if (!seen.exited || line_end == std::string::npos)
        return seen;
    int ended = 0;
    int kept = 0;
    unsigned long keys = 0;
    std::sscanf(report.c_str(), "%d %d %d %d %lu", &seen.result, &ended, &seen.count, &kept, &keys);
    seen.program_ended = ended != 0;
    seen.table_kept = kept != 0;
    seen.keys_left = keys;
    seen.output = report.substr(line_end + 1);
    return seen;
}

bool drop_privileges()
{
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0
        && setresgid(UNPRIVILEGED_ID, UNPRIVILEGED_ID, UNPRIVILEGED_ID) == 0
        && setresuid(UNPRIVILEGED_ID, UNPRIVILEGED_ID, UNPRIVILEGED_ID) == 0;
}

void expect_failure_shown(const child_save &seen, const std::string &path, const char *reason)
{
    ASSERT_TRUE(seen.exited) << "the child could not be set up or crashed";
    EXPECT_NE(seen.result, 0);
    EXPECT_NE(seen.result, -1);
    EXPECT_FALSE(seen.program_ended);
    EXPECT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.table_kept);
    EXPECT_EQ(seen.keys_left, 1u) << "the prompt waits for exactly one key";
    EXPECT_EQ(seen.output, "\033[2J\033[37mFile Open Error\n" + path + "\n" + reason + "\n"
                               + PROMPT_BYTES);
}

TEST(save_fault, into_a_read_only_directory_keeps_the_old_file)
{
    scratch_directory directory;
    ASSERT_EQ(chmod(directory.root.c_str(), 0755), 0);
    std::string folder = directory.path("read-only");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string path = folder + "/numeria.DAT";
    write_file(path, OLD_BYTES);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    child_save seen = save_in_child(path, [&] {
        // Root passes every permission check: do the save as nobody.
        return drop_privileges() && access(folder.c_str(), W_OK) != 0;
    });
    chmod(folder.c_str(), 0755);

    expect_failure_shown(seen, path, "書き込む権限がありません");
    EXPECT_EQ(read_file(path), OLD_BYTES);
    EXPECT_EQ(directory.names(), std::vector<std::string>{"read-only"});
}

// A file where a folder of the path should be (a data folder named under a
// file) is a common mistake: its reason is told in Japanese too.
TEST(save_fault, under_a_file_taken_for_a_folder_says_so)
{
    scratch_directory directory;
    write_file(directory.path("persons"), OLD_BYTES);
    std::string path = directory.path("persons") + "/numeria.DAT";

    child_save seen = save_in_child(path, [] { return true; });

    expect_failure_shown(seen, path, "フォルダではありません");
    EXPECT_EQ(read_file(directory.path("persons")), OLD_BYTES);
}

// A person file made read-only is not replaced behind the user's back,
// although its directory would let a new file be renamed over it.
TEST(save_fault, over_a_read_only_file_keeps_the_old_file)
{
    scratch_directory directory;
    ASSERT_EQ(chmod(directory.root.c_str(), 0777), 0);
    std::string path = directory.path("numeria.DAT");
    write_file(path, OLD_BYTES);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    child_save seen = save_in_child(path, [&] {
        return drop_privileges() && access(directory.root.c_str(), W_OK) == 0
            && access(path.c_str(), W_OK) != 0;
    });

    expect_failure_shown(seen, path, "書き込む権限がありません");
    EXPECT_EQ(read_file(path), OLD_BYTES);
    EXPECT_EQ(directory.names(), std::vector<std::string>{"numeria.DAT"}) << "no temporary is left";
}

TEST(save_fault, onto_a_full_file_system_keeps_the_old_file_and_leaves_no_temporary)
{
    scratch_directory directory;
    std::string path = directory.path("numeria.DAT");
    write_file(path, OLD_BYTES);

    child_save seen = save_in_child(path, [] {
        // A file-size limit makes the write really fail, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });

    expect_failure_shown(seen, path, "ファイルが大きすぎます");
    EXPECT_EQ(read_file(path), OLD_BYTES);
    EXPECT_EQ(directory.names(), std::vector<std::string>{"numeria.DAT"});
}

// A file of two names is written in place after a copy of it: a write that
// fails midway leaves the copy, which the screen names.
TEST(save_fault, a_failed_write_in_place_leaves_the_copy_and_names_it)
{
    scratch_directory directory;
    std::string path = directory.path("numeria.DAT");
    write_file(path, OLD_BYTES);
    ASSERT_EQ(link(path.c_str(), directory.path("other.DAT").c_str()), 0);

    child_save seen = save_in_child(path, [] {
        // Room for the copy of the old bytes, not for the new file.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{OLD_BYTES.size() + 2, OLD_BYTES.size() + 2};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });

    ASSERT_TRUE(seen.exited);
    EXPECT_EQ(seen.result, SAVE_FAILED);
    std::vector<std::string> names = directory.names();
    ASSERT_EQ(names.size(), 3u) << testing::PrintToString(names);
    const std::string copy = names[1];
    EXPECT_EQ(copy.rfind("numeria.DAT.numeria-copy-", 0), 0u) << copy;
    EXPECT_EQ(read_file(directory.path(copy)), OLD_BYTES);
    EXPECT_NE(seen.output.find("元のデータは " + copy + " にあります"), std::string::npos) << seen.output;
}

// Root saving another user's file: the file stays that user's.
TEST(save_fault, keeps_the_owner_and_group_of_another_users_file)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    scratch_directory directory;
    std::string path = directory.path("numeria.DAT");
    write_file(path, OLD_BYTES);
    ASSERT_EQ(chown(path.c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    child_save seen = save_in_child(path, [] { return true; });
    ASSERT_TRUE(seen.exited);
    EXPECT_EQ(seen.result, 0);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, UNPRIVILEGED_ID);
    EXPECT_EQ(status.st_gid, UNPRIVILEGED_ID);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(read_file(path), person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
}

// A user who may write a file of a group that is not theirs cannot give a
// new file that group: the save says so and the old file stays.
TEST(save_fault, a_group_that_cannot_be_kept_keeps_the_old_file)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another group";
    scratch_directory directory;
    ASSERT_EQ(chown(directory.root.c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID), 0);
    std::string path = directory.path("numeria.DAT");
    write_file(path, OLD_BYTES);
    ASSERT_EQ(chown(path.c_str(), UNPRIVILEGED_ID, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), 0664), 0);
    child_save seen = save_in_child(path, [] { return drop_privileges(); });
    expect_failure_shown(seen, path, "ファイルの所有者とグループを保てません");
    EXPECT_EQ(read_file(path), OLD_BYTES);
    EXPECT_EQ(directory.names(), std::vector<std::string>{"numeria.DAT"}) << "no temporary is left";
}

// A process that has ended: its number names nobody.
pid_t ended_process()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// Saves killed midway leave their temporary files; the next save removes
// those whose process is gone, and nothing else.
TEST(save_fault, a_save_removes_the_temporaries_of_killed_saves)
{
    scratch_directory directory;
    std::string path = directory.path("numeria.DAT");
    write_file(path, OLD_BYTES);
    const std::string dead = ".numeria-" + std::to_string(ended_process()) + "-0.tmp";
    const std::string dead_again = ".numeria-" + std::to_string(ended_process()) + "-12.tmp";
    const std::string alive = ".numeria-" + std::to_string(getpid()) + "-0.tmp";
    const std::vector<std::string> others = {".numeria-x-0.tmp", ".numeria-1-0.tmp.keep",
                                             "numeria-1-0.tmp", ".numeria--0.tmp"};
    for (const std::string &name : {dead, dead_again, alive})
        write_file(directory.path(name), "half a save");
    for (const std::string &name : others)
        write_file(directory.path(name), "not a temporary");
    const std::string dead_folder = ".numeria-" + std::to_string(ended_process()) + "-1.tmp";
    ASSERT_EQ(mkdir(directory.path(dead_folder).c_str(), 0700), 0);

    child_save seen = save_in_child(path, [] { return true; });
    ASSERT_TRUE(seen.exited);
    EXPECT_EQ(seen.result, 0);
    std::vector<std::string> expected = others;
    expected.push_back(alive);
    expected.push_back(dead_folder);
    expected.push_back("numeria.DAT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(directory.names(), expected);
}

// The table of 100 persons the killed saves write.
void store_hundred_persons()
{
    for (int slot = 0; slot < PERSON_SLOTS; ++slot)
        store_person(slot, {"赤馬" + std::to_string(slot), "太郎", "akauma", "tarou" + std::to_string(slot),
                            1900 + slot, 1 + slot % 12, 1 + slot % 28});
    person_count = PERSON_SLOTS;
}

// <chrono> cannot be used here: its "µs" has no Shift-JIS form.
long microseconds_now()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000L + now.tv_nsec / 1000;
}

void sleep_microseconds(long microseconds)
{
    timespec pause {microseconds / 1000000L, microseconds % 1000000L * 1000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

pid_t start_hundred_person_save(const std::string &path)
{
    pid_t child = fork();
    if (child == 0) {
        capture_reset();
        clear_person_table();
        load_person_file(path.c_str());
        store_hundred_persons();
        _exit(save_person_file(path.c_str()) == 0 ? 0 : 1);
    }
    return child;
}

TEST(save_fault, a_save_killed_at_any_moment_leaves_the_old_or_the_new_file_whole)
{
    scratch_directory directory;
    std::string path = directory.path("numeria.DAT");

    // One save run through, for the new bytes and for how long a save takes.
    write_file(path, OLD_BYTES);
    long started = microseconds_now();
    pid_t first = start_hundred_person_save(path);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    long duration = microseconds_now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string new_bytes = read_file(path);
    ASSERT_NE(new_bytes, OLD_BYTES);
    ASSERT_GT(new_bytes.size(), 3000u);

    // Kills spread from before the save begins to after it has ended.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<long> delay(0, duration * 3 / 2);
    int old_seen = 0;
    int new_seen = 0;
    int temporaries_left = 0;
    for (int run = 0; run < 200; ++run) {
        write_file(path, OLD_BYTES);
        pid_t child = start_hundred_person_save(path);
        ASSERT_GT(child, 0);
        sleep_microseconds(delay(random));
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::string bytes = read_file(path);
        ASSERT_TRUE(bytes == OLD_BYTES || bytes == new_bytes)
            << "run " << run << ": " << bytes.size() << " bytes, neither file";
        (bytes == OLD_BYTES ? old_seen : new_seen) += 1;
        // A killed save cannot remove its temporary file; clear it away so
        // that each run starts alike.
        for (const std::string &name : directory.names()) {
            if (name == "numeria.DAT")
                continue;
            EXPECT_EQ(name.rfind(".numeria-", 0), 0u) << name;
            unlink(directory.path(name).c_str());
            ++temporaries_left;
        }
    }
    std::cout << "killed saves: " << old_seen << " left the old file, " << new_seen
              << " the new one; " << temporaries_left << " temporary files left\n";
}

// A lock file planted as a link, while the person file does not exist yet:
// the save neither creates nor opens the link's target, says why, and the
// persons stay unsaved.
TEST(save_fault, a_planted_lock_link_is_never_followed)
{
    scratch_directory directory;
    std::string path = directory.path("numeria.DAT");
    const std::string target = directory.path("victims-profile");
    ASSERT_EQ(symlink(target.c_str(), (path + ".lock").c_str()), 0);
    child_save seen = save_in_child(path, [] { return true; });
    expect_failure_shown(seen, path, "シンボリックリンクです");
    EXPECT_NE(access(target.c_str(), F_OK), 0) << "the link's target was made";
    EXPECT_EQ(directory.names(), (std::vector<std::string>{"numeria.DAT.lock"}));
}

// Somebody who may read the person file holds a lock on it for ever: the
// save waits a few seconds at most, says in Japanese that another program
// has the file, and keeps the persons unsaved.
TEST(save_fault, a_lock_held_by_someone_else_is_waited_for_a_few_seconds_only)
{
    scratch_directory directory;
    std::string path = directory.path("numeria.DAT");
    write_file(path, OLD_BYTES);
    int holder = open(path.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    long started = microseconds_now();
    child_save seen = save_in_child(path, [] { return true; });
    long waited = microseconds_now() - started;
    close(holder);
    expect_failure_shown(seen, path, "ほかのプログラムがDATAFILEを使っています");
    EXPECT_GE(waited, 2000000L);
    EXPECT_LT(waited, 6000000L);
    EXPECT_EQ(read_file(path), OLD_BYTES);
}

} // namespace
