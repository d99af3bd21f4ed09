// The person picker: a paged list of the registered persons, in which a
// person can also be corrected (E, through the registration form) or
// deleted (Delete or D, after a question on the key help line).
#pragma once

#include <cstdint>

#include "console/key_table.h"

inline constexpr int PICKER_ROWS = 15;

// The index of the chosen person, or -1 on Escape (and once the last person
// has been deleted). Corrections and deletions keep the picker open. The
// picker opens with person first highlighted (0 when out of the table);
// choice, when given, gets the action of the key that chose, which says what
// the person is wanted for: ACTION_CHOOSE (Enter, a reading), ACTION_WORKING,
// ACTION_TIMELINE or ACTION_PAIR.
std::int16_t pick_person(int first = 0, key_action *choice = nullptr);
void draw_picker_frame();

// The second person of a pair, in a picker of its own heading and keys
// (those that move and search), person first marked; -1 on Escape.
std::int16_t pick_partner(std::int16_t first);
