// A save changes only what was changed: every line of the person file that
// is not a person registered, edited or deleted in this run goes back byte
// for byte, whatever the table could or could not hold of it.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menu_steps.h"
#include "picker_steps.h"
#include "registration_form_check.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

const std::string FIRST = person_line("a", "b", "c", "d", 1990, 1, 2);
const std::string FIRST_EDITED = person_line("a", "b", "c", "d", 1980, 1, 2);

struct odd_file {
    const char *name;
    std::string bytes;  // begins with FIRST, or FIRST with another line end
    friend void PrintTo(const odd_file &file, std::ostream *out) { *out << file.name; }
};

const odd_file ODD_FILES[] = {
    {"a_ctrl_z_in_the_middle", FIRST + "\x1a" + person_line("e", "f", "g", "h", 1991, 2, 3)},
    {"eight_fields", FIRST + "x_ y_ z_ w_ 1 2 3 extra\r\n"},
    {"a_300_byte_line", FIRST + "p_ q_ r_ s_ 1 2 3 " + std::string(282, 'x') + "\r\n"},
    {"a_20_byte_name", FIRST + person_line("abcdefghijklmnopqrst", "q", "r", "s", 1, 2, 3)},
    {"a_40_byte_romaji", FIRST + person_line("p", "q", std::string(40, 'r'), "s", 1, 2, 3)},
    {"blank_lines", FIRST + "\r\n  \r\n" + person_line("e", "f", "g", "h", 1, 2, 3) + "\r\n"},
    {"a_nul_byte", FIRST + person_line(std::string("n\0l", 3), "q", "r", "s", 1, 2, 3)},
    {"line_feeds_and_no_last_line_end", "a_ b_ c_ d_ 1990 1 2\n" "e_ f_ g_ h_ 1 2 3"},
    {"no_underscores", FIRST + "e f g h 1 2 3\r\n"},
};

std::string with_first_edited(const std::string &bytes)
{
    std::size_t end = bytes.find('\n') + 1;
    return FIRST_EDITED + bytes.substr(end);
}

class odd_files : public testing::TestWithParam<odd_file> {};

TEST_P(odd_files, saved_unchanged_stay_byte_for_byte)
{
    session_options options;
    options.person_file = GetParam().bytes;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_from_title(app, 0));
    EXPECT_EQ(app.read_person_file(), GetParam().bytes);
}

TEST_P(odd_files, with_one_person_edited_only_that_line_differs)
{
    session_options options;
    options.person_file = GetParam().bytes;
    screen_session app(options);
    ASSERT_TRUE(choose_reading_item(app));
    // Each reply starts with the first person's value; the year is typed anew.
    ASSERT_TRUE(edit_in_picker(app, 0, {"a", "c", "b", "d", "1990", "1", "2"}, {{FIELD_BIRTH_YEAR, "1980"}}));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    ASSERT_TRUE(save_from_title(app, 1));
    EXPECT_EQ(app.read_person_file(), with_first_edited(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(unchanged_lines_screen, odd_files, testing::ValuesIn(ODD_FILES),
                         [](const auto &info) { return std::string(info.param.name); });

// A registration goes after the last person, before a ^Z and whatever
// follows it, so that the next start reads it.
TEST(unchanged_lines_screen, a_new_person_goes_before_the_end_of_file_mark)
{
    session_options options;
    options.person_file = FIRST + "\r\n\x1a" "old tail\r\n";
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, {"e", "g", "f", "h", "1", "2", "3"}));
    ASSERT_TRUE(save_from_title(app, 0));
    EXPECT_EQ(app.read_person_file(),
              FIRST + person_line("e", "f", "g", "h", 1, 2, 3) + "\r\n\x1a" "old tail\r\n");
}

// A file just under the bound that a registration would take past it: the
// save is refused, so that the next start can still read the file.
TEST(unchanged_lines_screen, a_save_past_the_size_bound_is_refused)
{
    constexpr std::size_t BOUND = 16 * 1024 * 1024;
    std::string bytes = FIRST + "\x1a";
    bytes += std::string(BOUND - 100 - bytes.size(), 'z');
    session_options options;
    options.person_file = bytes;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, {std::string(15, 'e'), std::string(31, 'g'),
                                         std::string(15, 'f'), std::string(31, 'h'),
                                         "1969", "12", "18"}));
    ASSERT_TRUE(move_to_item(app, 0, 2));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_text(19, 21, "何かキーを押したらタイトルに戻るのだぁ！"));
    EXPECT_EQ(app.screen().row_text(2), "16 MiB より大きいファイルです");
    EXPECT_EQ(app.read_person_file(), bytes);
}

// A save keeps what the file is besides its bytes: its extended
// attributes, and all its names.
TEST(unchanged_lines_screen, a_save_keeps_extended_attributes_and_hard_links)
{
    session_options options;
    options.person_file = FIRST;
    std::string other_name;
    options.before_start = [&](const std::string &directory) {
        const std::string path = directory + "/numeria.DAT";
        ASSERT_EQ(setxattr(path.c_str(), "user.numeria.note", "kept", 4, 0), 0);
        other_name = directory + "/other-name.DAT";
        ASSERT_EQ(link(path.c_str(), other_name.c_str()), 0);
    };
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    struct stat before {};
    ASSERT_EQ(stat(app.person_file_path().c_str(), &before), 0);
    ASSERT_TRUE(register_from_menu(app, {"e", "g", "f", "h", "1", "2", "3"}));
    ASSERT_TRUE(move_to_item(app, 0, 2));
    const std::string saved = FIRST + person_line("e", "f", "g", "h", 1, 2, 3);
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until([&] { return app.read_person_file() == saved; }, "the save done"));
    ASSERT_TRUE(wait_for_title_after_save(app, 2, app.person_file_path()));
    struct stat after {};
    ASSERT_EQ(stat(app.person_file_path().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(read_bytes(other_name), saved);
    char value[16] = {};
    EXPECT_EQ(getxattr(app.person_file_path().c_str(), "user.numeria.note", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    // The copy made before the write in place is gone.
    int entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(app.directory()))
        entries += entry.path().filename().string().find(".numeria-copy-") != std::string::npos;
    EXPECT_EQ(entries, 0);
}

// A file of one name is replaced: its extended attributes go to the new one.
TEST(unchanged_lines_screen, a_replaced_file_keeps_its_extended_attributes)
{
    session_options options;
    options.person_file = FIRST;
    options.before_start = [&](const std::string &directory) {
        const std::string path = directory + "/numeria.DAT";
        ASSERT_EQ(setxattr(path.c_str(), "user.numeria.note", "kept", 4, 0), 0);
    };
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, {"e", "g", "f", "h", "1", "2", "3"}));
    ASSERT_TRUE(save_from_title(app, 0));
    EXPECT_EQ(app.read_person_file(), FIRST + person_line("e", "f", "g", "h", 1, 2, 3));
    char value[16] = {};
    EXPECT_EQ(getxattr(app.person_file_path().c_str(), "user.numeria.note", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
}

} // namespace
