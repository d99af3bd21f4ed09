// The first result screen: the character of the birth number and the latent
// talent of the name number.
#pragma once

struct screen_lines;

// False when the reader left the reading with Escape.
bool show_character_and_talent();
void draw_character_and_talent_frame();

// The screen's two titles, as its frame writes them.
void character_and_talent_titles(screen_lines &lines);
// Its lines for the reading state, as the screen writes them.
void character_and_talent_lines(screen_lines &lines);
