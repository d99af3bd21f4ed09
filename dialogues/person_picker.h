// The person picker: a paged list of the registered persons, in which a
// person can also be corrected (E, through the registration form) or
// deleted (Delete or D, after a question on the key help line).
#pragma once

#include <cstdint>

inline constexpr int PICKER_ROWS = 15;

// The index of the chosen person, or -1 on Escape (and once the last person
// has been deleted). Corrections and deletions keep the picker open.
std::int16_t pick_person();
void draw_picker_frame();
