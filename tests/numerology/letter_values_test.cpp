/*
 * Checks how letters get their values and how a string gets its number, with the tallies that both
 * leave in the shared reading_state. letter_value maps one byte to 0 to 8 and counts it under that
 * value; string_number goes through Shift-JIS text by character, counts each one likewise and
 * reduces the sum of the values. Nothing clears the tallies between calls except reset_tallies, or
 * the tests themselves, so the exact counts expected here need a state that starts at zero. The
 * string table gives the text, its number and its counts side by side.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "numerology/letter_values.h"
#include "reading_state_fixture.h"

namespace {

// The letters of each value, as the letter table is usually written.
constexpr const char *LETTERS_BY_VALUE[9] = {
    "", "AIJQY", "BKR", "CGLS", "DMT", "EHN", "UVWX", "OZ", "FP",
};

// Searches the table instead of computing, so the expectation shares no arithmetic with
// letter_value. Any byte that is found nowhere is worth 0.
int expected_value(int byte)
{
    // Starts at 1 because entry 0 is empty: bytes without a value come out as the final 0. Adding
    // 0x20 makes the lower-case letter, as 'A' 0x41 becomes 'a' 0x61.
    for (int value = 1; value <= 8; ++value)
        for (const char *letter = LETTERS_BY_VALUE[value]; *letter != '\0'; ++letter)
            if (byte == *letter || byte == *letter + 0x20)
                return value;
    return 0;
}

using letter_value_test = reading_state_test;

TEST_F(letter_value_test, values_every_byte_and_tallies_it_once)
{
    // The counter is an int: an unsigned char could never exceed 0xFF and the loop would not end.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        // Cleared for each byte, so that the counts below show this byte's tally alone and a
        // second or misplaced count is seen.
        reading_state = {};
        const int value = expected_value(byte);
        EXPECT_EQ(letter_value(static_cast<unsigned char>(byte)), value);
        std::vector<int> counts(TALLY_SLOTS, 0);
        counts[value] = 1;
        EXPECT_EQ(as_vector(reading_state.letter_counts), counts);
    }
}

TEST_F(letter_value_test, a_full_tally_wraps_as_sixteen_bits)
{
    // Both slots start full because "a-" adds one to each: the letter to slot 1, the hyphen to
    // slot 0. One more than 32767 must give -32768, neither stopping at the top nor spilling into
    // a neighbouring slot.
    reading_state.letter_counts[1] = INT16_MAX;
    reading_state.letter_counts[0] = INT16_MAX;
    string_number("a-");
    EXPECT_EQ(reading_state.letter_counts[1], INT16_MIN);
    EXPECT_EQ(reading_state.letter_counts[0], INT16_MIN);
}

struct string_case {
    const char *name;
    const char *text;
    // The sum of the values, reduced digit by digit but stopped at 11 or 22. "tarou" is 4+1+2+7+6
    // = 20 and gives 2; "shimaguni" is 29 and stays at 11.
    int number;
    // Slot 0 counts the characters without a value.
    std::vector<int> counts; // slots 0 to 10
};

void PrintTo(const string_case &c, std::ostream *out) { *out << c.name; }

// Rows with \x escapes fix the exact Shift-JIS bytes. In "\x83\x20" "a" the literal is split
// because a hex escape takes every hex digit that follows, and the letter a is one.
const string_case STRINGS[] = {
    {"empty", "", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"lower_case", "akauma", 6, {0, 3, 1, 0, 1, 0, 1, 0, 0, 0, 0}},
    {"upper_case", "AKAUMA", 6, {0, 3, 1, 0, 1, 0, 1, 0, 0, 0, 0}},
    {"mixed_case", "AkAuMa", 6, {0, 3, 1, 0, 1, 0, 1, 0, 0, 0, 0}},
    {"sum_twenty", "tarou", 2, {0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}},
    {"sum_exactly_eleven", "umi", 11, {0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0}},
    {"sum_exactly_twenty_two", "momo", 22, {0, 0, 0, 0, 2, 0, 0, 2, 0, 0, 0}},
    {"sum_reducing_to_eleven", "shimaguni", 11, {0, 3, 0, 2, 1, 2, 1, 0, 0, 0, 0}},
    {"sum_thirty_eight", "ffffu", 11, {0, 0, 0, 0, 0, 0, 1, 0, 4, 0, 0}},
    {"digits", "123", 0, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"hyphen", "o-ka", 1, {1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
    {"punctuation", " _.@[`{~", 0, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Shift-JIS: a double-byte character is valued once, never by its trail
    // byte; full-width letters are their ASCII letters.
    {"katakana_trail_upper_is_no_letter", "\x83\x41", 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"katakana_trail_lower_is_no_letter", "\x83\x70", 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"kanji_trail_not_letter", "\x95\x5C", 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // C1 is a half-width kana, E1 FA one double-byte character.
    {"high_bytes", "\xC1\xE1\xFA", 0, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"full_width_lower", "ａｋａｕｍａ", 6, {0, 3, 1, 0, 1, 0, 1, 0, 0, 0, 0}},
    {"full_width_upper", "ＡＫＡＵＭＡ", 6, {0, 3, 1, 0, 1, 0, 1, 0, 0, 0, 0}},
    {"full_width_first_and_last", "ＡＺａｚ", 7, {0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0}},
    {"full_width_and_ascii_mixed", "taｒｏu", 2, {0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}},
    // The trail bytes of アカウマ (41 4A 45 7D) are letters as bytes.
    {"katakana_word_counts_once_a_character", "アカウマ", 0, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"hiragana_and_kanji", "はな赤", 0, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"half_width_katakana_one_byte_each", "\xB1\xB6", 0, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // A lead byte before no trail byte is a byte of its own.
    {"lead_byte_then_letter", "\x83\x20" "a", 1, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"lead_byte_at_the_end", "a\x83", 1, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

class string_number_test : public reading_state_test,
                           public ::testing::WithParamInterface<string_case> {};

TEST_P(string_number_test, gives_number_and_tallies)
{
    // The call must come first: it returns the number and fills the tallies that the next line
    // reads.
    EXPECT_EQ(string_number(GetParam().text), GetParam().number);
    EXPECT_EQ(as_vector(reading_state.letter_counts), GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(table, string_number_test, ::testing::ValuesIn(STRINGS),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(reading_state_test, the_full_width_example_person_has_the_ascii_numbers)
{
    // The full-width literals below mean something only if the compiler stores strings as
    // Shift-JIS. This stops the test at once when it does not, before the numbers differ for that
    // reason.
    ASSERT_STREQ("ア", "\x83\x41");
    EXPECT_EQ(string_number("ＡＫＡＵＭＡ"), string_number("akauma"));
    EXPECT_EQ(string_number("ＴＡＲＯＵ"), string_number("tarou"));
}

TEST_F(reading_state_test, tallies_accumulate_until_reset)
{
    string_number("akauma");
    string_number("o-ka");
    EXPECT_EQ(as_vector(reading_state.letter_counts),
              (std::vector<int>{1, 4, 2, 0, 1, 0, 1, 1, 0, 0, 0}));

    // Gives every slot of both lists a value other than zero, 1 to 11 and -1 to -11, so that a
    // slot reset_tallies passes over is noticed.
    for (int slot = 0; slot < TALLY_SLOTS; ++slot) {
        reading_state.frequent_numbers[slot] = static_cast<std::int16_t>(slot + 1);
        reading_state.missing_numbers[slot] = static_cast<std::int16_t>(-slot - 1);
    }
    reset_tallies();
    const std::vector<int> zeros(TALLY_SLOTS, 0);
    EXPECT_EQ(as_vector(reading_state.letter_counts), zeros);
    EXPECT_EQ(as_vector(reading_state.frequent_numbers), zeros);
    EXPECT_EQ(as_vector(reading_state.missing_numbers), zeros);

    // After the reset the counts are those of "tarou" alone, with nothing left from the two
    // strings before it.
    string_number("tarou");
    EXPECT_EQ(as_vector(reading_state.letter_counts),
              (std::vector<int>{0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}));
}

TEST_F(reading_state_test, slots_nine_and_ten_are_never_touched)
{
    // Marks the two slots above the highest letter value, 8, with numbers that a stray count or a
    // clearing would change.
    reading_state.letter_counts[9] = 77;
    reading_state.letter_counts[10] = -77;
    char every_byte[256];
    // Byte 0 is left out because it would end the string; byte 1 goes to index 0 and 0xFF to index
    // 254, which leaves the last place for the terminator. In this order a lead byte takes the
    // byte after it as its trail.
    for (int byte = 1; byte <= 0xFF; ++byte)
        every_byte[byte - 1] = static_cast<char>(byte);
    every_byte[255] = '\0';

    string_number(every_byte);

    EXPECT_EQ(reading_state.letter_counts[9], 77);
    EXPECT_EQ(reading_state.letter_counts[10], -77);
    // 26 letters, each in both cases; 76 other ASCII bytes, 63 half-width
    // kana, 4 bytes that begin nothing (FC to FF) and 30 double-byte
    // characters (81 82 to 9F A0, E0 E1 to FA FB) are no letters.
    EXPECT_EQ(as_vector(reading_state.letter_counts),
              (std::vector<int>{173, 10, 6, 8, 6, 6, 8, 4, 4, 77, -77}));
}

} // namespace
