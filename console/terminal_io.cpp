/*
 * Carries bytes between the standard descriptors and the two converters: the translator for
 * output, the key decoder for input. Screen text collects in a pending buffer that goes out when
 * it runs short of room or on a flush, and reading a key flushes first. Input is read in blocks
 * and fed to the decoder one byte at a time until a key is complete. Writing or reading opens the
 * terminal on first use, and that must set the started flag before the converters are used.
 */
#include "console/terminal_io.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

#include "console/terminal.h"
#include "console/translate.h"

namespace {

// Negative, so that none can be mistaken for an input byte, 0 to 255.
constexpr int INPUT_TIMED_OUT = -1;
constexpr int INPUT_ENDED = -2;
constexpr int INPUT_SIGNALLED = -3;

translator screen;
key_decoder keyboard;
bool started;
output_buffer pending_output;
output_buffer farewell_output;

unsigned char input[256];
// Bytes from input_taken up to input_length are read but not yet decoded; equal values mean the
// block is used up. After a read of 3 bytes, three calls are served without waiting and the fourth
// polls again.
std::size_t input_length;
std::size_t input_taken;
bool input_ended;

void send_pending_output()
{
    write_all(STDOUT_FILENO, pending_output.bytes, pending_output.length);
    pending_output.length = 0;
}

// Waits until standard input can be read, or timeout_ms (negative: for
// ever), or a signal that ends the program arrived. False on a timeout.
bool wait_for_input(int timeout_ms)
{
    // poll skips a negative descriptor, so a missing signal pipe leaves just the keyboard watched.
    pollfd descriptors[] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signal_descriptor(), POLLIN, 0}};
    for (;;) {
        // Tested again after each interrupted poll. A signal landing between this test and poll
        // still wakes it, through the byte its handler writes to the pipe.
        if (terminal_exit_signal() != 0)
            return true;
        int ready = poll(descriptors, 2, timeout_ms);
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return true;  // let read() report what is wrong
    }
}

// The next byte of standard input, INPUT_TIMED_OUT when none came within
// timeout_ms (negative: no limit), INPUT_ENDED at its end, INPUT_SIGNALLED
// once a signal that ends the program arrived (a hung-up terminal's input
// ends too, but the signal says more).
int next_input_byte(int timeout_ms)
{
    while (input_taken == input_length) {
        if (terminal_exit_signal() != 0)
            return INPUT_SIGNALLED;
        if (input_ended)
            return INPUT_ENDED;
        if (!wait_for_input(timeout_ms))
            return INPUT_TIMED_OUT;
        // The wait also succeeds for a signal, when there may be nothing to read; without this
        // second test read could block.
        if (terminal_exit_signal() != 0)
            return INPUT_SIGNALLED;
        ssize_t count = read(STDIN_FILENO, input, sizeof input);
        if (count > 0) {
            input_length = static_cast<std::size_t>(count);
            input_taken = 0;
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            // Remembered, so later calls report the end without reading again. An interrupted or
            // empty-handed read leaves the flag alone and the loop waits once more.
            input_ended = true;
        }
    }
    return input[input_taken++];
}

// The translator writes one step at a time: room for it, sending what is held.
void make_room_for_a_step()
{
    if (pending_output.length + TRANSLATE_STEP_BYTES > sizeof pending_output.bytes)
        send_pending_output();
}

} // namespace

void write_all(int descriptor, const char *bytes, std::size_t length)
{
    while (length > 0) {
        ssize_t written = write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        // A write may take just part of the bytes; the rest goes out in the next round.
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

bool start_terminal_io(const terminal_sequences *sequences, const terminal_charset &charset,
                       key_source keys_from)
{
    bool screen_open = translator_open(screen, sequences, charset);
    bool keyboard_open = key_decoder_open(keyboard, charset, keys_from);
    // UTF-8 and CP932 are accepted without an output converter; any other encoding needs one.
    started = screen_open && keyboard_open && (charset.encoding == ENCODING_UTF8
                                               || charset.encoding == ENCODING_CP932
                                               || screen.to_terminal != NO_CONVERTER);
    // Both halves are closed on failure, so that the caller can try again with another charset, as
    // open_terminal does with UTF-8.
    if (!started) {
        translator_close(screen);
        key_decoder_close(keyboard);
    }
    return started;
}

void apply_terminal_resize()
{
    int rows = 0;
    const char *region = nullptr;
    // started is tested first: asking for the resize clears its flag, and the change would be lost
    // before the translator is open.
    if (!started || !take_terminal_resize(&rows, &region))
        return;
    make_room_for_a_step();
    translator_resize(screen, rows, region, pending_output);
}

void write_screen(const char *bytes, std::size_t length)
{
    if (!started)
        open_terminal();
    apply_terminal_resize();
    while (length > 0) {
        std::size_t taken = translate(screen, bytes, length, pending_output);
        bytes += taken;
        length -= taken;
        // Bytes left over mean translate stopped early, so the buffer is emptied before it goes
        // on. The last piece stays pending until a flush or a later write.
        if (length > 0)
            send_pending_output();
    }
}

void flush_screen()
{
    if (!started)
        return;
    apply_terminal_resize();
    make_room_for_a_step();
    translate_finish(screen, pending_output);
    send_pending_output();
}

bool read_keyboard(key_event &key)
{
    if (!started)
        open_terminal();
    // Whatever prompts for the key must be visible before the wait begins.
    flush_screen();
    for (;;) {
        if (terminal_exit_signal() != 0)
            return false;
        // Keys the decoder already holds come first; otherwise the loop could wait for input with
        // a key ready.
        if (take_pending_key(keyboard, key))
            return true;
        int byte = next_input_byte(key_decoder_timeout_ms(keyboard));
        if (byte == INPUT_SIGNALLED)
            return false;
        if (byte == INPUT_TIMED_OUT || byte == INPUT_ENDED) {
            // The end of input counts as a timeout too, so a key still held unfinished is
            // delivered before false is returned.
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

void host_text_for_screen(const char *text, char *shown, std::size_t size)
{
    if (!started)
        open_terminal();
    // Borrows the keyboard's converter, since host text needs the same direction as typed text:
    // into CP932.
    convert_for_screen(keyboard.to_cp932, text, shown, size);
}

void screen_cursor(int *column, int *row)
{
    *column = screen.column;
    *row = screen.row;
}

void set_screen_rows(int rows)
{
    translator_set_rows(screen, rows);
}

int screen_rows()
{
    return screen.rows;
}

void write_farewell(const char *text)
{
    if (!started || !text)
        return;
    // A buffer of its own keeps the farewell, bound for standard error, apart from pending screen
    // output.
    farewell_output.length = 0;
    translate_plain_text(screen, text, farewell_output);
    write_all(STDERR_FILENO, farewell_output.bytes, farewell_output.length);
}
