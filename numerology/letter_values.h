// Letter values and the tallies of a reading.
#pragma once

#include <cstdint>

// The value 0 to 8 of one byte of a romaji name; tallies it in letter_counts.
std::int32_t letter_value(unsigned char byte);

// The number of a zero-terminated Shift-JIS string; tallies every character
// once: a full-width letter as its ASCII letter, any other double-byte
// character as a byte that is no letter.
std::int32_t string_number(const char *text);

// Clears letter_counts, frequent_numbers and missing_numbers.
void reset_tallies();
