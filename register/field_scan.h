// Reading blank-delimited words and decimal numbers out of a typed reply or a
// person file line, as the program's "%s" and "%ld" conversions do, but never
// writing past a field and never overflowing a number.
#pragma once

#include <cstddef>
#include <cstdint>

// The ASCII white-space bytes: space, tab, line feed, vertical tab, form feed,
// carriage return. Every byte of a Shift-JIS character is non-blank.
bool is_blank_byte(char byte);

// Skips blanks from *position, then takes the run of non-blank bytes that
// follows: *word_start and *word_length, with *position behind it. False,
// with *position at the end, when no word is left.
bool scan_word(const char *text, std::size_t length, std::size_t *position,
               std::size_t *word_start, std::size_t *word_length);

// Skips blanks from *position, then an optional sign and decimal digits.
// Values outside 32 bits become the nearest 32-bit limit. False, with
// *value untouched, when no digit follows the blanks and the sign.
bool scan_number(const char *text, std::size_t length, std::size_t *position,
                 std::int32_t *value);
