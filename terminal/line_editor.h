// The small editor behind read_line: typed characters are kept as Shift-JIS
// and echoed where the cursor stands; Left, Right, Home and End move the
// cursor by whole characters, Backspace erases the character before it and
// Delete the one under it (on the screen too), Ctrl-U erases the line, Enter
// ends it, Escape abandons it and cursor up (or Shift-Tab) asks for the
// line before. The echo goes into the screen model as
// PC-98 console bytes, and every place on the screen comes from the model:
// where the cursor is, and how far the screen has scrolled since a
// character was written.
//
// Safe for any keys on any model: the text never takes more than its
// limit, and nothing is written outside the editor and the model.
#pragma once

#include <cstddef>
#include <cstdint>

#include "terminal/keys.h"
#include "terminal/screen_model.h"

// The longest line kept is one byte less.
inline constexpr std::size_t LINE_EDITOR_BYTES = 512;

struct line_editor {
    char text[LINE_EDITOR_BYTES];
    std::size_t length;
    std::size_t limit;  // bytes that may be taken
    std::size_t character_limit;  // characters that may be taken
    // Each character: where it starts, as a column and a line (the row it
    // was written on plus the model's scrolls then), and its bytes.
    unsigned char start_column[LINE_EDITOR_BYTES];
    long start_line[LINE_EDITOR_BYTES];
    unsigned char width[LINE_EDITOR_BYTES];
    // Each character's code point where CP932 could not hold it (its text
    // is "〓"), else 0.
    std::uint32_t unheld[LINE_EDITOR_BYTES];
    std::size_t characters;
    std::size_t cursor;  // the character the cursor stands on; characters at the end
    bool escaped;        // Escape ended the line
    bool back;           // cursor up ended it: the line before is wanted
    bool help;           // F1 stopped it, the line kept as it is, to go on
    // Where the line began, the same way.
    int begin_column;
    long begin_line;
};

// Begins a line for a buffer of size bytes (the zero byte included), at
// the model's cursor.
void line_editor_begin(line_editor &editor, std::size_t size, const screen_model &model);

// Takes no more than characters characters (each of one or two bytes).
void line_editor_limit_characters(line_editor &editor, std::size_t characters);

// Puts text (zero-terminated Shift-JIS) on the line as if typed, the cursor
// behind it, as far as the limits take it; bytes that are no typed
// character are left out.
void line_editor_put_text(line_editor &editor, screen_model &model, const char *text);

// Applies one key, its echo written into the model. True when Enter or
// Escape or cursor up ended the line: text then holds it, zero-terminated,
// and escaped and back tell which.
bool line_editor_key(line_editor &editor, screen_model &model, const key_event &key);
