// The host side of the stream seam: the PC-98 stream goes into the screen
// model, the renderer draws the terminal from it at each flush in one write,
// and the keyboard's bytes are read and decoded. A resize or a resume after
// a stop redraws the whole screen, even while a key is awaited; a terminal
// smaller than the console's screen shows a notice instead, and keys typed
// meanwhile are dropped.
#pragma once

#include <cstddef>

#include "console/screen_size.h"
#include "terminal/encoding.h"
#include "terminal/keys.h"
#include "terminal/screen_model.h"

// The smallest terminal that shows the program: no screen uses a row below
// the prompts'.
inline constexpr int NEEDED_COLUMNS = SCREEN_COLUMNS;
inline constexpr int NEEDED_ROWS = PROMPT_ROW + 1;

// Called first, before anything is written: the locale's encoding, the
// terminal's capabilities, the size check (a terminal smaller than 80 by 22
// or without cursor addressing ends the program with status 1, the screen
// untouched), then the terminal session.
void open_terminal();

// PC-98 console bytes into the screen model.
void write_screen(const char *bytes, std::size_t length);

// The screen model, for the line editor, which writes its echo there.
screen_model &host_screen();

// Draws what changed on the terminal, in one write.
void flush_screen();

// Flushes the screen, then waits for the next key. False at the end of
// input, and at every call after it; false too once tty_exit_signal() tells
// of a signal that ends the program.
bool read_keyboard(key_event &key);

// The conversion from the terminal's codeset into Shift-JIS, as the keys
// are converted, for host texts (a file path) on the screen
// (convert_for_screen); NO_CONVERTER for a Shift-JIS terminal.
iconv_t host_to_cp932();

// The last picture and the terminal put back as it was, in one write;
// then the tty modes (once).
void leave_terminal();

// Writes a text of PC-98 bytes to standard error, converted for the
// restored terminal.
void write_farewell(const char *text);
