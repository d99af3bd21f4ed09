// The screens of a reading in the order the reading shows them, each with
// its titles and lines as the screen writes them, in reading order and with
// the colour of every piece: what a printed reading is made of.
#pragma once

#include <cstdint>

#include "console/colours.h"
#include "reading/screen_lines.h"

inline constexpr int READING_SCREENS = 5;

struct reading_screen_lines {
    const char *name;  // an English name that stays the same
    screen_lines lines;
    // The colour each piece shows in on the screen.
    console_colour colours[SCREEN_LINES][LINE_PIECES];
    // The indexes of lines, ordered by page, row and column.
    int order[SCREEN_LINES];
};

// Screen number screen (0 to READING_SCREENS - 1) for slot index, from the
// reading state that compute_reading filled for that slot.
void collect_reading_screen(int screen, std::int16_t index, reading_screen_lines &out);

// The English name of screen number screen, the same in every printout.
const char *reading_screen_name(int screen);

// Shows screen number screen for slot index and waits for its key, the
// last screen's leading back to the title; false when the reader left the
// reading with Escape.
bool show_reading_screen(int screen, std::int16_t index);

// Resolves the colours of out's lines, the first title_count of which are
// titles drawn from white, and orders them by page, row and column.
void finish_screen_lines(reading_screen_lines &out, int title_count);

// The position in order past the last line that shares the page and row of
// the line at position: a printed reading's line.
int same_row_end(const reading_screen_lines &screen, int position);
