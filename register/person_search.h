// Finding persons of the table by a search text: the picker's search line
// and the command line's --reading use this one search.
#pragma once

#include <cstdint>

#include "register/name_folding.h"

enum name_match : unsigned char {
    WHOLE_NAME,  // the text is the name
    NAME_START,  // the name begins with the text
};

// How a person matches: by the characters alone, or only once the
// spellings of one sound are folded too (name_folding.h). An exact match
// goes before a folded one.
enum match_rank : unsigned char {
    NO_MATCH,
    FOLDED_MATCH,
    EXACT_MATCH,
};

// A search text, folded once at each level, in the forms it is tried in:
// as typed, and, where it is kana, as their romaji (which the caller
// makes: the kana's spelling belongs to the registration form).
inline constexpr int SEARCH_FORMS = 2;
struct person_search_text {
    folded_name form[SEARCH_FORMS][FOLD_LEVELS];
    int forms;
};

// False when the text holds nothing but blanks, or does not fit. romaji is
// the text's kana spelled in romaji, or null.
bool prepare_search(const char *text, const char *romaji, person_search_text &search);

// Whether person slot's family name, given name, or both in either order
// (the search's blanks do not count) is a form of the search, or begins
// with it, in kanji or in romaji: exactly, folded, or not at all.
match_rank person_match(int slot, const person_search_text &search, name_match how);

// The first person from slot from on, going on from the first after the
// last, that matches exactly; else the first so that matches folded; -1
// when none does.
std::int16_t first_matching_person(const person_search_text &search, int from, name_match how);

// The match after slot current, in the order the exact matches by slot
// and then the folded ones by slot, round again: a slot that does not
// match stands where an exact one would. -1 when no one matches.
std::int16_t next_matching_person(const person_search_text &search, int current, name_match how);

// The persons an argument (Shift-JIS) names: a number as the picker shows
// it (1 to person_count) names one; a name (romaji: its kana spelled, or
// null), every person whose name it is, the exact matches first. Returns
// how many, their slots in that order in slots, as many as most allows.
int find_persons(const char *argument, const char *romaji, std::int16_t *slots, int most);
