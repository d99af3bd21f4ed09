// The program's output and keys, between the stream seam and the file
// descriptors: one output buffer written in as few writes as possible, and
// the keyboard's bytes read and decoded.
#pragma once

#include <cstddef>

#include "console/encoding.h"
#include "console/escape_sequences.h"
#include "console/keys.h"

// Sets up the translator and the key decoder; false (and nothing set up)
// when iconv cannot convert between CP932 and the charset.
bool start_terminal_io(const terminal_sequences *sequences, const terminal_charset &charset,
                       key_source keys_from);

// Translates PC-98 console bytes into the output buffer, writing it out
// whenever it fills.
void write_screen(const char *bytes, std::size_t length);

// After a resize of the terminal: the screen's rows set for its new size,
// and its scroll region and the cursor sent again (both held in the output
// buffer). Nothing when the size has not changed. Output calls it first.
void apply_terminal_resize();

// Writes out everything held, an unfinished sequence included.
void flush_screen();

// Flushes the screen, then waits for the next key. False at the end of
// input, and at every call after it; false too once terminal_exit_signal()
// tells of a signal that ends the program.
bool read_keyboard(key_event &key);

// Where the console's cursor is now (column 80 after a full row).
void screen_cursor(int *column, int *row);

// The rows of the program's screen: SCREEN_ROWS, or fewer in a smaller
// terminal. Its last row scrolls.
void set_screen_rows(int rows);
int screen_rows();

// A host text (a file path) as Shift-JIS for the screen, converted from the
// locale's codeset.
void host_text_for_screen(const char *text, char *shown, std::size_t size);

// Writes a text of PC-98 bytes to standard error, converted for the
// restored terminal.
void write_farewell(const char *text);

// write() of all the bytes, resumed after a signal; gives up on an error.
// Safe in a signal handler.
void write_all(int descriptor, const char *bytes, std::size_t length);
