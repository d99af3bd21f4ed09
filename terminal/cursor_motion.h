// The renderer's cursor: moved by the shortest way the terminal's entry
// offers, and followed as the drawing moves it.
#pragma once

#include <cstddef>

#include "terminal/escape_sequences.h"
#include "terminal/renderer_state.h"
#include "terminal/screen_model.h"

inline constexpr std::size_t MOTION_BYTES = 4 * SEQUENCE_BYTES;

// Only the first length bytes are ever read: a motion starts with none,
// its bytes left as they are.
struct motion {
    char bytes[MOTION_BYTES];
    std::size_t length = 0;
};

// Adds length bytes of text to the motion; one too long to be chosen gets
// the length of its whole room.
void motion_add(motion &move, const char *text, std::size_t length);

// The relative moves from (from_column, from_row) to (column, row). A line
// feed as cud1 goes to column 0 as well where the terminal's output
// processing adds a carriage return (keys from a pipe leave it on): there it
// is taken only where the cursor is at column 0 anyway.
void motion_add_relative(const renderer &state, motion &move, int from_column, int from_row,
                         int column, int row);

// The cursor to (column, row) by the shortest way: an address, the home
// position, relative moves (after a carriage return or not), or the cells
// in between written again (model_row and dirty, when given, tell which).
void motion_move_to(renderer &state, int column, int row, const screen_cell *model_row,
                    const bool *dirty, output_buffer &out);

// The cursor to (column, row) and the pen to attribute, in the order that
// sends fewer bytes (the move first where both send as many): with the pen
// set first, the cells on the way may be written again in it.
void motion_move_with_pen(renderer &state, int column, int row, const screen_cell *model_row,
                          const bool *dirty, int attribute, output_buffer &out);

// The cursor moved on by columns; past the last column its place depends on
// the terminal (a pending wrap), and is taken as unknown.
void motion_advance_cursor(renderer &state, int columns);
