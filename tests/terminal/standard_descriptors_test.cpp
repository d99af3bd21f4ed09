/*
 * Forks a child for each combination of closed standard descriptors, so that closing them leaves
 * the test runner's own untouched. The child arranges descriptors 0 to 2, calls
 * standard_descriptors_open and packs what it finds into its exit status. The parent waits,
 * removes the temporary folder and checks each bit by itself.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "terminal/standard_descriptors.h"

namespace {

// True means that the child closes this descriptor before the call; PrintTo has a failing case
// shown by its name.
struct descriptors_case {
    const char *name;
    bool input;
    bool output;
    bool error;
    friend void PrintTo(const descriptors_case &c, std::ostream *os) { *os << c.name; }
};

constexpr descriptors_case DESCRIPTORS_CASES[] = {
    {"none", false, false, false},
    {"input", true, false, false},
    {"output", false, true, false},
    {"error", false, false, true},
    {"input_and_error", true, false, true},
    {"all_three", true, true, true},
};

// What a child found, one bit each: the closed ones reported, every one
// then open on /dev/null (the closed ones) or on what it was (the others).
enum child_finding {
    // Separate bits, so that they combine in one exit status: all three give 1 + 2 + 4 = 7, well
    // within its eight bits.
    REPORTED_RIGHT = 1,
    OPEN_WHERE_IT_WAS = 2,
    FIRST_FILE_PAST_TWO = 4,
};

bool same_file(const struct stat &a, const struct stat &b)
{
    // An inode number is unique only within its device, so both must agree.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class standard_descriptors : public testing::TestWithParam<descriptors_case> {};

TEST_P(standard_descriptors, closed_ones_are_opened_on_dev_null)
{
    const descriptors_case &c = GetParam();
    struct stat null_status {};
    ASSERT_EQ(stat("/dev/null", &null_status), 0);
    // A writable array, since mkdtemp puts the real name over the X's.
    char folder[] = "/tmp/numeria-descriptors-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string other = std::string(folder) + "/other";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The open ones lead to a file that is not /dev/null.
        const int file = open(other.c_str(), O_RDWR | O_CREAT, 0600);
        const bool closing[] = {c.input, c.output, c.error};
        for (int descriptor = 0; descriptor < 3; ++descriptor)
            if (closing[descriptor])
                close(descriptor);
            else
                dup2(file, descriptor);
        close(file);
        const closed_descriptors closed = standard_descriptors_open();
        int finding = 0;
        if (closed.input == c.input && closed.output == c.output && closed.error == c.error)
            finding |= REPORTED_RIGHT;
        struct stat other_status {};
        stat(other.c_str(), &other_status);
        bool all_right = true;
        for (int descriptor = 0; descriptor < 3; ++descriptor) {
            struct stat status {};
            all_right = all_right && fstat(descriptor, &status) == 0
                        && same_file(status, closing[descriptor] ? null_status : other_status);
        }
        if (all_right)
            finding |= OPEN_WHERE_IT_WAS;
        // open takes the lowest free number, so a result of 0, 1 or 2 would betray a standard
        // descriptor still closed.
        const int next = open(other.c_str(), O_RDONLY);
        if (next > 2)
            finding |= FIRST_FILE_PAST_TWO;
        // Unlike exit, this neither runs the exit handlers nor flushes the stdio buffers copied
        // from the parent.
        _exit(finding);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    unlink(other.c_str());
    rmdir(folder);
    // A child ended by a signal has no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    const int finding = WEXITSTATUS(status);
    EXPECT_TRUE(finding & REPORTED_RIGHT);
    EXPECT_TRUE(finding & OPEN_WHERE_IT_WAS);
    EXPECT_TRUE(finding & FIRST_FILE_PAST_TWO);
}

INSTANTIATE_TEST_SUITE_P(closed, standard_descriptors, testing::ValuesIn(DESCRIPTORS_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
