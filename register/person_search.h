// Finding a person of the table from a command-line argument.
#pragma once

#include <cstdint>

// The slot of the person an argument names (Shift-JIS): a number as the
// picker shows it (1 to person_count), or a name: the first person whose
// family name, given name, or family and given name (two words, blanks or
// a full-width space between) match, in kanji, or in romaji without regard
// to ASCII case. -1 when no person matches.
std::int16_t find_person(const char *argument);
