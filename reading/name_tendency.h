// The last result screen: four tendencies read from the letter tallies.
#pragma once

#include <cstdint>

#include "register/person_table.h"

struct screen_line;
struct screen_lines;

inline constexpr int NAME_TENDENCIES = 4;

// Draws the screen; its key is the reading's to wait for
// (show_reading_screen). True.
bool show_name_tendency(std::int16_t index);
void draw_name_tendency_frame();

// The screen's title and the four headings of its grid, as its frame
// writes them.
void name_tendency_titles(screen_lines &lines);
// The difference and the label of each row for the reading state.
void name_tendency_lines(screen_lines &lines, std::int16_t index);

// Tendency 0 to 3 (MF, CQ, DS, SM): its heading, a short ASCII name that
// stays the same ("MF"), and its difference for a reading's tallies.
const char *tendency_heading(int tendency);
const char *tendency_name(int tendency);
std::int16_t tendency_difference(int tendency, const std::int16_t (&letter_counts)[TALLY_SLOTS]);
// The difference and the label of tendency, as the screen shows them.
void add_tendency_pieces(screen_line &line, int tendency, std::int16_t difference);
