/*
 * Builds text lines out of coloured pieces in fixed arrays and writes them to the console. A
 * caller takes a line from add_line, appends pieces to it and later has a whole page drawn;
 * line_width and drawing both measure a piece with piece_length, so they agree on its bytes.
 * Static text is kept as a pointer and must outlive the line, while formatted numbers share the
 * line's own_text. Lines, pieces and bytes past the limits are dropped without a report.
 */
#include "reading/screen_lines.h"

#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/console.h"

namespace {

// Where a line goes that does not fit; it is never drawn or printed.
screen_line overflow_line;

line_piece *next_piece(screen_line &line)
{
    if (line.piece_count >= LINE_PIECES)
        return nullptr;
    line_piece &piece = line.pieces[line.piece_count++];
    // add_line resets the count but not the pieces, so this slot may still hold a piece of an
    // earlier line.
    piece = line_piece{};
    piece.repeat = 1;
    return &piece;
}

// Formats into the line's own bytes; what does not fit is cut.
void add_own(screen_line &line, line_piece &piece, const char *format, long number)
{
    // own_length stays at 95 or below, so room is at least 1 and the terminator fits. With 90
    // bytes used, room is 6: a number of six characters loses its last one, 5 are taken and
    // own_length becomes 95.
    std::size_t room = sizeof line.own_text - line.own_length;
    int length = std::snprintf(line.own_text + line.own_length, room, format, number);
    if (length < 0)
        return;
    std::size_t taken = static_cast<std::size_t>(length) < room ? static_cast<std::size_t>(length)
                                                                : room - 1;
    piece.length = static_cast<std::uint16_t>(piece.length + taken);
    line.own_length += taken;
}

} // namespace

screen_line &add_line(screen_lines &lines, const char *sequence, std::int16_t column,
                      std::int16_t row)
{
    // Lines past the limit share overflow_line, which is reset here on each such call, so callers
    // can append pieces without checking.
    screen_line &line = lines.count < SCREEN_LINES ? lines.lines[lines.count++] : overflow_line;
    line.sequence = sequence;
    line.column = column;
    line.row = row;
    line.page = 1;
    line.piece_count = 0;
    line.own_length = 0;
    line.own_text[0] = '\0';
    return line;
}

void add_text(screen_line &line, const char *sequence, const char *text, std::int32_t repeat)
{
    if (line_piece *piece = next_piece(line)) {
        piece->sequence = sequence;
        piece->text = text;
        piece->repeat = repeat;
    }
}

void add_number(screen_line &line, const char *sequence, const char *format, long number)
{
    if (line_piece *piece = next_piece(line)) {
        piece->sequence = sequence;
        piece->offset = static_cast<std::uint16_t>(line.own_length);
        add_own(line, *piece, format, number);
    }
}

void add_number_list(screen_line &line, const char *sequence, const std::int16_t *list, int slots)
{
    line_piece *piece = next_piece(line);
    if (!piece)
        return;
    piece->sequence = sequence;
    piece->offset = static_cast<std::uint16_t>(line.own_length);
    for (int slot = 0; slot < slots && list[slot] != 0; ++slot)
        add_own(line, *piece, "%ld ", list[slot]);
}

const char *piece_text(const screen_line &line, const line_piece &piece)
{
    // Pieces in own_text follow one another with no terminator between them, so the result must be
    // read together with piece_length.
    return piece.text ? piece.text : line.own_text + piece.offset;
}

std::size_t piece_length(const line_piece &piece)
{
    return piece.text ? std::strlen(piece.text) : piece.length;
}

std::size_t line_width(const screen_line &line)
{
    std::size_t width = 0;
    // A repeat of zero or less draws nothing; cast to size_t, a negative one would add a huge
    // width.
    for (int piece = 0; piece < line.piece_count; ++piece)
        if (line.pieces[piece].repeat > 0)
            width += piece_length(line.pieces[piece]) * static_cast<std::size_t>(line.pieces[piece].repeat);
    return width;
}

console_colour colour_after(const char *sequences, console_colour current)
{
    if (!sequences)
        return current;
    for (const char *at = std::strchr(sequences, '\033'); at; at = std::strchr(at + 1, '\033'))
        for (int colour = 0; colour < COLOUR_COUNT; ++colour) {
            const char *code = COLOUR_CODES[colour].sequence;
            // Reversed codes are passed over, and a later match replaces an earlier one, so the
            // last plain colour in the string wins.
            if (!COLOUR_CODES[colour].reversed && std::strncmp(at, code, std::strlen(code)) == 0)
                current = static_cast<console_colour>(colour);
        }
    return current;
}

void draw_screen_line(const screen_line &line)
{
    if (line.sequence)
        print("%s", line.sequence);
    move_cursor(line.column, line.row);
    for (int index = 0; index < line.piece_count; ++index) {
        const line_piece &piece = line.pieces[index];
        if (piece.sequence)
            print("%s", piece.sequence);
        const char *text = piece_text(line, piece);
        int length = static_cast<int>(piece_length(piece));
        for (std::int32_t time = 0; time < piece.repeat; ++time)
            print("%.*s", length, text);
    }
}

void draw_screen_page(const screen_lines &lines, std::int16_t page)
{
    for (int index = 0; index < lines.count; ++index)
        if (lines.lines[index].page == page)
            draw_screen_line(lines.lines[index]);
}
