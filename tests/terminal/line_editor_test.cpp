// The line editor writes its echo into the screen model and takes every
// place from it: what a user sees is the model's rows and cursor.
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/sjis.h"
#include "host_terminal_support.h"
#include "terminal/line_editor.h"

namespace {

// Keys as the decoder gives them: a two-byte Shift-JIS character is one key.
std::vector<key_event> keys_of(const std::string &typed)
{
    std::vector<key_event> keys;
    for (std::size_t at = 0; at < typed.size();) {
        key_event key{};
        key.bytes[0] = static_cast<unsigned char>(typed[at]);
        key.length = 1;
        if (sjis_is_lead_byte(key.bytes[0]) && at + 1 < typed.size()) {
            key.bytes[1] = static_cast<unsigned char>(typed[at + 1]);
            key.length = 2;
        }
        keys.push_back(key);
        at += key.length;
    }
    return keys;
}

struct editing {
    std::unique_ptr<screen_model> model = std::make_unique<screen_model>();
    std::unique_ptr<line_editor> editor = std::make_unique<line_editor>();
    bool done = false;

    editing(std::size_t size, int column, int row, int rows = SCREEN_ROWS)
    {
        model_open(*model);
        model_set_rows(*model, rows);
        const std::string at = address(row + 1, column + 1);
        model_write(*model, at.data(), at.size());
        line_editor_begin(*editor, size, *model);
    }

    void type(const std::vector<key_event> &keys)
    {
        for (const key_event &key : keys)
            done = line_editor_key(*editor, *model, key);
    }

    void type(const std::string &typed) { type(keys_of(typed)); }

    std::string text() const { return std::string(editor->text, editor->length); }
    std::string row(int row) const { return model_row(*model, row); }
    std::pair<int, int> cursor() const { return {model->column, model->row}; }
};

const std::string INDENT(10, ' ');

struct editing_case {
    const char *name;
    std::string typed;
    std::string expected_text;
    std::string expected_row;  // row 5, where the line begins at column 10
    int column;                // of the cursor, on row 5
    friend void PrintTo(const editing_case &c, std::ostream *os) { *os << c.name; }
};

class line_editing : public testing::TestWithParam<editing_case> {};

TEST_P(line_editing, keeps_the_text_and_shows_it)
{
    const editing_case &c = GetParam();
    editing line(256, 10, 5);
    line.type(c.typed);
    EXPECT_EQ(line.row(5), c.expected_row);
    EXPECT_EQ(line.cursor(), std::make_pair(c.column, 5));
    EXPECT_FALSE(line.done);
    line.type("\r");
    EXPECT_TRUE(line.done);
    EXPECT_STREQ(line.editor->text, c.expected_text.c_str());
    EXPECT_EQ(line.cursor(), std::make_pair(0, 6));
}

INSTANTIATE_TEST_SUITE_P(
    keys, line_editing,
    testing::Values(
        editing_case{"empty_line", "", "", "", 10},
        editing_case{"typed_text", "akauma", "akauma", INDENT + "akauma", 16},
        editing_case{"double_byte_text", "赤馬", "赤馬", INDENT + "赤馬", 14},
        editing_case{"backspace_over_ascii", "ab\x7f", "a", INDENT + "a", 11},
        editing_case{"backspace_key_over_double_byte", "aデ\x08", "a", INDENT + "a", 11},
        editing_case{"backspace_then_more", "デ\x7fx", "x", INDENT + "x", 11},
        editing_case{"backspace_on_nothing", "\x7f", "", "", 10},
        editing_case{"ctrl_u_erases_the_line", "abデ\x15", "", "", 10},
        editing_case{"other_control_keys_ignored", "\n\v\x1b\t\x01" "a", "a", INDENT + "a", 11},
        editing_case{"a_lone_lead_byte_ignored", "\x81", "", "", 10},
        editing_case{"half_width_kana_is_one_column", "ｱ\x7f", "", "", 10}),
    [](const auto &info) { return std::string(info.param.name); });

struct limit_case {
    const char *name;
    std::size_t size;
    std::string typed;
    std::string expected_text;
    friend void PrintTo(const limit_case &c, std::ostream *os) { *os << c.name; }
};

class line_limit : public testing::TestWithParam<limit_case> {};

TEST_P(line_limit, takes_no_more_than_size_minus_one)
{
    editing line(GetParam().size, 0, 0);
    line.type(GetParam().typed);
    EXPECT_EQ(line.row(0), GetParam().expected_text.substr(0, 80));
    line.type("\r");
    EXPECT_STREQ(line.editor->text, GetParam().expected_text.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    sizes, line_limit,
    testing::Values(limit_case{"ascii_cut", 4, "abcde", "abc"},
                    limit_case{"double_byte_not_split", 4, "abデ", "ab"},
                    limit_case{"double_byte_fits", 4, "aデx", "aデ"},
                    limit_case{"one_byte_buffer", 1, "ab", ""},
                    limit_case{"buffer_larger_than_the_editor", 100000, std::string(600, 'x'),
                               std::string(LINE_EDITOR_BYTES - 1, 'x')}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(line_editing, backspace_over_a_character_moved_to_the_next_row_goes_back_to_the_row_end)
{
    editing line(256, 79, 3);
    line.type("デ");
    EXPECT_EQ(line.row(4), "デ");
    line.type("\x7f");
    EXPECT_EQ(line.text(), "");
    EXPECT_EQ(line.row(4), "");
    EXPECT_EQ(line.cursor(), std::make_pair(79, 3));
}

struct scroll_case {
    const char *name;
    int rows;
    std::string typed;  // from column 5 of the screen's last row
    std::string expected_text;
    std::vector<std::pair<int, std::string>> expected_rows;
    std::pair<int, int> cursor;
    friend void PrintTo(const scroll_case &c, std::ostream *os) { *os << c.name; }
};

class scrolled_editing : public testing::TestWithParam<scroll_case> {};

// A line wrapping on the last row scrolls the screen up: the characters
// typed before are a row higher, and are erased there.
TEST_P(scrolled_editing, erases_where_the_characters_went)
{
    const scroll_case &c = GetParam();
    editing line(256, 5, c.rows - 1, c.rows);
    line.type(c.typed);
    EXPECT_EQ(line.text(), c.expected_text);
    for (const auto &[row, text] : c.expected_rows)
        EXPECT_EQ(line.row(row), text) << "row " << row;
    EXPECT_EQ(line.cursor(), c.cursor);
}

const std::string FIVE(5, ' ');

INSTANTIATE_TEST_SUITE_P(
    keys, scrolled_editing,
    testing::Values(
        scroll_case{"backspace_back_across_the_scroll", 25, std::string(75, 'a') + "赤\x7f\x7f",
                    std::string(74, 'a'), {{23, FIVE + std::string(74, 'a')}, {24, ""}}, {79, 23}},
        scroll_case{"ctrl_u_after_the_scroll", 22, std::string(75, 'x') + "デ\x15", "",
                    {{20, ""}, {21, ""}}, {5, 20}},
        scroll_case{"two_scrolls", 22, std::string(75, 'q') + std::string(80, 'r') + "s\x7f\x7f",
                    std::string(75, 'q') + std::string(79, 'r'),
                    {{19, FIVE + std::string(75, 'q')}, {20, std::string(79, 'r')}, {21, ""}}, {79, 20}}),
    [](const auto &info) { return std::string(info.param.name); });

// The terminal made shorter under a line that reaches its new bottom: the
// model's rows move up with the cursor, and Backspace still erases where
// the characters stand.
TEST(line_editing, backspace_after_the_screen_is_made_shorter)
{
    editing line(256, 5, 23);
    line.type(std::string(75, 'a') + "赤");
    model_set_rows(*line.model, 22);
    EXPECT_EQ(line.row(21), "赤");
    line.type("\x7f\x7f");
    EXPECT_EQ(line.row(20), FIVE + std::string(74, 'a'));
    EXPECT_EQ(line.row(21), "");
    EXPECT_EQ(line.cursor(), std::make_pair(79, 20));
    EXPECT_EQ(line.text(), std::string(74, 'a'));
}

TEST(line_editing, a_character_cp932_cannot_hold_is_taken_as_geta)
{
    open_decoder keyboard("UTF-8");
    editing line(256, 0, 0);
    for (const std::string &key : keyboard.feed(utf8(u8"aé誕\r")))
        line.type(key);
    EXPECT_TRUE(line.done);
    EXPECT_EQ(line.text(), "a〓誕");
}

} // namespace
