// The third result screen: the period of life of the age number and the
// vocations of the birth number.
#pragma once

#include <cstdint>

struct screen_lines;

// Draws the screen; its key is the reading's to wait for
// (show_reading_screen). True.
bool show_life_cycle_and_vocation(std::int16_t index);
void draw_life_cycle_and_vocation_frame();

// The screen's two titles, as its frame writes them.
void life_cycle_and_vocation_titles(screen_lines &lines);
// Its lines for the reading state, as the screen writes them.
void life_cycle_and_vocation_lines(screen_lines &lines, std::int16_t index);

// Line 0 or 1 of the upper box for an age number, as the screen shows it:
// for a number without a text, the fallback line and then nothing (null).
const char *life_cycle_line(std::int32_t age_number, int line);
