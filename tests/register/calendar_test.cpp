// Leap years by the Gregorian rules, and the days of each month.
#include "register/calendar.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct year_case {
    std::int32_t year;
    bool leap;
};

class leap_year : public testing::TestWithParam<year_case> {};

TEST_P(leap_year, follows_the_four_hundred_year_rule)
{
    EXPECT_EQ(is_leap_year(GetParam().year), GetParam().leap);
    EXPECT_EQ(days_in_month(GetParam().year, 2), GetParam().leap ? 29 : 28);
}

// Every fourth year, but not the hundredth unless it is the four hundredth;
// a year divisible by 40 is no exception.
INSTANTIATE_TEST_SUITE_P(years, leap_year,
                         testing::Values(year_case{1995, false}, year_case{1996, true}, year_case{1900, false},
                                         year_case{2000, true}, year_case{1800, false}, year_case{2100, false},
                                         year_case{1600, true}, year_case{1960, true}),
                         [](const auto &info) { return "y" + std::to_string(info.param.year); });

TEST(days_in_month, counts_each_month_of_a_common_year)
{
    constexpr std::int32_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::int32_t month = 1; month <= 12; ++month)
        EXPECT_EQ(days_in_month(1995, month), DAYS[month - 1]) << "month " << month;
}

} // namespace
