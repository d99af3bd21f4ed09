#include "terminal/cursor_motion.h"

#include <cstring>

#include "console/screen_size.h"
#include "terminal/cell_text.h"
#include "terminal/formatted_motions.h"
#include "terminal/pen.h"

namespace {

void motion_add_text(motion &move, const char *text)
{
    motion_add(move, text, std::strlen(text));
}

// count steps: the one-step sequence repeated, or the counted one.
void add_steps(const renderer &state, motion &move, const char *one, motion_format counted,
               const char *format, int count)
{
    if (count <= 0)
        return;
    char formatted[SEQUENCE_BYTES];
    const std::size_t length = formatted_motion(formatted, state.motions, counted, format, count);
    std::size_t repeated = std::strlen(one) * static_cast<std::size_t>(count);
    if (length > 0 && length < repeated) {
        motion_add(move, formatted, length);
        return;
    }
    for (int step = 0; step < count; ++step)
        motion_add_text(move, one);
}

// The cells between the cursor and column written again, when the terminal
// shows them as the model has them and the pen draws them as they are.
bool add_rewrite(const renderer &state, motion &move, const screen_cell *model_row,
                 const bool *dirty, int column, int row)
{
    int from = state.cursor_column;
    if (!model_row || row != state.cursor_row || column <= from
        || state.shown[row][from].part == CELL_RIGHT)
        return false;
    for (int at = from; at < column;) {
        const screen_cell &cell = model_row[at];
        int width = cell.part == CELL_LEFT ? 2 : 1;
        if ((dirty && dirty[at]) || at + width > column || state.pen != cell.attribute)
            return false;
        cell_text text = cell_text_of(state, cell);
        if (text.over_blanks)
            return false;
        motion_add(move, text.bytes, text.length);
        if (move.length >= sizeof move.bytes)
            return false;
        at += width;
    }
    return true;
}

void take_if_shorter(motion &best, const motion &candidate)
{
    if (candidate.length >= best.length)
        return;
    std::memcpy(best.bytes, candidate.bytes, candidate.length);
    best.length = candidate.length;
}

} // namespace

void motion_add(motion &move, const char *text, std::size_t length)
{
    if (move.length + length > sizeof move.bytes) {
        move.length = sizeof move.bytes;  // too long to be chosen
        return;
    }
    std::memcpy(move.bytes + move.length, text, length);
    move.length += length;
}

// A line feed as cud1 goes to column 0 as well where the terminal's output
// processing adds a carriage return (keys from a pipe leave it on): there it
// is taken only where the cursor is at column 0 anyway.
void motion_add_relative(const renderer &state, motion &move, int from_column, int from_row,
                         int column, int row)
{
    const terminal_sequences &sequences = *state.sequences;
    bool line_feed = std::strcmp(sequences.down_one, "\n") == 0;
    if (line_feed && from_column != 0 && !state.line_feed_keeps_column) {
        if (row > from_row) {
            char formatted[SEQUENCE_BYTES];
            const std::size_t length = formatted_motion(formatted, state.motions, MOTION_DOWN,
                                                        sequences.down, row - from_row);
            if (length == 0) {
                move.length = sizeof move.bytes;  // no way but an address
                return;
            }
            motion_add(move, formatted, length);
        }
    } else {
        add_steps(state, move, sequences.down_one, MOTION_DOWN, sequences.down, row - from_row);
    }
    add_steps(state, move, sequences.up_one, MOTION_UP, sequences.up, from_row - row);
    add_steps(state, move, sequences.right_one, MOTION_RIGHT, sequences.right, column - from_column);
    add_steps(state, move, sequences.left_one, MOTION_LEFT, sequences.left, from_column - column);
}

// The cursor to (column, row) by the shortest way: an address, the home
// position, relative moves (after a carriage return or not), or the cells
// in between written again (model_row and dirty, when given, tell which).
void motion_move_to(renderer &state, int column, int row, const screen_cell *model_row,
                    const bool *dirty, output_buffer &out)
{
    if (state.cursor_column == column && state.cursor_row == row)
        return;
    const terminal_sequences &sequences = *state.sequences;
    motion best;
    char address[SEQUENCE_BYTES];
    motion_add(best, address,
        formatted_motion(address, state.motions, MOTION_ADDRESS, sequences.cursor_address, row, column));
    if (column == 0 && row == 0) {
        motion home;
        motion_add_text(home, sequences.home);
        take_if_shorter(best, home);
    }
    if (state.cursor_column >= 0) {
        motion relative;
        motion_add_relative(state, relative, state.cursor_column, state.cursor_row, column, row);
        take_if_shorter(best, relative);
        motion from_start;
        motion_add_text(from_start, sequences.carriage_return);
        motion_add_relative(state, from_start, 0, state.cursor_row, column, row);
        take_if_shorter(best, from_start);
        motion rewrite;
        if (add_rewrite(state, rewrite, model_row, dirty, column, row))
            take_if_shorter(best, rewrite);
    }
    output_put(out, best.bytes, best.length);
    state.cursor_column = column;
    state.cursor_row = row;
}

// The cursor to (column, row) and the pen to attribute, in the order that
// sends fewer bytes (the move first where both send as many): with the pen
// set first, the cells on the way may be written again in it.
void motion_move_with_pen(renderer &state, int column, int row, const screen_cell *model_row,
                          const bool *dirty, int attribute, output_buffer &out)
{
    const std::size_t start = out.length;
    const int from_column = state.cursor_column;
    const int from_row = state.cursor_row;
    const int from_pen = state.pen;
    motion_move_to(state, column, row, model_row, dirty, out);
    pen_set(state, attribute, out);
    char moved[MOTION_BYTES + 4 * SEQUENCE_BYTES];
    if (from_pen == attribute || from_column < 0 || out.length - start > sizeof moved)
        return;
    const std::size_t moved_first = out.length - start;
    std::memcpy(moved, out.bytes + start, moved_first);
    out.length = start;
    state.cursor_column = from_column;
    state.cursor_row = from_row;
    state.pen = from_pen;
    pen_set(state, attribute, out);
    motion_move_to(state, column, row, model_row, dirty, out);
    if (out.length - start < moved_first)
        return;
    out.length = start;
    output_put(out, moved, moved_first);
}

// The cursor moved on by columns; past the last column its place depends on
// the terminal (a pending wrap), and is taken as unknown.
void motion_advance_cursor(renderer &state, int columns)
{
    state.cursor_column += columns;
    if (state.cursor_column >= SCREEN_COLUMNS)
        state.cursor_column = state.cursor_row = -1;
}
