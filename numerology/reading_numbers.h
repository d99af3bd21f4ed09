// The numbers of one reading, worked out as the reading sequence does.
#pragma once

#include <cstdint>

// Fills reading_state for slot index of the person table and today's date:
// the tallies and lists cleared, then the age, the birth number, the name
// number with its tallies (family romaji first), the frequent and missing
// values, and the age number from that age.
void compute_reading(std::int16_t index);
