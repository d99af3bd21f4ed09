// The person picker: a paged list of the registered persons.
#pragma once

#include <cstdint>

inline constexpr int PICKER_ROWS = 15;

// The index of the chosen person, or -1 on Escape.
std::int16_t pick_person();
void draw_picker_frame();
