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
    // Steps by the length of the key just made, so the second byte of a character is never read as
    // a key of its own.
    for (std::size_t at = 0; at < typed.size();) {
        key_event key{};
        key.bytes[0] = static_cast<unsigned char>(typed[at]);
        key.length = 1;
        // The second byte may look like ASCII: "デ" is 0x83 0x66, and 0x66 alone is 'f'. A lead
        // byte at the very end has no partner and stays a one-byte key, which is how the tests
        // type half a character.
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
    // What the editor returned for the latest key: true once the line has ended.
    bool done = false;

    // Column and row count from 0, as in the model.
    editing(std::size_t size, int column, int row, int rows = SCREEN_ROWS)
    {
        model_open(*model);
        // The height is set before the cursor is placed, so that the row is taken on the screen
        // the test asked for.
        model_set_rows(*model, rows);
        // The escape sequence counts from 1: column 10, row 5 becomes "\033[6;11H".
        const std::string at = address(row + 1, column + 1);
        model_write(*model, at.data(), at.size());
        // Comes last, because the line is to begin where the model's cursor now stands.
        line_editor_begin(*editor, size, *model);
    }

    void type(const std::vector<key_event> &keys)
    {
        // Keys after one that ends the line are still passed on and overwrite done, so an ending
        // key belongs at the end of what is typed.
        for (const key_event &key : keys)
            done = line_editor_key(*editor, *model, key);
    }

    void type(const std::string &typed) { type(keys_of(typed)); }

    // Built from the length, so it can be read while the line is still being edited.
    std::string text() const { return std::string(editor->text, editor->length); }
    std::string row(int row) const { return model_row(*model, row); }
    // Column first, then row: the opposite order to address().
    std::pair<int, int> cursor() const { return {model->column, model->row}; }
};

// The blank columns left of a line begun at column 10. model_row() trims blanks on the right only,
// so a row with text starts with them and an empty one is just "".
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

// Row and cursor are compared before Enter, which moves the cursor; the text is compared after it,
// as a C string, so its terminating zero is checked as well.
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

// F1 stops the line where it stands, nothing echoed, text and cursor kept,
// and the same line goes on from there.
TEST(line_editor_help, f1_stops_the_line_to_go_on_with_it)
{
    editing line(256, 10, 5);
    line.type("ab" "\x02" "\x1f");  // a b, cursor left, F1
    EXPECT_TRUE(line.done);
    EXPECT_TRUE(line.editor->help);
    EXPECT_FALSE(line.editor->escaped);
    EXPECT_FALSE(line.editor->back);
    EXPECT_EQ(line.text(), "ab");
    EXPECT_EQ(line.row(5), INDENT + "ab");
    EXPECT_EQ(line.cursor(), std::make_pair(11, 5));
    line.editor->help = false;
    line.type("x\r");
    EXPECT_FALSE(line.editor->help);
    EXPECT_STREQ(line.editor->text, "axb");
    EXPECT_EQ(line.row(5), INDENT + "axb");
}

// Cursor up ends the line as Enter does, asking for the line before.
TEST(line_editor_back, cursor_up_ends_the_line_below_it)
{
    editing line(256, 10, 5);
    line.type("ab" "\x02");  // a b, then cursor left
    // Moving left inside the line must not set the flag; only the cursor up that follows may.
    EXPECT_FALSE(line.editor->back);
    line.type("\v");
    EXPECT_TRUE(line.done);
    EXPECT_TRUE(line.editor->back);
    EXPECT_FALSE(line.editor->escaped);
    EXPECT_STREQ(line.editor->text, "ab");
    // The cursor was before the b, yet it ends at the start of the row below, as after Enter.
    EXPECT_EQ(line.cursor(), std::make_pair(0, 6));
}

// Two limits hold at once: size counts bytes with the terminating zero, so 16 leaves 15 for text,
// and characters counts characters of either width.
struct kept_limit_case {
    const char *name;
    std::size_t size;
    std::size_t characters;
    std::string kept;   // the text the line starts with
    std::string typed;
    std::string expected_text;
    friend void PrintTo(const kept_limit_case &c, std::ostream *os) { *os << c.name; }
};

class line_limits : public testing::TestWithParam<kept_limit_case> {};

// The line takes no key beyond its limits; the kept text is on the line,
// editable, the cursor behind it.
TEST_P(line_limits, take_no_more_than_the_field_holds)
{
    const kept_limit_case &c = GetParam();
    editing line(c.size, 10, 5);
    // Set before the kept text goes in, so that this text is held to the same limit as typed keys.
    line_editor_limit_characters(*line.editor, c.characters);
    line_editor_put_text(*line.editor, *line.model, c.kept.c_str());
    line.type(c.typed);
    EXPECT_EQ(line.text(), c.expected_text);
    EXPECT_EQ(line.row(5), INDENT + c.expected_text);
    // Bytes can stand for columns here because a one-byte character takes one column and a
    // two-byte character two.
    EXPECT_EQ(line.cursor(), std::make_pair(10 + static_cast<int>(c.expected_text.size()), 5));
}

INSTANTIATE_TEST_SUITE_P(
    table, line_limits,
    testing::Values(
        kept_limit_case{"bytes", 16, 15, "", "赤馬赤馬赤馬赤馬", "赤馬赤馬赤馬赤"},
        kept_limit_case{"bytes_with_a_single_byte_more", 16, 15, "", "a赤馬赤馬赤馬赤馬", "a赤馬赤馬赤馬赤"},
        kept_limit_case{"characters", 63, 31, "", std::string(40, 'r'), std::string(31, 'r')},
        kept_limit_case{"double_byte_characters", 63, 3, "", "ｒｒｒｒ", "ｒｒｒ"},
        kept_limit_case{"kept_text_then_typed", 16, 15, "赤馬", "太郎", "赤馬太郎"},
        kept_limit_case{"kept_text_erased", 16, 15, "赤馬", "\x15" "黒", "黒"},
        kept_limit_case{"kept_text_edited", 16, 15, "akauma", "\x7f\x7fx", "akaux"},
        kept_limit_case{"kept_text_cut_at_the_limit", 4, 3, "abcdef", "", "abc"},
        kept_limit_case{"kept_control_bytes_left_out", 16, 15, "a\tb", "", "ab"},
        kept_limit_case{"kept_lone_lead_byte_left_out_alone", 16, 15, "a\x88 b", "", "a b"}),
    [](const auto &info) { return std::string(info.param.name); });

// A key that CP932 cannot hold keeps its code point beside its "〓".
TEST(line_editor_unheld, keeps_each_characters_code_point_where_it_moves)
{
    editing line(256, 10, 5);
    // The bytes are those of "〓", with the code point of the character it replaces beside them.
    key_event yoshi{{0x81, 0xAC}, 2, 0x20BB7};
    line.type("田");
    // Typed as a key_event, since keys_of() works from bytes and would leave the code point 0.
    line.type(std::vector<key_event>{yoshi});
    // The line goes from 田〓 to x田〓, so the code point has to move from index 1 to index 2 together
    // with its character.
    line.type("\x02\x02" "x");  // two left, then x in front
    ASSERT_EQ(line.editor->characters, 3u);
    EXPECT_EQ(line.editor->unheld[0], 0u);
    EXPECT_EQ(line.editor->unheld[1], 0u);
    EXPECT_EQ(line.editor->unheld[2], 0x20BB7u);
    // The cursor stands behind the x, on 田. Removing it closes the gap, and the code point moves
    // back to index 1.
    line.type("\x04");  // Delete the 田 under the cursor
    EXPECT_EQ(line.editor->unheld[1], 0x20BB7u);
    EXPECT_EQ(line.text(), "x〓");
}

// The expected column is 10 plus the columns of the text left: "赤馬" ends at 14, "aデ" after
// Backspace at 11. The literal "\x01" "a" is split because 'a' is a hex digit and would otherwise
// become part of the escape. The lone lead byte is typed apart from the Enter that follows, so the
// two are not joined into one character.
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
        editing_case{"other_control_keys_ignored", "\n\t\x01" "a", "a", INDENT + "a", 11},
        editing_case{"a_lone_lead_byte_ignored", "\x81", "", "", 10},
        editing_case{"half_width_kana_is_one_column", "ｱ\x7f", "", "", 10}),
    [](const auto &info) { return std::string(info.param.name); });

struct editor_limit_case {
    const char *name;
    std::size_t size;
    std::string typed;
    std::string expected_text;
    friend void PrintTo(const editor_limit_case &c, std::ostream *os) { *os << c.name; }
};

class line_limit : public testing::TestWithParam<editor_limit_case> {};

TEST_P(line_limit, takes_no_more_than_size_minus_one)
{
    editing line(GetParam().size, 0, 0);
    line.type(GetParam().typed);
    // One row shows 80 columns at most, so of a longer text just its beginning is compared here;
    // the whole of it is compared after Enter.
    EXPECT_EQ(line.row(0), GetParam().expected_text.substr(0, 80));
    line.type("\r");
    EXPECT_STREQ(line.editor->text, GetParam().expected_text.c_str());
}

// A size of 4 leaves 3 bytes: after "ab" a two-byte character would need a fourth and is refused,
// while "aデ" fits exactly and the x after it does not. A size of 1 has room for the terminating
// zero alone. The last case offers more room than the editor's own buffer has, and there
// LINE_EDITOR_BYTES - 1 is the limit.
INSTANTIATE_TEST_SUITE_P(
    sizes, line_limit,
    testing::Values(editor_limit_case{"ascii_cut", 4, "abcde", "abc"},
                    editor_limit_case{"double_byte_not_split", 4, "abデ", "ab"},
                    editor_limit_case{"double_byte_fits", 4, "aデx", "aデ"},
                    editor_limit_case{"one_byte_buffer", 1, "ab", ""},
                    editor_limit_case{"buffer_larger_than_the_editor", 100000, std::string(600, 'x'),
                               std::string(LINE_EDITOR_BYTES - 1, 'x')}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(line_editing, backspace_over_a_character_moved_to_the_next_row_goes_back_to_the_row_end)
{
    // Column 79 has room for one column, so the two-column character goes to the start of row 4.
    // After Backspace the cursor must be back at column 79 of row 3, where the line began, not at
    // the start of row 4.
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
    // Column first, then row, as editing::cursor() gives it.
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
    // Compares just the rows that the case lists.
    for (const auto &[row, text] : c.expected_rows)
        EXPECT_EQ(line.row(row), text) << "row " << row;
    EXPECT_EQ(line.cursor(), c.cursor);
}

const std::string FIVE(5, ' ');

// In the first case 75 letters fill columns 5 to 79 of row 24, and "赤" wraps and scrolls them up
// to row 23. The two Backspaces erase "赤" and then the last letter, so the cursor ends at column
// 79 of row 23. With two scrolls the line's start goes from row 21 to 19, and erasing the "s" and
// one "r" leaves 79 of them on row 20.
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
    // The letters stood on row 23 and "赤" on row 24. With 22 rows left they move up by three, to
    // 20 and 21, while the line is still being edited.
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
    // Each decoded key is typed as its bytes, and keys_of() turns a two-byte one back into a
    // single key. The code point behind the "〓" is not carried along this way, so just the text is
    // checked.
    for (const std::string &key : keyboard.feed(utf8(u8"aé誕\r")))
        line.type(key);
    EXPECT_TRUE(line.done);
    EXPECT_EQ(line.text(), "a〓誕");
}

TEST(line_editing, escape_abandons_the_line)
{
    editing line(256, 10, 5);
    line.type("ab\033");
    EXPECT_TRUE(line.done);
    EXPECT_TRUE(line.editor->escaped);
    EXPECT_EQ(line.row(5), INDENT + "ab");
    // Escape leaves the text on its row and the cursor behind it, at 10 + 2 = 12, where Enter
    // would have moved to the next row.
    EXPECT_EQ(line.cursor(), std::make_pair(12, 5));
    // Enter ends a line as well, so a caller needs the escaped flag to tell the two apart.
    editing enter(256, 10, 5);
    enter.type("ab\r");
    EXPECT_FALSE(enter.editor->escaped);
}

// These are single bytes, so they can be joined into a typed string and keys_of() still makes one
// key of each, provided that the byte before is not a lead byte waiting for its second.
const std::string LEFT(1, PC_KEY_CURSOR_LEFT);
const std::string RIGHT(1, PC_KEY_CURSOR_RIGHT);
const std::string HOME(1, PC_KEY_HOME);
const std::string END(1, PC_KEY_END);
const std::string DELETE(1, PC_KEY_DELETE);
const std::string BACKSPACE = "\x7f";

struct cursor_edit_case {
    const char *name;
    std::size_t size;
    std::string typed;
    std::string expected_text;
    friend void PrintTo(const cursor_edit_case &c, std::ostream *os) { *os << c.name; }
};

class cursor_editing : public testing::TestWithParam<cursor_edit_case> {};

TEST_P(cursor_editing, inserts_and_deletes_where_the_cursor_stands)
{
    const cursor_edit_case &c = GetParam();
    editing line(c.size, 5, 3);
    // Enter is added here, so the cases in the table leave it out.
    line.type(c.typed + "\r");
    EXPECT_TRUE(line.done);
    EXPECT_EQ(line.text(), c.expected_text);
    // Enter leaves the cursor below the whole line, whatever it stood on.
    EXPECT_EQ(line.cursor(), std::make_pair(0, 4));
}

// The typed strings show where the cursor was by what lands there: "ab", two lefts, one right and
// x give "axb". Moves past either end do nothing, and a two-byte character is crossed or deleted
// as one step. In the last case 3 bytes fit: "デ" would make 4 and is refused without moving the
// cursor, so the x still goes in at the start.
INSTANTIATE_TEST_SUITE_P(
    keys, cursor_editing,
    testing::Values(
        cursor_edit_case{"insert_before_the_last", 256, "ac" + LEFT + "b", "abc"},
        cursor_edit_case{"home_then_type", 256, "bc" + HOME + "a", "abc"},
        cursor_edit_case{"end_after_home", 256, "ab" + HOME + END + "c", "abc"},
        cursor_edit_case{"right_after_left", 256, "ab" + LEFT + LEFT + RIGHT + "x", "axb"},
        cursor_edit_case{"right_at_the_end_stays", 256, "ab" + RIGHT + "c", "abc"},
        cursor_edit_case{"left_at_the_start_stays", 256, "ab" + LEFT + LEFT + LEFT + "x", "xab"},
        cursor_edit_case{"delete_under_the_cursor", 256, "abc" + HOME + DELETE, "bc"},
        cursor_edit_case{"delete_the_last_from_before_it", 256, "abc" + LEFT + DELETE + "d", "abd"},
        cursor_edit_case{"delete_at_the_end_does_nothing", 256, "abc" + DELETE, "abc"},
        cursor_edit_case{"backspace_before_the_cursor", 256, "abc" + LEFT + BACKSPACE, "ac"},
        cursor_edit_case{"backspace_at_the_start_does_nothing", 256, "abc" + HOME + BACKSPACE, "abc"},
        cursor_edit_case{"double_byte_characters_are_passed_whole", 256, "赤馬" + LEFT + "x", "赤x馬"},
        cursor_edit_case{"delete_a_double_byte_character", 256, "赤馬太" + HOME + RIGHT + DELETE, "赤太"},
        cursor_edit_case{"ctrl_u_from_the_middle_then_type", 256, "abc" + LEFT + "\x15" + "x", "x"},
        cursor_edit_case{"enter_in_the_middle_takes_the_whole_line", 256, "abc" + HOME, "abc"},
        cursor_edit_case{"a_full_line_takes_no_insertion", 4, "abc" + HOME + "x", "abc"},
        cursor_edit_case{"no_room_for_a_double_byte_character", 4, "ab" + HOME + "デ" + "x", "xab"}),
    [](const auto &info) { return std::string(info.param.name); });

// The rows that typing the editor's text from where the line began would
// give, on a screen of rows rows (a character that would pass column 79
// starts the next row; the last row scrolls), and where the cursor stands
// before character `cursor`: what the model must show after every key.
std::vector<std::string> typed_picture(const line_editor &editor, int column, int row, int rows,
                                       std::pair<int, int> *cursor)
{
    std::vector<std::string> picture(rows);
    // Each column has a string of its own, so that a character and its place stay tied until the
    // rows are joined. The starting row indexes this grid directly and has to be on the screen.
    std::vector<std::vector<std::string>> grid(rows, std::vector<std::string>(SCREEN_COLUMNS, " "));
    std::size_t offset = 0;
    // Goes one step beyond the last character, with width 0, to find the cursor's place when it
    // stands at the end of the text.
    for (std::size_t index = 0; index <= editor.characters; ++index) {
        int width = index < editor.characters ? editor.width[index] : 0;
        // A two-column character at column 79 would reach 81 and wraps. At the end of the text the
        // width is 0, so after a full row the column stays 80 and does not wrap.
        if (column + width > SCREEN_COLUMNS) {
            column = 0;
            if (++row == rows) {
                // Scrolling drops the top row and adds a blank one below; the row index then
                // points at the last row again.
                grid.erase(grid.begin());
                grid.emplace_back(SCREEN_COLUMNS, " ");
                --row;
            }
        }
        // Taken after the wrap, so the cursor of a character that moves to the next row is at that
        // row's start.
        if (index == editor.cursor)
            *cursor = {column, row};
        if (index == editor.characters)
            break;
        grid[row][column] = std::string(editor.text + offset, static_cast<std::size_t>(width));
        // The left cell already holds both bytes; an empty right cell keeps the joined row from
        // gaining a blank.
        if (width == 2)
            grid[row][column + 1] = "";
        // The width in columns is also the length in bytes for these characters, so one number
        // advances both.
        offset += static_cast<std::size_t>(width);
        column += width;
    }
    for (int line = 0; line < rows; ++line) {
        for (const std::string &cell : grid[line])
            picture[line] += cell;
        // Trimmed in the same way as model_row(), or the two could not be compared.
        picture[line] = picture[line].substr(0, picture[line].find_last_not_of(' ') + 1);
    }
    return picture;
}

struct drawn_case {
    const char *name;
    int rows;
    int column;
    int row;
    std::string typed;
    friend void PrintTo(const drawn_case &c, std::ostream *os) { *os << c.name; }
};

class drawn_editing : public testing::TestWithParam<drawn_case> {};

// After every key the model shows the text as if typed from its start,
// nothing else, with the cursor where the editor has it.
TEST_P(drawn_editing, shows_the_line_as_typed_from_its_start)
{
    const drawn_case &c = GetParam();
    editing line(256, c.column, c.row, c.rows);
    std::size_t step = 0;
    // One key at a time, so that a wrong picture is caught at the key that caused it, even if
    // later keys would repaint it.
    for (const key_event &key : keys_of(c.typed)) {
        line.type(std::vector<key_event>{key});
        ++step;
        // Where the line began, on the screen as it has scrolled since.
        const int begin_row = static_cast<int>(line.editor->begin_line - line.model->scrolls);
        std::pair<int, int> cursor{};
        // Laid out anew from the editor's text and starting place, not from the picture before, so
        // errors do not carry over. A line begun on row 24 starts from row 23 once the screen has
        // scrolled by one.
        std::vector<std::string> expected =
            typed_picture(*line.editor, line.editor->begin_column, begin_row, c.rows, &cursor);
        // Rows above the line were blank from the start and must stay so; rows below the text are
        // blank in the expected picture too.
        for (int row = 0; row < c.rows; ++row)
            ASSERT_EQ(line.row(row), row < begin_row ? "" : expected[row]) << "key " << step << ", row " << row;
        // A character that filled the row leaves the cursor at column 80.
        std::pair<int, int> shown = line.cursor();
        // Column 80 of one row and column 0 of the next are treated as one place if the character
        // under the cursor wraps. At the end of the text the expected column is 80 itself, and
        // then nothing is adjusted.
        if (shown.first == SCREEN_COLUMNS && cursor.first == 0)
            shown = {0, shown.second + 1};
        ASSERT_EQ(shown, cursor) << "key " << step;
    }
}

// Repeats a whole string, as a two-byte character cannot be given to the constructor of
// std::string that repeats one char.
std::string repeated(const std::string &piece, int count)
{
    std::string text;
    for (int index = 0; index < count; ++index)
        text += piece;
    return text;
}

// The lengths are chosen to meet the row's end. From column 5, 75 letters reach column 79, so one
// insertion pushes a letter to the next row, which on row 24 also scrolls. On the short screen 37
// wide characters and an "a" take 74 + 1 columns and fill the row in the same way. The 250 letters
// spread over four rows as 75, 80, 80 and 15, and a change at the start has to move through all of
// them.
INSTANTIATE_TEST_SUITE_P(
    keys, drawn_editing,
    testing::Values(
        drawn_case{"moves_and_inserts_in_one_row", 25, 5, 3,
                   "abcdef" + LEFT + LEFT + "X" + HOME + "赤" + END + "z" + HOME + DELETE + RIGHT + BACKSPACE},
        // Inserting at the start pushes a kanji from column 78 over the
        // row's end: column 79 is left blank, as typing would leave it.
        drawn_case{"kanji_pushed_over_the_row_end", 25, 5, 3,
                   std::string(73, 'a') + "赤" + "b" + HOME + "x" + "y" + HOME + DELETE + DELETE + DELETE},
        drawn_case{"deleting_pulls_the_next_row_back", 25, 5, 3,
                   std::string(78, 'q') + "赤馬" + HOME + DELETE + DELETE + END + BACKSPACE + HOME + DELETE},
        drawn_case{"a_full_row_then_an_insertion", 25, 0, 3, std::string(80, 'r') + LEFT + "s" + END + "t"},
        drawn_case{"insertion_scrolls_the_last_row", 25, 5, 24,
                   std::string(75, 'a') + HOME + "x" + "赤" + END + "b" + HOME + DELETE + DELETE + DELETE},
        drawn_case{"on_a_short_screen", 22, 5, 21,
                   repeated("赤", 37) + "a" + HOME + "b" + LEFT + "c" + END + LEFT + LEFT + "d" + HOME + DELETE},
        drawn_case{"a_long_line_over_four_rows", 25, 5, 10,
                   std::string(250, 'm') + HOME + "字字字" + END + LEFT + DELETE + HOME + DELETE}),
    [](const auto &info) { return std::string(info.param.name); });

struct pasted_case {
    const char *name;
    std::string pasted;  // UTF-8, as a terminal of today sends it
    std::string text;    // Shift-JIS, as the line keeps it
    std::vector<std::uint32_t> unheld;
    friend void PrintTo(const pasted_case &c, std::ostream *os) { *os << c.name; }
};

class pasted_marks : public testing::TestWithParam<pasted_case> {};

// Kana pasted with combining marks are the kana they make, on the line as
// in its text, as typing them whole would leave them; a mark no kana
// before it takes stays a character of its own.
TEST_P(pasted_marks, join_the_kana_before_them)
{
    const pasted_case &c = GetParam();
    open_decoder keyboard("UTF-8");
    editing line(256, 10, 5);
    for (char byte : c.pasted) {
        key_event key{};
        if (feed_key_byte(keyboard.state, static_cast<unsigned char>(byte), key))
            line.type(std::vector<key_event>{key});
    }
    EXPECT_EQ(line.text(), c.text);
    EXPECT_EQ(line.row(5), INDENT + c.text);
    ASSERT_EQ(line.editor->characters, c.unheld.size());
    for (std::size_t index = 0; index < c.unheld.size(); ++index)
        EXPECT_EQ(line.editor->unheld[index], c.unheld[index]) << "character " << index;
}

INSTANTIATE_TEST_SUITE_P(
    table, pasted_marks,
    testing::Values(
        pasted_case{"voiced_hiragana", utf8(u8"\u304B\u3099"), "が", {0}},
        pasted_case{"voiced_katakana", utf8(u8"\u30BF\u3099\u30A4"), "ダイ", {0, 0}},
        pasted_case{"semi_voiced_hiragana", utf8(u8"\u307B\u309A"), "ぽ", {0}},
        pasted_case{"semi_voiced_katakana", utf8(u8"\u30D8\u309A"), "ペ", {0}},
        pasted_case{"a_whole_name", utf8(u8"\u3057\u3099\u3093\u3072\u309A\u3061"), "じんぴち", {0, 0, 0, 0}},
        pasted_case{"iteration_mark", utf8(u8"\u309D\u3099"), "ゞ", {0}},
        pasted_case{"spacing_voiced_mark", utf8(u8"\u304B\u309B"), "が", {0}},
        pasted_case{"spacing_semi_voiced_mark", utf8(u8"\u306F\u309C"), "ぱ", {0}},
        pasted_case{"vu_that_shift_jis_lacks", utf8(u8"\u3046\u3099"), "〓", {0x3094}},
        pasted_case{"katakana_vu", utf8(u8"\u30A6\u3099"), "ヴ", {0}},
        pasted_case{"va_of_wa_that_shift_jis_lacks", utf8(u8"\u30EF\u3099"), "〓", {0x30F7}},
        pasted_case{"a_vowel_takes_no_mark", utf8(u8"\u3042\u3099"), "あ〓", {0, 0x3099}},
        pasted_case{"ka_takes_no_semi_voiced_mark", utf8(u8"\u304B\u309A"), "か〓", {0, 0x309A}},
        pasted_case{"a_voiced_kana_takes_no_second_mark", utf8(u8"\u304C\u3099"), "が〓", {0, 0x3099}},
        pasted_case{"a_kanji_takes_none", utf8(u8"\u7530\u3099"), "田〓", {0, 0x3099}},
        pasted_case{"half_width_kana_keep_their_own_mark", utf8(u8"\uFF76\u3099"), "\xB6〓", {0, 0x3099}},
        pasted_case{"a_mark_first", utf8(u8"\u3099\u304B"), "〓か", {0x3099, 0}},
        pasted_case{"the_mark_after_an_unheld_kanji", utf8(u8"\U00020BB7\u3099"), "〓〓", {0x20BB7, 0x3099}},
        pasted_case{"a_variation_selector_is_left_out", utf8(u8"\u845B\U000E0100"), "葛", {0}},
        pasted_case{"a_standard_variation_selector_too", utf8(u8"\u8FBB\uFE00"), "辻", {0}}),
    [](const auto &info) { return std::string(info.param.name); });

// A mark typed with the cursor behind a kana in the middle joins that one.
TEST(line_editor_marks, join_the_kana_behind_the_cursor)
{
    editing line(256, 10, 5);
    line.type("かた\x02");  // left: behind か
    key_event mark{{0x81, 0xAC}, 2, 0x3099};
    line.type(std::vector<key_event>{mark});
    EXPECT_EQ(line.text(), "がた");
    EXPECT_EQ(line.row(5), INDENT + "がた");
    EXPECT_EQ(line.cursor(), std::make_pair(12, 5));
    line.type("\r");
    EXPECT_STREQ(line.editor->text, "がた");
}

} // namespace
