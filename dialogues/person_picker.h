// The person picker: a paged list of the registered persons, in which a
// person can also be corrected (E, through the registration form) or
// deleted (Delete or D, after a question on the key help line).
#pragma once

#include <cstdint>

inline constexpr int PICKER_ROWS = 15;

// What the chosen person is wanted for: Enter, K or T.
enum picker_choice : unsigned char { PICKED_READING, PICKED_WORKING, PICKED_TIMELINE };

// The index of the chosen person, or -1 on Escape (and once the last person
// has been deleted). Corrections and deletions keep the picker open. The
// picker opens with person first highlighted (0 when out of the table);
// choice, when given, says which key chose.
std::int16_t pick_person(int first = 0, picker_choice *choice = nullptr);
void draw_picker_frame();
