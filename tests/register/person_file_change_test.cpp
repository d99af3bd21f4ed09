// Saves against what else happens to the person file: another copy's save,
// a save that holds the lock, and the lines the table has no slot for.
#include "register/person_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "register/person_file_fixture.h"
#include "register/person_merge.h"
#include "register/person_table.h"
#include "support/capture_stream.h"
#include "support/person_lines.h"

namespace {

const person_record EXAMPLE{"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18};
const std::string EXAMPLE_LINE = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
const std::string OTHER_LINE = person_line("仮名", "花子", "kamei", "hanako", 2001, 2, 3);
const std::string THIRD_LINE = person_line("山田", "一郎", "yamada", "ichirou", 1980, 5, 6);

std::string numbered_lines(int first, int count)
{
    std::string lines;
    for (int index = first; index < first + count; ++index)
        lines += person_line("n" + std::to_string(index), "g", "r", "s", index, 1, 2);
    return lines;
}

class change_test : public person_file_test {};

// The lines past the hundredth follow the table, whatever the table holds
// now: with the last person gone, 99 persons and the 20 kept lines.
TEST_F(change_test, kept_lines_follow_a_shorter_table_unchanged)
{
    const std::string kept = numbered_lines(100, 19) + "kept line\twith \x1a and no end";
    write_file(file(), numbered_lines(0, 100) + kept);
    load_person_file(file().c_str());
    ASSERT_EQ(person_count, 100);
    person_count = 99;
    person_table_changes |= CHANGED_BY_REGISTRATION;
    ASSERT_EQ(save_person_file(file().c_str()), SAVE_DONE);
    EXPECT_EQ(read_file(file()), numbered_lines(0, 99) + kept);
}

// Y to the question overwrites the file as the question found it, not one
// that changed again while the question was asked.
TEST_F(change_test, overwriting_takes_only_the_change_that_was_asked_about)
{
    write_file(file(), EXAMPLE_LINE);
    load_person_file(file().c_str());
    store_person(1, EXAMPLE);
    person_count = 2;
    replace_file(file(), OTHER_LINE);
    EXPECT_EQ(save_person_file(file().c_str()), SAVE_FILE_CHANGED);
    EXPECT_EQ(read_file(file()), OTHER_LINE);
    replace_file(file(), THIRD_LINE);
    EXPECT_EQ(save_person_file(file().c_str(), true), SAVE_FILE_CHANGED);
    EXPECT_EQ(read_file(file()), THIRD_LINE);
    EXPECT_EQ(save_person_file(file().c_str(), true), SAVE_DONE);
    EXPECT_EQ(read_file(file()), EXAMPLE_LINE + EXAMPLE_LINE);
    // Saved, the file is the program's own again: no question.
    EXPECT_EQ(save_person_file(file().c_str()), SAVE_DONE);
    EXPECT_EQ(captured_output(), "");
}

TEST_F(change_test, a_file_made_where_there_was_none_counts_as_changed)
{
    store_person(0, EXAMPLE);
    person_count = 1;
    write_file(file(), OTHER_LINE);
    EXPECT_EQ(save_person_file(file().c_str()), SAVE_FILE_CHANGED);
    EXPECT_EQ(read_file(file()), OTHER_LINE);
}

// True once the process has the file open.
bool has_open(pid_t process, const std::string &path)
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(
             "/proc/" + std::to_string(process) + "/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error) == path)
            return true;
    return false;
}

// True while the process sleeps between two tries of a lock: the save
// opens the file more than once before it locks it, so an open file alone
// does not say it is waiting yet.
bool sleeps(pid_t process)
{
    std::ifstream call("/proc/" + std::to_string(process) + "/syscall");
    long number = -1;
    if (!(call >> number))
        return false;
#ifdef SYS_nanosleep
    if (number == SYS_nanosleep)
        return true;
#endif
    return number == SYS_clock_nanosleep;
}

// A save that waits for another one's lock checks the file that save left,
// not the one it found when it began waiting.
TEST_F(change_test, a_save_waiting_for_the_lock_sees_the_other_save)
{
    write_file(file(), EXAMPLE_LINE);
    load_person_file(file().c_str());
    person_table_changes |= CHANGED_BY_REGISTRATION;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    if (child == 0) {
        char byte = 0;
        close(go[1]);
        if (read(go[0], &byte, 1) != 1)
            _exit(100);
        _exit(save_person_file(file().c_str()));
    }
    ASSERT_GT(child, 0);
    close(go[0]);
    int held = open(file().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ASSERT_EQ(write(go[1], "", 1), 1);
    close(go[1]);
    // The child is waiting once it has the file open and sleeps.
    // <chrono> cannot be used here: its "µs" has no Shift-JIS form.
    timespec start{};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    do {
        sched_yield();
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (!(has_open(child, file()) && sleeps(child)) && now.tv_sec - start.tv_sec < 4);
    EXPECT_TRUE(has_open(child, file()));
    // Another copy's save, made while it holds the lock.
    replace_file(file(), OTHER_LINE);
    close(held);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), SAVE_FILE_CHANGED);
    EXPECT_EQ(read_file(file()), OTHER_LINE);
}

} // namespace

// Two merges before a save, as when a third copy saves while the question
// of a changed file is answered: the persons the first merge put past the
// hundred slots are this copy's still, and the second merge keeps them.
TEST_F(change_test, a_second_merge_keeps_what_the_first_put_past_the_slots)
{
    write_file(file(), numbered_lines(0, 60));
    load_person_file(file().c_str());
    ASSERT_EQ(person_count, 60);
    std::string ours;
    for (int index = 0; index < 30; ++index) {
        store_person(person_count, {"o" + std::to_string(index), "g", "r", "s", 2000 + index, 1, 2});
        ++person_count;
        note_table_change(CHANGED_BY_REGISTRATION);
        ours += person_line("o" + std::to_string(index), "g", "r", "s", 2000 + index, 1, 2);
    }
    replace_file(file(), numbered_lines(0, 90));
    ASSERT_EQ(save_person_file(file().c_str()), SAVE_FILE_CHANGED);
    ASSERT_EQ(merge_with_person_file(file().c_str()), 0);
    ASSERT_EQ(person_count, PERSON_SLOTS);  // 120 persons: 20 past the slots
    replace_file(file(), numbered_lines(0, 91));
    ASSERT_EQ(save_person_file(file().c_str()), SAVE_FILE_CHANGED);
    ASSERT_EQ(merge_with_person_file(file().c_str()), 0);
    ASSERT_EQ(save_person_file(file().c_str()), SAVE_DONE);

    const std::string saved = read_file(file());
    std::istringstream expected(numbered_lines(0, 91) + ours);
    int persons = 0;
    for (std::string line; std::getline(expected, line); ++persons)
        EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << " is gone";
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), persons);
}
