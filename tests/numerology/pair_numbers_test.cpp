#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "numerology/pair_numbers.h"
#include "reading_state_fixture.h"

namespace {

struct compatibility_case {
    const char *name;
    std::int32_t first;
    std::int32_t second;
    std::int32_t sum;
    std::int32_t expected;
};

// Worked by hand: a sum of exactly 11 or 22 stays (reduce_number alone
// would give 2 or 4), a larger sum is reduced and may stop at 11.
constexpr compatibility_case COMPATIBILITIES[] = {
    {"one_and_seven", 1, 7, 8, 8},
    {"four_and_seven_keep_eleven", 4, 7, 11, 11},
    {"two_and_nine_keep_eleven", 2, 9, 11, 11},
    {"eleven_and_eleven_keep_twenty_two", 11, 11, 22, 22},
    {"twenty_two_and_seven_reduce_to_eleven", 22, 7, 29, 11},
    {"nine_and_nine_reduce_to_nine", 9, 9, 18, 9},
    {"twenty_two_and_twenty_two_reduce_to_eight", 22, 22, 44, 8},
    {"eleven_and_twenty_two_reduce_to_six", 11, 22, 33, 6},
    {"zero_and_zero", 0, 0, 0, 0},
    {"negative_and_positive_cancel", -4, 4, 0, 0},
    {"negative_sum_reduces_negative", -9, -8, -17, -8},
    {"largest_wraps", INT32_MAX, 1, INT32_MIN, -2},
};

class pair_compatibility : public reading_state_test,
                           public testing::WithParamInterface<compatibility_case> {};

TEST_P(pair_compatibility, adds_the_birth_numbers_and_reduces_keeping_11_and_22)
{
    reading_values first{};
    reading_values second{};
    first.birth_number = GetParam().first;
    second.birth_number = GetParam().second;
    pair_numbers pair{};
    compute_pair_numbers(first, second, pair);
    EXPECT_EQ(pair.birth_sum, GetParam().sum);
    EXPECT_EQ(pair.compatibility_number, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(pair_numbers, pair_compatibility, testing::ValuesIn(COMPATIBILITIES),
                         [](const auto &info) { return std::string(info.param.name); });

struct complement_case {
    const char *name;
    std::vector<int> first_frequent;
    std::vector<int> first_missing;
    std::vector<int> second_frequent;
    std::vector<int> second_missing;
    std::vector<int> first_lack_filled;   // first's missing in second's frequent
    std::vector<int> second_lack_filled;  // second's missing in first's frequent
    std::vector<int> both_frequent;
    std::vector<int> both_missing;
};

void set_list(std::int16_t (&list)[TALLY_SLOTS], const std::vector<int> &values)
{
    for (int slot = 0; slot < TALLY_SLOTS; ++slot)
        list[slot] = static_cast<std::int16_t>(slot < static_cast<int>(values.size()) ? values[slot] : 0);
}

const complement_case COMPLEMENTS[] = {
    // akauma tarou and goto shun: tallies 4 2 0 2 0 2 1 0 and 0 0 2 1 2 1 2 0.
    {"both_ways", {1}, {3, 5, 8}, {3, 5, 7}, {1, 2, 8}, {3, 5}, {1}, {}, {8}},
    // The same romaji twice: nothing to fill, everything shared.
    {"nothing_to_complement", {1}, {3, 5, 8}, {1}, {3, 5, 8}, {}, {}, {1}, {3, 5, 8}},
    // No letters at all: every value both frequent and missing.
    {"no_letters_beside_letters",
     {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, {1}, {3, 5, 8},
     {1}, {3, 5, 8}, {1}, {3, 5, 8}},
    // A list ends at its first 0: the values after it take no part.
    {"lists_end_at_their_first_zero", {2, 0, 4}, {6, 0, 7}, {4, 6}, {2, 7}, {6}, {2}, {}, {}},
};

class pair_complements : public reading_state_test, public testing::WithParamInterface<complement_case> {};

TEST_P(pair_complements, lists_what_one_lacks_and_the_other_has_often_and_what_both_share)
{
    const complement_case &c = GetParam();
    reading_values first{};
    reading_values second{};
    set_list(first.frequent_numbers, c.first_frequent);
    set_list(first.missing_numbers, c.first_missing);
    set_list(second.frequent_numbers, c.second_frequent);
    set_list(second.missing_numbers, c.second_missing);
    pair_numbers pair{};
    // Slots left over from before must not show through.
    for (std::int16_t &slot : pair.both_missing)
        slot = 9;
    compute_pair_numbers(first, second, pair);
    EXPECT_EQ(as_vector(pair.complements[0]), as_list(c.first_lack_filled));
    EXPECT_EQ(as_vector(pair.complements[1]), as_list(c.second_lack_filled));
    EXPECT_EQ(as_vector(pair.both_frequent), as_list(c.both_frequent));
    EXPECT_EQ(as_vector(pair.both_missing), as_list(c.both_missing));
}

INSTANTIATE_TEST_SUITE_P(pair_numbers, pair_complements, testing::ValuesIn(COMPLEMENTS),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
