// The screen model on its own: the PC-98 stream in, cells out.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host_terminal_support.h"
#include "terminal/screen_model.h"

namespace {

// Gives the stream to a newly opened model in one write and does not call model_finish, so a
// sequence cut off at the end is still held back: after "\033[3" row 0 reads as empty. A test that
// wants such a tail as text has to finish the model itself.
std::unique_ptr<screen_model> model_of(const std::string &stream)
{
    auto model = std::make_unique<screen_model>();
    model_open(*model);
    // The length is passed along, so a stream with a zero byte in it, as in the case "a\0b",
    // arrives whole.
    model_write(*model, stream.data(), stream.size());
    return model;
}

// Rows and columns here count from 0, while the addresses inside the streams count from 1. The
// column may be 80, one past the last cell, when a row has just been filled.
struct text_case {
    const char *name;
    std::string stream;
    std::vector<std::pair<int, std::string>> rows;  // every other row blank
    int column;
    int row;
    friend void PrintTo(const text_case &c, std::ostream *os) { *os << c.name; }
};

class model_text : public testing::TestWithParam<text_case> {};

TEST_P(model_text, holds_the_characters_and_the_cursor)
{
    const text_case &c = GetParam();
    auto model = model_of(c.stream);
    // The whole screen is compared, not just the rows named, so text that lands on a wrong row
    // fails too. A row the case does not name is expected as "", since model_row gives a row
    // without its trailing blanks.
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        std::string expected;
        for (const auto &[at, text] : c.rows)
            if (at == row)
                expected = text;
        EXPECT_EQ(model_row(*model, row), expected) << "row " << row;
    }
    EXPECT_EQ(model->column, c.column);
    EXPECT_EQ(model->row, c.row);
}

// Fills columns 0 to 78 and leaves the cursor on column 79, the last, where the next character
// decides about wrapping.
const std::string X79(79, 'x');

// The wrap waits for the next character: 80 characters leave the cursor at column 80 of the same
// row, so a line feed then goes down one row, not two. A double-byte character needs both columns,
// so at column 79 it goes to the next row whole and column 79 stays blank. Addresses are clamped:
// 99;120 puts the "x" at row 24, column 79, and 0;0 means the top left. After "\x81\x20" the
// cursor is at 2 though the row reads "?", because the bad trail byte is kept as a blank of its
// own.
INSTANTIATE_TEST_SUITE_P(
    stream, model_text,
    testing::Values(
        text_case{"ascii", "abc", {{0, "abc"}}, 3, 0},
        text_case{"double_byte_takes_two_columns", "誕生数", {{0, "誕生数"}}, 6, 0},
        text_case{"half_width_kana_takes_one", "ｱｲ", {{0, "ｱｲ"}}, 2, 0},
        text_case{"cursor_address_from_one", "\033[22;24Hx", {{21, std::string(23, ' ') + "x"}}, 24, 21},
        text_case{"address_clamped_to_the_screen", "\033[99;120Hx\033[0;0Hy",
                  {{0, "y"}, {24, std::string(79, ' ') + "x"}}, 1, 0},
        text_case{"line_feed_to_column_0", "ab\ncd", {{0, "ab"}, {1, "cd"}}, 2, 1},
        text_case{"full_row_leaves_the_cursor_at_80", X79 + "y", {{0, X79 + "y"}}, 80, 0},
        text_case{"past_column_79_goes_on_below", X79 + "yz", {{0, X79 + "y"}, {1, "z"}}, 1, 1},
        text_case{"double_byte_at_column_79_moves_whole", X79 + "デ", {{0, X79}, {1, "デ"}}, 2, 1},
        text_case{"line_feed_after_a_full_row_is_one_row", X79 + "y\nz", {{0, X79 + "y"}, {1, "z"}}, 1, 1},
        text_case{"clear_blanks_and_homes", "abc\033[5;5Hd\033[2Je", {{0, "e"}}, 1, 0},
        text_case{"line_feed_on_the_last_row_scrolls", "top\033[25;1Hlast\nnew",
                  {{23, "last"}, {24, "new"}}, 3, 24},
        text_case{"wrap_on_the_last_row_scrolls", "\033[25;80Hab", {{23, std::string(79, ' ') + "a"}, {24, "b"}}, 1, 24},
        text_case{"double_byte_wrapping_on_the_last_row", "\033[25;80Hデ",
                  {{24, "デ"}}, 2, 24},
        text_case{"controls_show_as_question_marks", "\a\r\t\x7f\x01", {{0, "?????"}}, 5, 0},
        text_case{"zero_byte", std::string("a\0b", 3), {{0, "a?b"}}, 3, 0},
        text_case{"osc_title_as_text", "\033]0;x\a", {{0, "?]0;x?"}}, 6, 0},
        text_case{"unknown_csi_as_text", "\033[1m", {{0, "?[1m"}}, 4, 0},
        text_case{"colour_outside_the_table", "\033[34m", {{0, "?[34m"}}, 5, 0},
        text_case{"clear_with_leading_zero", "\033[02J", {{0, "?[02J"}}, 5, 0},
        text_case{"address_with_too_many_digits", "\033[123456;1H", {{0, "?[123456;1H"}}, 11, 0},
        text_case{"escape_before_a_sequence", "\033\033[32mx", {{0, "?x"}}, 2, 0},
        text_case{"lead_byte_with_bad_trail", "\x81\x20", {{0, "?"}}, 2, 0},
        text_case{"lead_byte_before_line_feed", "\x81\nx", {{0, "?"}, {1, "x"}}, 1, 1},
        // Bytes that are one character of no codeset stay; the renderer
        // shows them as "?".
        text_case{"bytes_that_begin_nothing", "\x80\xa0\xfd", {{0, "\x80\xa0\xfd"}}, 3, 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct cell_case {
    const char *name;
    std::string stream;
    int column;
    int row;
    int attribute;
    cell_part part;
    friend void PrintTo(const cell_case &c, std::ostream *os) { *os << c.name; }
};

class model_cells : public testing::TestWithParam<cell_case> {};

TEST_P(model_cells, hold_the_attribute_and_the_half)
{
    const cell_case &c = GetParam();
    auto model = model_of(c.stream);
    const screen_cell &cell = model->cells[c.row][c.column];
    EXPECT_EQ(cell.attribute, c.attribute);
    EXPECT_EQ(cell.part, c.part);
}

// Colours are numbered in the order of the accepted sequences: 31, 32 and 33 give 0, 1 and 2. As
// 34 is not accepted and shows as text, 35 gives 3, the number the double-byte cases expect.
constexpr int RED = 0;
constexpr int GREEN = 1;
constexpr int YELLOW = 2;

// A clear blanks in the colour in force, but while reverse is on it blanks in plain white, as does
// a scroll; otherwise the emptied cells would show as white bars. When one half of a double-byte
// character is written over, the other half must become a single blank, or a half without its
// partner would be left in the row.
INSTANTIATE_TEST_SUITE_P(
    stream, model_cells,
    testing::Values(
        cell_case{"white_at_first", "a", 0, 0, COLOUR_WHITE, CELL_SINGLE},
        cell_case{"colour_in_force", "\033[32mab", 1, 0, GREEN, CELL_SINGLE},
        cell_case{"colour_kept_across_a_clear", "\033[33m\033[2Ja", 0, 0, YELLOW, CELL_SINGLE},
        cell_case{"clear_blanks_in_the_colour", "\033[31m\033[2J", 40, 10, RED, CELL_SINGLE},
        cell_case{"clear_while_reversed_blanks_plain", "\033[47m\033[2J", 40, 10, COLOUR_WHITE,
                  CELL_SINGLE},
        cell_case{"reversed", "\033[47mab", 1, 0, COLOUR_REVERSED_WHITE, CELL_SINGLE},
        cell_case{"scroll_blanks_plain", "\033[47m\033[25;1H\n", 0, 24, COLOUR_WHITE, CELL_SINGLE},
        cell_case{"double_byte_left", "\033[35mデ", 0, 0, 3, CELL_LEFT},
        cell_case{"double_byte_right", "\033[35mデ", 1, 0, 3, CELL_RIGHT},
        cell_case{"left_half_written_over", "デ\033[1;1Hx", 1, 0, COLOUR_WHITE, CELL_SINGLE},
        cell_case{"right_half_written_over", "デ\033[1;2Hx", 0, 0, COLOUR_WHITE, CELL_SINGLE},
        cell_case{"double_byte_over_two_halves", "デデ\033[1;2Hア", 3, 0, COLOUR_WHITE,
                  CELL_SINGLE}),
    [](const auto &info) { return std::string(info.param.name); });

// The two characters fill columns 0 to 3 and the new one covers 1 and 2, cutting both. The blank
// left at column 0 shows in the row's text; the one at column 3 is trailing and is checked by the
// cell case double_byte_over_two_halves.
TEST(screen_model, halves_written_over_leave_blanks)
{
    auto model = model_of("デデ\033[1;2Hア");
    EXPECT_EQ(model_row(*model, 0), " ア");
}

// In this stream "h" hides the cursor and "l" shows it, the reverse of the usual "\033[?25h" and
// "\033[?25l".
TEST(screen_model, cursor_visibility_follows_the_stream)
{
    auto model = model_of("");
    EXPECT_TRUE(model->cursor_visible);
    model_write(*model, "\033[>5h", 5);
    EXPECT_FALSE(model->cursor_visible);
    model_write(*model, "\033[>5l", 5);
    EXPECT_TRUE(model->cursor_visible);
}

TEST(screen_model, counts_the_rows_scrolled)
{
    // The two line feeds on the last row scroll twice. Of the 81 characters 80 fill the row, and
    // the last one wraps and scrolls a third time.
    auto model = model_of("\033[25;1H\n\n" + std::string(81, 'x'));
    EXPECT_EQ(model->scrolls, 3);
    EXPECT_EQ(model->row, 24);
}

// Every cut of one stream gives the same model as the whole.
TEST(screen_model, a_stream_split_anywhere_gives_the_same_cells)
{
    // Holds what a cut could break: colours, addresses, double-byte characters, an escape that
    // turns into text, a wrap that scrolls the last row, and a lead byte with nothing after it.
    const std::string stream = "a\033[32mデ■\033[5;17Hx\n\033[>5h\033]0;t\a誕\033[47m\033[25;79Hアイ\x81";
    auto whole = model_of(stream);
    model_finish(*whole);
    for (std::size_t split = 1; split < stream.size(); ++split) {
        auto parts = model_of(stream.substr(0, split));
        model_write(*parts, stream.data() + split, stream.size() - split);
        // Finished only after both parts are in. Finishing between them would turn a sequence cut
        // in two into text, and the cells would differ from the whole.
        model_finish(*parts);
        for (int row = 0; row < SCREEN_ROWS; ++row)
            for (int column = 0; column < SCREEN_COLUMNS; ++column) {
                const screen_cell &a = whole->cells[row][column];
                const screen_cell &b = parts->cells[row][column];
                ASSERT_TRUE(a.part == b.part && a.bytes[0] == b.bytes[0] && a.bytes[1] == b.bytes[1]
                            && a.attribute == b.attribute)
                    << "split at " << split << ", cell (" << column << ", " << row << ")";
            }
        ASSERT_EQ(parts->column, whole->column) << "split at " << split;
        ASSERT_EQ(parts->row, whole->row) << "split at " << split;
        ASSERT_EQ(parts->cursor_visible, whole->cursor_visible) << "split at " << split;
    }
}

TEST(screen_model, an_unfinished_sequence_is_text_when_the_stream_waits)
{
    auto model = model_of("\033[3");
    EXPECT_EQ(model_row(*model, 0), "");
    model_finish(*model);
    // The escape has already become text, so "2m" no longer completes a colour and is written as
    // it stands. The lead byte waits until the next finish makes it "?", and the second finish has
    // nothing left to add.
    model_write(*model, "2m\x83", 3);
    model_finish(*model);
    model_finish(*model);
    EXPECT_EQ(model_row(*model, 0), "?[32m?");
}

// The field rows is the new height, row is where the cursor ends up, and scrolled is how far the
// resize alone moves the text up. Only the rows listed in shown are checked.
struct rows_case {
    const char *name;
    std::string stream;
    int rows;
    std::vector<std::pair<int, std::string>> shown;
    int row;
    long scrolled;
    friend void PrintTo(const rows_case &c, std::ostream *os) { *os << c.name; }
};

class model_rows : public testing::TestWithParam<rows_case> {};

// Made shorter, the rows go up by as many as the cursor would fall below
// the new last row, as a terminal keeps the cursor's row in sight.
TEST_P(model_rows, follow_the_terminal)
{
    const rows_case &c = GetParam();
    auto model = model_of(c.stream);
    // Taken before the resize, so that scrolls caused by the stream itself are not counted as the
    // resize's.
    long scrolls = model->scrolls;
    model_set_rows(*model, c.rows);
    EXPECT_EQ(model->rows, c.rows);
    EXPECT_EQ(model->row, c.row);
    for (const auto &[row, text] : c.shown)
        EXPECT_EQ(model_row(*model, row), text) << "row " << row;
    // Every place kept moves with the scrolls counted.
    EXPECT_EQ(model->scrolls - scrolls, c.scrolled);
}

// With the cursor on row 24 and 22 rows left, the last row is 21, so the text goes up by 3: "r21"
// moves from row 21 to 18, "last" from 24 to 21, and "top" is lost. With the cursor on row 19
// nothing moves, and "gone" below the new end is cut off.
INSTANTIATE_TEST_SUITE_P(
    resize, model_rows,
    testing::Values(
        rows_case{"shorter_with_the_cursor_above", "top\033[20;1Hrow19\033[25;1Hgone\033[20;1H", 22,
                  {{0, "top"}, {19, "row19"}, {21, ""}}, 19, 0},
        rows_case{"shorter_with_the_cursor_below", "top\033[22;1Hr21\033[25;1Hlast", 22,
                  {{0, ""}, {18, "r21"}, {21, "last"}}, 21, 3},
        rows_case{"same_rows", "top", 25, {{0, "top"}}, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(screen_model, the_last_row_of_a_shorter_screen_scrolls)
{
    auto model = model_of("first");
    model_set_rows(*model, 22);
    // Row 30 is clamped to the new last row, 21, not to 24. The line feed then scrolls there,
    // taking "bottom" to row 20 and "first" off the top.
    model_write(*model, "\033[30;1Hbottom\n", 14);
    EXPECT_EQ(model->row, 21);
    EXPECT_EQ(model_row(*model, 20), "bottom");
    EXPECT_EQ(model_row(*model, 21), "");
    EXPECT_EQ(model_row(*model, 0), "");  // scrolled off
}

} // namespace
