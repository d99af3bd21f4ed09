// The sequences sent are listed in escape_sequences.h.
#include "terminal/renderer.h"

#include <cstdint>
#include <cstring>

#include "console/colours.h"
#include "console/screen_size.h"
#include "terminal/formatted_motions.h"

namespace {

constexpr std::size_t MOTION_BYTES = 4 * SEQUENCE_BYTES;
// A frame longer than this may be cheaper as a clear and the screen anew.
constexpr std::size_t CLEAR_WORTH_TRYING_BYTES = 256;

void put(output_buffer &out, const char *bytes, std::size_t length)
{
    if (out.length + length > sizeof out.bytes)
        return;
    std::memcpy(out.bytes + out.length, bytes, length);
    out.length += length;
}

void put_text(output_buffer &out, const char *text)
{
    put(out, text, std::strlen(text));
}

// A character as the terminal gets it.
struct cell_text {
    char bytes[8];
    std::size_t length;
    bool over_blanks;  // may be drawn one column wide: drawn over two blanks
};

// The text of the character that starts at cell (one-byte, or the left
// half of a double-byte one): "?" per column for what cannot be shown.
cell_text text_of(const renderer &state, const screen_cell &cell)
{
    cell_text text{};
    std::size_t length = cell.part == CELL_LEFT ? 2 : 1;
    if (length == 1 && cell.bytes[0] >= 0x20 && cell.bytes[0] < 0x7F) {
        text.bytes[0] = static_cast<char>(cell.bytes[0]);
        text.length = 1;
        return text;
    }
    std::uint32_t code_point = 0;
    bool substituted = false;
    if (!cp932_code_point(state.encoder, cell.bytes, length, &code_point)
        || !host_character(state.encoder, cell.bytes, length, code_point, text.bytes, &text.length,
                           &substituted)) {
        text.bytes[0] = text.bytes[1] = '?';
        text.length = length;
        return text;
    }
    // "〓" in place of a character the terminal cannot show is wide.
    text.over_blanks = length == 2 && !is_surely_wide(code_point) && !substituted;
    return text;
}

bool is_reversed(int attribute)
{
    return COLOUR_CODES[attribute].reversed;
}

// The same character, half and attribute: every byte of the cell alike.
bool look_alike(const screen_cell &a, const screen_cell &b)
{
    static_assert(sizeof(screen_cell) == 4, "a cell is its four bytes");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void append(char (&target)[4 * SEQUENCE_BYTES], const char *text)
{
    if (std::strlen(target) + std::strlen(text) < sizeof target)
        std::strcat(target, text);
}

// The length of the SGR sequence text starts with, parameters only
// ("\033[" digits and ';', then 'm'); 0 where it starts with anything else.
std::size_t sgr_length(const char *text)
{
    if (text[0] != '\033' || text[1] != '[')
        return 0;
    std::size_t at = 2;
    while ((text[at] >= '0' && text[at] <= '9') || text[at] == ';')
        ++at;
    return text[at] == 'm' ? at + 1 : 0;
}

// Joins SGR sequences that follow each other into one, their parameters in
// order: "\033[27m\033[40m" becomes "\033[27;40m", and an empty list counts
// as its 0 ("\033[m\033[40m" becomes "\033[0;40m"). A terminal takes SGR's
// parameters one after another either way, as ECMA-48 has them.
void join_sgr(char (&pen)[4 * SEQUENCE_BYTES])
{
    char joined[sizeof pen];
    std::size_t length = 0;
    std::size_t last_parameters = 0;  // where the SGR just copied has them
    bool after_sgr = false;
    for (std::size_t at = 0; pen[at] != '\0';) {
        const std::size_t sgr = sgr_length(pen + at);
        if (sgr == 0) {
            joined[length++] = pen[at++];
            after_sgr = false;
            continue;
        }
        if (after_sgr) {
            // The 'm' that ended the one before becomes a separator.
            --length;
            if (length == last_parameters)
                joined[length++] = '0';
            joined[length++] = ';';
            if (sgr == 3)
                joined[length++] = '0';
            std::memcpy(joined + length, pen + at + 2, sgr - 2);
            length += sgr - 2;
        } else {
            std::memcpy(joined + length, pen + at, sgr);
            last_parameters = length + 2;
            length += sgr;
        }
        after_sgr = true;
        at += sgr;
    }
    joined[length] = '\0';
    std::memcpy(pen, joined, length + 1);
}

// The pen to the attribute by the shortest way: the changes alone (the
// colour, reverse on, or reverse off where the terminal can end it alone),
// or normal attributes and all of the attribute anew.
void set_pen(renderer &state, int attribute, output_buffer &out)
{
    if (state.pen == attribute)
        return;
    const char *chosen = state.full_pen[attribute];
    char changes[4 * SEQUENCE_BYTES] = "";
    if (state.pen >= 0) {
        const colour_code &from = COLOUR_CODES[state.pen];
        const colour_code &to = COLOUR_CODES[attribute];
        bool reachable = true;
        if (from.reversed && !to.reversed) {
            reachable = state.sequences->reverse_off[0] != '\0';
            append(changes, state.sequences->reverse_off);
        }
        if (from.colour != to.colour)
            append(changes, state.colour_pen[attribute]);
        if (to.reversed && !from.reversed)
            append(changes, state.sequences->reverse);
        join_sgr(changes);
        if (reachable && std::strlen(changes) < std::strlen(chosen))
            chosen = changes;
    }
    put_text(out, chosen);
    state.pen = attribute;
}

// Only the first length bytes are ever read: a motion starts with none,
// its bytes left as they are.
struct motion {
    char bytes[MOTION_BYTES];
    std::size_t length = 0;
};

void add(motion &move, const char *text, std::size_t length)
{
    if (move.length + length > sizeof move.bytes) {
        move.length = sizeof move.bytes;  // too long to be chosen
        return;
    }
    std::memcpy(move.bytes + move.length, text, length);
    move.length += length;
}

void add_text(motion &move, const char *text)
{
    add(move, text, std::strlen(text));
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
        add(move, formatted, length);
        return;
    }
    for (int step = 0; step < count; ++step)
        add_text(move, one);
}

// A line feed as cud1 goes to column 0 as well where the terminal's output
// processing adds a carriage return (keys from a pipe leave it on): there it
// is taken only where the cursor is at column 0 anyway.
void add_relative(const renderer &state, motion &move, int from_column, int from_row, int column,
                  int row)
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
            add(move, formatted, length);
        }
    } else {
        add_steps(state, move, sequences.down_one, MOTION_DOWN, sequences.down, row - from_row);
    }
    add_steps(state, move, sequences.up_one, MOTION_UP, sequences.up, from_row - row);
    add_steps(state, move, sequences.right_one, MOTION_RIGHT, sequences.right, column - from_column);
    add_steps(state, move, sequences.left_one, MOTION_LEFT, sequences.left, from_column - column);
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
        cell_text text = text_of(state, cell);
        if (text.over_blanks)
            return false;
        add(move, text.bytes, text.length);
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

// The cursor to (column, row) by the shortest way: an address, the home
// position, relative moves (after a carriage return or not), or the cells
// in between written again (model_row and dirty, when given, tell which).
void move_to(renderer &state, int column, int row, const screen_cell *model_row,
             const bool *dirty, output_buffer &out)
{
    if (state.cursor_column == column && state.cursor_row == row)
        return;
    const terminal_sequences &sequences = *state.sequences;
    motion best;
    char address[SEQUENCE_BYTES];
    add(best, address,
        formatted_motion(address, state.motions, MOTION_ADDRESS, sequences.cursor_address, row, column));
    if (column == 0 && row == 0) {
        motion home;
        add_text(home, sequences.home);
        take_if_shorter(best, home);
    }
    if (state.cursor_column >= 0) {
        motion relative;
        add_relative(state, relative, state.cursor_column, state.cursor_row, column, row);
        take_if_shorter(best, relative);
        motion from_start;
        add_text(from_start, sequences.carriage_return);
        add_relative(state, from_start, 0, state.cursor_row, column, row);
        take_if_shorter(best, from_start);
        motion rewrite;
        if (add_rewrite(state, rewrite, model_row, dirty, column, row))
            take_if_shorter(best, rewrite);
    }
    put(out, best.bytes, best.length);
    state.cursor_column = column;
    state.cursor_row = row;
}

// The cursor to (column, row) and the pen to attribute, in the order that
// sends fewer bytes (the move first where both send as many): with the pen
// set first, the cells on the way may be written again in it.
void move_with_pen(renderer &state, int column, int row, const screen_cell *model_row,
                   const bool *dirty, int attribute, output_buffer &out)
{
    const std::size_t start = out.length;
    const int from_column = state.cursor_column;
    const int from_row = state.cursor_row;
    const int from_pen = state.pen;
    move_to(state, column, row, model_row, dirty, out);
    set_pen(state, attribute, out);
    char moved[MOTION_BYTES + 4 * SEQUENCE_BYTES];
    if (from_pen == attribute || from_column < 0 || out.length - start > sizeof moved)
        return;
    const std::size_t moved_first = out.length - start;
    std::memcpy(moved, out.bytes + start, moved_first);
    out.length = start;
    state.cursor_column = from_column;
    state.cursor_row = from_row;
    state.pen = from_pen;
    set_pen(state, attribute, out);
    move_to(state, column, row, model_row, dirty, out);
    if (out.length - start < moved_first)
        return;
    out.length = start;
    put(out, moved, moved_first);
}

// The cursor moved on by columns; past the last column its place depends on
// the terminal (a pending wrap), and is taken as unknown.
void advance_cursor(renderer &state, int columns)
{
    state.cursor_column += columns;
    if (state.cursor_column >= SCREEN_COLUMNS)
        state.cursor_column = state.cursor_row = -1;
}

screen_cell blank_in(int attribute)
{
    return {{' ', 0}, static_cast<unsigned char>(attribute), CELL_SINGLE};
}

// The terminal shows the model's cells from column on, width of them; a
// double-byte character written over by half is gone on the terminal.
void note_drawn(renderer &state, const screen_cell *model_row, int row, int column, int width)
{
    screen_cell *shown = state.shown[row];
    if (shown[column].part == CELL_RIGHT && column > 0)
        shown[column - 1] = blank_in(shown[column - 1].attribute);
    if (shown[column + width - 1].part == CELL_LEFT && column + width < SCREEN_COLUMNS)
        shown[column + width] = blank_in(shown[column + width].attribute);
    for (int at = column; at < column + width; ++at)
        shown[at] = model_row[at];
}

// Draws the character of the model that starts at column.
void draw_character(renderer &state, const screen_cell *model_row, const bool *dirty, int column,
                    int row, output_buffer &out)
{
    const screen_cell &cell = model_row[column];
    int width = cell.part == CELL_LEFT ? 2 : 1;
    move_with_pen(state, column, row, model_row, dirty, cell.attribute, out);
    cell_text text = text_of(state, cell);
    if (text.over_blanks) {
        put(out, "  ", 2);
        advance_cursor(state, 2);
        move_to(state, column, row, nullptr, nullptr, out);
        put(out, text.bytes, text.length);
        state.cursor_column = state.cursor_row = -1;  // one column on or two
    } else {
        put(out, text.bytes, text.length);
        advance_cursor(state, width);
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
    if (character == ' ' && !is_reversed(cell.attribute) && sequences.erase_characters[0] != '\0') {
        char erased[SEQUENCE_BYTES];
        const std::size_t length =
            formatted_motion(erased, state.motions, MOTION_ERASE, sequences.erase_characters, count);
        if (length > 0) {
            add(erase, erased, length);
            if (more_to_draw(model_row, dirty, column + count))
                add_relative(state, erase, column, row, column + count, row);
        }
    }
    bool erasing = erase.length > 0 && erase.length < best;
    if (!erasing && repeated[0] == '\0')
        return false;
    move_with_pen(state, column, row, model_row, dirty, cell.attribute, out);
    if (erasing) {
        put(out, erase.bytes, erase.length);
        if (!more_to_draw(model_row, dirty, column + count))
            advance_cursor(state, 0);
        else
            advance_cursor(state, count);
    } else {
        put_text(out, repeated);
        advance_cursor(state, count);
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

// True when the rest of the row from column is blank in the model and
// blanking it whole is shorter than drawing its dirty cells.
bool rest_is_worth_clearing(const renderer &state, const screen_cell *model_row, const bool *dirty,
                            int column)
{
    std::size_t dirty_cells = 0;
    for (int at = column; at < SCREEN_COLUMNS; ++at) {
        if (!cell_is_blank(model_row[at]) || is_reversed(model_row[at].attribute)
            || model_row[at].attribute != model_row[column].attribute)
            return false;
        dirty_cells += dirty[at] ? 1 : 0;
    }
    return dirty_cells > std::strlen(state.sequences->clear_to_row_end);
}

void draw_dirty_cells(renderer &state, const screen_cell *model_row, int row,
                      const bool *dirty, output_buffer &out)
{
    for (int column = 0; column < SCREEN_COLUMNS;) {
        if (!dirty[column] || model_row[column].part == CELL_RIGHT) {
            ++column;
            continue;
        }
        if (rest_is_worth_clearing(state, model_row, dirty, column)) {
            move_with_pen(state, column, row, model_row, dirty, model_row[column].attribute, out);
            put_text(out, state.sequences->clear_to_row_end);
            for (int at = column; at < SCREEN_COLUMNS; ++at)
                state.shown[row][at] = blank_in(state.pen);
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

// Where the cursor stands on the row past the first of its blanks to be
// drawn, blanking the row from its start to the cursor (the cursor's cell
// too, which must split no character) may be shorter: the start-up
// message under the title's date.
bool may_clear_start(const renderer &state, const screen_cell *model_row, int row,
                     const bool *dirty)
{
    const int cursor = state.cursor_column;
    return state.sequences->clear_to_row_start[0] != '\0' && state.cursor_row == row && cursor > 0
           && cursor < SCREEN_COLUMNS && state.pen >= 0 && !is_reversed(state.pen)
           && state.shown[row][cursor].part != CELL_LEFT && dirty[0] && cell_is_blank(model_row[0])
           && model_row[0].attribute == state.pen;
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
    if (!may_clear_start(state, model_row, row, dirty)) {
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
    put_text(out, state.sequences->clear_to_row_start);
    for (int at = 0; at <= state.cursor_column; ++at)
        state.shown[row][at] = blank_in(state.pen);
    if (mark_dirty(state, model_row, row, dirty))
        draw_dirty_cells(state, model_row, row, dirty, out);
    if (out.length - start < direct)
        return;
    out.length = start;
    put(out, first_way, direct);
    restore_row_state(state, row, drawn);
}

// The colour most blanks of the model have: a clear in it leaves the
// fewest to draw.
int most_blanks_colour(const screen_model &model)
{
    int count[COLOUR_COUNT] = {};
    for (int row = 0; row < model.rows; ++row) {
        const screen_cell *cells = model.cells[row];
        // A row of one cell throughout (most of a screen's blank rows).
        if (std::memcmp(cells, cells + 1, sizeof(screen_cell) * (SCREEN_COLUMNS - 1)) == 0) {
            count[cells[0].attribute] += cell_is_blank(cells[0]) ? SCREEN_COLUMNS : 0;
            continue;
        }
        for (int column = 0; column < SCREEN_COLUMNS; ++column)
            if (cell_is_blank(cells[column]))
                ++count[cells[column].attribute];
    }
    int most = COLOUR_WHITE;
    for (int attribute = 0; attribute < COLOUR_COUNT; ++attribute)
        if (!is_reversed(attribute) && count[attribute] > count[most])
            most = attribute;
    return most;
}

// A cleared terminal: black, in the plain pen most blanks have, cursor at
// the top-left corner.
void clear_terminal(renderer &state, const screen_model &model, output_buffer &out)
{
    set_pen(state, most_blanks_colour(model), out);
    put_text(out, state.sequences->clear);
    for (screen_cell &cell : state.shown[0])
        cell = blank_in(state.pen);
    for (int row = 1; row < SCREEN_ROWS; ++row)
        std::memcpy(state.shown[row], state.shown[0], sizeof state.shown[0]);
    state.cursor_column = 0;
    state.cursor_row = 0;
    state.known = true;
}

// The cells that differ; with show_cursor, the cursor where the model has
// it, hidden or shown as the model has it too. Without, the cursor stays
// where the drawing left it: the render that follows in the same write
// moves it as it needs.
void draw_difference(renderer &state, const screen_model &model, bool show_cursor,
                     output_buffer &out)
{
    if (show_cursor && !model.cursor_visible && state.cursor_shown != 0) {
        put_text(out, state.sequences->hide_cursor);
        state.cursor_shown = 0;
    }
    for (int row = 0; row < model.rows; ++row)
        draw_row(state, model.cells[row], row, out);
    if (show_cursor && model.cursor_visible) {
        int column = model.column < SCREEN_COLUMNS ? model.column : LAST_COLUMN;
        move_to(state, column, model.row, model.cells[model.row], nullptr, out);
        if (state.cursor_shown != 1) {
            put_text(out, state.sequences->show_cursor);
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
        join_sgr(state.full_pen[index]);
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
        clear_terminal(state, model, out);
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
    clear_terminal(scratch_state, model, scratch_output);
    draw_difference(scratch_state, model, show_cursor, scratch_output);
    if (scratch_output.length >= direct)
        return;
    out.length = start;
    put(out, scratch_output.bytes, scratch_output.length);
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
    set_pen(state, COLOUR_WHITE, out);
    put_text(out, state.sequences->clear);
    render_plain_text(state, text, out);
    renderer_forget(state);
}

void render_plain_text(renderer &state, const char *text, output_buffer &out)
{
    out.length += convert_for_host(state.encoder, text, std::strlen(text), out.bytes + out.length,
                                   sizeof out.bytes - out.length);
}
