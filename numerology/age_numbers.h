// The age and the age number of a reading.
#pragma once

#include <cstdint>

std::int32_t compute_age(std::int32_t year, std::int32_t month, std::int32_t day);

// Reads reading_state.age. Gives 0 when the day digit can never count up to
// the age digit (an age digit of 0 or less below the day digit).
std::int32_t compute_age_number(std::int32_t day);
// The same for any age, as the years go by.
std::int32_t age_number_of(std::int32_t age, std::int32_t day);
