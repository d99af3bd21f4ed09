// The stream seam for the real program: the PC-98 stream goes through the
// translator to the terminal, keys come from the terminal's decoder.
#include <cstdlib>
#include <cstring>

#include "console/line_editor.h"
#include "console/stream.h"
#include "console/terminal.h"
#include "console/terminal_io.h"

void stream_write(const char *bytes, std::size_t length)
{
    write_screen(bytes, length);
}

int stream_read_key()
{
    key_event key{};
    if (!read_keyboard(key))
        return STREAM_END;
    return key.bytes[0];
}

int stream_read_line(char *buffer, std::size_t size)
{
    static line_editor editor;
    flush_screen();
    int column = 0;
    int row = 0;
    screen_cursor(&column, &row);
    line_editor_begin(editor, size, column, row, screen_rows());
    for (;;) {
        key_event key{};
        if (!read_keyboard(key))
            return -1;
        // The echo is worked out for the screen as the terminal has it now.
        apply_terminal_resize();
        if (editor.rows != screen_rows())
            line_editor_set_rows(editor, screen_rows());
        char echo[LINE_ECHO_BYTES];
        std::size_t echo_length = 0;
        bool done = line_editor_key(editor, key, echo, echo_length);
        write_screen(echo, echo_length);
        if (done) {
            if (editor.escaped)
                return STREAM_ESCAPE;
            if (size > 0)
                std::memcpy(buffer, editor.text, editor.length + 1);
            return static_cast<int>(editor.length);
        }
    }
}

void stream_host_text(const char *text, char *shown, std::size_t size)
{
    host_text_for_screen(text, shown, size);
}

void stream_exit(int status, const char *farewell)
{
    flush_screen();
    restore_terminal();
    write_farewell(farewell);
    std::exit(status);
}
