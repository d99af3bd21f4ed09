// The console's text screen held in memory, as the PC-98's own text memory
// holds it: the PC-98 stream goes in, cells come out. It knows nothing of
// the terminal that shows it; the renderer draws the terminal from it.
//
// Every cell holds one Shift-JIS character, or one half of a double-byte
// one, with its attribute. As on the console, a character written past
// column 79 goes on at column 0 of the next row, and a line feed or such a
// wrap on the screen's last row scrolls the screen up one row. Control
// bytes and sequences outside the console's table show as "?" (the bytes
// after the ESC as text), so no byte of data ever acts on the terminal.
//
// Safe for any bytes, split at any point: model_write never reads or writes
// outside the model, and a stream split anywhere gives the same cells.
#pragma once

#include <cstddef>

#include "console/colours.h"
#include "console/screen_size.h"

enum cell_part : unsigned char {
    CELL_SINGLE,  // a one-byte character
    CELL_LEFT,    // the first column of a double-byte character
    CELL_RIGHT,   // its second column
};

struct screen_cell {
    // A one-byte character in bytes[0]; both halves of a double-byte
    // character hold both its bytes.
    unsigned char bytes[2];
    unsigned char attribute;  // a console_colour
    cell_part part;
};

struct screen_model {
    screen_cell cells[SCREEN_ROWS][SCREEN_COLUMNS];
    int rows;    // 1 to SCREEN_ROWS: the terminal's, when it has fewer
    int column;  // 0 to 80; 80 when the last character filled the row
    int row;     // 0 to rows - 1
    int attribute;  // the console_colour of what is written next
    bool cursor_visible;
    // Rows scrolled off the top since the model was opened: a place
    // written at row r when this was s is now at row r - (scrolls - s).
    long scrolls;
    // An escape sequence or a lead byte carried over to the next write.
    unsigned char pending[16];
    std::size_t pending_length;
};

// A blank screen of SCREEN_ROWS rows in white, cursor shown at (0, 0).
void model_open(screen_model &model);

// Takes PC-98 console bytes.
void model_write(screen_model &model, const char *bytes, std::size_t length);

// Shows a sequence or a lead byte left unfinished by the last write as
// text ("?" for its ESC or lead byte): the stream is about to wait or end.
void model_finish(screen_model &model);

// The screen's rows (clamped to 1 to SCREEN_ROWS). Made shorter, the rows
// go up by as many as the cursor would fall below the new last row, as a
// terminal keeps the cursor's row in sight; made taller, blank rows come
// in at the bottom.
void model_set_rows(screen_model &model, int rows);

// True when byte would complete a clear of the screen.
bool model_clears_at(const screen_model &model, unsigned char byte);

// True when any cell holds more than a blank.
bool model_holds_text(const screen_model &model);

// True for a blank cell: a one-byte space. (Inline: the renderer asks it of
// every cell of a screen it clears.)
inline bool cell_is_blank(const screen_cell &cell)
{
    return cell.part == CELL_SINGLE && cell.bytes[0] == ' ';
}
