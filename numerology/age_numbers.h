// The age and the age number of a reading.
#pragma once

#include <cstdint>

std::int32_t compute_age(std::int32_t year, std::int32_t month, std::int32_t day);

// The day on which compute_age counts the age that begins in year for a
// birth on month and day: the first day of year that is not before the
// birth's month and day, as compute_age compares them. That is the birth's
// own day where year has it; 1 March for 29 February in a common year (a
// stored 31 April: 1 May; a day 0: the 1st); and 1 January of the next
// year for a stored date past 31 December (13-05, 12-99), which year never
// reaches.
struct calendar_day {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};
calendar_day birthday_in_year(std::int32_t year, std::int32_t month, std::int32_t day);

// Reads reading_state.age. Gives 0 when the day digit can never count up to
// the age digit (an age digit of 0 or less below the day digit).
std::int32_t compute_age_number(std::int32_t day);
// The same for any age, as the years go by.
std::int32_t age_number_of(std::int32_t age, std::int32_t day);
