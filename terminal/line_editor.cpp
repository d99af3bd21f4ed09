#include "terminal/line_editor.h"

#include <cstdio>
#include <cstring>

#include "console/screen_size.h"
#include "console/sjis.h"
#include "terminal/input_marks.h"

namespace {

void echo(screen_model &model, const char *bytes, std::size_t length)
{
    model_write(model, bytes, length);
}

// The row a line is on now; below 0 once scrolled off the top.
long row_of(const screen_model &model, long line)
{
    return line - model.scrolls;
}

// The model's cursor to (column, line); a line scrolled off the screen is
// taken as its top row.
void echo_cursor_address(screen_model &model, int column, long line)
{
    long row = row_of(model, line);
    char sequence[24];
    int length = std::snprintf(sequence, sizeof sequence, "\033[%ld;%dH", (row < 0 ? 0 : row) + 1,
                               column + 1);
    echo(model, sequence, static_cast<std::size_t>(length));
}

// The byte where character index begins in the text.
std::size_t byte_offset(const line_editor &editor, std::size_t index)
{
    std::size_t offset = 0;
    for (std::size_t before = 0; before < index; ++before)
        offset += editor.width[before];
    return offset;
}

// Writes character index at the model's cursor and notes where the model
// put it: on the next row when it did not fit on this one, the cell left
// at the row's end blanked.
void write_character(line_editor &editor, screen_model &model, std::size_t index,
                     std::size_t offset)
{
    int width = editor.width[index];
    if (model.column + width > SCREEN_COLUMNS && model.column < SCREEN_COLUMNS)
        echo(model, "  ", static_cast<std::size_t>(SCREEN_COLUMNS - model.column));
    echo(model, editor.text + offset, static_cast<std::size_t>(width));
    editor.start_column[index] = static_cast<unsigned char>(model.column - width);
    editor.start_line[index] = model.row + model.scrolls;
}

// Puts the model's cursor just behind the characters before index. Past
// column 79 no address reaches, so the character before is written again.
void go_behind(line_editor &editor, screen_model &model, std::size_t index)
{
    if (index == 0) {
        int column = editor.begin_column < SCREEN_COLUMNS ? editor.begin_column : LAST_COLUMN;
        echo_cursor_address(model, column, editor.begin_line);
        return;
    }
    std::size_t before = index - 1;
    echo_cursor_address(model, editor.start_column[before], editor.start_line[before]);
    write_character(editor, model, before, byte_offset(editor, before));
}

// Puts the model's cursor on character index, or behind the last one.
void go_to(line_editor &editor, screen_model &model, std::size_t index)
{
    if (index >= editor.characters)
        go_behind(editor, model, editor.characters);
    else
        echo_cursor_address(model, editor.start_column[index], editor.start_line[index]);
}

// Where the line ends now, as a count of cells from the line's first row.
long end_cell(const line_editor &editor)
{
    if (editor.characters == 0)
        return editor.begin_line * SCREEN_COLUMNS + editor.begin_column;
    std::size_t last = editor.characters - 1;
    return editor.start_line[last] * SCREEN_COLUMNS + editor.start_column[last] + editor.width[last];
}

// The characters from index on have changed: they are written again where
// they now fall, as typing them would place them, and what the line
// covered before beyond its new end (old_end, from end_cell) is blanked.
void redraw_from(line_editor &editor, screen_model &model, std::size_t index, long old_end)
{
    go_behind(editor, model, index);
    std::size_t offset = byte_offset(editor, index);
    for (std::size_t character = index; character < editor.characters; ++character) {
        write_character(editor, model, character, offset);
        offset += editor.width[character];
    }
    long here = (model.row + model.scrolls) * SCREEN_COLUMNS + model.column;
    for (long blank = here; blank < old_end; ++blank)
        echo(model, " ", 1);
}

void append_character(line_editor &editor, screen_model &model, const key_event &key)
{
    std::size_t index = editor.characters++;
    editor.width[index] = static_cast<unsigned char>(key.length);
    editor.unheld[index] = key.unheld;
    std::memcpy(editor.text + editor.length, key.bytes, key.length);
    editor.length += key.length;
    echo(model, reinterpret_cast<const char *>(key.bytes), key.length);
    // The model has put it where it fits, on the next row when not on this one.
    editor.start_column[index] = static_cast<unsigned char>(model.column - static_cast<int>(key.length));
    editor.start_line[index] = model.row + model.scrolls;
}

// Puts the typed character where the cursor stands.
void insert_character(line_editor &editor, screen_model &model, const key_event &key)
{
    if (editor.length + key.length > editor.limit || editor.characters >= editor.character_limit)
        return;
    if (editor.cursor == editor.characters) {
        append_character(editor, model, key);
        ++editor.cursor;
        return;
    }
    long old_end = end_cell(editor);
    std::size_t index = editor.cursor;
    std::size_t offset = byte_offset(editor, index);
    std::memmove(editor.text + offset + key.length, editor.text + offset, editor.length - offset);
    std::memcpy(editor.text + offset, key.bytes, key.length);
    editor.length += key.length;
    for (std::size_t moved = editor.characters; moved > index; --moved) {
        editor.width[moved] = editor.width[moved - 1];
        editor.unheld[moved] = editor.unheld[moved - 1];
    }
    editor.width[index] = static_cast<unsigned char>(key.length);
    editor.unheld[index] = key.unheld;
    ++editor.characters;
    redraw_from(editor, model, index, old_end);
    go_to(editor, model, ++editor.cursor);
}

// A voiced mark typed or pasted behind a kana joins it (か and U+3099 are
// が), shown in its place, and so does the spacing one (゛). False when the
// character before the cursor takes no such mark.
bool join_mark(line_editor &editor, screen_model &model, const key_event &key)
{
    kana_mark mark = kana_mark_of(key.bytes, key.length, key.unheld);
    if (editor.cursor == 0 || mark == NO_KANA_MARK)
        return false;
    std::size_t index = editor.cursor - 1;
    std::size_t offset = byte_offset(editor, index);
    joined_kana joined{};
    // Both are two bytes: the kana is replaced in place.
    if (!join_kana_mark(reinterpret_cast<const unsigned char *>(editor.text + offset), editor.width[index], mark,
                        joined))
        return false;
    std::memcpy(editor.text + offset, joined.bytes, 2);
    editor.unheld[index] = joined.unheld;
    redraw_from(editor, model, index, end_cell(editor));
    go_to(editor, model, editor.cursor);
    return true;
}

// Erases characters from index to the end, on the screen too, and puts
// the cursor where it stood before character index was typed.
void erase_from(line_editor &editor, screen_model &model, std::size_t index)
{
    if (index >= editor.characters)
        return;
    for (std::size_t erased = index; erased < editor.characters; ++erased) {
        editor.length -= editor.width[erased];
        if (row_of(model, editor.start_line[erased]) < 0)
            continue;  // off the screen
        echo_cursor_address(model, editor.start_column[erased], editor.start_line[erased]);
        echo(model, "  ", editor.width[erased]);
    }
    // Behind the character before, or its own start where that is past
    // column 79, which no address reaches.
    int column = index == 0 ? editor.begin_column
                            : editor.start_column[index - 1] + editor.width[index - 1];
    long line = index == 0 ? editor.begin_line : editor.start_line[index - 1];
    if (column >= SCREEN_COLUMNS) {
        column = editor.start_column[index];
        line = editor.start_line[index];
    }
    if (row_of(model, line) < 0)
        column = 0;
    echo_cursor_address(model, column, line);
    editor.characters = index;
    editor.cursor = index;
}

// Removes character index from the middle of the line; the cursor stays on
// the character that takes its place.
void remove_character(line_editor &editor, screen_model &model, std::size_t index)
{
    long old_end = end_cell(editor);
    std::size_t offset = byte_offset(editor, index);
    std::size_t width = editor.width[index];
    std::memmove(editor.text + offset, editor.text + offset + width, editor.length - offset - width);
    editor.length -= width;
    --editor.characters;
    for (std::size_t moved = index; moved < editor.characters; ++moved) {
        editor.width[moved] = editor.width[moved + 1];
        editor.unheld[moved] = editor.unheld[moved + 1];
    }
    redraw_from(editor, model, index, old_end);
    editor.cursor = index;
    go_to(editor, model, index);
}

// Erases the character before the cursor (Backspace) or under it (Delete).
void erase_character(line_editor &editor, screen_model &model, std::size_t index)
{
    if (index >= editor.characters)
        return;
    if (index + 1 == editor.characters)
        erase_from(editor, model, index);  // the last: nothing moves
    else
        remove_character(editor, model, index);
}

void move_to(line_editor &editor, screen_model &model, std::size_t index)
{
    if (index == editor.cursor)
        return;
    editor.cursor = index;
    go_to(editor, model, index);
}

bool is_typed_character(const key_event &key)
{
    unsigned char first = key.bytes[0];
    if (key.length == 2)
        return sjis_is_lead_byte(first) && sjis_is_trail_byte(key.bytes[1]);
    // A lone lead byte would take the next byte written as its trail.
    return key.length == 1 && first >= 0x20 && first != PC_KEY_RUBOUT && !sjis_is_lead_byte(first);
}

} // namespace

void line_editor_begin(line_editor &editor, std::size_t size, const screen_model &model)
{
    editor.length = 0;
    editor.characters = 0;
    editor.cursor = 0;
    editor.escaped = false;
    editor.back = false;
    editor.help = false;
    editor.limit = size == 0 ? 0 : (size < LINE_EDITOR_BYTES ? size : LINE_EDITOR_BYTES) - 1;
    editor.character_limit = editor.limit;
    editor.begin_column = model.column;
    editor.begin_line = model.row + model.scrolls;
    editor.text[0] = '\0';
}

void line_editor_limit_characters(line_editor &editor, std::size_t characters)
{
    if (characters < editor.character_limit)
        editor.character_limit = characters;
}

void line_editor_put_text(line_editor &editor, screen_model &model, const char *text)
{
    for (std::size_t at = 0; text[at] != '\0';) {
        key_event key{};
        key.bytes[0] = static_cast<unsigned char>(text[at]);
        key.length = 1;
        if (sjis_is_lead_byte(key.bytes[0]) && sjis_is_trail_byte(static_cast<unsigned char>(text[at + 1]))) {
            key.bytes[1] = static_cast<unsigned char>(text[at + 1]);
            key.length = 2;
        }
        at += key.length;
        if (is_typed_character(key))
            insert_character(editor, model, key);
    }
}

bool line_editor_key(line_editor &editor, screen_model &model, const key_event &key)
{
    unsigned char first = key.bytes[0];
    if (is_typed_character(key)) {
        if (!join_mark(editor, model, key))
            insert_character(editor, model, key);
        return false;
    }
    if (key.length != 1)
        return false;
    switch (first) {
    case PC_KEY_ENTER:
    case PC_KEY_CURSOR_UP:
        if (editor.cursor != editor.characters)
            go_behind(editor, model, editor.characters);  // the next row is below the whole line
        editor.text[editor.length] = '\0';
        editor.back = first == PC_KEY_CURSOR_UP;
        echo(model, "\n", 1);
        return true;
    case PC_KEY_ESCAPE:
        editor.text[editor.length] = '\0';
        editor.escaped = true;
        return true;
    case PC_KEY_F1:
        // Ended as any line is, so that what reads it meanwhile finds the end.
        editor.text[editor.length] = '\0';
        editor.help = true;
        return true;
    case PC_KEY_BACKSPACE:
    case PC_KEY_RUBOUT:
        if (editor.cursor > 0)
            erase_character(editor, model, editor.cursor - 1);
        break;
    case PC_KEY_DELETE:
        erase_character(editor, model, editor.cursor);
        break;
    case PC_KEY_ERASE_LINE:
        erase_from(editor, model, 0);
        break;
    case PC_KEY_CURSOR_LEFT:
        if (editor.cursor > 0)
            move_to(editor, model, editor.cursor - 1);
        break;
    case PC_KEY_CURSOR_RIGHT:
        if (editor.cursor < editor.characters)
            move_to(editor, model, editor.cursor + 1);
        break;
    case PC_KEY_HOME:
        move_to(editor, model, 0);
        break;
    case PC_KEY_END:
        move_to(editor, model, editor.characters);
        break;
    default:
        break;
    }
    return false;
}
