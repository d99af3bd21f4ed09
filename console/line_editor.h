// The small editor behind read_line: typed characters are kept as Shift-JIS
// and echoed where the cursor stands; Left, Right, Home and End move the
// cursor by whole characters, Backspace erases the character before it and
// Delete the one under it (on the screen too), Ctrl-U erases the line, Enter
// ends it and Escape abandons it. The echo is PC-98 console bytes,
// written through the translator like any other output.
#pragma once

#include <cstddef>

#include "console/keys.h"

// The longest line kept is one byte less.
inline constexpr std::size_t LINE_EDITOR_BYTES = 512;
// Room for the echo of one key: Ctrl-U on a full line writes the most.
inline constexpr std::size_t LINE_ECHO_BYTES = 2 * LINE_EDITOR_BYTES + 256;

struct line_editor {
    char text[LINE_EDITOR_BYTES];
    std::size_t length;
    std::size_t limit;  // bytes that may be taken
    // Each character: where it starts on the screen and its bytes.
    unsigned char start_column[LINE_EDITOR_BYTES];
    short start_row[LINE_EDITOR_BYTES];  // below 0 once scrolled off the screen
    unsigned char width[LINE_EDITOR_BYTES];
    std::size_t characters;
    std::size_t cursor;  // the character the cursor stands on; characters at the end
    bool escaped;        // Escape ended the line
    // Where the line began, and where the console's cursor is now, as the
    // translator has it. A wrap or Enter on the screen's last row scrolls
    // the screen, and every position kept moves up with it.
    int begin_column;
    int begin_row;
    int column;
    int row;
    int rows;  // of the screen
};

// Begins a line for a buffer of size bytes (the zero byte included), with
// the cursor at (column, row) of a screen of rows rows; column is 80 after
// a character that filled the row.
void line_editor_begin(line_editor &editor, std::size_t size, int column, int row, int rows);

// The screen now has rows rows (the terminal was resized): a cursor below
// the last row moves up to it, as the translator's does, and every place
// kept moves up with it.
void line_editor_set_rows(line_editor &editor, int rows);

// Applies one key. The bytes to write go to echo (LINE_ECHO_BYTES of room),
// their count to echo_length. True when Enter or Escape ended the line: text
// then holds it, zero-terminated, and escaped tells which.
bool line_editor_key(line_editor &editor, const key_event &key, char *echo,
                     std::size_t &echo_length);
