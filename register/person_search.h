// Finding persons of the table by a search text: the picker's search line
// and the command line's --reading use this one search.
#pragma once

#include <cstdint>

#include "register/name_folding.h"

enum name_match : unsigned char {
    WHOLE_NAME,  // the text is the name
    NAME_START,  // the name begins with the text
};

// A search text, folded once (name_folding.h), in the forms it is tried
// in: as typed, and, where it is kana, as their romaji (which the caller
// makes: the kana's spelling belongs to the registration form).
inline constexpr int SEARCH_FORMS = 2;
struct person_search_text {
    folded_name form[SEARCH_FORMS];
    int forms;
};

// False when the text holds nothing but blanks, or does not fit. romaji is
// the text's kana spelled in romaji, or null.
bool prepare_search(const char *text, const char *romaji, person_search_text &search);

// Whether person slot's family name, given name, or both in either order
// (the search's blanks do not count) is a form of the search, or begins
// with it: in kanji or in romaji, folded as name_folding.h says.
bool person_matches(int slot, const person_search_text &search, name_match how);

// The first person from slot from on that matches, going on from the first
// after the last: -1 when none does.
std::int16_t next_matching_person(const person_search_text &search, int from, name_match how);

// The persons an argument (Shift-JIS) names: a number as the picker shows
// it (1 to person_count) names one; a name (romaji: its kana spelled, or
// null), every person whose name it is. Returns how many, their slots in
// order in slots, as many as most allows.
int find_persons(const char *argument, const char *romaji, std::int16_t *slots, int most);
