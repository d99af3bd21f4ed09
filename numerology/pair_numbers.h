// The numbers of two persons' readings side by side: the compatibility
// number of their birth numbers, and the letter values that one has often
// and the other lacks, both ways, with those they share.
#pragma once

#include <cstdint>

#include "register/person_table.h"

struct pair_numbers {
    std::int32_t birth_sum;             // the two birth numbers added
    std::int32_t compatibility_number;  // birth_sum reduced, 11 and 22 kept
    // Lists of letter values, each ended by its first 0, as a reading's.
    // [0]: the first's missing values that the second has often; [1]: the
    // second's missing values that the first has often.
    std::int16_t complements[2][TALLY_SLOTS];
    std::int16_t both_frequent[TALLY_SLOTS];
    std::int16_t both_missing[TALLY_SLOTS];
};

// From two readings' numbers, as compute_reading left them. The birth
// numbers' sum of exactly 11 or 22 stays, as a name's sum does; any other
// is reduced, where a digit sum may stop at 11 or 22.
void compute_pair_numbers(const reading_values &first, const reading_values &second, pair_numbers &out);
