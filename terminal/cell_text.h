// A character of the screen model as the terminal gets it, in its codeset.
#pragma once

#include <cstddef>

#include "terminal/renderer_state.h"
#include "terminal/screen_model.h"

// A character as the terminal gets it.
struct cell_text {
    char bytes[8];
    std::size_t length;
    bool over_blanks;  // may be drawn one column wide: drawn over two blanks
};

// The text of the character that starts at cell (one-byte, or the left
// half of a double-byte one): "?" per column for what cannot be shown.
cell_text cell_text_of(const renderer &state, const screen_cell &cell);
