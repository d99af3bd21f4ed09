#include "numerology/reduction.h"

#include "numerology/step_log.h"
#include "register/person_table.h"

namespace {

// The value of each letter A to Z; no letter has the value 9.
constexpr std::int32_t LETTER_VALUES[26] = {
    1, 2, 3, 4, 5, 8, 3, 5, 1, 1, 2, 3, 4, // A B C D E F G H I J K L M
    5, 7, 8, 1, 2, 3, 4, 6, 6, 6, 6, 1, 7, // N O P Q R S T U V W X Y Z
};

} // namespace

std::int32_t letter_value(unsigned char byte)
{
    const unsigned char given = byte;
    // Plain ASCII upper-casing: bytes from 0x80 up are never letters, so each
    // byte of a Shift-JIS character is valued on its own.
    if (byte >= 0x61 && byte <= 0x7A)
        byte = static_cast<unsigned char>(byte - 0x20);
    std::int32_t value = 0;
    if (byte >= 0x41 && byte <= 0x5A)
        value = LETTER_VALUES[byte - 0x41];
    ++reading_state.letter_counts[value];
    log_step(STEP_LETTER, given, value);
    return value;
}

std::int32_t string_number(const char *text)
{
    // Summed as a 32-bit machine would, wrapping instead of overflowing.
    std::uint32_t sum = 0;
    for (const char *byte = text; *byte != '\0'; ++byte)
        sum += static_cast<std::uint32_t>(letter_value(static_cast<unsigned char>(*byte)));
    const auto number = static_cast<std::int32_t>(sum);
    const std::int32_t result = number == 11 || number == 22 ? number : reduce_number(number);
    log_step(STEP_STRING_SUM, number, result);
    return result;
}

void reset_tallies()
{
    for (int slot = 0; slot < TALLY_SLOTS; ++slot) {
        reading_state.letter_counts[slot] = 0;
        reading_state.frequent_numbers[slot] = 0;
        reading_state.missing_numbers[slot] = 0;
    }
}
