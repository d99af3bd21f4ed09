// 二人の相性: two persons' readings side by side, the numbers of the pair,
// and the years ahead of both, as the screens and the printouts show them.
#pragma once

#include <cstdint>

#include "numerology/pair_numbers.h"
#include "reading/timeline.h"
#include "register/person_table.h"

// The years ahead, from this year on.
inline constexpr int PAIR_YEARS = 12;

struct pair_reading {
    std::int16_t persons[2];
    reading_values numbers[2];
    pair_numbers pair;
    // Each person's birthday in the years from today's year on, with the
    // age it starts and its age number, as the timeline counts them.
    timeline years[2];
};

// Computes both readings as of today's date; reading_state is left with
// the second person's.
void compute_pair_reading(std::int16_t first, std::int16_t second, pair_reading &out);

// Whether both have the same age number in year (0 to PAIR_YEARS - 1).
bool same_age_number(const pair_reading &reading, int year);
