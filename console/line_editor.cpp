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

void append_character(line_editor &editor, const key_event &key, echo_text &echo)
{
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

// The byte where character index begins in the text.
std::size_t byte_offset(const line_editor &editor, std::size_t index)
{
    std::size_t offset = 0;
    for (std::size_t before = 0; before < index; ++before)
        offset += editor.width[before];
    return offset;
}

// Where the console's cursor stands after the last character (column 80
// after one that filled its row), or where the line began.
void line_end(const line_editor &editor, int *column, int *row)
{
    if (editor.characters == 0) {
        *column = editor.begin_column;
        *row = editor.begin_row;
        return;
    }
    std::size_t last = editor.characters - 1;
    *column = editor.start_column[last] + editor.width[last];
    *row = editor.start_row[last];
}

// Puts the console's cursor just behind the characters before index. Past
// column 79 no address reaches, so the character before is written again.
void go_behind(line_editor &editor, std::size_t index, echo_text &echo)
{
    if (index == 0) {
        editor.column = editor.begin_column < SCREEN_COLUMNS ? editor.begin_column : SCREEN_COLUMNS - 1;
        editor.row = editor.begin_row < 0 ? 0 : editor.begin_row;
        put_cursor_address(echo, editor.column, editor.row);
        return;
    }
    std::size_t before = index - 1;
    editor.column = editor.start_column[before];
    editor.row = editor.start_row[before] < 0 ? 0 : editor.start_row[before];
    put_cursor_address(echo, editor.column, editor.row);
    put(echo, editor.text + byte_offset(editor, before), editor.width[before]);
    editor.column += editor.width[before];
}

// Puts the console's cursor on character index, or behind the last one.
void go_to(line_editor &editor, std::size_t index, echo_text &echo)
{
    if (index >= editor.characters) {
        go_behind(editor, editor.characters, echo);
        return;
    }
    editor.column = editor.start_column[index];
    editor.row = editor.start_row[index] < 0 ? 0 : editor.start_row[index];
    put_cursor_address(echo, editor.column, editor.row);
}

// The characters from index on have changed: they are written again where
// they now fall, from behind the character before, as typing them would
// place them; what the line covered before beyond its new end is blanked.
// old_column and old_row are where the line ended before the change.
void redraw_from(line_editor &editor, std::size_t index, int old_column, int old_row,
                 echo_text &echo)
{
    go_behind(editor, index, echo);
    int begin_row = editor.begin_row;
    std::size_t offset = byte_offset(editor, index);
    for (std::size_t character = index; character < editor.characters; ++character) {
        int width = editor.width[character];
        if (editor.column + width > SCREEN_COLUMNS) {
            // A character that does not fit leaves the row's end blank.
            put_spaces(echo, SCREEN_COLUMNS - editor.column);
            next_row(editor);
        }
        editor.start_column[character] = static_cast<unsigned char>(editor.column);
        editor.start_row[character] = static_cast<short>(editor.row);
        put(echo, editor.text + offset, static_cast<std::size_t>(width));
        offset += static_cast<std::size_t>(width);
        editor.column += width;
    }
    old_row -= begin_row - editor.begin_row;  // the rows scrolled meanwhile
    int blanks = (old_row - editor.row) * SCREEN_COLUMNS + old_column - editor.column;
    for (int blank = 0; blank < blanks; ++blank) {
        if (editor.column >= SCREEN_COLUMNS)
            next_row(editor);
        put(echo, " ", 1);
        ++editor.column;
    }
}

// Puts the typed character where the cursor stands.
void insert_character(line_editor &editor, const key_event &key, echo_text &echo)
{
    if (editor.length + key.length > editor.limit)
        return;
    if (editor.cursor == editor.characters) {
        append_character(editor, key, echo);
        ++editor.cursor;
        return;
    }
    int old_column = 0;
    int old_row = 0;
    line_end(editor, &old_column, &old_row);
    std::size_t index = editor.cursor;
    std::size_t offset = byte_offset(editor, index);
    std::memmove(editor.text + offset + key.length, editor.text + offset, editor.length - offset);
    std::memcpy(editor.text + offset, key.bytes, key.length);
    editor.length += key.length;
    for (std::size_t moved = editor.characters; moved > index; --moved) {
        editor.start_column[moved] = editor.start_column[moved - 1];
        editor.start_row[moved] = editor.start_row[moved - 1];
        editor.width[moved] = editor.width[moved - 1];
    }
    editor.width[index] = static_cast<unsigned char>(key.length);
    ++editor.characters;
    redraw_from(editor, index, old_column, old_row, echo);
    go_to(editor, ++editor.cursor, echo);
}

// Removes character index from the middle of the line; the cursor stays on
// the character that takes its place.
void remove_character(line_editor &editor, std::size_t index, echo_text &echo)
{
    int old_column = 0;
    int old_row = 0;
    line_end(editor, &old_column, &old_row);
    std::size_t offset = byte_offset(editor, index);
    std::size_t width = editor.width[index];
    std::memmove(editor.text + offset, editor.text + offset + width, editor.length - offset - width);
    editor.length -= width;
    --editor.characters;
    for (std::size_t moved = index; moved < editor.characters; ++moved) {
        editor.start_column[moved] = editor.start_column[moved + 1];
        editor.start_row[moved] = editor.start_row[moved + 1];
        editor.width[moved] = editor.width[moved + 1];
    }
    redraw_from(editor, index, old_column, old_row, echo);
    editor.cursor = index;
    go_to(editor, index, echo);
}

// Erases the character before the cursor (Backspace) or under it (Delete).
void erase_character(line_editor &editor, std::size_t index, echo_text &echo)
{
    if (index >= editor.characters)
        return;
    if (index + 1 == editor.characters) {
        erase_from(editor, index, echo);  // the last: nothing moves
        editor.cursor = index;
        return;
    }
    remove_character(editor, index, echo);
}

void move_to(line_editor &editor, std::size_t index, echo_text &echo)
{
    if (index == editor.cursor)
        return;
    editor.cursor = index;
    go_to(editor, index, echo);
}

} // namespace

void line_editor_begin(line_editor &editor, std::size_t size, int column, int row, int rows)
{
    editor.rows = rows;
    editor.length = 0;
    editor.characters = 0;
    editor.cursor = 0;
    editor.escaped = false;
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
    if (key.length == 2 || (key.length == 1 && first >= 0x20 && first != KEY_RUBOUT)) {
        insert_character(editor, key, echo);
    } else if (first == KEY_ENTER) {
        if (editor.cursor != editor.characters)
            go_behind(editor, editor.characters, echo);  // the next row is below the whole line
        editor.text[editor.length] = '\0';
        put(echo, "\n", 1);
        next_row(editor);
        done = true;
    } else if (first == KEY_ESCAPE) {
        editor.text[editor.length] = '\0';
        editor.escaped = true;
        done = true;
    } else if (first == KEY_BACKSPACE || first == KEY_RUBOUT) {
        if (editor.cursor > 0)
            erase_character(editor, editor.cursor - 1, echo);
    } else if (first == KEY_DELETE) {
        erase_character(editor, editor.cursor, echo);
    } else if (first == KEY_ERASE_LINE) {
        erase_from(editor, 0, echo);
        editor.cursor = 0;
    } else if (first == KEY_CURSOR_LEFT && editor.cursor > 0) {
        move_to(editor, editor.cursor - 1, echo);
    } else if (first == KEY_CURSOR_RIGHT && editor.cursor < editor.characters) {
        move_to(editor, editor.cursor + 1, echo);
    } else if (first == KEY_HOME) {
        move_to(editor, 0, echo);
    } else if (first == KEY_END) {
        move_to(editor, editor.characters, echo);
    }
    echo_length = echo.length;
    return done;
}
