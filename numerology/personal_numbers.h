// The personal numbers of a reading.
#pragma once

#include <cstdint>

std::int32_t compute_birth_number(std::int32_t year, std::int32_t month, std::int32_t day);

// Tallies the family romaji, then the given romaji, into letter_counts.
std::int32_t compute_name_number(const char *family_romaji, const char *given_romaji);

// Fills frequent_numbers and missing_numbers from letter_counts 1 to 8,
// each list ended by 0.
void find_frequent_and_missing();
