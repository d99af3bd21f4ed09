// The personal data screen: the person's names, date of birth and age, and
// the numbers of the reading.
#pragma once

#include <cstdint>

struct screen_lines;

// The heading and the frame of five stacked boxes; leaves white selected.
void draw_personal_data_frame();

// The heading, as the frame writes it.
void personal_data_titles(screen_lines &lines);
// Rows 4 to 16 for slot index and the reading state, as the screen writes
// them; the last leaves yellow selected. Within the box, a romaji too long
// for it is cut and ends in "…" (the screen); else it is whole (the
// printouts).
void personal_data_lines(screen_lines &lines, std::int16_t index, bool within_box = false);
