#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/line_editor.h"
#include "console/sjis.h"
#include "host_terminal_support.h"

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
    std::unique_ptr<line_editor> editor = std::make_unique<line_editor>();
    std::string echo;
    bool done = false;

    editing(std::size_t size, int column, int row, int rows = SCREEN_ROWS)
    {
        line_editor_begin(*editor, size, column, row, rows);
    }

    void type(const std::vector<key_event> &keys)
    {
        for (const key_event &key : keys) {
            char bytes[LINE_ECHO_BYTES];
            std::size_t length = 0;
            done = line_editor_key(*editor, key, bytes, length);
            echo.append(bytes, length);
        }
    }

    void type(const std::string &typed) { type(keys_of(typed)); }

    std::string text() const { return std::string(editor->text, editor->length); }
};

struct editing_case {
    const char *name;
    std::string typed;
    std::string expected_text;
    std::string expected_echo;
    friend void PrintTo(const editing_case &c, std::ostream *os) { *os << c.name; }
};

class line_editing : public testing::TestWithParam<editing_case> {};

// The line begins at column 10 of row 5, as in the registration form.
TEST_P(line_editing, keeps_the_text_and_echoes_it)
{
    editing line(256, 10, 5);
    line.type(GetParam().typed + "\r");
    EXPECT_TRUE(line.done);
    EXPECT_STREQ(line.editor->text, GetParam().expected_text.c_str());
    EXPECT_EQ(line.echo, GetParam().expected_echo + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    keys, line_editing,
    testing::Values(
        editing_case{"empty_line", "", "", ""},
        editing_case{"typed_text", "akauma", "akauma", "akauma"},
        editing_case{"double_byte_text", "赤馬", "赤馬", "赤馬"},
        editing_case{"backspace_over_ascii", "ab\x7f", "a", "ab" + address(6, 12) + " " + address(6, 12)},
        editing_case{"backspace_key_over_double_byte", "aデ\x08", "a",
                     "aデ" + address(6, 12) + "  " + address(6, 12)},
        editing_case{"backspace_then_more", "デ\x7fx", "x", "デ" + address(6, 11) + "  " + address(6, 11) + "x"},
        editing_case{"backspace_on_nothing", "\x7f", "", ""},
        editing_case{"ctrl_u_erases_the_line", "abデ\x15", "", "abデ" + address(6, 11) + "    " + address(6, 11)},
        editing_case{"other_control_keys_ignored", "\n\v\x1b\t\x01" "a", "a", "a"},
        editing_case{"half_width_kana_is_one_column", "ｱ\x7f", "", "ｱ" + address(6, 11) + " " + address(6, 11)}),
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
    line.type(GetParam().typed + "\r");
    EXPECT_STREQ(line.editor->text, GetParam().expected_text.c_str());
    EXPECT_EQ(line.echo, GetParam().expected_text + "\n");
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
    line.type("デ\x7f");
    EXPECT_EQ(line.text(), "");
    EXPECT_EQ(line.echo, "デ" + address(5, 1) + "  " + address(4, 80));
}

// The editor's idea of the cursor must stay the translator's, or Backspace
// erases the wrong cells: feed the echo through the translator and compare.
TEST(line_editing, cursor_agrees_with_the_translator)
{
    const std::vector<std::string> scripts = {
        std::string(85, 'a') + "\x7f\x7f" + "bc",
        "\x1b" + std::string(76, 'x') + "デデ\x7f" + "y\x7f\x7f" + "ｱ",
        std::string(70, 'z') + "赤馬太郎赤馬太郎\x15" + "q",
    };
    for (const std::string &script : scripts) {
        open_translator screen("UTF-8");
        screen.write("\033[2;3H");
        editing line(256, screen.state.column, screen.state.row);
        for (const key_event &key : keys_of(script)) {
            line.echo.clear();
            line.type(std::vector<key_event>{key});
            screen.write(line.echo);
            EXPECT_EQ(line.editor->column, screen.state.column) << script;
            EXPECT_EQ(line.editor->row, screen.state.row) << script;
        }
    }
}

struct scroll_case {
    const char *name;
    int rows;
    int column;  // where the line begins, on the screen's last row
    std::string typed;
    std::string expected_text;
    std::string expected_echo;
    friend void PrintTo(const scroll_case &c, std::ostream *os) { *os << c.name; }
};

class scrolled_editing : public testing::TestWithParam<scroll_case> {};

// A line wrapping on the last row scrolls the screen up: the characters
// typed before are a row higher, and are erased there.
TEST_P(scrolled_editing, erases_where_the_characters_went)
{
    const scroll_case &c = GetParam();
    editing line(256, c.column, c.rows - 1, c.rows);
    line.type(c.typed);
    EXPECT_EQ(line.text(), c.expected_text);
    EXPECT_EQ(line.echo, c.expected_echo);
}

INSTANTIATE_TEST_SUITE_P(
    keys, scrolled_editing,
    testing::Values(
        scroll_case{"backspace_back_across_the_scroll", 25, 5, std::string(75, 'a') + "赤\x7f\x7f",
                    std::string(74, 'a'),
                    std::string(75, 'a') + "赤" + address(25, 1) + "  " + address(25, 1) + address(24, 80) + " "
                        + address(24, 80)},
        scroll_case{"ctrl_u_after_the_scroll", 22, 5, std::string(75, 'x') + "デ\x15", "",
                    std::string(75, 'x') + "デ" + address(21, 6) + std::string(75, ' ') + address(22, 1) + "  "
                        + address(21, 6)},
        scroll_case{"two_scrolls", 22, 5, std::string(75, 'q') + std::string(80, 'r') + "s\x7f\x7f",
                    std::string(75, 'q') + std::string(79, 'r'),
                    std::string(75, 'q') + std::string(80, 'r') + "s" + address(22, 1) + " " + address(22, 1)
                        + address(21, 80) + " " + address(21, 80)}),
    [](const auto &info) { return std::string(info.param.name); });

// Lines typed on the last row of a 25- and a 22-row screen, scrolling as
// they wrap and end: the editor's cursor stays the translator's.
TEST(line_editing, cursor_agrees_with_the_translator_across_scrolls)
{
    const std::vector<std::string> scripts = {
        std::string(160, 'a') + "\x7f\x7f\x7f" + "bc\r",
        std::string(74, 'x') + "デデ\x7f\x7f\x7f" + "赤馬太郎\x15" + "q\r",
        std::string(75, 'z') + "\r",
    };
    for (int rows : {25, 22}) {
        for (const std::string &script : scripts) {
            open_translator screen("UTF-8");
            translator_set_rows(screen.state, rows);
            screen.write(address(rows, 6));
            editing line(256, screen.state.column, screen.state.row, rows);
            for (const key_event &key : keys_of(script)) {
                line.echo.clear();
                line.type(std::vector<key_event>{key});
                screen.write(line.echo);
                EXPECT_EQ(line.editor->column, screen.state.column) << rows << " rows: " << script;
                EXPECT_EQ(line.editor->row, screen.state.row) << rows << " rows: " << script;
            }
        }
    }
}

// The terminal made shorter under a line that reaches its new bottom: the
// rows move up with the cursor, and Backspace still erases where the
// characters stand.
TEST(line_editing, backspace_after_the_screen_is_made_shorter)
{
    editing line(256, 5, 23, SCREEN_ROWS);
    line.type(std::string(75, 'a') + "赤");
    line_editor_set_rows(*line.editor, 22);
    EXPECT_EQ(line.editor->row, 21);
    EXPECT_EQ(line.editor->column, 2);
    line.echo.clear();
    line.type("\x7f\x7f");
    EXPECT_EQ(line.echo, address(22, 1) + "  " + address(22, 1) + address(21, 80) + " " + address(21, 80));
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
