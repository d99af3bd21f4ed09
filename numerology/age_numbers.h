// The age and the age number of a reading.
#pragma once

#include <cstdint>

std::int32_t compute_age(std::int32_t year, std::int32_t month, std::int32_t day);

// The day of year on which compute_age counts a year more for a birth on
// month and day: the birth's own day where year has it; where it has not
// (29 February in a common year, or a stored 31 April), the first of the
// next month, as the age turns then. A month outside 1 to 12 or a day
// outside 1 to 31 stays as it is.
struct month_and_day {
    std::int32_t month;
    std::int32_t day;
};
month_and_day birthday_in_year(std::int32_t year, std::int32_t month, std::int32_t day);

// Reads reading_state.age. Gives 0 when the day digit can never count up to
// the age digit (an age digit of 0 or less below the day digit).
std::int32_t compute_age_number(std::int32_t day);
// The same for any age, as the years go by.
std::int32_t age_number_of(std::int32_t age, std::int32_t day);
