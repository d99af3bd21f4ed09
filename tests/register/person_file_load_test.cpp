/*
 * Checks what loading a person file puts into the global table, and which paths it refuses. Tables
 * of cases drive most of it: each case's bytes or entry are made in a scratch directory,
 * load_person_file() runs on them, and the slots, the count or the exit report are compared. The
 * fixtures clear the global table and the captured output before each test, since both outlive a
 * test. Refusals surface as a thrown program_exit; entries that could make a load hang are tried
 * in a forked child that reports through a pipe. The last test also saves, to show that lines
 * beyond the table survive.
 */
#include "register/person_file.h"

#include <climits>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/person_file_fixture.h"
#include "register/person_table.h"
#include "support/capture_stream.h"
#include "support/person_lines.h"

namespace {

const person_record EXAMPLE{"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18};
// What a line of empty names and zeros loads as; it equals a cleared slot, so only person_count
// tells the two apart.
const person_record NOBODY{"", "", "", "", 0, 0, 0};

// Lines that the writer would make for persons named after their index.
std::string numbered_lines(int count)
{
    std::string bytes;
    for (int index = 0; index < count; ++index) {
        std::string number = std::to_string(index);
        // The index goes into the names and the year, so a line loaded into the wrong slot shows
        // up in the comparison.
        bytes += person_line("k" + number, "g" + number, "r" + number, "s" + number, index, 1, 2);
    }
    return bytes;
}

// The person that line number index of numbered_lines() should load as; the two must be changed
// together.
person_record numbered_person(int index)
{
    std::string number = std::to_string(index);
    return {"k" + number, "g" + number, "r" + number, "s" + number, index, 1, 2};
}

// One file content and the persons expected from it, in slot order. PrintTo makes a failure show
// the case's name instead of a dump of its raw bytes.
struct load_case {
    const char *name;
    std::string bytes;
    std::vector<person_record> persons;
    friend void PrintTo(const load_case &c, std::ostream *os) { *os << c.name; }
};

// Repeats a whole string, because std::string's count constructor repeats a single byte and a
// full-width character here takes two.
std::string repeated(const std::string &piece, int times)
{
    std::string text;
    for (int index = 0; index < times; ++index)
        text += piece;
    return text;
}

// Names are measured in Shift-JIS bytes, two for a full-width character, with room for 15 bytes of
// kanji and 31 of romaji. In the too-long case "AA" and six kanji make 14 bytes; a seventh would
// need 16, so the cut falls at 14, not in the middle of a character. Likewise "a" and 15 kana fill
// exactly 31 bytes, and the sixteenth is dropped.
std::vector<load_case> load_cases()
{
    // A blank and 280 x's are 281 bytes; with the 17 bytes of fields before them and the CR LF
    // after them the line is 300 bytes long. The tail must neither become a person nor shift the
    // next line's slot.
    std::string long_tail = " " + std::string(280, 'x');
    return {
        {"example_line_crlf", "赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\r\n", {EXAMPLE}},
        {"lf_lines",
         "赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\na_ b_ c_ d_ 1 2 3\n",
         {EXAMPLE, {"a", "b", "c", "d", 1, 2, 3}}},
        {"empty_file", "", {}},
        // Lines of blanks alone hold nobody: they would come back as persons.
        {"blank_lines_are_skipped", "\r\na_ b_ c_ d_ 1 2 3\r\n \t \r\n\n\r\ne_ f_ g_ h_ 4 5 6\n",
         {{"a", "b", "c", "d", 1, 2, 3}, {"e", "f", "g", "h", 4, 5, 6}}},
        {"only_blank_lines", "\n\r\n  \n", {}},
        {"empty_names", person_line("", "", "", "", 0, 0, 0), {NOBODY}},
        // Only the writer's underscore is cut: a kanji's lead byte must not
        // lose its trail byte and pair with the next save's underscore.
        {"names_without_the_underscore_are_kept_whole", "赤馬 太郎 akauma tarou 1969 12 18\r\n",
         {{"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18}}},
        {"only_a_last_underscore_is_cut", "a__ _b_ c_d e 1 2 3\r\n",
         {{"a_", "_b", "c_d", "e", 1, 2, 3}}},
        // A lead byte ending a name would pair with the next save's
        // underscore into another character: it shows as "?".
        {"lone_lead_byte_at_a_names_end", "a_ \x91 bc\x91 d\x91\x40_ 1 2 3\r\n",
         {{"a", "?", "bc?", "d\x91\x40", 1, 2, 3}}},
        // ダ is 0x83 0x5F: its trail byte is no underscore.
        {"trail_byte_like_the_underscore_stays", "ヨダ ダ_ yoda da_ 1 2 3\r\n",
         {{"ヨダ", "ダ", "yoda", "da", 1, 2, 3}}},
        {"lone_cr_ends_a_line",
         "a_ b_ c_ d_ 1 2 3\re_ f_ g_ h_ 4 5 6\ri_ j_ k_ l_ 7 8 9\r\nm_ n_ o_ p_ 1 1 1\r",
         {{"a", "b", "c", "d", 1, 2, 3},
          {"e", "f", "g", "h", 4, 5, 6},
          {"i", "j", "k", "l", 7, 8, 9},
          {"m", "n", "o", "p", 1, 1, 1}}},
        {"full_width_names_of_15_and_31_bytes",
         person_line("赤馬赤馬赤馬赤A", "太郎太郎太郎太B", "あかうまあかうまあかうまあかうC",
                     "たろうたろうたろうたろうたろうD", 1, 2, 3),
         {{"赤馬赤馬赤馬赤A", "太郎太郎太郎太B", "あかうまあかうまあかうまあかうC",
           "たろうたろうたろうたろうたろうD", 1, 2, 3}}},
        {"too_long_names_cut_at_a_character_boundary",
         person_line("AA赤馬赤馬赤馬赤馬", "赤馬赤馬赤馬赤馬X", std::string(40, 'r'),
                     "a" + repeated("あ", 16), 1, 2, 3),
         {{"AA赤馬赤馬赤馬", "赤馬赤馬赤馬赤", std::string(31, 'r'), "a" + repeated("あ", 15), 1,
           2, 3}}},
        {"negative_numbers", person_line("a", "b", "c", "d", -1969, -12, -18),
         {{"a", "b", "c", "d", -1969, -12, -18}}},
        {"numbers_outside_32_bits_are_clamped",
         person_line("a", "b", "c", "d", 99999999999, -99999999999, 2147483648),
         {{"a", "b", "c", "d", INT32_MAX, INT32_MIN, INT32_MAX}}},
        {"reading_stops_at_the_first_unreadable_field", "a_ b_ c_ d_ 1969x 12 18\r\nx_ y_\r\n",
         {{"a", "b", "c", "d", 1969, 0, 0}, {"x", "y", "", "", 0, 0, 0}}},
        {"tabs_and_runs_of_blanks_separate_fields", "  a_\tb_   c_ \t d_ 1\t2  3  \r\n",
         {{"a", "b", "c", "d", 1, 2, 3}}},
        {"last_line_without_line_end_is_taken",
         person_line("a", "b", "c", "d", 1, 2, 3) + "e_ f_ g_ h_ 4 5 6",
         {{"a", "b", "c", "d", 1, 2, 3}, {"e", "f", "g", "h", 4, 5, 6}}},
        {"line_of_300_bytes_is_one_line",
         "a_ b_ c_ d_ 1 2 3" + long_tail + "\r\n" + person_line("e", "f", "g", "h", 4, 5, 6),
         {{"a", "b", "c", "d", 1, 2, 3}, {"e", "f", "g", "h", 4, 5, 6}}},
        // Bytes 250 to 254 are "abcde"; the word is cut there, and with no
        // underscore left nothing more is dropped.
        {"fields_come_from_the_first_255_bytes",
         std::string(250, ' ') + person_line("abcdefgh", "b", "c", "d", 1, 2, 3)
             + person_line("e", "f", "g", "h", 4, 5, 6),
         {{"abcde", "", "", "", 0, 0, 0}, {"e", "f", "g", "h", 4, 5, 6}}},
        {"ctrl_z_ends_the_file",
         person_line("a", "b", "c", "d", 1, 2, 3) + "\x1A" + person_line("e", "f", "g", "h", 4, 5, 6),
         {{"a", "b", "c", "d", 1, 2, 3}}},
        {"ctrl_z_ends_a_line_without_line_end",
         "a_ b_ c_ d_ 1 2 3\x1A" + person_line("e", "f", "g", "h", 4, 5, 6),
         {{"a", "b", "c", "d", 1, 2, 3}}},
        // A zero byte is shown, not obeyed: the rest of the line stays.
        {"zero_byte_in_a_name_keeps_the_line",
         person_line("a", std::string("b\0c", 3), "d", "e", 1, 2, 3),
         {{"a", "b?c", "d", "e", 1, 2, 3}}},
    };
}

// GoogleTest builds a new fixture object for each case, so each also gets its own empty directory.
class load_cases_test : public testing::TestWithParam<load_case> {
protected:
    void SetUp() override
    {
        clear_person_table();
        capture_reset();
    }
    scratch_directory directory;
};

TEST_P(load_cases_test, reads_each_line_into_its_slot)
{
    const load_case &c = GetParam();
    std::string path = directory.path("numeria.DAT");
    write_file(path, c.bytes);
    load_person_file(path.c_str());
    // A wrong count ends the test here, before the loop compares slots that were not filled.
    ASSERT_EQ(person_count, static_cast<std::int16_t>(c.persons.size()));
    for (std::size_t slot = 0; slot < c.persons.size(); ++slot)
        EXPECT_EQ(stored_person(static_cast<int>(slot)), c.persons[slot]) << "slot " << slot;
    // A load that succeeds writes nothing to the screen, even when it cuts names or clamps
    // numbers.
    EXPECT_EQ(captured_output(), "");
}

INSTANTIATE_TEST_SUITE_P(files, load_cases_test, testing::ValuesIn(load_cases()),
                         [](const testing::TestParamInfo<load_case> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so case names must keep to that.
                             return std::string(info.param.name);
                         });

class load_test : public testing::Test {
protected:
    void SetUp() override
    {
        clear_person_table();
        capture_reset();
    }
    scratch_directory directory;
};

TEST_F(load_test, takes_the_first_hundred_of_120_lines)
{
    std::string path = directory.path("numeria.DAT");
    write_file(path, numbered_lines(120));
    load_person_file(path.c_str());
    ASSERT_EQ(person_count, PERSON_SLOTS);
    EXPECT_EQ(stored_person(0), numbered_person(0));
    EXPECT_EQ(stored_person(99), numbered_person(99));
}

// The unfinished last line comes when all slots are taken, so it must neither raise the count nor
// replace person 99.
TEST_F(load_test, hundred_lines_and_a_last_line_without_line_end_take_a_hundred)
{
    std::string path = directory.path("numeria.DAT");
    write_file(path, numbered_lines(100) + "extra_ x_ y_ z_ 1 1 1");
    load_person_file(path.c_str());
    ASSERT_EQ(person_count, PERSON_SLOTS);
    EXPECT_EQ(stored_person(99), numbered_person(99));
}

struct unreadable_case {
    const char *name;
    const char *entry; // relative to the directory; "" is the directory itself
    const char *reason;
    friend void PrintTo(const unreadable_case &c, std::ostream *os) { *os << c.name; }
};

class unreadable_file_test : public testing::TestWithParam<unreadable_case> {
protected:
    void SetUp() override
    {
        clear_person_table();
        capture_reset();
    }
    scratch_directory directory;
};

TEST_P(unreadable_file_test, ends_the_program_with_255_and_the_reason)
{
    const unreadable_case &c = GetParam();
    // An empty entry selects the scratch directory itself, which gives the load an existing path
    // that is not a file.
    std::string path = c.entry[0] ? directory.path(c.entry) : directory.root;
    try {
        load_person_file(path.c_str());
        // FAIL() returns from the test at once, so the output and count below are checked only
        // after a program_exit.
        FAIL() << "the program went on";
    } catch (const program_exit &exit) {
        EXPECT_EQ(exit.status, 255);
        EXPECT_EQ(exit.farewell, "File Open Error: " + path + ": " + c.reason + "\n");
    }
    // The screen gets only the heading; the path and the reason travel in the farewell text
    // checked above.
    EXPECT_EQ(captured_output(), "File Open Error\n");
    EXPECT_EQ(person_count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    paths, unreadable_file_test,
    testing::Values(unreadable_case{"missing", "gone.DAT", "No such file or directory"},
                    unreadable_case{"directory", "", "Is a directory"}),
    [](const testing::TestParamInfo<unreadable_case> &info) {
        return std::string(info.param.name);
    });

// What must not be read as a person file, and must not keep the start-up
// waiting: each is refused at once with its reason.
struct refused_case {
    const char *name;
    // Makes the entry at path; false when that cannot be done here.
    std::function<bool(const std::string &path)> make;
    const char *reason;
    friend void PrintTo(const refused_case &c, std::ostream *os) { *os << c.name; }
};

// Gives the path of the running test binary, or an empty string if the link cannot be read.
// symlink() refuses an empty target, so the case using it then fails at its set-up instead of
// testing something else.
std::string own_program()
{
    char path[PATH_MAX] = {};
    // readlink() adds no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// Opening a fifo with no writer can block and /dev/zero has no end, so these entries would stall a
// load that did not check the file's type first. The two large files are extended with truncate(),
// which sets the size without writing the data.
const refused_case REFUSED_CASES[] = {
    {"fifo", [](const std::string &path) { return mkfifo(path.c_str(), 0600) == 0; },
     "not a regular file"},
    {"link_to_a_zero_device",
     [](const std::string &path) { return symlink("/dev/zero", path.c_str()) == 0; },
     "not a regular file"},
    // Two persons, then a hole up to 4 GiB: reading it all took seconds.
    {"sparse_file_of_4_gib",
     [](const std::string &path) {
         write_file(path, person_line("a", "b", "c", "d", 1, 2, 3)
                              + person_line("e", "f", "g", "h", 4, 5, 6));
         // The LL suffix makes the product 64 bits wide; 4 GiB does not fit a 32-bit int.
         return truncate(path.c_str(), 4LL * 1024 * 1024 * 1024) == 0;
     },
     "larger than 16 MiB"},
    {"just_over_16_mib",
     [](const std::string &path) {
         write_file(path, "");
         // 16777217 bytes, one more than the largest file accepted; a_file_of_16_mib_is_read
         // covers the limit itself.
         return truncate(path.c_str(), 16 * 1024 * 1024 + 1) == 0;
     },
     "larger than 16 MiB"},
    // A save would replace the program with person lines.
    {"the_running_program",
     [](const std::string &path) { return symlink(own_program().c_str(), path.c_str()) == 0; },
     "the running program itself"},
};

class refused_file_test : public testing::TestWithParam<refused_case> {
protected:
    void SetUp() override
    {
        clear_person_table();
        capture_reset();
    }
    scratch_directory directory;
};

// The load runs in a child that a timer ends: a load that hangs fails the
// test instead of holding up the run.
TEST_P(refused_file_test, is_refused_at_once_with_its_reason)
{
    std::string path = directory.path("numeria.DAT");
    ASSERT_TRUE(GetParam().make(path));
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // SIGALRM is left at its default action, which kills the child after five seconds. The
        // parent then sees a child that did not exit normally.
        alarm(5);
        std::string report;
        try {
            load_person_file(path.c_str());
            report = "went on";
        } catch (const program_exit &exit) {
            report = std::to_string(exit.status) + " " + exit.farewell;
        }
        if (write(channel[1], report.data(), report.size()) < 0)
            _exit(2);
        // _exit() skips destructors and the rest of the test run, so the child does not delete the
        // directory the parent still owns or report results of its own.
        _exit(0);
    }
    ASSERT_GT(child, 0);
    // The parent must give up its own write end, or the read loop below would never see the end of
    // the pipe.
    close(channel[1]);
    std::string report;
    char chunk[512];
    // Reads until the child's end closes, which happens whether it exits or is killed by the
    // timer. Draining the pipe before waitpid() means the child cannot be stuck on a full pipe
    // while the parent waits for it.
    for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the load hung or crashed: signal " << WTERMSIG(status);
    EXPECT_EQ(report, "255 File Open Error: " + path + ": " + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(entries, refused_file_test, testing::ValuesIn(REFUSED_CASES),
                         [](const testing::TestParamInfo<refused_case> &info) {
                             return std::string(info.param.name);
                         });

// A file of exactly 16 MiB is still a person file: two persons and kept lines.
TEST_F(load_test, a_file_of_16_mib_is_read)
{
    std::string path = directory.path("numeria.DAT");
    std::string bytes = numbered_lines(101);
    // The filler takes what is left after the numbered lines and its own two-byte line end, which
    // brings the file to exactly 16777216 bytes.
    bytes += std::string(16 * 1024 * 1024 - bytes.size() - 2, 'x') + "\r\n";
    write_file(path, bytes);
    load_person_file(path.c_str());
    EXPECT_EQ(person_count, PERSON_SLOTS);
    ASSERT_EQ(save_person_file(path.c_str()), SAVE_DONE);
    // Saving the unchanged table must give back every byte, including the lines that found no
    // slot; a save that wrote only the table would lose them.
    EXPECT_EQ(read_file(path), bytes);
}

} // namespace
