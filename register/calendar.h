// The Gregorian calendar's months, the one rule for every date the program
// checks or counts.
#pragma once

#include <cstdint>

bool is_leap_year(std::int32_t year);

// The days of month (1 to 12) in year.
std::int32_t days_in_month(std::int32_t year, std::int32_t month);
