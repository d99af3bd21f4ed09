#include "terminal/terminal_io.h"

#include <cerrno>
#include <ctime>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/exit_status.h"
#include "console/messages.h"
#include "terminal/encoding.h"
#include "terminal/escape_sequences.h"
#include "terminal/renderer.h"
#include "terminal/terminfo.h"
#include "terminal/tty_session.h"
#include "terminal/write_all.h"

namespace {

constexpr int INPUT_TIMED_OUT = -1;
constexpr int INPUT_ENDED = -2;
constexpr int INPUT_INTERRUPTED = -3;  // the terminal changed while waiting
constexpr int INPUT_SIGNALLED = -4;    // a signal that ends the program came

// Shown alone while the terminal is too small: the size needed, then the
// size it has.
constexpr char SMALL_TERMINAL_NOTICE[] = "画面を %dx%d 以上にしてください（いまは %dx%d）";

terminal_sequences sequences;
screen_model screen;
renderer painter;
key_decoder keyboard;
bool started;
bool too_small;
bool notice_shown;
bool drawn_once;
bool enter_pending;  // the alternate screen, at the first picture
bool output_to_terminal;
output_buffer frame;
// The frame holds a picture not yet written (the start-up message), which
// the next frame goes on from, so that both reach the terminal in one write.
bool frame_held;

unsigned char input[256];
std::size_t input_length;
std::size_t input_taken;
bool input_ended;

// Keys typed ahead on a terminal (a paste, a held key, a slow link) are
// acted on before the screen is drawn again, so that a burst sends the
// final picture's difference alone; a flood is still drawn this often.
// Keys from a pipe are drawn one by one, as a script expects.
constexpr long long LONGEST_UNDRAWN_MICROSECONDS = 50000;
bool keys_from_terminal;
bool draw_owed;
long long owed_since;
// The last read filled the buffer: the terminal may hold more. Otherwise
// it held no more then, and asking again would cost a call per key.
bool input_filled;

[[noreturn]] void refuse(const char *reason)
{
    std::fprintf(stderr, "numeria: %s\n", reason);
    std::exit(STATUS_FAILURE);
}

// The terminal on standard output: big enough and able to address the
// cursor. A size nobody reports is taken from terminfo, else trusted.
// Returns its rows, 0 when unknown.
int check_terminal(bool have_terminfo)
{
    char reason[320];
    if (have_terminfo && !terminfo_can_address_cursor()) {
        const char *type = std::getenv("TERM");
        std::snprintf(reason, sizeof reason,
                      terminfo_string("cup") != nullptr
                          ? translated("needs a terminal with cursor addressing; TERM=%s has "
                                       "none it can use")
                          : translated("needs a terminal with cursor addressing; TERM=%s has none"),
                      type ? type : "");
        refuse(reason);
    }
    terminal_size size = tty_size();
    if ((size.columns <= 0 || size.rows <= 0) && have_terminfo)
        size = {terminfo_number("cols"), terminfo_number("lines")};
    if (size.columns <= 0 || size.rows <= 0)
        return 0;
    if (size.columns < NEEDED_COLUMNS || size.rows < NEEDED_ROWS) {
        std::snprintf(reason, sizeof reason,
                      translated("needs a terminal of at least %d columns and %d rows; this one "
                                 "has %d columns and %d rows"),
                      NEEDED_COLUMNS, NEEDED_ROWS, size.columns, size.rows);
        refuse(reason);
    }
    return size.rows;
}

// The screen's rows for a terminal's: the console's 25, or fewer.
int screen_rows_for(int terminal_rows)
{
    return terminal_rows > 0 && terminal_rows < SCREEN_ROWS ? terminal_rows : SCREEN_ROWS;
}

bool start_with(const terminal_charset &charset, key_source keys_from)
{
    bool drawn = renderer_open(painter, &sequences, charset);
    bool read = key_decoder_open(keyboard, charset, keys_from);
    if (drawn && read)
        return true;
    renderer_close(painter);
    key_decoder_close(keyboard);
    return false;
}

// A resize or a resume: the terminal's picture is lost, and the screen
// follows the terminal's rows while it is large enough.
void follow_terminal()
{
    bool resized = tty_take_resize();
    bool resumed = tty_take_resume();
    if (!resized && !resumed)
        return;
    terminal_size size = tty_size();
    if (size.columns > 0 && size.rows > 0) {
        too_small = size.columns < NEEDED_COLUMNS || size.rows < NEEDED_ROWS;
        if (!too_small)
            model_set_rows(screen, screen_rows_for(size.rows));
    }
    renderer_forget(painter);
    notice_shown = false;
}

// Appends text to the frame when it fits.
void add_to_frame(const char *text)
{
    std::size_t length = std::strlen(text);
    if (frame.length + length <= sizeof frame.bytes) {
        std::memcpy(frame.bytes + frame.length, text, length);
        frame.length += length;
    }
}

// The picture the terminal must show now, into the frame.
void compose()
{
    follow_terminal();
    if (!frame_held)
        frame.length = 0;
    frame_held = false;
    if (enter_pending) {
        add_to_frame(tty_enter_sequence());
        enter_pending = false;
    }
    if (too_small) {
        if (!notice_shown) {
            terminal_size size = tty_size();
            char notice[128];
            std::snprintf(notice, sizeof notice, SMALL_TERMINAL_NOTICE, NEEDED_COLUMNS,
                          NEEDED_ROWS, size.columns, size.rows);
            render_notice(painter, notice, frame);
            notice_shown = true;
        }
    } else {
        render(painter, screen, frame);
    }
}

// The picture into the frame, held for the next frame to go on from; its
// cursor is shown or hidden by that frame alone.
void compose_cells()
{
    follow_terminal();
    if (!frame_held)
        frame.length = 0;
    if (enter_pending) {
        add_to_frame(tty_enter_sequence());
        enter_pending = false;
    }
    if (!too_small)
        render_cells(painter, screen, frame);
    frame_held = true;
}

long long monotonic_microseconds();

void draw()
{
    compose();
    tty_write_screen(frame.bytes, frame.length, false);
    drawn_once = true;
    draw_owed = false;
}

// True when a byte of standard input can be read at once.
bool input_ready()
{
    pollfd descriptor{STDIN_FILENO, POLLIN, 0};
    return poll(&descriptor, 1, 0) > 0 && (descriptor.revents & POLLIN) != 0;
}

// The drawing before a key is read may wait while more keys typed on the
// terminal wait, unless it has waited long enough.
bool may_wait_to_draw(bool bytes_in_hand)
{
    if (!keys_from_terminal || !drawn_once || too_small)
        return false;
    if (draw_owed && monotonic_microseconds() - owed_since >= LONGEST_UNDRAWN_MICROSECONDS)
        return false;
    return bytes_in_hand || (input_filled && input_ready());
}

// Standard error on the terminal the screen is drawn on.
bool error_on_screen()
{
    struct stat error_status {};
    struct stat output_status {};
    return output_to_terminal && isatty(STDERR_FILENO) && fstat(STDERR_FILENO, &error_status) == 0
        && fstat(STDOUT_FILENO, &output_status) == 0 && error_status.st_rdev == output_status.st_rdev;
}

// The monotonic clock in microseconds (<chrono> cannot be compiled to
// CP932: it holds a "µ").
long long monotonic_microseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// How long poll may wait until deadline (null: for ever), in whole
// milliseconds rounded up, so that the wait does not end early.
int milliseconds_until(const long long *deadline)
{
    if (!deadline)
        return -1;
    long long left = *deadline - monotonic_microseconds();
    return left > 0 ? static_cast<int>((left + 999) / 1000) : 0;
}

// Waits until standard input can be read, or until deadline (null: for
// ever) on the monotonic clock, however often a signal interrupts the wait.
// INPUT_TIMED_OUT at the deadline, INPUT_INTERRUPTED when the terminal
// changed, else 0.
int wait_for_input(const long long *deadline)
{
    pollfd descriptors[] = {{STDIN_FILENO, POLLIN, 0}, {tty_signal_descriptor(), POLLIN, 0}};
    for (;;) {
        if (tty_exit_signal() != 0)
            return INPUT_SIGNALLED;
        if (tty_change_pending())
            return INPUT_INTERRUPTED;
        int ready = poll(descriptors, 2, milliseconds_until(deadline));
        if (ready > 0)
            return tty_exit_signal() != 0 ? INPUT_SIGNALLED : 0;
        if (ready == 0)
            return INPUT_TIMED_OUT;
        if (errno != EINTR)
            return 0;  // let read() report what is wrong
    }
}

// The next byte of standard input, INPUT_TIMED_OUT when none came by the
// deadline (null: no limit), INPUT_INTERRUPTED when the terminal changed
// meanwhile, INPUT_ENDED at its end, INPUT_SIGNALLED once a signal that
// ends the program arrived (a hung-up terminal's input ends too, but the
// signal says more).
int next_input_byte(const long long *deadline)
{
    while (input_taken == input_length) {
        if (tty_exit_signal() != 0)
            return INPUT_SIGNALLED;
        if (input_ended)
            return INPUT_ENDED;
        // Nothing is awaited with the screen not drawn.
        if (draw_owed && !may_wait_to_draw(false))
            draw();
        int waited = wait_for_input(deadline);
        if (waited != 0)
            return waited;
        ssize_t count = read(STDIN_FILENO, input, sizeof input);
        if (count > 0) {
            input_length = static_cast<std::size_t>(count);
            input_taken = 0;
            input_filled = input_length == sizeof input;
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            input_ended = true;
        }
    }
    return input[input_taken++];
}

// The next key as the decoder gives it, the screen redrawn whenever the
// terminal changes meanwhile. A wait for the rest of a sequence (or for
// a lone ESC to be Escape) keeps its deadline across those redraws.
bool next_key(key_event &key)
{
    bool waiting = false;
    long long deadline = 0;
    for (;;) {
        if (tty_exit_signal() != 0)
            return false;
        if (take_pending_key(keyboard, key))
            return true;
        int timeout_ms = key_decoder_timeout_ms(keyboard);
        if (timeout_ms < 0) {
            waiting = false;
        } else if (!waiting) {
            waiting = true;
            deadline = monotonic_microseconds() + 1000LL * timeout_ms;
        }
        int byte = next_input_byte(waiting ? &deadline : nullptr);
        if (byte == INPUT_SIGNALLED)
            return false;
        if (byte == INPUT_INTERRUPTED) {
            draw();
            continue;
        }
        waiting = false;  // the next byte has a wait of its own
        if (byte == INPUT_TIMED_OUT || byte == INPUT_ENDED) {
            if (key_timeout(keyboard, key))
                return true;
            if (byte == INPUT_ENDED)
                return false;
            continue;
        }
        if (feed_key_byte(keyboard, static_cast<unsigned char>(byte), key))
            return true;
    }
}

} // namespace

void open_terminal()
{
    if (started)
        return;
    started = true;
    // The encoding is all the layer takes from the locale.
    std::setlocale(LC_CTYPE, "");
    terminal_charset charset = charset_from_codeset(nl_langinfo(CODESET));
    bool have_terminfo = terminfo_setup();
    load_terminal_sequences(sequences, have_terminfo);
    model_open(screen);
    // A codeset iconv does not know is taken as UTF-8, as today's terminals are.
    key_source keys_from = isatty(STDIN_FILENO) ? KEYS_FROM_TERMINAL : KEYS_FROM_PIPE;
    if (!start_with(charset, keys_from) && !start_with(charset_from_codeset("UTF-8"), keys_from))
        refuse("iconv cannot convert from CP932 to UTF-8");
    keys_from_terminal = keys_from == KEYS_FROM_TERMINAL;
    bool output_is_terminal = isatty(STDOUT_FILENO);
    if (output_is_terminal)
        model_set_rows(screen, screen_rows_for(check_terminal(have_terminfo)));
    tty_start(sequences, output_is_terminal);
    painter.line_feed_keeps_column = output_is_terminal && !tty_output_processed();
    enter_pending = output_is_terminal;
    output_to_terminal = output_is_terminal;
}

void write_screen(const char *bytes, std::size_t length)
{
    if (!started)
        open_terminal();
    // The run's first picture (the start-up message) is shown before a clear
    // takes it away, as the console shows every write at once; after that,
    // what a screen shows before its wait is enough. The message is held
    // and goes out in one write with the picture after it: with the screen
    // that follows, or with a question's before its wait.
    for (; !drawn_once && length > 0; ++bytes, --length) {
        unsigned char byte = static_cast<unsigned char>(*bytes);
        if (model_clears_at(screen, byte) && model_holds_text(screen)) {
            compose_cells();
            drawn_once = true;
        }
        model_write(screen, bytes, 1);
    }
    model_write(screen, bytes, length);
}

screen_model &host_screen()
{
    if (!started)
        open_terminal();
    return screen;
}

void flush_screen()
{
    if (!started)
        return;
    model_finish(screen);
    draw();
}

bool read_keyboard(key_event &key)
{
    if (!started)
        open_terminal();
    model_finish(screen);
    if (!may_wait_to_draw(input_taken < input_length || keyboard.has_pending)) {
        draw();
    } else if (!draw_owed) {
        draw_owed = true;
        owed_since = monotonic_microseconds();
    }
    for (;;) {
        if (!next_key(key))
            return false;
        // Nothing may act unseen: keys typed while the screen cannot be
        // shown are dropped.
        if (!too_small)
            return true;
    }
}

iconv_t host_to_cp932()
{
    if (!started)
        open_terminal();
    return keyboard.to_cp932;
}

void leave_terminal()
{
    if (!started)
        return;
    model_finish(screen);
    compose();
    if (output_to_terminal)
        add_to_frame(tty_restore_sequence());
    tty_write_screen(frame.bytes, frame.length, true);
    tty_restore_modes();
}

void write_farewell(const char *text)
{
    if (!started || !text)
        return;
    frame.length = 0;
    render_plain_text(painter, text, frame);
    // A terminal that reads nothing may not keep the program from ending.
    if (error_on_screen())
        tty_write_screen(frame.bytes, frame.length, true);
    else
        write_all(STDERR_FILENO, frame.bytes, frame.length);
}
