/*
 * Runs save_person_file on real files in a scratch directory and checks what it leaves there:
 * bytes, mode, inode, names in the directory and text shown. A test puts persons into the global
 * table with store_person and sets person_count, or lets load_person_file fill both, then saves
 * and reads the file back. A file that a save is to replace has been loaded or saved by the same
 * test before, since the save compares it with what the program last saw. Two parameterised suites
 * repeat this over file lengths and kinds of symbolic link.
 */
#include "register/person_file.h"

#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "register/file_identity.h"
#include "register/person_file_fixture.h"
#include "register/person_table.h"
#include "support/capture_stream.h"
#include "support/person_lines.h"

namespace {

// All seven values differ, so two fields written in the wrong order cannot give the right line.
const person_record EXAMPLE{"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18};
// Written out byte for byte, as the one line here that does not come from
// person_line: the writer's format against the file's own.
const std::string EXAMPLE_LINE = "赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\r\n";

class save_test : public person_file_test {};

TEST_F(save_test, writes_the_example_line_with_crlf)
{
    store_person(0, EXAMPLE);
    person_count = 1;
    EXPECT_EQ(save_person_file(file().c_str()), 0);
    EXPECT_EQ(read_file(file()), EXAMPLE_LINE);
    EXPECT_EQ(captured_output(), "");
    EXPECT_EQ(directory.names(), std::vector<std::string>{"numeria.DAT"});
}

TEST_F(save_test, writes_every_counted_slot_and_nothing_behind)
{
    store_person(0, EXAMPLE);
    store_person(1, {"", "", "", "", 0, 0, 0});
    store_person(2, {"a", "b", "c", "d", INT32_MIN, INT32_MAX, -1});
    // Slot 3 lies behind a person_count of 3, so it must not reach the file although it holds
    // data.
    store_person(3, {"declined", "x", "y", "z", 1, 2, 3});
    person_count = 3;
    EXPECT_EQ(save_person_file(file().c_str()), 0);
    EXPECT_EQ(read_file(file()),
              EXAMPLE_LINE + person_line("", "", "", "", 0, 0, 0)
                  + person_line("a", "b", "c", "d", -2147483648, 2147483647, -1));
}

TEST_F(save_test, what_is_saved_loads_back_the_same)
{
    // Seven two-byte characters and a letter make 15 bytes, fifteen and a letter make 31. Empty
    // names, month 13 and day 40 must come back too, so neither writer nor reader may reject or
    // correct a value.
    const std::vector<person_record> persons = {
        EXAMPLE,
        {"", "", "", "", 0, 0, 0},
        // Full field widths: 15 and 31 bytes.
        {"赤馬赤馬赤馬赤A", "太郎太郎太郎太B", "あかうまあかうまあかうまあかうC",
         "abcdefghijklmnopqrstuvwxyzABCDE", -1969, 13, 40},
        {"a", "b", "c", "d", INT32_MIN, INT32_MAX, 0},
    };
    for (std::size_t slot = 0; slot < persons.size(); ++slot)
        store_person(static_cast<int>(slot), persons[slot]);
    person_count = static_cast<std::int16_t>(persons.size());
    ASSERT_EQ(save_person_file(file().c_str()), 0);
    // Without this, slots left from before the save could pass for loaded ones.
    clear_person_table();
    load_person_file(file().c_str());
    ASSERT_EQ(person_count, static_cast<std::int16_t>(persons.size()));
    for (std::size_t slot = 0; slot < persons.size(); ++slot)
        EXPECT_EQ(stored_person(static_cast<int>(slot)), persons[slot]) << "slot " << slot;
}

TEST_F(save_test, a_full_width_name_is_a_word_of_16_or_32_bytes)
{
    // The writer puts an underscore behind each name, so 15 bytes become a word of 16 and 31 a
    // word of 32; a reader or writer that allowed only the name's own length would lose the
    // underscore.
    store_person(0, {"赤馬赤馬赤馬赤A", "b", std::string(31, 'r'), "d", 1, 2, 3});
    person_count = 1;
    ASSERT_EQ(save_person_file(file().c_str()), 0);
    EXPECT_EQ(read_file(file()), person_line("赤馬赤馬赤馬赤A", "b", std::string(31, 'r'), "d", 1, 2, 3));
}

TEST_F(save_test, with_no_person_leaves_the_file_untouched)
{
    write_file(file(), "old bytes\n");
    struct stat before {};
    ASSERT_EQ(stat(file().c_str(), &before), 0);
    EXPECT_EQ(save_person_file(file().c_str()), -1);
    struct stat after {};
    ASSERT_EQ(stat(file().c_str(), &after), 0);
    EXPECT_EQ(read_file(file()), "old bytes\n");
    // A new file renamed onto the name has another inode even when its bytes are the same, so this
    // shows a rewrite that the bytes could hide.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(captured_output(), "");
}

TEST_F(save_test, with_no_person_and_no_file_creates_none)
{
    EXPECT_EQ(save_person_file(file().c_str()), -1);
    EXPECT_TRUE(directory.names().empty());
}

TEST_F(save_test, saving_twice_writes_the_same_file)
{
    store_person(0, EXAMPLE);
    person_count = 1;
    ASSERT_EQ(save_person_file(file().c_str()), 0);
    std::string first = read_file(file());
    // The file is now the one the first save made. The save must know it as its own, or it would
    // report a changed file instead of returning 0.
    ASSERT_EQ(save_person_file(file().c_str()), 0);
    EXPECT_EQ(read_file(file()), first);
    EXPECT_EQ(first, EXAMPLE_LINE);
    EXPECT_EQ(directory.names(), std::vector<std::string>{"numeria.DAT"});
}

TEST_F(save_test, a_file_of_120_lines_keeps_the_lines_past_the_hundredth)
{
    std::string lines;
    for (int index = 0; index < 120; ++index)
        lines += person_line("n" + std::to_string(index), "g", "r", "s", index, 1, 2);
    write_file(file(), lines);
    load_person_file(file().c_str());
    // Lines n0 to n99 fill the table. Lines n100 to n119 are outside person_count, and the save
    // has to put them back behind the persons.
    ASSERT_EQ(person_count, 100);
    ASSERT_EQ(save_person_file(file().c_str()), 0);
    EXPECT_EQ(read_file(file()), lines);
}

// The hash the save records is taken while the new bytes are built, in
// blocks: it must be the hash of the bytes as they are on the disk, or the
// next save takes the file as changed by someone else. Lengths around the
// blocks and the hash's stripes, with a changed first person so that the
// new bytes are not the old ones at the same places.
struct recorded_hash_case {
    const char *name;
    std::size_t past_bytes;  // of kept lines after the persons, at least
};

class save_hash_test : public save_test, public testing::WithParamInterface<recorded_hash_case> {};

TEST_P(save_hash_test, is_the_hash_of_the_saved_bytes)
{
    std::string lines;
    for (int index = 0; index < 100; ++index)
        lines += person_line("n" + std::to_string(index), "g", "r", "s", index, 1, 2);
    const std::size_t persons_end = lines.size();
    // With past_bytes 0 this adds nothing; otherwise it stops at the first whole line that reaches
    // the length, so the file may be a few bytes longer than asked.
    for (int index = 0; lines.size() < persons_end + GetParam().past_bytes; ++index)
        lines += "kept " + std::to_string(index) + "\r\n";
    write_file(file(), lines);
    load_person_file(file().c_str());
    ASSERT_EQ(person_count, 100);
    store_person(0, EXAMPLE);
    ASSERT_EQ(save_person_file(file().c_str()), SAVE_DONE);
    const std::string saved = read_file(file());
    EXPECT_EQ(saved.substr(0, EXAMPLE_LINE.size()), EXAMPLE_LINE);
    // One call over the whole file read back gives the value that the save's hash, gathered block
    // by block, has to equal.
    EXPECT_EQ(person_file_seen.loaded_hash, hash_of_words(saved.data(), saved.size()));
    // Another change and save with no load between: it succeeds only if the file still matches
    // what the first save recorded.
    store_person(1, EXAMPLE);
    EXPECT_EQ(save_person_file(file().c_str()), SAVE_DONE);
}

// The hundred person lines take about 2,200 bytes. The second case thus gives a file of about
// 63,700 bytes, just below 65536, and the third has at least 196,625 bytes of kept lines, three
// times 65536 and 17 over.
INSTANTIATE_TEST_SUITE_P(lengths, save_hash_test,
                         testing::Values(recorded_hash_case{"no_lines_past", 0},
                                         recorded_hash_case{"about_one_block", 65536 - 4000},
                                         recorded_hash_case{"blocks_and_a_tail", 3 * 65536 + 17}),
                         [](const testing::TestParamInfo<recorded_hash_case> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(save_test, keeps_the_permission_bits_of_the_old_file)
{
    write_file(file(), "old\r\n");
    // The umask does not cut a mode set by chmod. 0604 differs from the 0600 of a new file, so the
    // saved file can only have it from the old one.
    ASSERT_EQ(chmod(file().c_str(), 0604), 0);
    load_person_file(file().c_str());
    store_person(0, EXAMPLE);
    person_count = 1;
    ASSERT_EQ(save_person_file(file().c_str()), 0);
    struct stat status {};
    ASSERT_EQ(stat(file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
}

// Private from its creation: no umask makes a new person file readable by
// others.
TEST_F(save_test, a_new_file_is_private_whatever_the_umask)
{
    mode_t old_mask = umask(0);
    store_person(0, EXAMPLE);
    person_count = 1;
    std::int16_t result = save_person_file(file().c_str());
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // would leave the test on a failure.
    umask(old_mask);
    ASSERT_EQ(result, 0);
    struct stat status {};
    ASSERT_EQ(stat(file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

struct link_case {
    const char *name;
    const char *link_text; // "@" stands for the directory's absolute path
    const char *target;    // relative to the directory
    bool target_exists;
    friend void PrintTo(const link_case &c, std::ostream *os) { *os << c.name; }
};

// Not built on person_file_test, so SetUp itself empties the global table and the captured output
// that an earlier test may have filled.
class save_through_link_test : public testing::TestWithParam<link_case> {
protected:
    void SetUp() override
    {
        clear_person_table();
        capture_reset();
    }
    scratch_directory directory;
};

// The user's own link in a private folder is read through, and the save
// renames its file onto the name as given: the link's target, which the
// program never resolves itself, stays as it was.
TEST_P(save_through_link_test, is_read_through_and_replaced_by_the_saved_file)
{
    const link_case &c = GetParam();
    ASSERT_EQ(mkdir(directory.path("real").c_str(), 0755), 0);
    // The second link of a chain.
    ASSERT_EQ(symlink("persons.DAT", directory.path("real/second").c_str()), 0);
    std::string link_text = c.link_text;
    // With a root of /tmp/d, "@/real/persons.DAT" becomes /tmp/d/real/persons.DAT; the slash comes
    // from the text.
    if (link_text[0] == '@')
        link_text = directory.root + link_text.substr(1);
    std::string link = directory.path("numeria.DAT");
    ASSERT_EQ(symlink(link_text.c_str(), link.c_str()), 0);
    if (c.target_exists) {
        write_file(directory.path(c.target), person_line("old", "person", "in", "target", 1, 2, 3));
        load_person_file(link.c_str());
        EXPECT_EQ(person_count, 1);
    }
    store_person(0, EXAMPLE);
    person_count = 1;
    ASSERT_EQ(save_person_file(link.c_str()), 0);
    struct stat status {};
    // lstat looks at the name itself; stat would follow a link left in place and report its target
    // as a regular file.
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(read_file(link), EXAMPLE_LINE);
    if (c.target_exists)
        EXPECT_EQ(read_file(directory.path(c.target)), person_line("old", "person", "in", "target", 1, 2, 3));
    else
        EXPECT_EQ(access(directory.path(c.target).c_str(), F_OK), -1);
    EXPECT_EQ(directory.names(), (std::vector<std::string>{"numeria.DAT", "real"}));
}

INSTANTIATE_TEST_SUITE_P(
    links, save_through_link_test,
    testing::Values(link_case{"relative", "real/persons.DAT", "real/persons.DAT", true},
                    link_case{"absolute", "@/real/persons.DAT", "real/persons.DAT", true},
                    link_case{"chain", "real/second", "real/persons.DAT", true},
                    link_case{"dangling", "real/new.DAT", "real/new.DAT", false}),
    [](const testing::TestParamInfo<link_case> &info) { return std::string(info.param.name); });

TEST_F(save_test, a_failed_save_shows_the_path_and_reason_and_goes_on)
{
    store_person(0, EXAMPLE);
    person_count = 1;
    std::string path = directory.path("no such directory/numeria.DAT");
    // Two keys wait and the message takes one, so the one left over shows that the save paused
    // once and read no further.
    capture_keys("xy");
    EXPECT_NE(save_person_file(path.c_str()), 0);
    EXPECT_EQ(captured_output(),
              "\033[2J\033[37mFile Open Error\n" + path + "\nファイルまたはフォルダがありません\n"
                  "\033[36m\033[22;20H何かキーを押したらタイトルに戻るのだぁ！\033[33m☆\033[37m");
    EXPECT_EQ(capture_keys_left(), 1u);
    EXPECT_EQ(person_count, 1);
    EXPECT_EQ(stored_person(0), EXAMPLE);
}

} // namespace
