// The last result screen: four tendencies read from the letter tallies.
#pragma once

struct screen_lines;

// False when the reader left the reading with Escape.
bool show_name_tendency();
void draw_name_tendency_frame();

// The screen's title and the four headings of its grid, as its frame
// writes them.
void name_tendency_titles(screen_lines &lines);
// The difference and the label of each row for the reading state.
void name_tendency_lines(screen_lines &lines);
