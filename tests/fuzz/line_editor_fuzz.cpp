// The line editor behind read_line, given any keys (whole Shift-JIS
// characters, lone bytes, the editing keys) for a buffer of any size, from
// anywhere on a screen of any height: the line never takes more bytes than
// the buffer holds and always holds whole characters; the screen model
// shows each character of the line where the editor has it; and the
// model's cursor, the only one, stands where the editor says it does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/sjis.h"
#include "fuzz/fuzz_check.h"
#include "terminal/line_editor.h"
#include "terminal/screen_model.h"

namespace {

bool whole_characters(const char *text, std::size_t length)
{
    std::size_t index = 0;
    while (index < length) {
        if (sjis_is_lead_byte(static_cast<unsigned char>(text[index]))) {
            if (index + 1 >= length ||
                !sjis_is_trail_byte(static_cast<unsigned char>(text[index + 1])))
                return false;
            index += 2;
        } else {
            ++index;
        }
    }
    return true;
}

// The next key from the fuzz bytes: a lead byte with a trail byte is one
// key, any other byte a key of its own (a lone lead byte too, which the
// decoder never gives but the editor must refuse).
bool next_key(const std::uint8_t *data, std::size_t size, std::size_t &at, key_event &key)
{
    if (at >= size)
        return false;
    unsigned char byte = data[at++];
    if (sjis_is_lead_byte(byte) && at < size && sjis_is_trail_byte(data[at])) {
        key = key_event{{byte, data[at++]}, 2};
        return true;
    }
    key = key_event{{byte, 0}, 1};
    return true;
}

// The row a place of the editor is on now, or -1 when scrolled off.
int row_now(const screen_model &model, long line)
{
    long row = line - model.scrolls;
    return row >= 0 && row < model.rows ? static_cast<int>(row) : -1;
}

void check_line(const line_editor &editor, const screen_model &model, std::size_t buffer_size)
{
    FUZZ_CHECK(editor.length <= editor.limit && editor.length < buffer_size);
    FUZZ_CHECK(editor.length < LINE_EDITOR_BYTES && editor.cursor <= editor.characters);
    FUZZ_CHECK(whole_characters(editor.text, editor.length));
    FUZZ_CHECK(model.column >= 0 && model.column <= SCREEN_COLUMNS);
    FUZZ_CHECK(model.row >= 0 && model.row < model.rows);

    // Each character on the screen where the editor put it.
    std::size_t offset = 0;
    for (std::size_t index = 0; index < editor.characters; ++index) {
        std::size_t width = editor.width[index];
        FUZZ_CHECK(width == 1 || width == 2);
        int row = row_now(model, editor.start_line[index]);
        int column = editor.start_column[index];
        FUZZ_CHECK(column + static_cast<int>(width) <= SCREEN_COLUMNS);
        if (row >= 0) {
            const screen_cell &first = model.cells[row][column];
            FUZZ_CHECK(first.bytes[0] == static_cast<unsigned char>(editor.text[offset]));
            if (width == 2) {
                FUZZ_CHECK(first.part == CELL_LEFT);
                FUZZ_CHECK(first.bytes[1] == static_cast<unsigned char>(editor.text[offset + 1]));
                FUZZ_CHECK(model.cells[row][column + 1].part == CELL_RIGHT);
            } else {
                FUZZ_CHECK(first.part == CELL_SINGLE);
            }
        }
        offset += width;
    }
    FUZZ_CHECK(offset == editor.length);

    // The cursor on its character, or just behind the line.
    int column;
    long line;
    if (editor.cursor < editor.characters) {
        column = editor.start_column[editor.cursor];
        line = editor.start_line[editor.cursor];
    } else if (editor.characters == 0) {
        column = editor.begin_column < SCREEN_COLUMNS ? editor.begin_column : SCREEN_COLUMNS - 1;
        line = editor.begin_line;
    } else {
        std::size_t last = editor.characters - 1;
        column = editor.start_column[last] + editor.width[last];
        line = editor.start_line[last];
    }
    // Behind a full row is where the next row begins, for whatever is typed
    // next: the editor may put the cursor at either.
    if (column == SCREEN_COLUMNS && model.column == 0 && model.row == row_now(model, line + 1)) {
        column = 0;
        ++line;
    }
    int row = row_now(model, line);
    if (row >= 0) {
        if (model.row != row || model.column != column)
            std::fprintf(stderr, "cursor at (%d, %d), the editor's at (%d, %d): character %zu of %zu\n",
                         model.column, model.row, column, row, editor.cursor, editor.characters);
        FUZZ_CHECK(model.row == row);
        FUZZ_CHECK(model.column == column);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    // The buffer's size, from 1 (only the zero byte) to more than the editor keeps.
    std::size_t buffer_size = 1 + (static_cast<std::size_t>(data[0]) << 2 | (data[1] & 3));
    int rows = 1 + data[2] % SCREEN_ROWS;
    static screen_model model;
    model_open(model);
    model_set_rows(model, rows);
    // The line begins anywhere, column 80 (behind a full row) included.
    int column = (data[1] >> 2) % (SCREEN_COLUMNS + 1);
    char address[24];
    int length = std::snprintf(address, sizeof address, "\033[%d;%dH", 1 + data[3] % rows,
                               column == SCREEN_COLUMNS ? SCREEN_COLUMNS : column + 1);
    model_write(model, address, static_cast<std::size_t>(length));
    if (column == SCREEN_COLUMNS)
        model_write(model, "x", 1);
    static line_editor editor;
    line_editor_begin(editor, buffer_size, model);
    std::size_t at = 4;
    key_event key{};
    while (next_key(data, size, at, key)) {
        bool done = line_editor_key(editor, model, key);
        if (done) {
            FUZZ_CHECK(editor.text[editor.length] == '\0');
            FUZZ_CHECK(std::strlen(editor.text) <= editor.length);
            break;
        }
        check_line(editor, model, buffer_size);
    }
    return 0;
}
