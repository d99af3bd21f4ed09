// The renderer's bytes: the first picture on an unknown terminal, and from
// one model to the next only the difference, by the shortest moves and the
// smallest change of attribute. (On the fallback sequences: cup, home, cr,
// "\n" for one row down, "\b" for one column left, counted CSI moves.)
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "host_terminal_support.h"
#include "terminal/renderer.h"

namespace {

const std::string WHITE = attribute(COLOUR_WHITE);
const std::string CLEAR = "\033[H\033[2J";
const std::string HIDE = "\033[?25l";
// What a first picture with the cursor hidden begins with.
const std::string FIRST = WHITE + CLEAR + HIDE;
const std::string HIDDEN = "\033[>5h";

struct picture_case {
    const char *name;
    std::string stream;  // drawn on a terminal showing nothing known
    std::string expected;
    friend void PrintTo(const picture_case &c, std::ostream *os) { *os << c.name; }
};

class utf8_picture : public testing::TestWithParam<picture_case> {};

TEST_P(utf8_picture, gives_the_terminal_bytes)
{
    drawn_screen screen("UTF-8");
    EXPECT_EQ(screen.show(HIDDEN + GetParam().stream), FIRST + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    text, utf8_picture,
    testing::Values(
        picture_case{"ascii", "abc", "abc"},
        picture_case{"kana", "データ", utf8(u8"データ")},
        picture_case{"kanji_and_full_width", "誕生数！（）", utf8(u8"誕生数！（）")},
        picture_case{"half_width_kana", "ｱｲ", utf8(u8"ｱｲ")},
        picture_case{"next_row", "a\nb", "a\r\nb"},
        // Signs a Western terminal draws one column wide go over two blanks,
        // and what follows is addressed, wherever the terminal left the cursor.
        picture_case{"square", "■", "  \r" + utf8(u8"■")},
        picture_case{"star_then_text", "☆a", "  \r" + utf8(u8"☆") + address(1, 3) + "a"},
        picture_case{"greek", "αβ",
                     "  \r" + utf8(u8"α") + address(1, 3) + "  \b\b" + utf8(u8"β")},
        picture_case{"controls", "\a\r\t\x7f\x01", "?????"},
        picture_case{"zero_byte", std::string("a\0b", 3), "a?b"},
        picture_case{"osc_title", "\033]0;x\a", "?]0;x?"},
        picture_case{"bytes_that_begin_nothing", "\x80\xa0\xfd", "???"},
        picture_case{"unassigned_pair", "\x85\x40", "??"},
        picture_case{"colour", "\033[32mx", "\033[32mx"},
        picture_case{"reverse_of_white", "\033[47mx", "\033[7mx"},
        picture_case{"addressed", "\033[22;24Hx", address(22, 24) + "x"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(renderer, the_first_picture_clears_in_the_colour_most_blanks_have)
{
    drawn_screen screen("UTF-8");
    EXPECT_EQ(screen.show("\033[33m\033[2J\033[1;1H\033[32mx"),
              attribute(2) + CLEAR + "\033[32mx\033[?25h");
}

struct clear_colour_case {
    const char *name;
    std::string stream;
    int colour;
    friend void PrintTo(const clear_colour_case &c, std::ostream *os) { *os << c.name; }
};

// Rows of green blanks throughout against more rows that are mostly cyan
// blanks; whole rows of characters, which are no blanks at all.
std::string green_rows_and_cyan_rows()
{
    std::string stream = "\033[32m\033[2J\033[36m";
    for (int row = 15; row <= 25; ++row)
        stream += "\033[" + std::to_string(row) + ";1Hx" + std::string(78, ' ');
    return stream;
}

std::string rows_of_characters()
{
    std::string stream = "\033[37m\033[2J\033[35m";
    for (int row = 1; row <= 20; ++row)
        stream += "\033[" + std::to_string(row) + ";1H" + std::string(80, 'x');
    return stream;
}

// Most blanks reversed (a highlight of whole rows): a terminal clears in
// its background, never reversed.
std::string rows_of_reversed_blanks()
{
    std::string stream = "\033[37m\033[2J\033[47m";
    for (int row = 1; row <= 20; ++row)
        stream += "\033[" + std::to_string(row) + ";1H" + std::string(80, ' ');
    return stream;
}

class clear_colour : public testing::TestWithParam<clear_colour_case> {};

TEST_P(clear_colour, is_the_one_most_blanks_have)
{
    drawn_screen screen("UTF-8");
    const std::string sent = screen.show(GetParam().stream);
    const std::string start = attribute(GetParam().colour) + CLEAR;
    EXPECT_EQ(testing::PrintToString(sent.substr(0, start.size())), testing::PrintToString(start));
}

INSTANTIATE_TEST_SUITE_P(
    screens, clear_colour,
    testing::Values(clear_colour_case{"whole_rows_outweigh_partial_ones", green_rows_and_cyan_rows(), COLOUR_GREEN},
                    clear_colour_case{"characters_are_no_blanks", rows_of_characters(), COLOUR_WHITE},
                    clear_colour_case{"reversed_blanks_are_no_clear_colour", rows_of_reversed_blanks(),
                                      COLOUR_WHITE}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(renderer, a_shown_cursor_is_put_where_the_console_has_it)
{
    drawn_screen screen("UTF-8");
    EXPECT_EQ(screen.show("ab"), WHITE + CLEAR + "ab\033[?25h");
    EXPECT_EQ(screen.show("\033[5;10H"), address(5, 10));
    EXPECT_EQ(screen.show("\033[5;10H"), "");
}

struct difference_case {
    const char *name;
    std::string before;  // drawn first, the cursor hidden
    std::string after;   // then written, and drawn again
    std::string expected;
    friend void PrintTo(const difference_case &c, std::ostream *os) { *os << c.name; }
};

class difference : public testing::TestWithParam<difference_case> {};

TEST_P(difference, is_all_that_is_sent)
{
    drawn_screen screen("UTF-8");
    screen.show(HIDDEN + GetParam().before);
    EXPECT_EQ(screen.show(GetParam().after), GetParam().expected);
}

const std::string BAR = "\033[32m\033[3;5Hヌメリア\033[47m\033[9;31Hデータ";

INSTANTIATE_TEST_SUITE_P(
    models, difference,
    testing::Values(
        difference_case{"a_screen_drawn_over_itself", BAR, "\033[2J" + BAR, ""},
        difference_case{"colour_alone", "\033[32mA", "\033[33mB", "\033[33mB"},
        difference_case{"reverse_alone", "ab", "\033[47m\033[1;1Hab", "\r\033[7mab"},
        difference_case{"end_of_reverse", "\033[47mab", "\033[37m\033[1;1Hab", "\r" + WHITE + "ab"},
        difference_case{"highlight_moved", "\033[47m\033[1;1Hab\033[37m\033[2;1Hcd",
                        "\033[37m\033[1;1Hab\033[47m\033[2;1Hcd", "\033[Hab\r\n\033[7mcd"},
        difference_case{"forward_by_a_count", "ab", "\033[1;10Hc", "\033[7Cc"},
        difference_case{"over_the_cells_between", "abcd", "\033[1;1HX\033[1;4HY", "\rXbcY"},
        difference_case{"up_after_a_carriage_return", "\033[3;1Hx\033[5;4Hy", "\033[3;1Hz",
                        "\r\033[2Az"},
        difference_case{"rest_of_a_row_blanked", std::string(40, 'x'), "\033[2J", "\r\033[K"},
        difference_case{"half_of_a_double_byte_written_over", "デ", "\033[1;2Hx", "\r x"},
        difference_case{"blank_in_another_colour", "a b", "\033[31m\033[1;2H ", "\b\b\033[31m "},
        // A row's end erased while reversed would be the terminal's background.
        difference_case{"reversed_blanks_to_the_row_end_written", std::string(40, 'x'),
                        "\033[47m\033[1;1H" + std::string(80, ' '), "\r\033[7m" + std::string(80, ' ')},
        // With the pen set first, the blanks on the way are written again in
        // it: "\033[3C\033[37m" would be one byte longer.
        difference_case{"pen_first_where_the_cells_between_take_it", "",
                        "\033[32m|\033[37m\033[1;5Hab", "\033[32m|\033[37m   ab"},
        difference_case{"scroll_at_the_last_row", "\033[24;1Hone\033[25;1Htwo", "\n",
                        "\r\033[2Aone\r\ntwo\r\n   "}),
    [](const auto &info) { return std::string(info.param.name); });

class shortest_difference : public testing::TestWithParam<difference_case> {};

// On a terminal with the end of reverse, rep and ech, in raw mode.
TEST_P(shortest_difference, takes_the_terminals_shortcuts)
{
    drawn_screen screen("UTF-8", shortcut_sequences());
    screen.show(HIDDEN + GetParam().before);
    EXPECT_EQ(screen.show(GetParam().after), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    models, shortest_difference,
    testing::Values(
        difference_case{"end_of_reverse_alone", "\033[47mab", "\033[37m\033[1;1Hab", "\r\033[27mab"},
        difference_case{"end_of_reverse_and_a_colour", "\033[47mab", "\033[32m\033[1;1Hab",
                        "\r\033[27;32mab"},
        difference_case{"colour_and_reverse_on", "\033[32mab", "\033[47m\033[1;1Hab",
                        "\r\033[37;7mab"},
        difference_case{"line_feed_keeps_the_column", "\033[1;10Hx", "\033[2;11Hy", "\ny"},
        difference_case{"carriage_return_and_line_feed_where_shorter", "\033[1;3Hab",
                        "\033[2;1Hcd", "\r\ncd"},
        difference_case{"run_repeated", "", std::string(20, '-'), "-\033[19b"},
        difference_case{"short_run_written", "", "---", "---"},
        difference_case{"blanks_erased", "abcdefghij", "\033[1;1H     ", "\r\033[5X"},
        // Erased, the blanks would need a move over them: "\033[10X\033[10C".
        difference_case{"blanks_repeated_where_more_follows", "abcdefghijkl", "\033[1;1H          x",
                        "\r \033[9bx"},
        // After a repeat up to the last column but one, the last is addressed.
        difference_case{"repeat_before_the_last_column", "", "\033[1;54H" + std::string(26, '-') + "%",
                        "\033[53C-\033[25b\033[1;80H%"},
        difference_case{"reversed_blanks_repeated", "abcdefghij", "\033[47m\033[1;1H          ",
                        "\r\033[7m \033[9b"},
        // The start-up message under the title's date: the row blanked up to
        // the cursor, where "\r \033[9b" would go back over it.
        difference_case{"row_start_blanked_up_to_the_cursor", "abcdefghij", "\033[2J\033[1;11Hx",
                        "\033[1Kx"},
        // Erased up to the cursor, the text after the blanks would be drawn
        // again: written over, it is shorter.
        difference_case{"row_start_kept_where_text_follows_the_blanks", "abcdefghij",
                        "\033[1;1H  ", "\r  "}),
    [](const auto &info) { return std::string(info.param.name); });

// A picture another follows in the same write (the start-up message before
// the title) neither shows the cursor nor puts it where the console has it:
// the next one moves it from where the drawing left it.
TEST(renderer, a_held_picture_leaves_the_cursor_to_the_next)
{
    drawn_screen screen("UTF-8");
    screen.write("ab\n");
    EXPECT_EQ(screen.hold(), WHITE + CLEAR + "ab");
    EXPECT_EQ(screen.show("c"), "\r\nc\033[?25h");
}

// Without the shortcuts in the entry none is sent (screen and tmux).
TEST(renderer, sends_no_shortcut_the_entry_lacks)
{
    drawn_screen screen("UTF-8");
    screen.show(HIDDEN + "\033[47mabcdefghij");
    EXPECT_EQ(screen.show("\033[37m\033[1;1H" + std::string(10, ' ') + std::string(12, '-')),
              "\r" + WHITE + std::string(10, ' ') + std::string(12, '-'));
}

// A screen that has little in common with the last is sent as a clear and
// what it holds, when that is shorter.
TEST(renderer, a_new_screen_is_cleared_when_that_is_shorter)
{
    drawn_screen screen("UTF-8");
    std::string before;
    std::string after = "\033[2J";
    for (int row = 1; row <= 4; ++row) {
        before += address(row, 1) + std::string(75, 'a');
        after += address(row, 79) + "z";
    }
    screen.show(HIDDEN + before);
    // Drawn by difference, each row would be 75 blanks and a "z".
    EXPECT_EQ(screen.show(after), CLEAR + "\033[78Cz" + "\033[1B\bz\033[1B\bz\033[1B\bz");
}

struct cleared_cursor_case {
    const char *name;
    std::string cursor_before;  // the console's cursor while the first screen is drawn
    std::string cursor_after;   // and for the new one
    std::string expected;
    friend void PrintTo(const cleared_cursor_case &c, std::ostream *os) { *os << c.name; }
};

class cleared_cursor : public testing::TestWithParam<cleared_cursor_case> {};

// The clear is weighed against the difference, which hides or shows the
// cursor on its way: the clear must do so too.
TEST_P(cleared_cursor, is_hidden_or_shown_as_the_new_screen_has_it)
{
    const cleared_cursor_case &c = GetParam();
    drawn_screen screen("UTF-8");
    std::string before;
    std::string after = "\033[2J";
    for (int row = 1; row <= 4; ++row) {
        before += address(row, 1) + std::string(75, 'a');
        after += address(row, 79) + "z";
    }
    screen.show(c.cursor_before + before);
    EXPECT_EQ(screen.show(c.cursor_after + after), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    cursors, cleared_cursor,
    testing::Values(cleared_cursor_case{"hidden_anew", "", HIDDEN,
                                        CLEAR + HIDE + "\033[78Cz" + "\033[1B\bz\033[1B\bz\033[1B\bz"},
                    cleared_cursor_case{"shown_anew", HIDDEN, "\033[>5l",
                                        CLEAR + "\033[78Cz" + "\033[1B\bz\033[1B\bz\033[1B\bz\033[?25h"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(renderer, a_forgotten_picture_is_drawn_whole)
{
    drawn_screen screen("UTF-8");
    screen.show(HIDDEN + "\033[32mabc");
    renderer_forget(*screen.painter);
    EXPECT_EQ(screen.draw(), FIRST + "\033[32mabc");
}

TEST(renderer, a_notice_stands_alone_and_the_screen_comes_back_after_it)
{
    drawn_screen screen("UTF-8");
    screen.show(HIDDEN + "abc");
    auto out = std::make_unique<output_buffer>();
    out->length = 0;
    render_notice(*screen.painter, "画面", *out);
    EXPECT_EQ(std::string(out->bytes, out->length), WHITE + CLEAR + utf8(u8"画面"));
    EXPECT_EQ(screen.draw(), FIRST + "abc");
}

class cp932_picture : public testing::TestWithParam<picture_case> {};

TEST_P(cp932_picture, keeps_the_bytes)
{
    drawn_screen screen("SHIFT_JIS");
    EXPECT_EQ(screen.show(HIDDEN + GetParam().stream), FIRST + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    text, cp932_picture,
    testing::Values(picture_case{"text_unchanged", "データ１２３abc【】ｱ", "データ１２３abc【】ｱ"},
                    picture_case{"controls", "a\033]0;x\a", "a?]0;x?"},
                    picture_case{"invalid_bytes", "\x85\x40\x80", "???"},
                    picture_case{"square_still_over_blanks", "■", "  \r■"}),
    [](const auto &info) { return std::string(info.param.name); });

class euc_jp_picture : public testing::TestWithParam<picture_case> {};

TEST_P(euc_jp_picture, converts_the_text)
{
    drawn_screen screen("EUC-JP");
    EXPECT_EQ(screen.show(HIDDEN + GetParam().stream), FIRST + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    text, euc_jp_picture,
    testing::Values(picture_case{"kana", "データ", "\xa5\xc7\xa1\xbc\xa5\xbf"},
                    picture_case{"wave_dash", "～", "\xa1\xc1"},
                    picture_case{"half_width_kana", "ｱ", "\x8e\xb1"},
                    // Beyond JIS X 0208: NEC's row 13, IBM's kanji (as
                    // EUC-JP-MS puts them through JIS X 0212's prefix).
                    picture_case{"nec_sign", "①", "\xa2\xae"},
                    picture_case{"ibm_kanji", "髙橋", "\xa2\xae\xb6\xb6"},
                    picture_case{"nec_selected_ibm_kanji", "\xed\x40", "\xa2\xae"},
                    picture_case{"user_defined", "\xf0\x40", "\xa2\xae"},
                    picture_case{"last_row_of_jis_x_0208", "熙", "\xf4\xa6"},
                    picture_case{"ascii_and_controls", "ab\x1b]c\x07", "ab?]c?"}),
    [](const auto &info) { return std::string(info.param.name); });

class farewell_text : public testing::TestWithParam<picture_case> {};

TEST_P(farewell_text, is_converted_for_the_restored_terminal)
{
    drawn_screen screen("UTF-8");
    auto out = std::make_unique<output_buffer>();
    out->length = 0;
    render_plain_text(*screen.painter, GetParam().stream.c_str(), *out);
    EXPECT_EQ(std::string(out->bytes, out->length), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    text, farewell_text,
    testing::Values(picture_case{"english_line", "File Open Error\n", "File Open Error\n"},
                    picture_case{"japanese", "データ■\n", utf8(u8"データ■\n")},
                    picture_case{"controls", "\033]0;x\a\r", "?]0;x??"},
                    picture_case{"invalid_bytes", "\x85\x40\x81", "???"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
