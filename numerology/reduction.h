// Digit-sum reduction and the master numbers it keeps.
#pragma once

#include <cstdint>

// The master numbers: a reduction stops at them, and a part that reduces to
// one decides a birth or name number on its own, 11 before 22.
inline constexpr std::int32_t MASTER_ELEVEN = 11;
inline constexpr std::int32_t MASTER_TWENTY_TWO = 22;

constexpr bool is_master_number(std::int32_t value)
{
    return value == MASTER_ELEVEN || value == MASTER_TWENTY_TWO;
}

// Repeated digit sums down to one digit, stopping early at a master number.
std::int32_t reduce_number(std::int32_t value);
