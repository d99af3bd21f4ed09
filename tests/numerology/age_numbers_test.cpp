#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "numerology/age_numbers.h"
#include "reading_state_fixture.h"

namespace {

struct date {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};

struct age_case {
    date today;
    date birth;
    std::int32_t expected;
};

void PrintTo(const age_case &c, std::ostream *out)
{
    *out << "today " << c.today.year << '-' << c.today.month << '-' << c.today.day << ", born "
         << c.birth.year << '-' << c.birth.month << '-' << c.birth.day;
}

constexpr age_case AGES[] = {
    {{1995, 6, 1}, {1969, 12, 18}, 25},
    {{1995, 6, 1}, {1969, 6, 1}, 26},     // the birthday itself counts
    {{1995, 6, 1}, {1969, 6, 2}, 25},
    {{1995, 6, 1}, {1969, 5, 31}, 26},
    {{1995, 6, 1}, {1995, 1, 1}, 0},
    {{1995, 6, 1}, {1996, 1, 1}, -1},
    {{1995, 12, 18}, {1969, 12, 18}, 26},
    {{1995, 12, 17}, {1969, 12, 18}, 25},
    {{1995, 6, 1}, {0, 0, 0}, 1995},
    // The date compares as month * 100 + day, so a day beyond the month
    // still counts: 5 * 100 + 200 lies after 6 * 100 + 1.
    {{1995, 6, 1}, {1969, 5, 200}, 25},
    {{1995, 6, 1}, {1969, -1, 999}, 25},
    // Extremes, taken as 32-bit two's complement.
    {{1995, 6, 1}, {INT32_MIN, 1, 1}, -2147481653},   // 1995 + 2^31 wraps
    {{1995, 6, 1}, {INT32_MAX, 1, 1}, -2147481652},
    {{-1, 1, 1}, {INT32_MAX, 12, 31}, INT32_MAX},     // INT32_MIN less 1 wraps
    {{INT32_MAX, 1, 1}, {INT32_MIN, 1, 1}, -1},
    {{1995, 6, 1}, {1969, INT32_MAX, 1}, 26},         // month * 100 wraps to -100
    {{1995, 6, 1}, {1969, INT32_MIN, 700}, 25},       // month * 100 wraps to 0
    {{1995, 6, 1}, {1969, 1, INT32_MAX}, 26},         // 100 + INT32_MAX wraps below 0
    {{1995, 6, 1}, {1969, 0, INT32_MAX}, 25},
    {{1995, INT32_MAX, 1}, {1969, 6, 1}, 25},         // today's key wraps to -99
    {{1995, 6, 1}, {1969, 6, INT32_MIN}, 26},
};

class age_test : public reading_state_test,
                 public ::testing::WithParamInterface<age_case> {};

TEST_P(age_test, counts_whole_years_up_on_the_birthday)
{
    const age_case &ages = GetParam();
    today_year = ages.today.year;
    today_month = ages.today.month;
    today_day = ages.today.day;
    EXPECT_EQ(compute_age(ages.birth.year, ages.birth.month, ages.birth.day), ages.expected);
}

INSTANTIATE_TEST_SUITE_P(table, age_test, ::testing::ValuesIn(AGES));

struct age_number_case {
    std::int32_t age;
    std::int32_t day;
    std::int32_t expected;
};

void PrintTo(const age_number_case &c, std::ostream *out)
{
    *out << "age " << c.age << ", day " << c.day;
}

constexpr age_number_case AGE_NUMBERS[] = {
    {25, 18, 8},
    {26, 18, 9},
    {29, 29, 1},       // both 11, folded to 2
    {47, 22, 8},       // 11 folded to 2, 22 folded to 4: wraps from 9 to 1
    {10, 1, 1},
    {1, 9, 2},
    {9, 1, 9},
    {9, 0, 10},
    {499, 1, 4},       // 22 folded to 4
    {38, 9, 3},        // 11 folded to 2
    {5, -3, 9},        // counts up through 0 without wrapping
    {9, -9, 19},
    {-5, -7, 3},
    {0, 0, 1},
    {0, -9, 10},
    // The count never comes back to an age digit of 0 or less.
    {0, 1, 0},
    {0, 29, 0},
    {-1, 5, 0},
    {-5, -3, 0},
    {INT32_MIN, INT32_MIN, 1},     // -2 and -2
    {INT32_MAX, INT32_MIN, 4},     // 1 and -2
    {INT32_MIN, INT32_MAX, 0},     // -2 and 1
    {INT32_MAX, INT32_MAX, 1},
};

class age_number_test : public reading_state_test,
                        public ::testing::WithParamInterface<age_number_case> {};

TEST_P(age_number_test, counts_the_day_digit_up_to_the_age_digit)
{
    reading_state.age = GetParam().age;
    EXPECT_EQ(compute_age_number(GetParam().day), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(table, age_number_test, ::testing::ValuesIn(AGE_NUMBERS));

// The count as the rule states it, stopped once it has run through every
// digit without meeting the age digit.
std::int32_t counted_age_number(std::int32_t age_digit, std::int32_t day_digit)
{
    std::int32_t count = 1;
    while (day_digit != age_digit) {
        if (count > 40)
            return 0;
        ++count;
        ++day_digit;
        if (day_digit == 10)
            day_digit = 1;
    }
    return count;
}

TEST_F(reading_state_test, age_number_agrees_with_the_count_for_every_pair_of_digits)
{
    for (std::int32_t age_digit = -9; age_digit <= 9; ++age_digit)
        for (std::int32_t day_digit = -9; day_digit <= 9; ++day_digit) {
            SCOPED_TRACE(::testing::Message() << "age " << age_digit << ", day " << day_digit);
            reading_state.age = age_digit;
            EXPECT_EQ(compute_age_number(day_digit), counted_age_number(age_digit, day_digit));
        }
}

} // namespace
