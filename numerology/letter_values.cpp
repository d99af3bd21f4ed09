#include "numerology/letter_values.h"

#include <cstddef>

#include "console/sjis.h"
#include "numerology/reduction.h"
#include "numerology/step_log.h"
#include "register/person_table.h"

namespace {

// The value of each letter A to Z; no letter has the value 9.
constexpr std::int32_t LETTER_VALUES[26] = {
    1, 2, 3, 4, 5, 8, 3, 5, 1, 1, 2, 3, 4, // A B C D E F G H I J K L M
    5, 7, 8, 1, 2, 3, 4, 6, 6, 6, 6, 1, 7, // N O P Q R S T U V W X Y Z
};

// Full-width Latin letters: Ａ is 82 60 to Ｚ 82 79, ａ is 82 81 to ｚ 82 9A.
constexpr unsigned char FULL_WIDTH_LEAD = 0x82;
constexpr unsigned char FULL_WIDTH_CAPITAL_A = 0x60;
constexpr unsigned char FULL_WIDTH_CAPITAL_Z = 0x79;
constexpr unsigned char FULL_WIDTH_SMALL_A = 0x81;
constexpr unsigned char FULL_WIDTH_SMALL_Z = 0x9A;
// Stands for a double-byte character that is no letter: valued once, as 0.
constexpr unsigned char NOT_A_LETTER = 0;

// The byte that stands for the character at text: itself, or for a
// double-byte character its ASCII letter or NOT_A_LETTER, so that a trail
// byte is never valued on its own. *width is the character's length.
unsigned char character_as_byte(const char *text, std::size_t *width)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto trail = static_cast<unsigned char>(text[1]);
    *width = 1;
    if (!sjis_is_lead_byte(lead) || !sjis_is_trail_byte(trail))
        return lead;
    *width = 2;
    if (lead == FULL_WIDTH_LEAD && trail >= FULL_WIDTH_CAPITAL_A && trail <= FULL_WIDTH_CAPITAL_Z)
        return static_cast<unsigned char>('A' + (trail - FULL_WIDTH_CAPITAL_A));
    if (lead == FULL_WIDTH_LEAD && trail >= FULL_WIDTH_SMALL_A && trail <= FULL_WIDTH_SMALL_Z)
        return static_cast<unsigned char>('a' + (trail - FULL_WIDTH_SMALL_A));
    return NOT_A_LETTER;
}

// The value of the letter byte stands for, counted in the tally; the step
// names the character as the name holds it, so that the working shows a
// double-byte sign itself and not the byte it counts as.
std::int32_t tally_character(unsigned char byte, std::int32_t character)
{
    // Plain ASCII upper-casing: bytes from 0x80 up are never letters.
    if (byte >= 0x61 && byte <= 0x7A)
        byte = static_cast<unsigned char>(byte - 0x20);
    std::int32_t value = 0;
    if (byte >= 0x41 && byte <= 0x5A)
        value = LETTER_VALUES[byte - 0x41];
    ++reading_state.letter_counts[value];
    log_step(STEP_LETTER, character, value);
    return value;
}

} // namespace

std::int32_t letter_value(unsigned char byte)
{
    return tally_character(byte, byte);
}

std::int32_t string_number(const char *text)
{
    // Summed as a 32-bit machine would, wrapping instead of overflowing.
    std::uint32_t sum = 0;
    std::size_t width = 1;
    for (const char *character = text; *character != '\0'; character += width) {
        const unsigned char byte = character_as_byte(character, &width);
        // A full-width letter is shown as the letter it counts as.
        const std::int32_t shown = width == 2 && byte == NOT_A_LETTER
            ? static_cast<unsigned char>(character[0]) * 256 + static_cast<unsigned char>(character[1])
            : byte;
        sum += static_cast<std::uint32_t>(tally_character(byte, shown));
    }
    const auto number = static_cast<std::int32_t>(sum);
    const std::int32_t result = is_master_number(number) ? number : reduce_number(number);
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
