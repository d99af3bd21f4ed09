/*
 * Checks the bytes a translator sends to the terminal for given console output, and the cursor it
 * tracks meanwhile. Most tests open a fresh translator for one codeset, write a case's input and
 * compare the whole output, so a single extra or missing byte fails. The input is Shift-JIS with
 * the console's escape sequences; the expected bytes depend on the terminal's encoding. Other
 * tests change the number of rows, split the input between writes, or end it in the middle of a
 * sequence, because the translator keeps its state from one write to the next. The last ones check
 * which encoding a codeset name selects.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "console/translate.h"
#include "host_terminal_support.h"

namespace {

const std::string WHITE = attribute(ATTRIBUTE_WHITE);
const std::string REVERSED = attribute(ATTRIBUTE_REVERSED_WHITE);
const std::string GREEN = attribute(1);
const std::string CLEAR = "\033[H\033[2J";

// One input and the bytes it must give, shared by the suites for the different encodings. Both are
// std::string, so an input can hold a zero byte if its length is given.
struct translation_case {
    const char *name;
    std::string input;
    std::string expected;
    friend void PrintTo(const translation_case &c, std::ostream *os) { *os << c.name; }
};

class utf8_translation : public testing::TestWithParam<translation_case> {};

TEST_P(utf8_translation, gives_the_terminal_bytes)
{
    // Each case has a new translator whose cursor is at the top left, which is why the first
    // address expected after plain input is address(1, 1).
    open_translator screen("UTF-8");
    EXPECT_EQ(screen.write(GetParam().input), GetParam().expected);
}

// For ■ the two cells are blanked, the character is drawn at the first of them, and the cursor is
// addressed two columns on, so its place does not depend on how wide the terminal drew it. With
// "αβ" the second letter starts at column 3 and ends at address(1, 5). An escape that begins no
// known sequence becomes one ? and the bytes after it are shown as text. A lead byte without a
// valid trail also becomes ?, but the line feed or escape behind it still works.
INSTANTIATE_TEST_SUITE_P(
    text, utf8_translation,
    testing::Values(
        translation_case{"ascii", "abc", "abc"},
        translation_case{"kana", "データ", utf8(u8"データ")},
        translation_case{"kanji_and_full_width", "誕生数！（）", utf8(u8"誕生数！（）")},
        translation_case{"half_width_kana", "ｱｲ", utf8(u8"ｱｲ")},
        translation_case{"line_feed_as_cr_lf", "a\nb", "a\r\nb"},
        // Characters a Western terminal draws one column wide: the cursor is
        // put where the console would have it.
        translation_case{"square", "■", "  " + address(1, 1) + utf8(u8"■") + address(1, 3)},
        translation_case{"star_then_text", "☆a", "  " + address(1, 1) + utf8(u8"☆") + address(1, 3) + "a"},
        translation_case{"greek", "αβ",
                         "  " + address(1, 1) + utf8(u8"α") + address(1, 3) + "  " + address(1, 3) + utf8(u8"β")
                             + address(1, 5)},
        translation_case{"box_drawing", "─", "  " + address(1, 1) + utf8(u8"─") + address(1, 3)},
        translation_case{"controls", "\a\r\t\x7f\x01", "?????"},
        translation_case{"zero_byte", std::string("a\0b", 3), "a?b"},
        translation_case{"osc_title", "\033]0;x\a", "?]0;x?"},
        translation_case{"unknown_csi", "\033[1m", "?[1m"},
        translation_case{"unknown_cursor_sequence", "\033[>5x", "?[>5x"},
        translation_case{"colour_outside_the_table", "\033[34m", "?[34m"},
        translation_case{"clear_with_leading_zero", "\033[02J", "?[02J"},
        translation_case{"escape_before_a_sequence", "\033\033[32m", "?" + GREEN},
        translation_case{"address_with_too_many_digits", "\033[123456;1H", "?[123456;1H"},
        translation_case{"address_without_column", "\033[5;H", "?[5;H"},
        translation_case{"lead_byte_with_bad_trail", "\x81\x20", "? "},
        translation_case{"lead_byte_before_line_feed", "\x81\n", "?\r\n"},
        translation_case{"lead_byte_before_a_sequence", "\x81\033[32m", "?" + GREEN},
        translation_case{"bytes_that_begin_nothing", "\x80\xa0\xfd", "???"},
        translation_case{"unassigned_pair", "\x85\x40", "??"}),
    [](const auto &info) { return std::string(info.param.name); });

// A clear first sends the current colour without reverse, then clears, then sends the current
// attribute again. That is why yellow appears three times in its case, once for the colour change
// and twice around the clear, and why the reversed case has WHITE before CLEAR and REVERSED after
// it. Addresses are held to the screen: 0;0 becomes 1;1 and 99;120 becomes 25;80.
INSTANTIATE_TEST_SUITE_P(
    sequences, utf8_translation,
    testing::Values(
        translation_case{"clear_to_black", "\033[2J", WHITE + CLEAR + WHITE},
        translation_case{"clear_keeps_the_colour", "\033[33m\033[2J",
                         attribute(2) + attribute(2) + CLEAR + attribute(2)},
        translation_case{"clear_while_reversed", "\033[47m\033[2J",
                         REVERSED + WHITE + CLEAR + REVERSED},
        translation_case{"red", "\033[31m", attribute(0)},
        translation_case{"green", "\033[32m", attribute(1)},
        translation_case{"yellow", "\033[33m", attribute(2)},
        translation_case{"magenta", "\033[35m", attribute(3)},
        translation_case{"cyan", "\033[36m", attribute(4)},
        translation_case{"white", "\033[37m", WHITE},
        translation_case{"reversed_white", "\033[47m", "\033[0m\033[40m\033[37m\033[7m"},
        translation_case{"cursor_address", "\033[22;24H", address(22, 24)},
        translation_case{"address_clamped_to_the_screen", "\033[0;0H\033[99;120H",
                         address(1, 1) + address(25, 80)},
        translation_case{"hide_and_show_cursor", "\033[>5h\033[>5l", "\033[?25l\033[?25h"}),
    [](const auto &info) { return std::string(info.param.name); });

// The screen is 80 columns wide whatever the terminal's width; a character
// that wraps on the last row scrolls the screen, like a line feed there.
INSTANTIATE_TEST_SUITE_P(
    wrapping, utf8_translation,
    testing::Values(
        translation_case{"past_column_79", "\033[1;79Habc", address(1, 79) + "ab" + address(2, 1) + "c"},
        translation_case{"double_byte_at_column_79_moves_whole", "\033[1;80Hデ",
                         address(1, 80) + address(2, 1) + utf8(u8"デ")},
        translation_case{"wrap_on_the_bottom_row_scrolls", "\033[25;80Hab", address(25, 80) + "a\r\nb"},
        translation_case{"double_byte_wrapping_on_the_bottom_row", "\033[25;80Hデ",
                         address(25, 80) + "\r\n" + utf8(u8"デ")},
        translation_case{"square_wrapping_on_the_bottom_row", "\033[25;80H■",
                         address(25, 80) + "\r\n  " + address(25, 1) + utf8(u8"■") + address(25, 3)},
        translation_case{"square_filling_the_row", "\033[1;79H■a",
                         address(1, 79) + "  " + address(1, 79) + utf8(u8"■") + address(2, 1) + "a"},
        translation_case{"line_feed_after_a_full_row", "\033[1;80Ha\nb", address(1, 80) + "a\r\nb"}),
    [](const auto &info) { return std::string(info.param.name); });

// Looks at the tracked position, since the output would be the same two line feeds if the row ran
// on past the end. Row 24 counted from 0 is the row 25 of the address.
TEST(translation, line_feed_on_the_bottom_row_stays_there)
{
    open_translator screen("UTF-8");
    screen.write("\033[25;1H\n\n");
    EXPECT_EQ(screen.state.row, 24);
    EXPECT_EQ(screen.state.column, 0);
}

// The column and row are where the translator's cursor must stand after the input, counted from 0,
// unlike the addresses in the input and the output.
struct rows_case {
    const char *name;
    int rows;
    std::string input;
    std::string expected;
    int column;
    int row;
    friend void PrintTo(const rows_case &c, std::ostream *os) { *os << c.name; }
};

class screen_rows : public testing::TestWithParam<rows_case> {};

// The screen's last row is the console's row 24, or a smaller terminal's
// last: there a line feed or a wrap scrolls, and the cursor stays on it.
TEST_P(screen_rows, scroll_on_the_last_row)
{
    open_translator screen("UTF-8");
    // Comes before any input, because both the clamping of addresses and the choice between a
    // scroll and a plain wrap depend on it.
    translator_set_rows(screen.state, GetParam().rows);
    EXPECT_EQ(screen.write(GetParam().input), GetParam().expected);
    EXPECT_EQ(screen.state.column, GetParam().column);
    EXPECT_EQ(screen.state.row, GetParam().row);
}

// A wrap above the last row is sent as an address, and one on the last row as CR LF so that the
// terminal scrolls. For 161 letters on the last row this gives 80, CR LF, 80, CR LF and 1, which
// leaves the cursor at column 1 of row 24. On 22 rows an address to row 25 goes to row 22, counted
// from 1.
INSTANTIATE_TEST_SUITE_P(
    rows, screen_rows,
    testing::Values(
        rows_case{"line_feeds_on_the_last_row", 25, "\033[25;1Hx\n\ny", address(25, 1) + "x\r\n\r\ny", 1, 24},
        rows_case{"wrap_above_the_last_row", 25, "\033[24;80Hab", address(24, 80) + "a" + address(25, 1) + "b", 1,
                  24},
        rows_case{"text_filling_the_last_row_twice", 25, "\033[25;1H" + std::string(161, 'x'),
                  address(25, 1) + std::string(80, 'x') + "\r\n" + std::string(80, 'x') + "\r\nx", 1, 24},
        rows_case{"line_feed_on_row_21_of_22", 22, "\033[22;1H\n\n", address(22, 1) + "\r\n\r\n", 0, 21},
        rows_case{"line_feed_above_the_last_of_22", 22, "\033[21;1H\n", address(21, 1) + "\r\n", 0, 21},
        rows_case{"wrap_on_row_21_of_22", 22, "\033[22;80Hab", address(22, 80) + "a\r\nb", 1, 21},
        rows_case{"wrap_above_the_last_of_22", 22, "\033[21;80Hab", address(21, 80) + "a" + address(22, 1) + "b",
                  1, 21},
        rows_case{"address_below_22_rows_clamped", 22, "\033[25;3Hx", address(22, 3) + "x", 3, 21}),
    [](const auto &info) { return std::string(info.param.name); });

// Two writes with a change of height between them. The expected bytes leave out what the first
// write gave.
struct resize_case {
    const char *name;
    int rows_before;
    std::string before;  // written before the resize
    int rows_after;
    std::string after;   // written after it
    std::string expected;  // from the resize on
    friend void PrintTo(const resize_case &c, std::ostream *os) { *os << c.name; }
};

class screen_resize : public testing::TestWithParam<resize_case> {};

// Passed to translator_resize as the region sequence. The expected output starts with it, so the
// cases also check that it is sent before the cursor address.
const std::string REGION = "<region>";

// After a resize the scroll region is set again and the cursor put back
// where the console has it; then the new last row is the one that scrolls.
TEST_P(screen_resize, sets_the_region_and_the_cursor_again)
{
    const resize_case &c = GetParam();
    open_translator screen("UTF-8");
    translator_set_rows(screen.state, c.rows_before);
    // The output is dropped; this write only puts the cursor where the resize will find it.
    screen.write(c.before);
    output_buffer out{};
    translator_resize(screen.state, c.rows_after, REGION.c_str(), out);
    // The resize has already filled its buffer and write() uses another, so the result does not
    // depend on which side of the + is evaluated first.
    EXPECT_EQ(std::string(out.bytes, out.length) + screen.write(c.after), c.expected);
}

// Growing from 22 to 25 rows leaves the cursor on row 22, so three line feeds reach row 25 and the
// fourth scrolls. There x and 79 letters fill the row and the last letter comes after a CR LF.
// Shrinking to 22 brings a cursor on row 25 up to row 22 and keeps its column 7. With 10 rows, the
// later address to row 25 is held to row 10 as well.
INSTANTIATE_TEST_SUITE_P(
    rows, screen_resize,
    testing::Values(
        resize_case{"taller_then_a_line_feed_on_row_24", 22, "\033[22;4H", 30, "\n\n\n\n",
                    REGION + address(22, 4) + "\r\n\r\n\r\n\r\n"},
        resize_case{"taller_scrolls_on_row_24_then", 22, "\033[22;4H", 25, "\n\n\n\nx" + std::string(80, 'y'),
                    REGION + address(22, 4) + "\r\n\r\n\r\n\r\nx" + std::string(79, 'y') + "\r\ny"},
        resize_case{"shorter_with_the_cursor_below_it", 25, "\033[25;7H", 22, "\na",
                    REGION + address(22, 7) + "\r\na"},
        resize_case{"shorter_wraps_on_its_last_row", 25, "\033[18;80H", 20, "ab",
                    REGION + address(18, 80) + "a" + address(19, 1) + "b"},
        resize_case{"below_the_smallest_allowed", 25, "\033[25;1H", 10, "\033[25;2Hx",
                    REGION + address(10, 1) + address(10, 2) + "x"}),
    [](const auto &info) { return std::string(info.param.name); });

// The text mixes colours, two-byte characters, an address, a line feed and refused sequences. The
// split tries each position between two bytes, so it also falls inside escape sequences and
// between the bytes of a kanji. The translator must hold back what is incomplete and go on with it
// in the next write.
TEST(translation, a_write_split_anywhere_gives_the_same_bytes)
{
    const std::string text = "a\033[32mデ■\033[5;17Hx\n\033[>5h\033]0;t\a誕";
    open_translator whole_screen("UTF-8");
    const std::string whole = whole_screen.write(text);
    for (std::size_t split = 1; split < text.size(); ++split) {
        // A new translator for each split, so that neither the colour nor the cursor of the last
        // round changes the output.
        open_translator screen("UTF-8");
        std::string parts = screen.write(text.substr(0, split));
        parts += screen.write(text.substr(split));
        EXPECT_EQ(parts, whole) << "split at " << split;
    }
}

TEST(translation, an_unfinished_sequence_is_shown_as_text_when_the_stream_waits)
{
    open_translator screen("UTF-8");
    // These bytes could still become a colour sequence, so nothing is sent yet. finish() gives
    // them up as text and forgets them, which is why the "2m" that follows is plain text and does
    // not complete the sequence.
    EXPECT_EQ(screen.write("\033[3"), "");
    EXPECT_EQ(screen.finish(), "?[3");
    EXPECT_EQ(screen.write("2m"), "2m");

    EXPECT_EQ(screen.write("\x83"), "");
    EXPECT_EQ(screen.finish(), "?");
    // The waiting lead byte was already given out as ?, so a second finish() has nothing left to
    // send.
    EXPECT_EQ(screen.finish(), "");
}

class cp932_translation : public testing::TestWithParam<translation_case> {};

// The terminal uses the console's own encoding here, so valid text passes unchanged. Control bytes
// and invalid pairs must still be replaced.
TEST_P(cp932_translation, keeps_the_bytes)
{
    open_translator screen("SHIFT_JIS");
    EXPECT_EQ(screen.write(GetParam().input), GetParam().expected);
}

// ■ keeps its bytes but is still blanked and addressed: the doubt about its width does not go away
// with the conversion.
INSTANTIATE_TEST_SUITE_P(
    text, cp932_translation,
    testing::Values(translation_case{"text_unchanged", "データ１２３abc【】ｱ", "データ１２３abc【】ｱ"},
                    translation_case{"controls", "a\033]0;x\a", "a?]0;x?"},
                    translation_case{"invalid_bytes", "\x85\x40\x80", "???"},
                    translation_case{"square_still_addressed", "■", "  " + address(1, 1) + "■" + address(1, 3)},
                    translation_case{"sequences", "\033[32m\033[3;4H", GREEN + address(3, 4)}),
    [](const auto &info) { return std::string(info.param.name); });

class euc_jp_translation : public testing::TestWithParam<translation_case> {};

TEST_P(euc_jp_translation, converts_the_text)
{
    open_translator screen("EUC-JP");
    EXPECT_EQ(screen.write(GetParam().input), GetParam().expected);
}

// A half-width kana becomes two bytes, 0x8E and its code, yet takes one column and needs no
// address. ① is two columns wide and is drawn with blanks and addresses like ■.
INSTANTIATE_TEST_SUITE_P(
    text, euc_jp_translation,
    testing::Values(translation_case{"kana", "データ", "\xa5\xc7\xa1\xbc\xa5\xbf"},
                    translation_case{"wave_dash", "～", "\xa1\xc1"},
                    translation_case{"half_width_kana", "ｱ", "\x8e\xb1"},
                    translation_case{"nec_sign", "①", "  " + address(1, 1) + "\xad\xa1" + address(1, 3)},
                    translation_case{"ascii_and_controls", "ab\x1b]c\x07", "ab?]c?"}),
    [](const auto &info) { return std::string(info.param.name); });

class farewell_translation : public testing::TestWithParam<translation_case> {};

// Unlike write(), translate_plain_text leaves a line feed as it is and draws ■ without addresses.
// It takes a C string, so the inputs here hold no zero byte. A lead byte at the end becomes ? at
// once instead of waiting for more.
TEST_P(farewell_translation, converts_for_the_restored_terminal)
{
    open_translator screen("UTF-8");
    output_buffer out{};
    translate_plain_text(screen.state, GetParam().input.c_str(), out);
    EXPECT_EQ(std::string(out.bytes, out.length), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    text, farewell_translation,
    testing::Values(translation_case{"english_line", "File Open Error\n", "File Open Error\n"},
                    translation_case{"japanese", "データ■\n", utf8(u8"データ■\n")},
                    translation_case{"controls", "\033]0;x\a\r", "?]0;x??"},
                    translation_case{"invalid_bytes", "\x85\x40\x81", "???"}),
    [](const auto &info) { return std::string(info.param.name); });

// The codeset may be null, and PrintTo then prints a word for it, because a null char pointer must
// not be sent to a stream.
struct codeset_case {
    const char *codeset;
    terminal_encoding encoding;
    friend void PrintTo(const codeset_case &c, std::ostream *os) { *os << (c.codeset ? c.codeset : "null"); }
};

class codeset_names : public testing::TestWithParam<codeset_case> {};

TEST_P(codeset_names, choose_the_encoding)
{
    EXPECT_EQ(charset_from_codeset(GetParam().codeset).encoding, GetParam().encoding);
}

// Different spellings select the same encoding, and both a null name and the plain ASCII codeset
// ANSI_X3.4-1968 select UTF-8. No name function is given: GoogleTest allows only letters, digits
// and underscores in test names, and these names contain hyphens and dots, so the cases are
// numbered.
INSTANTIATE_TEST_SUITE_P(
    names, codeset_names,
    testing::Values(codeset_case{"UTF-8", ENCODING_UTF8}, codeset_case{"utf8", ENCODING_UTF8},
                    codeset_case{"ANSI_X3.4-1968", ENCODING_UTF8}, codeset_case{nullptr, ENCODING_UTF8},
                    codeset_case{"SHIFT_JIS", ENCODING_CP932}, codeset_case{"CP932", ENCODING_CP932},
                    codeset_case{"EUC-JP", ENCODING_EUC_JP}, codeset_case{"eucJP", ENCODING_EUC_JP},
                    codeset_case{"ISO-8859-1", ENCODING_OTHER}));

} // namespace
