// The help key's box: the keys of a screen, from the key table, drawn over
// the screen in the program's frame and colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/key_table.h"

// The widest name and help a row of the box holds, in columns; the keys
// of a screen that fit between its frame and the prompt row.
inline constexpr int KEY_HELP_NAME_COLUMNS = 12;
inline constexpr int KEY_HELP_TEXT_COLUMNS = 26;
inline constexpr std::size_t KEY_HELP_ENTRIES = 13;

// The box's first row and column.
inline constexpr std::int16_t KEY_HELP_TOP_ROW = 2;
inline constexpr std::int16_t KEY_HELP_COLUMN = 19;

// True when code opens the help box on screen.
bool is_help_key(key_screen screen, int code);

// Shows the keys of screen in the box and waits for a key, which closes it
// and does nothing else; the screen is then as it was before, cells,
// colours, cursor and pen: the terminal side puts back what it showed.
void show_key_help(key_screen screen);
