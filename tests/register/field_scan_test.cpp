/*
 * Checks the two scanners that take fields from a line, first one call at a time from tables of
 * cases, then in sequence. Both move a caller-held position forward through the text, and the last
 * test relies on this: each scan starts where the previous one stopped.
 */
#include "register/field_scan.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

// The word is compared only when found is true, but position_after counts in both cases: a failed
// scan still moves past the blanks it skipped.
struct word_case {
    const char *text;
    bool found;
    std::string word;
    std::size_t position_after;
    // GoogleTest finds this friend by argument-dependent lookup and prints the text for a failing
    // case; otherwise it would dump the struct's raw bytes.
    friend void PrintTo(const word_case &c, std::ostream *os) { *os << testing::PrintToString(std::string(c.text)); }
};

class scan_word_cases : public testing::TestWithParam<word_case> {};

TEST_P(scan_word_cases, takes_the_first_blank_delimited_word)
{
    const word_case &c = GetParam();
    std::string text = c.text;
    std::size_t position = 0;
    // 99 lies past the end of every text below, so a start left unset makes substr throw.
    std::size_t start = 99;
    std::size_t length = 99;
    ASSERT_EQ(scan_word(text.data(), text.size(), &position, &start, &length), c.found);
    EXPECT_EQ(position, c.position_after);
    if (c.found) {
        EXPECT_EQ(text.substr(start, length), c.word);
    }
}

// The position stops right after the word, not past the next blank: two blanks and six letters
// give 8. Positions count bytes, so three full-width characters of two bytes each give 6.
INSTANTIATE_TEST_SUITE_P(
    words, scan_word_cases,
    testing::Values(word_case{"akauma", true, "akauma", 6},
                    word_case{"  akauma tarou", true, "akauma", 8},
                    word_case{"\t\n\v\f\r x", true, "x", 7},
                    // The full-width space is two non-blank bytes.
                    word_case{"赤　馬 x", true, "赤　馬", 6},
                    word_case{"", false, "", 0},
                    word_case{" \t\r\n", false, "", 4}));

struct number_case {
    const char *text;
    bool found;
    std::int32_t value;
    std::size_t position_after;
    friend void PrintTo(const number_case &c, std::ostream *os) { *os << testing::PrintToString(std::string(c.text)); }
};

class scan_number_cases : public testing::TestWithParam<number_case> {};

TEST_P(scan_number_cases, takes_a_leading_decimal_number_clamped_to_32_bits)
{
    const number_case &c = GetParam();
    std::string text = c.text;
    std::size_t position = 0;
    // 77 is a marker: when no number is found, the scan must leave the value as it was.
    std::int32_t value = 77;
    ASSERT_EQ(scan_number(text.data(), text.size(), &position, &value), c.found);
    EXPECT_EQ(value, c.found ? c.value : 77);
    // Unlike the word test, this one leaves the position after a failed scan unchecked.
    if (c.found) {
        EXPECT_EQ(position, c.position_after);
    }
}

// Clamping doesn't shorten the scan: 2147483648 is one too large and gives INT32_MAX, yet the
// position passes all 10 digits. A sign needs a digit right after it, so "- 5" fails, while
// "1969年" ends at the first non-digit. Leading zeros don't mean octal: "0012" is 12.
INSTANTIATE_TEST_SUITE_P(
    numbers, scan_number_cases,
    testing::Values(number_case{"1969", true, 1969, 4},
                    number_case{"  12 18", true, 12, 4},
                    number_case{"-5", true, -5, 2},
                    number_case{"+7", true, 7, 2},
                    number_case{"1969年", true, 1969, 4},
                    number_case{"0012", true, 12, 4},
                    number_case{"2147483647", true, INT32_MAX, 10},
                    number_case{"2147483648", true, INT32_MAX, 10},
                    number_case{"-2147483648", true, INT32_MIN, 11},
                    number_case{"-2147483649", true, INT32_MIN, 11},
                    number_case{"99999999999999999999999999", true, INT32_MAX, 26},
                    number_case{"-99999999999999999999999999", true, INT32_MIN, 27},
                    number_case{"abc", false, 0, 0},
                    number_case{"-", false, 0, 0},
                    number_case{"- 5", false, 0, 0},
                    number_case{"", false, 0, 0},
                    number_case{"   ", false, 0, 0},
                    number_case{"１２", false, 0, 0}));

// The shared position goes to 4, 8, 11 and 14, the end of the text, where the last scan finds no
// word.
TEST(scan_fields, a_line_is_read_field_after_field)
{
    std::string text = "abc_ de_ 12 -3";
    std::size_t position = 0;
    std::size_t start = 0;
    std::size_t length = 0;
    std::int32_t first = 0;
    std::int32_t second = 0;
    ASSERT_TRUE(scan_word(text.data(), text.size(), &position, &start, &length));
    EXPECT_EQ(text.substr(start, length), "abc_");
    ASSERT_TRUE(scan_word(text.data(), text.size(), &position, &start, &length));
    EXPECT_EQ(text.substr(start, length), "de_");
    ASSERT_TRUE(scan_number(text.data(), text.size(), &position, &first));
    ASSERT_TRUE(scan_number(text.data(), text.size(), &position, &second));
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, -3);
    EXPECT_FALSE(scan_word(text.data(), text.size(), &position, &start, &length));
}

} // namespace
