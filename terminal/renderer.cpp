// The sequences sent are listed in escape_sequences.h.
#include "terminal/renderer.h"

#include <cstdint>
#include <cstring>

#include "console/colours.h"
#include "console/screen_size.h"
#include "terminal/cell_text.h"
#include "terminal/clearing.h"
#include "terminal/cursor_motion.h"
#include "terminal/formatted_motions.h"
#include "terminal/pen.h"

namespace {

// A frame longer than this may be cheaper as a clear and the screen anew.
constexpr std::size_t CLEAR_WORTH_TRYING_BYTES = 256;

// The same character, half and attribute: every byte of the cell alike.
bool look_alike(const screen_cell &a, const screen_cell &b)
{
    static_assert(sizeof(screen_cell) == 4, "a cell is its four bytes");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The terminal shows the model's cells from column on, width of them; a
// double-byte character written over by half is gone on the terminal.
void note_drawn(renderer &state, const screen_cell *model_row, int row, int column, int width)
{
    screen_cell *shown = state.shown[row];
    if (shown[column].part == CELL_RIGHT && column > 0)
        shown[column - 1] = clearing_blank_in(shown[column - 1].attribute);
    if (shown[column + width - 1].part == CELL_LEFT && column + width < SCREEN_COLUMNS)
        shown[column + width] = clearing_blank_in(shown[column + width].attribute);
    for (int at = column; at < column + width; ++at)
        shown[at] = model_row[at];
}

// Draws the character of the model that starts at column.
void draw_character(renderer &state, const screen_cell *model_row, const bool *dirty, int column,
                    int row, output_buffer &out)
{
    const screen_cell &cell = model_row[column];
    int width = cell.part == CELL_LEFT ? 2 : 1;
    motion_move_with_pen(state, column, row, model_row, dirty, cell.attribute, out);
    cell_text text = cell_text_of(state, cell);
    if (text.over_blanks) {
        output_put(out, "  ", 2);
        motion_advance_cursor(state, 2);
        motion_move_to(state, column, row, nullptr, nullptr, out);
        output_put(out, text.bytes, text.length);
        state.cursor_column = state.cursor_row = -1;  // one column on or two
    } else {
        output_put(out, text.bytes, text.length);
        motion_advance_cursor(state, width);
    }
    note_drawn(state, model_row, row, column, width);
}

// Cells of the model (one-byte ones, alike) from column on that may be
// drawn as one run: dirty, and the same character in the same attribute.
int run_length(const screen_cell *model_row, const bool *dirty, int column)
{
    const screen_cell &first = model_row[column];
    int end = column;
    while (end < SCREEN_COLUMNS && dirty[end] && look_alike(model_row[end], first))
        ++end;
    return end - column;
}

// True when a dirty cell follows on the row after column.
bool more_to_draw(const screen_cell *model_row, const bool *dirty, int column)
{
    for (int at = column; at < SCREEN_COLUMNS; ++at)
        if (dirty[at] && model_row[at].part != CELL_RIGHT)
            return true;
    return false;
}

// A run of one printable one-byte character, count long, drawn at the
// cursor by the shortest of: the characters themselves, the character and
// its repeats (rep), or, for blanks, an erase (ech) that leaves the cursor
// where it is, with the move over the run when more follows. False when
// the characters themselves are shortest: the caller draws them.
bool draw_run(renderer &state, const screen_cell *model_row, const bool *dirty, int column,
              int row, int count, output_buffer &out)
{
    const terminal_sequences &sequences = *state.sequences;
    const screen_cell &cell = model_row[column];
    unsigned char character = cell.bytes[0];
    if (count < 2 || cell.part != CELL_SINGLE || character < 0x20 || character >= 0x7F)
        return false;
    std::size_t best = static_cast<std::size_t>(count);
    char repeated[SEQUENCE_BYTES] = "";
    if (sequences.repeat[0] != '\0')
        formatted_motion(repeated, state.motions, MOTION_REPEAT, sequences.repeat, character, count);
    if (repeated[0] != '\0' && std::strlen(repeated) < best)
        best = std::strlen(repeated);
    else
        repeated[0] = '\0';
    motion erase;
    if (character == ' ' && !pen_is_reversed(cell.attribute) && sequences.erase_characters[0] != '\0') {
        char erased[SEQUENCE_BYTES];
        const std::size_t length =
            formatted_motion(erased, state.motions, MOTION_ERASE, sequences.erase_characters, count);
        if (length > 0) {
            motion_add(erase, erased, length);
            if (more_to_draw(model_row, dirty, column + count))
                motion_add_relative(state, erase, column, row, column + count, row);
        }
    }
    bool erasing = erase.length > 0 && erase.length < best;
    if (!erasing && repeated[0] == '\0')
        return false;
    motion_move_with_pen(state, column, row, model_row, dirty, cell.attribute, out);
    if (erasing) {
        output_put(out, erase.bytes, erase.length);
        if (!more_to_draw(model_row, dirty, column + count))
            motion_advance_cursor(state, 0);
        else
            motion_advance_cursor(state, count);
    } else {
        output_put_text(out, repeated);
        motion_advance_cursor(state, count);
        // Some terminals (libvterm) take a repeat that stops on the last
        // column as one past it: the next character would wrap.
        if (state.cursor_column == LAST_COLUMN)
            state.cursor_column = state.cursor_row = -1;
    }
    note_drawn(state, model_row, row, column, count);
    return true;
}

// The cells of a row that must be drawn: those that look different, and
// with any of them the rest of its character, on the model and on the
// terminal. True when there is any.
bool mark_dirty(const renderer &state, const screen_cell *model_row, int row, bool *dirty)
{
    const screen_cell *shown = state.shown[row];
    // Most rows of a frame are as shown: one comparison tells.
    if (std::memcmp(model_row, shown, sizeof(screen_cell) * SCREEN_COLUMNS) == 0)
        return false;
    bool any = false;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
        dirty[column] = !look_alike(model_row[column], shown[column]);
        any = any || dirty[column];
    }
    for (bool grown = any; grown;) {
        grown = false;
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            if (!dirty[column])
                continue;
            const screen_cell *both[] = {model_row, shown};
            for (const screen_cell *cells : both) {
                int other = cells[column].part == CELL_LEFT    ? column + 1
                            : cells[column].part == CELL_RIGHT ? column - 1
                                                               : -1;
                if (other >= 0 && other < SCREEN_COLUMNS && !dirty[other]) {
                    dirty[other] = true;
                    grown = true;
                }
            }
        }
    }
    return any;
}

void draw_dirty_cells(renderer &state, const screen_cell *model_row, int row,
                      const bool *dirty, output_buffer &out)
{
    for (int column = 0; column < SCREEN_COLUMNS;) {
        if (!dirty[column] || model_row[column].part == CELL_RIGHT) {
            ++column;
            continue;
        }
        if (clearing_rest_is_worth_it(state, model_row, dirty, column)) {
            motion_move_with_pen(state, column, row, model_row, dirty, model_row[column].attribute, out);
            output_put_text(out, state.sequences->clear_to_row_end);
            for (int at = column; at < SCREEN_COLUMNS; ++at)
                state.shown[row][at] = clearing_blank_in(state.pen);
            return;
        }
        int run = run_length(model_row, dirty, column);
        if (draw_run(state, model_row, dirty, column, row, run, out)) {
            column += run;
            continue;
        }
        draw_character(state, model_row, dirty, column, row, out);
        column += model_row[column].part == CELL_LEFT ? 2 : 1;
    }
}

// What a row's drawing changes, to try it another way.
struct row_state {
    screen_cell shown[SCREEN_COLUMNS];
    int cursor_column;
    int cursor_row;
    int pen;
};

row_state row_state_of(const renderer &state, int row)
{
    row_state saved{};
    std::memcpy(saved.shown, state.shown[row], sizeof saved.shown);
    saved.cursor_column = state.cursor_column;
    saved.cursor_row = state.cursor_row;
    saved.pen = state.pen;
    return saved;
}

void restore_row_state(renderer &state, int row, const row_state &saved)
{
    std::memcpy(state.shown[row], saved.shown, sizeof saved.shown);
    state.cursor_column = saved.cursor_column;
    state.cursor_row = saved.cursor_row;
    state.pen = saved.pen;
}

// The row drawn directly, kept while the other way is tried.
char first_way[8 * 1024];

void draw_row(renderer &state, const screen_cell *model_row, int row, output_buffer &out)
{
    bool dirty[SCREEN_COLUMNS];
    if (!mark_dirty(state, model_row, row, dirty))
        return;
    if (!clearing_may_clear_start(state, model_row, row, dirty)) {
        draw_dirty_cells(state, model_row, row, dirty, out);
        return;
    }
    const std::size_t start = out.length;
    const row_state before = row_state_of(state, row);
    draw_dirty_cells(state, model_row, row, dirty, out);
    const std::size_t direct = out.length - start;
    if (direct > sizeof first_way)
        return;
    std::memcpy(first_way, out.bytes + start, direct);
    const row_state drawn = row_state_of(state, row);
    restore_row_state(state, row, before);
    out.length = start;
    output_put_text(out, state.sequences->clear_to_row_start);
    for (int at = 0; at <= state.cursor_column; ++at)
        state.shown[row][at] = clearing_blank_in(state.pen);
    if (mark_dirty(state, model_row, row, dirty))
        draw_dirty_cells(state, model_row, row, dirty, out);
    if (out.length - start < direct)
        return;
    out.length = start;
    output_put(out, first_way, direct);
    restore_row_state(state, row, drawn);
}

// The cells that differ; with show_cursor, the cursor where the model has
// it, hidden or shown as the model has it too. Without, the cursor stays
// where the drawing left it: the render that follows in the same write
// moves it as it needs.
void draw_difference(renderer &state, const screen_model &model, bool show_cursor,
                     output_buffer &out)
{
    if (show_cursor && !model.cursor_visible && state.cursor_shown != 0) {
        output_put_text(out, state.sequences->hide_cursor);
        state.cursor_shown = 0;
    }
    for (int row = 0; row < model.rows; ++row)
        draw_row(state, model.cells[row], row, out);
    if (show_cursor && model.cursor_visible) {
        int column = model.column < SCREEN_COLUMNS ? model.column : LAST_COLUMN;
        motion_move_to(state, column, model.row, model.cells[model.row], nullptr, out);
        if (state.cursor_shown != 1) {
            output_put_text(out, state.sequences->show_cursor);
            state.cursor_shown = 1;
        }
    }
}

// The other way to a frame, tried when the difference is long.
renderer scratch_state;
output_buffer scratch_output;

} // namespace

bool renderer_open(renderer &state, const terminal_sequences *sequences,
                   const terminal_charset &charset)
{
    state.sequences = sequences;
    state.motions = formatted_motions_open();
    state.line_feed_keeps_column = false;
    bool converts = host_encoder_open(state.encoder, charset);
    char background[SEQUENCE_BYTES];
    format_sequence(background, sequences->background, 0);
    for (int index = 0; index < COLOUR_COUNT; ++index) {
        char *pen = state.full_pen[index];
        format_sequence(state.colour_pen[index], sequences->foreground, COLOUR_CODES[index].colour);
        pen[0] = '\0';
        std::strcat(pen, sequences->normal);
        std::strcat(pen, background);
        std::strcat(pen, state.colour_pen[index]);
        if (COLOUR_CODES[index].reversed)
            std::strcat(pen, sequences->reverse);
        pen_join_sgr(state.full_pen[index]);
    }
    renderer_forget(state);
    return converts;
}

void renderer_close(renderer &state)
{
    host_encoder_close(state.encoder);
}

void renderer_forget(renderer &state)
{
    state.known = false;
    state.cursor_column = -1;
    state.cursor_row = -1;
    state.pen = -1;
    state.cursor_shown = -1;
}

namespace {

void render_with(renderer &state, const screen_model &model, bool show_cursor, output_buffer &out)
{
    if (!state.known) {
        clearing_clear_terminal(state, model, out);
        draw_difference(state, model, show_cursor, out);
        return;
    }
    std::size_t start = out.length;
    // The other way clears the picture and homes the cursor: of what the
    // drawing changes, it starts from the pen and the cursor's showing
    // alone. (The whole renderer copied at every render cost more than the
    // rest of a key's drawing.)
    const int pen = state.pen;
    const int cursor_shown = state.cursor_shown;
    draw_difference(state, model, show_cursor, out);
    std::size_t direct = out.length - start;
    if (direct <= CLEAR_WORTH_TRYING_BYTES)
        return;
    scratch_state = state;
    scratch_state.pen = pen;
    scratch_state.cursor_shown = cursor_shown;
    scratch_output.length = 0;
    clearing_clear_terminal(scratch_state, model, scratch_output);
    draw_difference(scratch_state, model, show_cursor, scratch_output);
    if (scratch_output.length >= direct)
        return;
    out.length = start;
    output_put(out, scratch_output.bytes, scratch_output.length);
    state = scratch_state;
}

} // namespace

void render(renderer &state, const screen_model &model, output_buffer &out)
{
    render_with(state, model, true, out);
}

void render_cells(renderer &state, const screen_model &model, output_buffer &out)
{
    render_with(state, model, false, out);
}

void render_notice(renderer &state, const char *text, output_buffer &out)
{
    renderer_forget(state);
    pen_set(state, COLOUR_WHITE, out);
    output_put_text(out, state.sequences->clear);
    render_plain_text(state, text, out);
    renderer_forget(state);
}

void render_plain_text(renderer &state, const char *text, output_buffer &out)
{
    out.length += convert_for_host(state.encoder, text, std::strlen(text), out.bytes + out.length,
                                   sizeof out.bytes - out.length);
}
