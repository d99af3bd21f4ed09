// The first result screen: the character of the birth number and the latent
// talent of the name number.
#pragma once

#include <cstdint>

struct screen_lines;

// Draws the screen; its key is the reading's to wait for
// (show_reading_screen). True.
bool show_character_and_talent(std::int16_t index);
void draw_character_and_talent_frame();

// The screen's two titles, as its frame writes them.
void character_and_talent_titles(screen_lines &lines);
// Its lines for the reading state, as the screen writes them.
void character_and_talent_lines(screen_lines &lines, std::int16_t index);

// Line 0 or 1 of the character of a birth number; null for a number
// without a text.
const char *character_line(std::int32_t birth_number, int line);
