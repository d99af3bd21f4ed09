// The 64-column boxes at column 9 that the personal data screen and the
// first three result screens draw, in whatever colour is selected.
#pragma once

#include <cstdint>
#include <span>

inline constexpr std::int16_t RESULT_BOX_COLUMN = 9;
inline constexpr std::int16_t RESULT_BOX_INSIDE_COLUMN = 10;

// "+", 62 "-", "+" and "|", 62 spaces, "|".
inline constexpr const char RESULT_BOX_BORDER[] =
    "+--------------------------------------------------------------+";
inline constexpr const char RESULT_BOX_SIDE[] =
    "|                                                              |";
// The inside of a box row: 62 spaces.
inline constexpr const char RESULT_BOX_INSIDE_BLANK[] =
    "                                                              ";

// Draws every row from the first border row to the last, top to bottom: the
// rows named in border_rows (ascending) as borders, the others as sides.
void draw_result_box(std::span<const std::int16_t> border_rows);
