#include "terminal/line_editor.h"

#include <cstdio>
#include <cstring>

#include "console/sjis.h"

namespace {

void echo(screen_model &model, const char *bytes, std::size_t length)
{
    model_write(model, bytes, length);
}

void echo_cursor_address(screen_model &model, int column, int row)
{
    char sequence[24];
    int length = std::snprintf(sequence, sizeof sequence, "\033[%d;%dH", row + 1, column + 1);
    echo(model, sequence, static_cast<std::size_t>(length));
}

// The row a line is on now; below 0 once scrolled off the top.
long row_of(const screen_model &model, long line)
{
    return line - model.scrolls;
}

// Where the cursor stood before character index was typed; the character's
// own start when that was just past column 79, which cannot be addressed.
void position_before(const line_editor &editor, std::size_t index, int *column, long *line)
{
    if (index == 0) {
        *column = editor.begin_column;
        *line = editor.begin_line;
    } else {
        *column = editor.start_column[index - 1] + editor.width[index - 1];
        *line = editor.start_line[index - 1];
    }
    if (*column >= SCREEN_COLUMNS) {
        *column = editor.start_column[index];
        *line = editor.start_line[index];
    }
}

void insert_character(line_editor &editor, screen_model &model, const key_event &key)
{
    if (editor.length + key.length > editor.limit)
        return;
    echo(model, reinterpret_cast<const char *>(key.bytes), key.length);
    // The model has put it where it fits, on the next row when not on this one.
    std::size_t index = editor.characters++;
    int width = static_cast<int>(key.length);
    editor.start_column[index] = static_cast<unsigned char>(model.column - width);
    editor.start_line[index] = model.row + model.scrolls;
    editor.width[index] = static_cast<unsigned char>(width);
    std::memcpy(editor.text + editor.length, key.bytes, key.length);
    editor.length += key.length;
}

// Erases characters from index to the end, on the screen too, and puts
// the cursor where it stood before character index was typed (the top-left
// corner when that has scrolled off the screen).
void erase_from(line_editor &editor, screen_model &model, std::size_t index)
{
    if (index >= editor.characters)
        return;
    for (std::size_t erased = index; erased < editor.characters; ++erased) {
        editor.length -= editor.width[erased];
        long row = row_of(model, editor.start_line[erased]);
        if (row < 0)
            continue;  // off the screen
        echo_cursor_address(model, editor.start_column[erased], static_cast<int>(row));
        echo(model, "  ", editor.width[erased]);
    }
    int column = 0;
    long line = 0;
    position_before(editor, index, &column, &line);
    long row = row_of(model, line);
    if (row < 0)
        column = 0;
    echo_cursor_address(model, column, row < 0 ? 0 : static_cast<int>(row));
    editor.characters = index;
}

bool is_typed_character(const key_event &key)
{
    unsigned char first = key.bytes[0];
    if (key.length == 2)
        return sjis_is_lead_byte(first) && sjis_is_trail_byte(key.bytes[1]);
    // A lone lead byte would take the next byte written as its trail.
    return key.length == 1 && first >= 0x20 && first != 0x7F && !sjis_is_lead_byte(first);
}

} // namespace

void line_editor_begin(line_editor &editor, std::size_t size, const screen_model &model)
{
    editor.length = 0;
    editor.characters = 0;
    editor.limit = size == 0 ? 0 : (size < LINE_EDITOR_BYTES ? size : LINE_EDITOR_BYTES) - 1;
    editor.begin_column = model.column;
    editor.begin_line = model.row + model.scrolls;
    editor.text[0] = '\0';
}

bool line_editor_key(line_editor &editor, screen_model &model, const key_event &key)
{
    unsigned char first = key.bytes[0];
    if (key.length == 1 && first == KEY_ENTER) {
        editor.text[editor.length] = '\0';
        echo(model, "\n", 1);
        return true;
    }
    if (key.length == 1 && (first == KEY_BACKSPACE || first == KEY_DELETE)) {
        if (editor.characters > 0)
            erase_from(editor, model, editor.characters - 1);
    } else if (key.length == 1 && first == KEY_ERASE_LINE) {
        erase_from(editor, model, 0);
    } else if (is_typed_character(key)) {
        insert_character(editor, model, key);
    }
    return false;
}
