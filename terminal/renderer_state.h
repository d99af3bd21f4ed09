// What the renderer keeps of the terminal, and the output it appends to: the
// state that the renderer and its parts (pen.h, cursor_motion.h,
// clearing.h, cell_text.h) share.
#pragma once

#include <cstddef>
#include <cstring>

#include "console/colours.h"
#include "terminal/encoding.h"
#include "terminal/escape_sequences.h"
#include "terminal/screen_model.h"

// More than a whole screen can take: every cell in a colour of its own, a
// move before each, and every sign corrected.
inline constexpr std::size_t RENDER_BUFFER_BYTES = 96 * 1024;

struct output_buffer {
    char bytes[RENDER_BUFFER_BYTES];
    std::size_t length;
};

// Appends a piece of output whole, or nothing where it would not fit.
inline void output_put(output_buffer &out, const char *bytes, std::size_t length)
{
    if (out.length + length > sizeof out.bytes)
        return;
    std::memcpy(out.bytes + out.length, bytes, length);
    out.length += length;
}

inline void output_put_text(output_buffer &out, const char *text)
{
    output_put(out, text, std::strlen(text));
}

struct renderer {
    const terminal_sequences *sequences;
    unsigned motions;  // its key to the formatted motions
    // Output processing is off (raw mode): a line feed only goes down.
    // False after renderer_open; the caller sets it once it knows.
    bool line_feed_keeps_column;
    host_encoder encoder;  // to the terminal's codeset
    // The pens, prepared: normal, black background, the colour and reverse
    // where the attribute has it; and the colour alone.
    char full_pen[COLOUR_COUNT][4 * SEQUENCE_BYTES];
    char colour_pen[COLOUR_COUNT][SEQUENCE_BYTES];
    // What the terminal shows, when known.
    bool known;
    screen_cell shown[SCREEN_ROWS][SCREEN_COLUMNS];
    int cursor_column;  // -1: unknown
    int cursor_row;
    int pen;            // the attribute in force, -1: unknown
    int cursor_shown;   // 1 shown, 0 hidden, -1 unknown
};
