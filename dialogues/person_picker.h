// The person picker: a paged list of the registered persons, in which a
// person can also be corrected (E, through the registration form) or
// deleted (Delete or D, after a question on the key help line).
#pragma once

#include <cstdint>

inline constexpr int PICKER_ROWS = 15;

// What the chosen person is wanted for: Enter, K, T or A.
enum picker_choice : unsigned char { PICKED_READING, PICKED_WORKING, PICKED_TIMELINE, PICKED_PAIR };

// The index of the chosen person, or -1 on Escape (and once the last person
// has been deleted). Corrections and deletions keep the picker open. The
// picker opens with person first highlighted (0 when out of the table);
// choice, when given, says which key chose.
std::int16_t pick_person(int first = 0, picker_choice *choice = nullptr);
void draw_picker_frame();

// The second person of a pair, in a picker of its own heading and keys
// (those that move and search), person first marked; -1 on Escape.
std::int16_t pick_partner(std::int16_t first);
