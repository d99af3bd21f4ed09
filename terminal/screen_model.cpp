// The console's sequences that the model understands are listed in
// escape_sequences.h.
#include "terminal/screen_model.h"

#include <cstring>

#include "console/colours.h"
#include "console/sjis.h"

namespace {

constexpr unsigned char ESCAPE = 0x1B;
constexpr unsigned char LINE_FEED = 0x0A;
constexpr std::size_t MAX_DIGITS = 5;

enum sequence_kind : unsigned char {
    SEQUENCE_PARTIAL,
    SEQUENCE_NONE,
    SEQUENCE_CLEAR,
    SEQUENCE_CURSOR_ADDRESS,
    SEQUENCE_CURSOR_UP,
    SEQUENCE_HIDE_CURSOR,
    SEQUENCE_SHOW_CURSOR,
    SEQUENCE_ATTRIBUTE,
};

struct sequence_match {
    sequence_kind kind;
    int first;   // the row, or the attribute's index
    int second;  // the column
};

// The digits from position at, their value in *value. Reads one digit more
// than MAX_DIGITS at most, so that a number too long shows.
std::size_t read_digits(const unsigned char *bytes, std::size_t length, std::size_t at, int *value)
{
    std::size_t count = 0;
    *value = 0;
    while (at + count < length && count <= MAX_DIGITS && bytes[at + count] >= '0'
           && bytes[at + count] <= '9') {
        *value = *value * 10 + (bytes[at + count] - '0');
        ++count;
    }
    return count;
}

// Matches bytes (starting with ESC) against the table of the console's
// sequences: complete, a prefix of one, or none.
sequence_match match_sequence(const unsigned char *bytes, std::size_t length)
{
    constexpr sequence_match PARTIAL = {SEQUENCE_PARTIAL, 0, 0};
    constexpr sequence_match NONE = {SEQUENCE_NONE, 0, 0};
    if (length < 2)
        return PARTIAL;
    if (bytes[1] != '[')
        return NONE;
    if (length < 3)
        return PARTIAL;
    if (bytes[2] == '>') {
        if (length < 4)
            return PARTIAL;
        if (bytes[3] != '5')
            return NONE;
        if (length < 5)
            return PARTIAL;
        if (bytes[4] == 'h')
            return {SEQUENCE_HIDE_CURSOR, 0, 0};
        if (bytes[4] == 'l')
            return {SEQUENCE_SHOW_CURSOR, 0, 0};
        return NONE;
    }
    int first = 0;
    std::size_t digits = read_digits(bytes, length, 2, &first);
    if (digits == 0 || digits > MAX_DIGITS)
        return NONE;
    std::size_t at = 2 + digits;
    if (at == length)
        return PARTIAL;
    const char *parameter = reinterpret_cast<const char *>(bytes + 2);
    switch (bytes[at]) {
    case 'J':
        return digits == 1 && parameter[0] == '2' ? sequence_match{SEQUENCE_CLEAR, 0, 0} : NONE;
    case 'A':
        return {SEQUENCE_CURSOR_UP, first, 0};
    case 'm':
        for (int index = 0; index < COLOUR_COUNT; ++index) {
            const char *code = COLOUR_CODES[index].sequence;
            if (std::strlen(code) == at + 1 && std::memcmp(bytes, code, at + 1) == 0)
                return {SEQUENCE_ATTRIBUTE, index, 0};
        }
        return NONE;
    case ';': {
        int second = 0;
        std::size_t more = read_digits(bytes, length, at + 1, &second);
        if (more > MAX_DIGITS)
            return NONE;
        std::size_t end = at + 1 + more;
        if (end == length)
            return PARTIAL;
        if (more == 0 || bytes[end] != 'H')
            return NONE;
        return {SEQUENCE_CURSOR_ADDRESS, first, second};
    }
    default:
        return NONE;
    }
}

int clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// A clear or a scroll leaves blanks in the colour, never reversed: the
// terminal clears to its black background.
unsigned char plain_attribute(int attribute)
{
    return static_cast<unsigned char>(attribute == COLOUR_REVERSED_WHITE ? COLOUR_WHITE
                                                                            : attribute);
}

screen_cell blank_cell(int attribute)
{
    return {{' ', 0}, plain_attribute(attribute), CELL_SINGLE};
}

void blank_row(screen_model &model, int row)
{
    for (screen_cell &cell : model.cells[row])
        cell = blank_cell(model.attribute);
}

void scroll_up(screen_model &model)
{
    std::memmove(model.cells[0], model.cells[1],
                 sizeof model.cells[0] * static_cast<std::size_t>(model.rows - 1));
    blank_row(model, model.rows - 1);
    ++model.scrolls;
}

// The cursor to column 0 of the next row; on the last row the screen
// scrolls up under it.
void next_row(screen_model &model)
{
    model.column = 0;
    if (model.row < model.rows - 1)
        ++model.row;
    else
        scroll_up(model);
}

// A cell about to be written over: the other half of a double-byte
// character it belongs to becomes a blank, as the character is gone.
void break_pair(screen_model &model, int column)
{
    screen_cell *row = model.cells[model.row];
    if (row[column].part == CELL_LEFT && column + 1 < SCREEN_COLUMNS)
        row[column + 1] = blank_cell(row[column + 1].attribute);
    else if (row[column].part == CELL_RIGHT && column > 0)
        row[column - 1] = blank_cell(row[column - 1].attribute);
}

// One character of width 1 or 2 at the cursor, on the next row when it
// would pass column 79.
void put_character(screen_model &model, unsigned char first, unsigned char second, int width)
{
    if (model.column + width > SCREEN_COLUMNS)
        next_row(model);
    screen_cell *row = model.cells[model.row];
    int column = model.column;
    auto attribute = static_cast<unsigned char>(model.attribute);
    break_pair(model, column);
    if (width == 1) {
        row[column] = {{first, 0}, attribute, CELL_SINGLE};
    } else {
        break_pair(model, column + 1);
        row[column] = {{first, second}, attribute, CELL_LEFT};
        row[column + 1] = {{first, second}, attribute, CELL_RIGHT};
    }
    model.column += width;
}

void put_ascii(screen_model &model, unsigned char byte)
{
    put_character(model, byte, 0, 1);
}

void apply_sequence(screen_model &model, const sequence_match &match)
{
    switch (match.kind) {
    case SEQUENCE_CLEAR:
        for (int row = 0; row < SCREEN_ROWS; ++row)
            blank_row(model, row);
        model.column = 0;
        model.row = 0;
        break;
    case SEQUENCE_CURSOR_ADDRESS:
        model.row = clamp(match.first, 1, model.rows) - 1;
        model.column = clamp(match.second, 1, SCREEN_COLUMNS) - 1;
        break;
    case SEQUENCE_CURSOR_UP:
        model.row = clamp(model.row - match.first, 0, model.rows - 1);
        break;
    case SEQUENCE_HIDE_CURSOR:
        model.cursor_visible = false;
        break;
    case SEQUENCE_SHOW_CURSOR:
        model.cursor_visible = true;
        break;
    case SEQUENCE_ATTRIBUTE:
        model.attribute = match.first;
        break;
    case SEQUENCE_PARTIAL:
    case SEQUENCE_NONE:
        break;
    }
}

// An ESC that begins no sequence of the table: "?", and the bytes read
// after it (all printable, or they would have ended the match) as text.
void reject_pending_escape(screen_model &model)
{
    put_ascii(model, CONTROL_BYTE_SHOWN);
    for (std::size_t index = 1; index < model.pending_length; ++index)
        put_ascii(model, model.pending[index]);
    model.pending_length = 0;
}

void take_byte(screen_model &model, unsigned char byte)
{
    if (model.pending_length > 0 && model.pending[0] == ESCAPE) {
        model.pending[model.pending_length++] = byte;
        sequence_match match = match_sequence(model.pending, model.pending_length);
        if (match.kind == SEQUENCE_PARTIAL)
            return;
        if (match.kind != SEQUENCE_NONE) {
            model.pending_length = 0;
            apply_sequence(model, match);
            return;
        }
        --model.pending_length;
        reject_pending_escape(model);
        // The byte that ended the match is taken again on its own.
    } else if (model.pending_length > 0) {
        model.pending_length = 0;
        if (sjis_is_trail_byte(byte)) {
            put_character(model, model.pending[0], byte, 2);
            return;
        }
        put_ascii(model, '?');
    }

    if (byte == ESCAPE || sjis_is_lead_byte(byte)) {
        model.pending[0] = byte;
        model.pending_length = 1;
    } else if (byte == LINE_FEED) {
        next_row(model);
    } else if (is_control_byte(byte)) {
        put_ascii(model, CONTROL_BYTE_SHOWN);
    } else {
        // ASCII, or a one-byte character the renderer converts (half-width
        // kana) or shows as "?".
        put_ascii(model, byte);
    }
}

} // namespace

void model_open(screen_model &model)
{
    model.rows = SCREEN_ROWS;
    model.column = 0;
    model.row = 0;
    model.attribute = COLOUR_WHITE;
    model.cursor_visible = true;
    model.scrolls = 0;
    model.pending_length = 0;
    for (int row = 0; row < SCREEN_ROWS; ++row)
        blank_row(model, row);
}

void model_write(screen_model &model, const char *bytes, std::size_t length)
{
    for (std::size_t index = 0; index < length; ++index)
        take_byte(model, static_cast<unsigned char>(bytes[index]));
}

void model_finish(screen_model &model)
{
    if (model.pending_length == 0)
        return;
    if (model.pending[0] == ESCAPE) {
        reject_pending_escape(model);
    } else {
        model.pending_length = 0;
        put_ascii(model, '?');
    }
}

void model_set_rows(screen_model &model, int rows)
{
    rows = clamp(rows, 1, SCREEN_ROWS);
    int shift = model.row - (rows - 1);
    for (int step = 0; step < shift; ++step) {
        // The whole console's rows go up, as the terminal's do.
        std::memmove(model.cells[0], model.cells[1], sizeof model.cells[0] * (SCREEN_ROWS - 1));
        blank_row(model, SCREEN_ROWS - 1);
        ++model.scrolls;
        --model.row;
    }
    for (int row = rows; row < SCREEN_ROWS; ++row)
        blank_row(model, row);
    model.rows = rows;
}

bool model_clears_at(const screen_model &model, unsigned char byte)
{
    return byte == 'J' && model.pending_length == 3 && model.pending[0] == ESCAPE
           && model.pending[1] == '[' && model.pending[2] == '2';
}

bool model_holds_text(const screen_model &model)
{
    for (int row = 0; row < model.rows; ++row)
        for (const screen_cell &cell : model.cells[row])
            if (!cell_is_blank(cell))
                return true;
    return false;
}
