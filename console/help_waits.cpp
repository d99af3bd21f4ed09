/*
 * Wraps the console's waits so that the help key is used up here: an interrupted line is resumed
 * in the stream, a single key is read again.
 */
#include "console/help_waits.h"

#include "console/console.h"
#include "console/key_help_box.h"
#include "console/signal_exit.h"
#include "console/stream.h"

namespace {

// The key given, or, while it is the help key, the box and the next key.
std::int16_t past_the_help(std::int16_t key)
{
    // Loops because the key read after the box may be the help key again.
    while (is_help_key(KEYS_ON_READING, key)) {
        show_key_help(KEYS_ON_READING);
        key = read_key();
    }
    return key;
}

} // namespace

line_result read_line(char *buffer, std::size_t size, std::size_t characters, std::uint32_t *unheld)
{
    int result = stream_read_line(buffer, size, characters, unheld);
    while (result == STREAM_HELP) {
        show_key_help(KEYS_ON_FORM);
        result = stream_resume_line(buffer, size, characters, unheld);
    }
    if (result == STREAM_SIGNAL)
        stream_exit_on_signal(keep_unsaved_persons());
    if (result == STREAM_ESCAPE)
        return LINE_ESCAPED;
    if (result == STREAM_BACK)
        return LINE_BACK;
    // Unlike read_key, which ends the program at the end of input, this leaves it to the caller.
    if (result == STREAM_END)
        return LINE_ENDED;
    return LINE_READ;
}

std::int16_t wait_reading_continue()
{
    // The prompt is written once, before the help check; after the box only read_key runs.
    return past_the_help(wait_key_continue());
}

std::int16_t wait_reading_title()
{
    return past_the_help(wait_key_title());
}

std::int16_t read_reading_key()
{
    return past_the_help(read_key());
}
