// How unlike a file of Japanese names the bytes look when read one way or
// the other: the sum of a cost for each character, rarer characters
// costing more, so that the lower sum is the likelier reading. The costs
// stand roughly for the bits each character takes in a list of names: a
// kana least, a common (first-level) kanji more, a rare (second-level)
// kanji, a vendor extension, a foreign letter or a character Shift-JIS
// lacks most. UTF-8 Japanese read as Shift-JIS is half as many characters
// again, every other one a rare kanji or worse; Shift-JIS read as UTF-8
// is kanji Shift-JIS lacks, letters of other scripts, or ASCII letters
// glued to a kanji (a trail byte).
#pragma once

#include <cstddef>
#include <cstdint>

// What shift_jis_reading_cost gives bytes that are no Shift-JIS (CP932) text.
inline constexpr std::uint64_t NO_SHIFT_JIS_READING = UINT64_MAX;

// The cost of the bytes read as CP932, or NO_SHIFT_JIS_READING when a byte
// begins no CP932 character with a code.
std::uint64_t shift_jis_reading_cost(const char *bytes, std::size_t length);

// The cost of the bytes read as UTF-8; they are valid UTF-8 (is_valid_utf8).
std::uint64_t utf8_reading_cost(const char *bytes, std::size_t length);
