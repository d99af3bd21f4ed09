#include "console/line_editor.h"

#include <cstdio>
#include <cstring>

#include "console/translate.h"

namespace {

struct echo_text {
    char *bytes;
    std::size_t length;
};

void put(echo_text &echo, const char *bytes, std::size_t length)
{
    if (echo.length + length > LINE_ECHO_BYTES)
        return;
    std::memcpy(echo.bytes + echo.length, bytes, length);
    echo.length += length;
}

void put_cursor_address(echo_text &echo, int column, int row)
{
    char sequence[24];
    int length = std::snprintf(sequence, sizeof sequence, "\033[%d;%dH", row + 1, column + 1);
    put(echo, sequence, static_cast<std::size_t>(length));
}

void put_spaces(echo_text &echo, int count)
{
    for (int index = 0; index < count; ++index)
        put(echo, " ", 1);
}

// Where the cursor stood before character index was typed; the character's
// own start when that was just past column 79, which cannot be addressed.
// A place scrolled off the screen (never on a screen of 22 rows or more: a
// line of 511 bytes takes 8 rows at most) is taken as the top-left corner.
void position_before(const line_editor &editor, std::size_t index, int *column, int *row)
{
    if (index == 0) {
        *column = editor.begin_column;
        *row = editor.begin_row;
    } else {
        *column = editor.start_column[index - 1] + editor.width[index - 1];
        *row = editor.start_row[index - 1];
    }
    if (*column >= SCREEN_COLUMNS) {
        *column = editor.start_column[index];
        *row = editor.start_row[index];
    }
    if (*row < 0) {
        *column = 0;
        *row = 0;
    }
}

// The cursor to column 0 of the next row; on the last row the screen
// scrolls up under it, and with it every place kept.
void next_row(line_editor &editor)
{
    editor.column = 0;
    if (editor.row < editor.rows - 1) {
        ++editor.row;
        return;
    }
    --editor.begin_row;
    for (std::size_t index = 0; index < editor.characters; ++index)
        --editor.start_row[index];
}

void insert_character(line_editor &editor, const key_event &key, echo_text &echo)
{
    if (editor.length + key.length > editor.limit)
        return;
    int width = static_cast<int>(key.length);
    if (editor.column + width > SCREEN_COLUMNS)
        next_row(editor);
    std::size_t index = editor.characters++;
    editor.start_column[index] = static_cast<unsigned char>(editor.column);
    editor.start_row[index] = static_cast<short>(editor.row);
    editor.width[index] = static_cast<unsigned char>(width);
    editor.column += width;
    std::memcpy(editor.text + editor.length, key.bytes, key.length);
    editor.length += key.length;
    put(echo, reinterpret_cast<const char *>(key.bytes), key.length);
}

// Erases characters from index to the end, on the screen too, and puts
// the cursor where it stood before character index was typed.
void erase_from(line_editor &editor, std::size_t index, echo_text &echo)
{
    if (index >= editor.characters)
        return;
    int column = -1;
    int row = -1;
    for (std::size_t erased = index; erased < editor.characters; ++erased) {
        editor.length -= editor.width[erased];
        if (editor.start_row[erased] < 0)
            continue;  // off the screen
        if (editor.start_column[erased] != column || editor.start_row[erased] != row)
            put_cursor_address(echo, editor.start_column[erased], editor.start_row[erased]);
        put_spaces(echo, editor.width[erased]);
        column = editor.start_column[erased] + editor.width[erased];
        row = editor.start_row[erased];
    }
    position_before(editor, index, &editor.column, &editor.row);
    put_cursor_address(echo, editor.column, editor.row);
    editor.characters = index;
}

} // namespace

void line_editor_begin(line_editor &editor, std::size_t size, int column, int row, int rows)
{
    editor.rows = rows;
    editor.length = 0;
    editor.characters = 0;
    editor.limit = size == 0 ? 0 : (size < LINE_EDITOR_BYTES ? size : LINE_EDITOR_BYTES) - 1;
    editor.begin_column = column;
    editor.begin_row = row;
    editor.column = column;
    editor.row = row;
    editor.text[0] = '\0';
}

void line_editor_set_rows(line_editor &editor, int rows)
{
    editor.rows = rows < 1 ? 1 : rows;
    int shift = editor.row - (editor.rows - 1);
    if (shift <= 0)
        return;
    editor.row -= shift;
    editor.begin_row -= shift;
    for (std::size_t index = 0; index < editor.characters; ++index)
        editor.start_row[index] = static_cast<short>(editor.start_row[index] - shift);
}

bool line_editor_key(line_editor &editor, const key_event &key, char *echo_bytes,
                     std::size_t &echo_length)
{
    echo_text echo{echo_bytes, 0};
    unsigned char first = key.bytes[0];
    bool done = false;
    if (key.length == 1 && first == KEY_ENTER) {
        editor.text[editor.length] = '\0';
        put(echo, "\n", 1);
        next_row(editor);
        done = true;
    } else if (key.length == 1 && (first == KEY_BACKSPACE || first == KEY_RUBOUT)) {
        if (editor.characters > 0)
            erase_from(editor, editor.characters - 1, echo);
    } else if (key.length == 1 && first == KEY_ERASE_LINE) {
        erase_from(editor, 0, echo);
    } else if (key.length == 2 || (key.length == 1 && first >= 0x20 && first != 0x7F)) {
        insert_character(editor, key, echo);
    }
    echo_length = echo.length;
    return done;
}
