// The PC-98 console stream translated for the terminal that runs the
// program: Shift-JIS text into the terminal's encoding, the console's escape
// sequences into the terminal's, and every other control byte shown as "?".
// The translator keeps the PC-98 cursor position, so that every character
// takes as many columns as it has Shift-JIS bytes, on an 80-column screen.
// As on the console, a line feed or a character wrapping on the screen's
// last row scrolls the screen up one row; the terminal is sent the same
// scroll (its scroll region ends with that row), so both keep one picture.
#pragma once

#include <cstddef>

#include "console/encoding.h"
#include "console/escape_sequences.h"

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

inline constexpr std::size_t OUTPUT_BUFFER_BYTES = 8192;
// The most that one byte of the stream can add to the output.
inline constexpr std::size_t TRANSLATE_STEP_BYTES = 1024;

struct output_buffer {
    char bytes[OUTPUT_BUFFER_BYTES];
    std::size_t length;
};

struct translator {
    const terminal_sequences *sequences;
    terminal_encoding encoding;
    iconv_t to_unicode;   // CP932 to UCS-4LE: checks a character and finds its width
    iconv_t to_terminal;  // CP932 to the terminal's codeset, when neither UTF-8 nor CP932
    // An escape sequence or a lead byte carried over to the next write.
    unsigned char pending[16];
    std::size_t pending_length;
    int column;  // 0 to 80; 80 when the last character filled the row
    int row;     // 0 to rows - 1
    int rows;    // of the screen: SCREEN_ROWS, or fewer in a smaller terminal
    int attribute;
};

// Sets up a translator for the charset, cursor at (0, 0), white, SCREEN_ROWS
// rows. False when
// iconv has no CP932.
bool translator_open(translator &state, const terminal_sequences *sequences,
                     const terminal_charset &charset);
void translator_close(translator &state);

// The screen's rows (1 to SCREEN_ROWS): a terminal with fewer rows than the
// console shows the program on all of its own.
void translator_set_rows(translator &state, int rows);

// After the terminal's size changed: the screen's rows as translator_set_rows
// takes them, then region (the scroll region of those rows, which also homes
// the cursor; may be empty) and a cursor address to where the console's
// cursor is. out needs TRANSLATE_STEP_BYTES free.
void translator_resize(translator &state, int rows, const char *region, output_buffer &out);

// Translates bytes into out, as far as out has room for: stops once fewer
// than TRANSLATE_STEP_BYTES are free. Returns the count of bytes taken.
std::size_t translate(translator &state, const char *bytes, std::size_t length, output_buffer &out);

// Shows a sequence or a character left unfinished by the last write as text
// ("?" for its ESC or lead byte): the stream is about to wait or end.
// out needs TRANSLATE_STEP_BYTES free.
void translate_finish(translator &state, output_buffer &out);

// A text for the restored terminal (the farewell on standard error): the
// characters converted, every control byte "?" except the line feed, no
// sequences and no cursor model. Takes what fits into out.
void translate_plain_text(translator &state, const char *text, output_buffer &out);
