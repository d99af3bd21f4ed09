// A small model of the PC-98 text screen for the reading tests: it plays a
// captured byte stream (clear, cursor address, colours, Shift-JIS text, line
// feeds) into 80 x 25 cells, so that a test can look at what stands where.
#pragma once

#include <string>
#include <string_view>

#include "console/screen_size.h"

// Colours as their attribute numbers: 31 red, 32 green, 33 yellow,
// 35 magenta, 36 cyan, 37 white, 47 reversed white.
struct pc98_cell {
    std::string glyph; // one or two bytes; empty for the right half of a wide character
    int colour;
};

struct pc98_screen {
    pc98_cell cells[SCREEN_ROWS][SCREEN_COLUMNS];
    int column;
    int row;
    int colour;
};

void screen_reset(pc98_screen &screen);

// Plays bytes onto the screen. An unknown escape sequence fails the test.
void screen_feed(pc98_screen &screen, std::string_view bytes);

// The bytes shown in width columns from (column, row); a blank cell gives a space.
std::string screen_text(const pc98_screen &screen, int column, int row, int width);

// True when the columns from column to column + width - 1 of row are blank.
bool screen_blank(const pc98_screen &screen, int column, int row, int width);

int screen_colour(const pc98_screen &screen, int column, int row);
