// The stream seam for the real program: the PC-98 stream goes into the
// screen model and out through the renderer, keys come from the terminal's
// decoder.
#include <cstdlib>
#include <cstring>

#include "console/stream.h"
#include "terminal/encoding.h"
#include "terminal/line_editor.h"
#include "terminal/screen_model.h"
#include "terminal/terminal_io.h"
#include "terminal/tty_session.h"

void stream_write(const char *bytes, std::size_t length)
{
    write_screen(bytes, length);
}

namespace {

// The line being read, and the last one read.
line_editor editor;

// Why no key came.
int no_key()
{
    // read_keyboard returns false both for ended input and for a signal; the noted signal tells
    // them apart, and wins when both hold.
    return tty_exit_signal() != 0 ? STREAM_SIGNAL : STREAM_END;
}

} // namespace

int stream_read_key(int *trail_byte, std::uint32_t *unheld)
{
    key_event key{};
    *trail_byte = 0;
    *unheld = 0;
    if (!read_keyboard(key))
        return no_key();
    *trail_byte = key.length > 1 ? key.bytes[1] : 0;
    *unheld = key.unheld;
    return key.bytes[0];
}

int stream_read_line(char *buffer, std::size_t size, std::size_t characters, std::uint32_t *unheld)
{
    line_editor_begin(editor, size, host_screen());
    line_editor_limit_characters(editor, characters);
    if (size > 0)
        line_editor_put_text(editor, host_screen(), buffer);
    return stream_resume_line(buffer, size, characters, unheld);
}

int stream_resume_line(char *buffer, std::size_t size, std::size_t characters, std::uint32_t *unheld)
{
    editor.help = false;
    flush_screen();
    for (;;) {
        key_event key{};
        if (!read_keyboard(key))
            return no_key();
        if (line_editor_key(editor, host_screen(), key)) {
            if (editor.help)
                return STREAM_HELP;
            if (editor.escaped)
                return STREAM_ESCAPE;
            if (editor.back)
                return STREAM_BACK;
            if (size > 0)
                std::memcpy(buffer, editor.text, editor.length + 1);
            for (std::size_t index = 0; unheld != nullptr && index < characters; ++index)
                unheld[index] = index < editor.characters ? editor.unheld[index] : 0;
            return static_cast<int>(editor.length);
        }
    }
}

namespace {

// The picture a box covers, while it is shown.
screen_model kept_screen;

} // namespace

void stream_keep_screen()
{
    model_finish(host_screen());
    kept_screen = host_screen();
}

// The renderer draws the difference at the next flush: only the cells the
// box covered go to the terminal again. A resize meanwhile applies to the
// kept picture as it did to the shown one.
void stream_restore_screen()
{
    screen_model &screen = host_screen();
    int rows = screen.rows;
    screen = kept_screen;
    if (screen.rows != rows)
        model_set_rows(screen, rows);
}

void stream_host_text(const char *text, char *shown, std::size_t size)
{
    convert_for_screen(host_to_cp932(), text, shown, size);
}

void stream_exit(int status, const char *farewell)
{
    // Must come first: the farewell would otherwise go to the alternate screen and vanish with it.
    leave_terminal();
    write_farewell(farewell);
    std::exit(status);
}

int stream_pending_signal()
{
    return tty_exit_signal();
}

void stream_defer_breaks(bool deferred)
{
    tty_defer_breaks(deferred);
}

void stream_exit_on_signal(const char *farewell)
{
    leave_terminal();
    write_farewell(farewell);
    // Raises the noted signal again under its default action, or exits with a status for those
    // that would dump core.
    tty_end_on_exit_signal();
}
