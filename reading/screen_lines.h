// The text lines of the reading screens, kept apart from their boxes so that
// a screen draws them and a printed reading shows the very same lines.
//
// A line is where the screen writes it and a few pieces of Shift-JIS text,
// each after the PC-98 colour sequences that come before it in the stream.
// Drawing a line writes exactly those bytes; a printer follows the sequences
// to know each piece's colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/colours.h"

inline constexpr int LINE_PIECES = 12;
// The destiny screen's chart and both lists of eleven entries at most; the
// complements of two persons with no letters, four lists of eight.
inline constexpr int SCREEN_LINES = 40;
// Numbers formatted for one line: a list of eleven 16-bit entries at most.
inline constexpr std::size_t LINE_OWN_BYTES = 96;

// Every frame leaves white selected before its screen's lines follow.
inline constexpr console_colour FRAME_END_COLOUR = COLOUR_WHITE;

struct line_piece {
    const char *sequence;  // colour sequences written before the text, or null
    const char *text;      // static text, or null: own_text from offset
    std::uint16_t offset;
    std::uint16_t length;
    std::int32_t repeat;   // times the text is written (the marks of a bar)
};

struct screen_line {
    const char *sequence;  // written before the cursor moves there, or null
    std::int16_t column;
    std::int16_t row;
    std::int16_t page;     // from 1; a list that pauses goes on over pages
    int piece_count;
    line_piece pieces[LINE_PIECES];
    char own_text[LINE_OWN_BYTES];
    std::size_t own_length;
};

struct screen_lines {
    int count;
    screen_line lines[SCREEN_LINES];
};

// Appends a line on page 1. Past SCREEN_LINES the line is kept nowhere.
screen_line &add_line(screen_lines &lines, const char *sequence, std::int16_t column,
                      std::int16_t row);
// Appends a piece of static text (a table's, or a name of the person table).
void add_text(screen_line &line, const char *sequence, const char *text, std::int32_t repeat = 1);
// Appends a number formatted by the printf format, which takes one long.
void add_number(screen_line &line, const char *sequence, const char *format, long number);
// Appends "%d " for each entry of a list up to its first 0, as one piece.
void add_number_list(screen_line &line, const char *sequence, const std::int16_t *list,
                     int slots);

// The bytes of a piece's text, written repeat times.
const char *piece_text(const screen_line &line, const line_piece &piece);
std::size_t piece_length(const line_piece &piece);
// The bytes, and so the columns, a line takes on the screen.
std::size_t line_width(const screen_line &line);

// The character colour (red to white) selected after the sequences, current
// when none is one: the highlight never stands in a screen's lines.
console_colour colour_after(const char *sequences, console_colour current);

// Writes one line to the console: its sequence, the cursor, the pieces.
void draw_screen_line(const screen_line &line);
// Writes every line of one page, in order.
void draw_screen_page(const screen_lines &lines, std::int16_t page);
