/*
 * Turns a byte stream into screen cells and reads them back. screen_feed cuts the stream into
 * escape sequences, line feeds and characters of one or two bytes; play_escape moves the cursor,
 * sets the colour or clears, and put_glyph writes at the cursor. Cursor and colour live in the
 * pc98_screen and carry over from one feed to the next, so screen_reset comes before the first
 * feed.
 */
#include "pc98_screen.h"

#include <gtest/gtest.h>

#include "console/sjis.h"

namespace {

// The current colour is left alone: after yellow and a clear the cells are white, but the next
// character is still yellow.
void clear_cells(pc98_screen &screen)
{
    for (auto &row : screen.cells)
        for (pc98_cell &cell : row)
            cell = {" ", 37};
    screen.column = 0;
    screen.row = 0;
}

// Writing over half of a wide character blanks its other half.
void break_wide_neighbours(pc98_screen &screen, int column, int row)
{
    pc98_cell *cells = screen.cells[row];
    // An empty glyph is a right half, so its left half goes; a two-byte glyph is a left half, so
    // its right half goes.
    if (cells[column].glyph.empty() && column > 0)
        cells[column - 1].glyph = " ";
    if (cells[column].glyph.size() == 2 && column + 1 < SCREEN_COLUMNS)
        cells[column + 1].glyph = " ";
}

// The console wraps at the right edge and never scrolls: text below the
// last row is lost.
void put_glyph(pc98_screen &screen, std::string_view glyph)
{
    int width = static_cast<int>(glyph.size());
    // A wide character at column 79 needs 81 columns and moves to the next row whole. A narrow one
    // still fits there and leaves the cursor at 80, so the wrap waits for the next character.
    if (screen.column + width > SCREEN_COLUMNS) {
        screen.column = 0;
        ++screen.row;
    }
    if (screen.row >= SCREEN_ROWS)
        return;
    // This must run before the cells are written, as it tells the halves apart by the old glyphs.
    for (int half = 0; half < width; ++half)
        break_wide_neighbours(screen, screen.column + half, screen.row);
    pc98_cell *cells = screen.cells[screen.row];
    cells[screen.column] = {std::string(glyph), screen.colour};
    if (width == 2)
        cells[screen.column + 1] = {"", screen.colour};
    screen.column += width;
}

// Plays one escape sequence starting at bytes[0] == 27; returns its length.
std::size_t play_escape(pc98_screen &screen, std::string_view bytes)
{
    std::size_t end = 1;
    while (end < bytes.size() && !((bytes[end] >= 'A' && bytes[end] <= 'Z') ||
                                   (bytes[end] >= 'a' && bytes[end] <= 'z')))
        ++end;
    // A sequence has to be complete within one feed. Returning the full length drops the rest and
    // ends the caller's loop.
    if (end >= bytes.size()) {
        ADD_FAILURE() << "unfinished escape sequence";
        return bytes.size();
    }
    std::string body(bytes.substr(1, end - 1));
    char final_byte = bytes[end];
    int first = 0;
    int second = 0;
    if (body == "[2" && final_byte == 'J') {
        clear_cells(screen);
    } else if (final_byte == 'H' && std::sscanf(body.c_str(), "[%d;%d", &first, &second) == 2) {
        // The sequence gives the row first and counts from 1, the cells count from 0: ESC[4;13H
        // means row 3, column 12.
        screen.row = first - 1;
        screen.column = second - 1;
    } else if (final_byte == 'm' && std::sscanf(body.c_str(), "[%d", &first) == 1 &&
               (first == 31 || first == 32 || first == 33 || first == 35 || first == 36 ||
                first == 37 || first == 47)) {
        screen.colour = first;
    } else if (body == "[>5" && (final_byte == 'h' || final_byte == 'l')) {
        // Cursor visibility leaves no mark on the cells.
    } else {
        ADD_FAILURE() << "unexpected escape sequence ESC" << body << final_byte;
    }
    return end + 1;
}

} // namespace

void screen_reset(pc98_screen &screen)
{
    clear_cells(screen);
    screen.colour = 37;
}

void screen_feed(pc98_screen &screen, std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        unsigned char byte = static_cast<unsigned char>(bytes[at]);
        if (byte == 27) {
            at += play_escape(screen, bytes.substr(at));
        } else if (byte == '\n') {
            screen.column = 0;
            ++screen.row;
            ++at;
        } else if (sjis_is_lead_byte(byte) && at + 1 < bytes.size()) {
            // Both bytes are taken together because the second can have the value of an ASCII
            // character.
            put_glyph(screen, bytes.substr(at, 2));
            at += 2;
        } else {
            put_glyph(screen, bytes.substr(at, 1));
            ++at;
        }
    }
}

std::string screen_text(const pc98_screen &screen, int column, int row, int width)
{
    std::string text;
    // A wide character gives both bytes at its left half and none at its right, so whole
    // characters yield one byte per column.
    for (int at = column; at < column + width && at < SCREEN_COLUMNS; ++at)
        text += screen.cells[row][at].glyph;
    return text;
}

bool screen_blank(const pc98_screen &screen, int column, int row, int width)
{
    std::string blank(static_cast<std::size_t>(width), ' ');
    // A range that runs past the right edge gives a shorter text and so is not blank; neither is a
    // full-width space, which is two other bytes.
    return screen_text(screen, column, row, width) == blank;
}

int screen_colour(const pc98_screen &screen, int column, int row)
{
    return screen.cells[row][column].colour;
}
