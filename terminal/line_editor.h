// The small editor behind read_line: typed characters are kept as Shift-JIS
// and echoed where the cursor stands; Left, Right, Home and End move the
// cursor by whole characters, Backspace erases the character before it and
// Delete the one under it (on the screen too), Ctrl-U erases the line, Enter
// ends it and Escape abandons it. The echo goes into the screen model as
// PC-98 console bytes, and every place on the screen comes from the model:
// where the cursor is, and how far the screen has scrolled since a
// character was written.
//
// Safe for any keys on any model: the text never takes more than its
// limit, and nothing is written outside the editor and the model.
#pragma once

#include <cstddef>

#include "terminal/keys.h"
#include "terminal/screen_model.h"

// The longest line kept is one byte less.
inline constexpr std::size_t LINE_EDITOR_BYTES = 512;

struct line_editor {
    char text[LINE_EDITOR_BYTES];
    std::size_t length;
    std::size_t limit;  // bytes that may be taken
    // Each character: where it starts, as a column and a line (the row it
    // was written on plus the model's scrolls then), and its bytes.
    unsigned char start_column[LINE_EDITOR_BYTES];
    long start_line[LINE_EDITOR_BYTES];
    unsigned char width[LINE_EDITOR_BYTES];
    std::size_t characters;
    std::size_t cursor;  // the character the cursor stands on; characters at the end
    bool escaped;        // Escape ended the line
    // Where the line began, the same way.
    int begin_column;
    long begin_line;
};

// Begins a line for a buffer of size bytes (the zero byte included), at
// the model's cursor.
void line_editor_begin(line_editor &editor, std::size_t size, const screen_model &model);

// Applies one key, its echo written into the model. True when Enter or
// Escape ended the line: text then holds it, zero-terminated, and escaped
// tells which.
bool line_editor_key(line_editor &editor, screen_model &model, const key_event &key);
