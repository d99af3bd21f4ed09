/*
 * Types keys into a line_editor and checks the text it keeps, the bytes it echoes and the cursor
 * it believes in. keys_of cuts a byte string into key events, and editing feeds them in and
 * gathers the echo. Some tests compare that echo byte for byte; others send it through a
 * translator, and on into a libvterm screen, to compare cursors and pictures. Editor and
 * translator positions count from 0 while address() counts from 1. Both must begin with the same
 * cursor and row count, and the translator must get the echo of each key, or the comparison means
 * nothing.
 */
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <iconv.h>
#include <vterm.h>

#include "console/line_editor.h"
#include "console/sjis.h"
#include "host_terminal_support.h"

namespace {

// Keys as the decoder gives them: a two-byte Shift-JIS character is one key.
std::vector<key_event> keys_of(const std::string &typed)
{
    std::vector<key_event> keys;
    // Each pass takes one or two bytes. "aデ" is three bytes and gives two keys, of length 1 and 2.
    for (std::size_t at = 0; at < typed.size();) {
        key_event key{};
        key.bytes[0] = static_cast<unsigned char>(typed[at]);
        key.length = 1;
        // A lead byte that ends the string has no partner and stays a one-byte key; the bound also
        // keeps the read of the second byte inside the string.
        if (sjis_is_lead_byte(key.bytes[0]) && at + 1 < typed.size()) {
            key.bytes[1] = static_cast<unsigned char>(typed[at + 1]);
            key.length = 2;
        }
        keys.push_back(key);
        at += key.length;
    }
    return keys;
}

// One line being edited, with everything it has echoed so far. The echo grows over all type()
// calls until a test clears it, and done holds the editor's answer to the last key only, so a key
// typed after Enter would overwrite it.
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
            // The echo comes back as bytes and a length, so exactly that many are appended. The
            // buffer is fresh for each key and LINE_ECHO_BYTES bounds what one key may echo.
            char bytes[LINE_ECHO_BYTES];
            std::size_t length = 0;
            done = line_editor_key(*editor, key, bytes, length);
            echo.append(bytes, length);
        }
    }

    void type(const std::string &typed) { type(keys_of(typed)); }

    std::string text() const { return std::string(editor->text, editor->length); }
};

// A script with the text and echo it must give. GoogleTest finds PrintTo when it reports a
// parameter, so a failure shows the case's name instead of raw control bytes.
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
    // Counted from 0, so the first cell of the line is address(6, 11) in the expected echoes.
    editing line(256, 10, 5);
    line.type(GetParam().typed + "\r");
    EXPECT_TRUE(line.done);
    EXPECT_STREQ(line.editor->text, GetParam().expected_text.c_str());
    // Enter is not kept in the text and is echoed as a single line feed, which the expected echo
    // of a case leaves out.
    EXPECT_EQ(line.echo, GetParam().expected_echo + "\n");
}

// Backspace addresses the erased character's first cell, blanks its width and addresses that cell
// again. After "ab" from column 10 the cursor is at column 12, so b is erased at column 11, which
// is address(6, 12). Ctrl-U does the same once for the whole line: "abデ" is four columns wide,
// hence four blanks from address(6, 11). The literal "\x01" "a" is in two pieces because a hex
// escape would otherwise swallow the a as another digit.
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
        editing_case{"other_control_keys_ignored", "\n\v\t\x01" "a", "a", "a"},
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

// The size includes the terminating zero, so size 4 leaves three bytes of text. A refused key must
// leave no echo either, which is why the same expected text serves for both checks.
TEST_P(line_limit, takes_no_more_than_size_minus_one)
{
    editing line(GetParam().size, 0, 0);
    line.type(GetParam().typed + "\r");
    EXPECT_STREQ(line.editor->text, GetParam().expected_text.c_str());
    EXPECT_EQ(line.echo, GetParam().expected_text + "\n");
}

// With size 4, "ab" leaves one free byte, so デ is refused whole instead of being cut in half;
// after a single "a" it fits exactly and the x is refused. Size 1 has room for the terminator
// alone. A size above the editor's own buffer is held to LINE_EDITOR_BYTES - 1 characters.
INSTANTIATE_TEST_SUITE_P(
    sizes, line_limit,
    testing::Values(limit_case{"ascii_cut", 4, "abcde", "abc"},
                    limit_case{"double_byte_not_split", 4, "abデ", "ab"},
                    limit_case{"double_byte_fits", 4, "aデx", "aデ"},
                    limit_case{"one_byte_buffer", 1, "ab", ""},
                    limit_case{"buffer_larger_than_the_editor", 100000, std::string(600, 'x'),
                               std::string(LINE_EDITOR_BYTES - 1, 'x')}),
    [](const auto &info) { return std::string(info.param.name); });

// Only column 79 is left on row 3, so the two-column デ goes to the start of row 4. Backspace
// blanks it there, at address(5, 1), and then returns to where the line began, address(4, 80), not
// to the start of row 4.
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
    // Each script crosses the row end from column 2. In the first, 78 letters fill the row and 7
    // go to the next. In the second, 76 letters end at column 77, so one デ fills the row and the
    // other wraps. In the third, 70 letters leave eight columns, which four of the eight kanji
    // fill before Ctrl-U erases both rows.
    const std::vector<std::string> scripts = {
        std::string(85, 'a') + "\x7f\x7f" + "bc",
        "\x01" + std::string(76, 'x') + "デデ\x7f" + "y\x7f\x7f" + "ｱ",
        std::string(70, 'z') + "赤馬太郎赤馬太郎\x15" + "q",
    };
    for (const std::string &script : scripts) {
        open_translator screen("UTF-8");
        screen.write("\033[2;3H");
        // The editor has to start at the translator's own cursor, which the address just written
        // has put at column 2 of row 1.
        editing line(256, screen.state.column, screen.state.row);
        for (const key_event &key : keys_of(script)) {
            // Cleared before each key so that the translator gets only the new echo; sending the
            // older bytes again would move its cursor a second time.
            line.echo.clear();
            line.type(std::vector<key_event>{key});
            screen.write(line.echo);
            EXPECT_EQ(line.editor->column, screen.state.column) << script;
            EXPECT_EQ(line.editor->row, screen.state.row) << script;
        }
    }
}

// A line that begins on the last row of a screen of the given height. The expected echo is written
// for the rows as they stand after the scroll.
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
    // The last argument tells the editor how high the screen is; without the right height it could
    // not know that a wrap here scrolls.
    editing line(256, c.column, c.rows - 1, c.rows);
    line.type(c.typed);
    EXPECT_EQ(line.text(), c.expected_text);
    EXPECT_EQ(line.echo, c.expected_echo);
}

// In the first case 75 letters from column 5 fill row 24, and 赤 wraps and scrolls them up to row
// 23. The first Backspace therefore blanks two cells at address(25, 1) and the second blanks one
// at address(24, 80). Ctrl-U blanks the upper row's 75 cells, then the two below, and returns to
// the moved beginning at address(21, 6). After two scrolls the q row is two rows up, and Backspace
// reaches only the r row, at address(21, 80).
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
    // From column 5, 160 letters take 75, 80 and 5 columns and so scroll twice. In the second
    // script 74 letters leave one column, too narrow for デ, which wraps and leaves it blank. The
    // third ends the line just when its row is exactly full, where a wrap and Enter's line feed
    // must not be counted twice.
    const std::vector<std::string> scripts = {
        std::string(160, 'a') + "\x7f\x7f\x7f" + "bc\r",
        std::string(74, 'x') + "デデ\x7f\x7f\x7f" + "赤馬太郎\x15" + "q\r",
        std::string(75, 'z') + "\r",
    };
    for (int rows : {25, 22}) {
        for (const std::string &script : scripts) {
            open_translator screen("UTF-8");
            // Set before the address is written, so that the translator and the editor scroll on
            // the same last row.
            translator_set_rows(screen.state, rows);
            screen.write(address(rows, 6));
            editing line(256, screen.state.column, screen.state.row, rows);
            for (const key_event &key : keys_of(script)) {
                line.echo.clear();
                line.type(std::vector<key_event>{key});
                screen.write(line.echo);
                // Enter is compared as well, so the scroll made by its line feed must also move
                // the editor's cursor.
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
    // From column 5 of row 23 the 75 letters fill the row, and 赤 goes to row 24, the last, without
    // a scroll. Cutting the screen to 22 rows moves the cursor's row from 24 to 21, three rows up,
    // and the column stays 2. The letters move by the same three rows to row 20, so the second
    // Backspace erases at address(21, 80).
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

// The decoder turns the UTF-8 input into CP932 keys before the editor sees them. é has no CP932
// code and arrives as the two-byte 〓, while 誕 has one and comes through.
TEST(line_editing, a_character_cp932_cannot_hold_is_taken_as_geta)
{
    open_decoder keyboard("UTF-8");
    editing line(256, 0, 0);
    // feed gives each key as a string of its own; keys_of then makes the two bytes of 誕 one key
    // again.
    for (const std::string &key : keyboard.feed(utf8(u8"aé誕\r")))
        line.type(key);
    EXPECT_TRUE(line.done);
    EXPECT_EQ(line.text(), "a〓誕");
}

// Escape ends the line as Enter does, so done alone cannot tell them apart; escaped can. It also
// echoes nothing, not even the line feed. The second line checks that Enter leaves escaped false.
TEST(line_editing, escape_abandons_the_line)
{
    editing line(256, 10, 5);
    line.type("ab\033");
    EXPECT_TRUE(line.done);
    EXPECT_TRUE(line.editor->escaped);
    EXPECT_EQ(line.echo, "ab");
    editing enter(256, 10, 5);
    enter.type("ab\r");
    EXPECT_FALSE(enter.editor->escaped);
}

// Each editing key is a single byte, so scripts can be joined with +. None of these bytes may be a
// Shift-JIS lead byte, or keys_of would join it with the byte that follows.
const std::string LEFT(1, KEY_CURSOR_LEFT);
const std::string RIGHT(1, KEY_CURSOR_RIGHT);
const std::string HOME(1, KEY_HOME);
const std::string END(1, KEY_END);
const std::string DELETE(1, KEY_DELETE);
const std::string BACKSPACE = "\x7f";

// The size is part of the case because insertions into a full line are tried too. There is no
// expected echo: the drawn tests below check what such edits look like.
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
    // Enter is typed wherever the script left the cursor, so the whole line must be kept,
    // including the part behind the cursor.
    line.type(c.typed + "\r");
    EXPECT_TRUE(line.done);
    EXPECT_EQ(line.text(), c.expected_text);
}

// The cursor moves by characters, not bytes: one Left over 馬 puts x between 赤 and 馬. With size 4,
// "ab" leaves one byte free, so デ at the start is refused but the x after it still fits, giving
// "xab". Moves and deletions that find nothing at either end leave the text and the cursor as they
// were.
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

// The echo drawn by a terminal emulator must show the line where typing it
// from its start would have put it, and the cursor where the editor says.
struct drawn_line {
    int rows;
    open_translator translator{"UTF-8"};
    // Owned here, as is the iconv descriptor; the destructor releases both.
    VTerm *terminal;
    iconv_t to_utf8 = iconv_open("UTF-8", "CP932");

    explicit drawn_line(int screen_rows) : rows(screen_rows), terminal(vterm_new(screen_rows, SCREEN_COLUMNS))
    {
        // The translator was opened for UTF-8, so the emulator must read its input as UTF-8 before
        // the first byte is shown.
        vterm_set_utf8(terminal, 1);
        // libvterm wants its screen layer reset before use; the 1 asks for a hard reset, which
        // also clears the cells.
        vterm_screen_reset(vterm_obtain_screen(terminal), 1);
        // The translator must have the emulator's height, or the two would scroll on different
        // rows.
        translator_set_rows(translator.state, screen_rows);
    }
    ~drawn_line()
    {
        vterm_free(terminal);
        iconv_close(to_utf8);
    }

    // Takes the console's bytes, not the terminal's. They must pass through this translator, since
    // its state is what the tests compare with the editor's cursor.
    void show(const std::string &pc98)
    {
        std::string bytes = translator.write(pc98);
        vterm_input_write(terminal, bytes.data(), bytes.size());
    }

    // Converts one CP932 character, one or two bytes long. It is copied first because iconv takes
    // a pointer to writable input. iconv moves the output pointer on as it writes, so its distance
    // from the start of the buffer is the length of the result.
    std::string utf8_of(const char *bytes, std::size_t length)
    {
        char in[4];
        std::memcpy(in, bytes, length);
        char out[16];
        char *from = in;
        char *to = out;
        std::size_t left = length;
        std::size_t room = sizeof out;
        iconv(to_utf8, &from, &left, &to, &room);
        return std::string(out, static_cast<std::size_t>(to - out));
    }

    // Every row as the emulator shows it, a wide character once.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> screen;
        VTermScreen *cells = vterm_obtain_screen(terminal);
        for (int row = 0; row < rows; ++row) {
            std::string text;
            for (int column = 0; column < SCREEN_COLUMNS; ++column) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(cells, VTermPos{row, column}, &cell);
                // A cell that was never written or was cleared has no character. It counts as a
                // blank, as in typed_picture, so erasing by spaces and erasing by a clear look the
                // same.
                if (cell.chars[0] == 0) {
                    text += ' ';
                    continue;
                }
                char utf8_bytes[8];
                std::size_t length = 0;
                std::uint32_t code = cell.chars[0];
                if (code < 0x80) {
                    utf8_bytes[length++] = static_cast<char>(code);
                } else if (code < 0x800) {
                    utf8_bytes[length++] = static_cast<char>(0xC0 | code >> 6);
                    utf8_bytes[length++] = static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    // Three bytes reach up to code 0xFFFF, enough for the characters typed here.
                    // For 赤, 0x8D64, the top four bits give 0xE8 and the two groups of six give
                    // 0xB5 and 0xA4.
                    utf8_bytes[length++] = static_cast<char>(0xE0 | code >> 12);
                    utf8_bytes[length++] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
                    utf8_bytes[length++] = static_cast<char>(0x80 | (code & 0x3F));
                }
                text.append(utf8_bytes, length);
                // A wide character covers two cells, so its second cell is skipped; for width 1
                // this adds nothing.
                column += cell.width - 1;
            }
            screen.push_back(text);
        }
        return screen;
    }

    // Read from the emulator's state layer and counted from 0, like the editor's own position.
    VTermPos cursor() const
    {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
        return position;
    }
};

// The screen that typing the editor's text from (column, row) gives: a
// character that would pass column 79 starts the next row; the last row
// scrolls. Also where the cursor stands, before character `cursor`.
std::vector<std::string> typed_picture(drawn_line &screen, const line_editor &editor, int column,
                                       int row, VTermPos *cursor)
{
    std::vector<std::vector<std::string>> cells(screen.rows,
                                                std::vector<std::string>(SCREEN_COLUMNS, " "));
    std::size_t offset = 0;
    // Runs one step past the last character so that a cursor at the end of the text is placed too.
    // That step has width 0 and therefore never wraps, even with the column at 80. The cursor is
    // then shown on the last character: column 79 after a narrow one, 78 after a kanji.
    for (std::size_t index = 0; index <= editor.characters; ++index) {
        int width = index < editor.characters ? editor.width[index] : 0;
        // At column 79 a kanji would end at 81, past 80, so it starts the next row and column 79
        // stays blank. A narrow character there ends at exactly 80 and stays.
        if (column + width > SCREEN_COLUMNS) {
            column = 0;
            if (++row == screen.rows) {
                // A scroll drops the top row and adds a blank one at the bottom, so the row number
                // stays on the last row.
                cells.erase(cells.begin());
                cells.emplace_back(SCREEN_COLUMNS, " ");
                --row;
            }
        }
        // After a character that filled the row the emulator shows the
        // cursor on that character, waiting to wrap.
        if (index == editor.cursor)
            *cursor = VTermPos{row, column < SCREEN_COLUMNS ? column : SCREEN_COLUMNS - editor.width[index - 1]};
        if (index == editor.characters)
            break;
        cells[row][column] = screen.utf8_of(editor.text + offset, static_cast<std::size_t>(width));
        // The second cell of a wide character is made empty, not blank, so that the joined row
        // holds it once, as shown() does.
        if (width == 2)
            cells[row][column + 1] = "";
        // The width serves as the byte count as well: in this text a one-column character is one
        // CP932 byte and a two-column character is two.
        offset += static_cast<std::size_t>(width);
        column += width;
    }
    std::vector<std::string> picture;
    for (const std::vector<std::string> &line : cells) {
        std::string text;
        for (const std::string &cell : line)
            text += cell;
        picture.push_back(text);
    }
    return picture;
}

// The column and row where the line begins count from 0, and the test adds 1 to each for
// address().
struct drawn_case {
    const char *name;
    int rows;
    int column;
    int row;
    std::string typed;
};

class drawn_editing : public testing::TestWithParam<drawn_case> {};

// After every key the emulator shows the text as if typed from its start,
// nothing else, with the cursor where the editor has it; and the editor's
// idea of the console's cursor stays the translator's.
TEST_P(drawn_editing, shows_the_line_as_typed_from_its_start)
{
    const drawn_case &c = GetParam();
    drawn_line screen(c.rows);
    screen.show(address(c.row + 1, c.column + 1));
    editing line(256, c.column, c.row, c.rows);
    // Where the line begins moves up with each scroll of the screen.
    std::size_t step = 0;
    for (const key_event &key : keys_of(c.typed)) {
        line.echo.clear();
        line.type(std::vector<key_event>{key});
        // An insertion near the start shifts all the text behind it, so one key can echo far more
        // than itself. The echo must stay below the size of the buffer that type() hands to the
        // editor.
        ASSERT_LT(line.echo.size(), LINE_ECHO_BYTES);
        screen.show(line.echo);
        ++step;
        EXPECT_EQ(line.editor->column, screen.translator.state.column) << "key " << step;
        EXPECT_EQ(line.editor->row, screen.translator.state.row) << "key " << step;
        VTermPos cursor{};
        // The beginning is read from the editor after the key, not from the case, because a scroll
        // changes begin_row.
        std::vector<std::string> expected =
            typed_picture(screen, *line.editor, line.editor->begin_column,
                          line.editor->begin_row, &cursor);
        // A wrong picture ends the case at once, since the keys after it would build on the same
        // wrong screen. The step number tells which key of the script broke it.
        ASSERT_EQ(screen.shown(), expected) << "key " << step;
        VTermPos shown = screen.cursor();
        ASSERT_EQ(shown.row, cursor.row) << "key " << step;
        ASSERT_EQ(shown.col, cursor.col) << "key " << step;
    }
}

// The std::string constructor repeats a single char only, and a kanji is two bytes. A count of 0
// gives an empty string.
std::string repeated(const std::string &piece, int count)
{
    std::string text;
    for (int index = 0; index < count; ++index)
        text += piece;
    return text;
}

// The scripts are laid out to meet the row end exactly. In the kanji case 73 letters from column 5
// end at column 77, so 赤 fills 78 and 79; one insertion leaves it a single column and it must
// wrap, and the deletions bring it back. On the short screen 37 kanji and one letter fill columns
// 5 to 79 of the last row, so the first insertion scrolls. The 250 letters take 75, 80, 80 and 15
// columns over four rows.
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

} // namespace
