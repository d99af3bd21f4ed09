/*
 * Works out month lengths from the leap-year rule: 1900 is a common year, 2000 a leap year.
 */
#include "register/calendar.h"

bool is_leap_year(std::int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int32_t days_in_month(std::int32_t year, std::int32_t month)
{
    constexpr std::int32_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}
