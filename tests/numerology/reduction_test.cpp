/*
 * Feeds a table of integers to reduce_number, one test instance per row, and compares each result
 * exactly. The rows pin where the repeated digit sum stops: at a single digit, or at a positive
 * sum of 11 or 22, so 499 gives 4 + 9 + 9 = 22 and stays there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "numerology/reduction.h"

namespace {

struct reduction_case {
    std::int32_t input;
    std::int32_t expected;
};

// gtest finds this by argument lookup and prints the input in place of raw bytes.
void PrintTo(const reduction_case &c, std::ostream *out) { *out << c.input; }

constexpr reduction_case REDUCTIONS[] = {
    {7, 7},
    {10, 1},
    {11, 2},       // the value first given is never taken as a master number
    {22, 4},
    {29, 11},
    {38, 11},
    {499, 22},
    {739, 1},      // 19, 10, 1
    {1957, 22},
    {1969, 7},     // 25, 7
    {2009, 11},
    {0, 0},
    {9, 9},
    {-9, -9},
    {-5, -5},
    {-10, -1},
    {-29, -2},     // -11 is no master number
    {-499, -4},    // -22, -4
    {999999999, 9},        // 81, 9
    {1999999999, 1},       // 82, 10, 1
    {INT32_MAX, 1},        // 46, 10, 1
    {-INT32_MAX, -1},      // -46, -10, -1
    {INT32_MIN, -2},       // -47, -11, -2
};

class reduce_number_test : public ::testing::TestWithParam<reduction_case> {};

TEST_P(reduce_number_test, gives_the_digit_sum_result)
{
    EXPECT_EQ(reduce_number(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(table, reduce_number_test, ::testing::ValuesIn(REDUCTIONS));

} // namespace
