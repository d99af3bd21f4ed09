// The Shift-JIS helpers every layer walks text with. Bytes are written as
// escapes: the cases are about byte values, not about any source encoding.
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "console/sjis.h"

namespace {

// The three answers are independent of each other: 0x81 is both a lead and a trail byte, 0x5C is a
// trail byte though it is also ASCII, and 0x7F is a control byte and neither of the others.
struct byte_case {
    const char *name;
    unsigned char byte;
    bool lead;
    bool trail;
    bool control;
    friend void PrintTo(const byte_case &c, std::ostream *os) { *os << c.name; }
};

class byte_classes : public testing::TestWithParam<byte_case> {};

TEST_P(byte_classes, are_told_at_each_range_edge)
{
    EXPECT_EQ(sjis_is_lead_byte(GetParam().byte), GetParam().lead);
    EXPECT_EQ(sjis_is_trail_byte(GetParam().byte), GetParam().trail);
    EXPECT_EQ(is_control_byte(GetParam().byte), GetParam().control);
}

// The values sit on both sides of each change: 0x3F is no trail byte and 0x40 is, 0xFC is a lead
// byte and 0xFD is not. 0x7F is a hole in the trail range, between 0x7E and 0x80, and 0xA0 to 0xDF
// separates the two lead ranges.
INSTANTIATE_TEST_SUITE_P(
    edges, byte_classes,
    testing::Values(byte_case{"nul", 0x00, false, false, true}, byte_case{"unit_separator", 0x1F, false, false, true},
                    byte_case{"space", 0x20, false, false, false}, byte_case{"question", 0x3F, false, false, false},
                    byte_case{"at", 0x40, false, true, false}, byte_case{"backslash", 0x5C, false, true, false},
                    byte_case{"tilde", 0x7E, false, true, false}, byte_case{"del", 0x7F, false, false, true},
                    byte_case{"x80", 0x80, false, true, false}, byte_case{"x81", 0x81, true, true, false},
                    byte_case{"x9F", 0x9F, true, true, false}, byte_case{"xA0", 0xA0, false, true, false},
                    byte_case{"half_width_kana", 0xB1, false, true, false},
                    byte_case{"xDF", 0xDF, false, true, false}, byte_case{"xE0", 0xE0, true, true, false},
                    byte_case{"xFC", 0xFC, true, true, false}, byte_case{"xFD", 0xFD, false, false, false},
                    byte_case{"xFF", 0xFF, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct cut_case {
    const char *name;
    const char *text;
    // The most bytes the cut may keep, with no room counted for a closing zero. It may exceed the
    // text: the empty text with limit 5 gives 0.
    std::size_t limit;
    std::size_t expected;
    friend void PrintTo(const cut_case &c, std::ostream *os) { *os << c.name; }
};

class cut_length : public testing::TestWithParam<cut_case> {};

TEST_P(cut_length, never_ends_inside_a_character)
{
    const cut_case &c = GetParam();
    // The source length comes from strlen() here, so these cases vary the limit against a whole
    // text; a length shorter than the text has its own test below.
    EXPECT_EQ(sjis_cut_length(c.text, std::strlen(c.text), c.limit), c.expected);
}

// 0x95 0x5C is a kanji whose trail byte is a backslash; 0x82 0xA0 is kana.
INSTANTIATE_TEST_SUITE_P(
    texts, cut_length,
    testing::Values(cut_case{"empty", "", 5, 0}, cut_case{"ascii_fits", "abc", 3, 3},
                    cut_case{"ascii_cut", "abcdef", 4, 4}, cut_case{"limit_zero", "\x82\xA0", 0, 0},
                    cut_case{"whole_character", "\x82\xA0", 2, 2},
                    cut_case{"character_not_split", "\x82\xA0", 1, 0},
                    cut_case{"after_ascii_not_split", "a\x82\xA0", 2, 1},
                    cut_case{"backslash_trail_kept_whole", "\x95\x5C" "a", 2, 2},
                    cut_case{"backslash_trail_not_split", "\x95\x5C" "a", 1, 0},
                    cut_case{"lead_before_space_stands_alone", "\x82 a", 1, 1},
                    cut_case{"lead_before_control_stands_alone", "\x82\x1F", 1, 1},
                    cut_case{"lead_before_del_stands_alone", "\x82\x7F", 1, 1},
                    cut_case{"lead_before_xFD_stands_alone", "\x82\xFD", 1, 1},
                    cut_case{"lead_at_the_end_stands_alone", "ab\x82", 3, 3},
                    cut_case{"two_characters_one_fits", "\x82\xA0\x82\xA2", 3, 2},
                    cut_case{"half_width_kana_is_one_byte", "\xB1\xB2", 1, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(cut_length, stops_at_the_length_given_not_at_a_zero)
{
    // The length, not the text's zero, bounds the walk: a lead byte that is
    // the last byte given pairs with nothing that follows it.
    const char text[] = "a\x82\xA0";
    // Two bytes are given, "a" and 0x82. The trail byte behind them in memory is out of bounds for
    // the walk, so 0x82 counts as a character of one byte and both bytes are kept.
    EXPECT_EQ(sjis_cut_length(text, 2, 3), 2U);
    EXPECT_EQ(sjis_cut_length(text, 1, 3), 1U);
}

TEST(copy_cut, cuts_at_a_boundary_and_ends_with_zero)
{
    char field[4];
    // Filled with a letter so that the comparison below holds only if the call writes the closing
    // zero itself.
    std::memset(field, 'x', sizeof field);
    sjis_copy_cut(field, sizeof field, "a\x82\xA0\x82\xA2", 5);
    EXPECT_STREQ(field, "a\x82\xA0");

    std::memset(field, 'x', sizeof field);
    // Four bytes leave room for three and the zero. The third would be the lead byte 0x82 without
    // its trail byte, so the cut falls back to 2.
    sjis_copy_cut(field, sizeof field, "ab\x82\xA0", 4);
    EXPECT_STREQ(field, "ab");
}

TEST(copy_cut, copies_a_text_that_fits_whole)
{
    char field[8];
    std::memset(field, 'x', sizeof field);
    sjis_copy_cut(field, sizeof field, "ab", 2);
    EXPECT_STREQ(field, "ab");
}

TEST(copy_cut, writes_nothing_into_a_field_of_no_bytes)
{
    char field[2] = {'x', 'x'};
    // With size 0 there is no room even for the closing zero, so the first byte must stay as it
    // was.
    sjis_copy_cut(field, 0, "ab", 2);
    EXPECT_EQ(field[0], 'x');
}

TEST(copy_cut, copies_within_the_same_storage)
{
    // A name is cut in place when read back from a line (memmove, not memcpy).
    char text[8] = "xabcd";
    // Source and target overlap, shifted by one byte. All four bytes "abcd" are offered, but a
    // field of 4 holds three and the zero, which gives "abc".
    sjis_copy_cut(text, 4, text + 1, 4);
    EXPECT_STREQ(text, "abc");
}

struct printable_case {
    const char *name;
    const char *text;
    // The size given to the call, closing zero included, so 4 shows three characters. It must not
    // exceed the 16 bytes of the array in the test.
    std::size_t size;
    const char *expected;
    friend void PrintTo(const printable_case &c, std::ostream *os) { *os << c.name; }
};

class printable : public testing::TestWithParam<printable_case> {};

TEST_P(printable, shows_every_control_byte_as_a_question_mark)
{
    char shown[16];
    std::memset(shown, 'x', sizeof shown);
    printable_copy(shown, GetParam().size, GetParam().text);
    EXPECT_STREQ(shown, GetParam().expected);
}

// A control byte is replaced one for one and the rest of its sequence stays as plain text: the
// escape case keeps "[2J" after the question mark. The kanji's 0x5C is a trail byte and passes
// through.
INSTANTIATE_TEST_SUITE_P(
    texts, printable,
    testing::Values(printable_case{"plain", "ab", 16, "ab"}, printable_case{"escape", "a\033[2Jb", 16, "a?[2Jb"},
                    printable_case{"tab_and_del", "\t\x7F", 16, "??"},
                    printable_case{"kanji_bytes_kept", "\x95\x5C\x82\xA0", 16, "\x95\x5C\x82\xA0"},
                    printable_case{"cut_to_size", "abcdef", 4, "abc"}, printable_case{"size_one", "abc", 1, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(printable, writes_nothing_into_a_buffer_of_no_bytes)
{
    char shown[2] = {'x', 'x'};
    // A size of 0 must not be taken for "room for the zero": size - 1 would wrap round to a huge
    // unsigned count.
    printable_copy(shown, 0, "ab");
    EXPECT_EQ(shown[0], 'x');
}

} // namespace
