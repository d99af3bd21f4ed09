// The console's escape sequences other than the colours (colours.h), by
// name. They are macros, as the colours are, so that a sequence can stand
// inside a longer literal; terminal/screen_model.cpp is what understands them.
#pragma once

// Clears the screen; the cursor goes to the top-left corner.
#define CONSOLE_CLEAR_SCREEN "\033[2J"
// The cursor is hidden, and shown again.
#define CONSOLE_HIDE_CURSOR "\033[>5h"
#define CONSOLE_SHOW_CURSOR "\033[>5l"
// The cursor one row up, in its column.
#define CONSOLE_CURSOR_UP "\033[1A"
// A format for print: the cursor to a row and a column, counted from 1.
#define CONSOLE_CURSOR_TO "\033[%d;%dH"
