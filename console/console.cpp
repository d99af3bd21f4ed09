#include "console/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/exit_status.h"
#include "console/key_codes.h"
#include "console/screen_size.h"
#include "console/sequences.h"
#include "console/signal_exit.h"
#include "console/sjis.h"
#include "console/stream.h"

namespace {

// Large enough for the longest line any screen writes, a full path included.
constexpr std::size_t PRINT_BUFFER_BYTES = 8192;

// The formatted text's length, as much of it as the buffer holds.
std::size_t format_text(char (&text)[PRINT_BUFFER_BYTES], const char *format, va_list arguments)
{
    // vsnprintf returns the length the whole text would have had, so a text of 9000 bytes gives
    // 9000 here and 8191 below. A formatting error gives 0, and nothing is written.
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    if (length < 0)
        return 0;
    std::size_t bytes = static_cast<std::size_t>(length);
    return bytes < sizeof text ? bytes : sizeof text - 1;
}

constexpr char ESCAPE = '\033';

// The length of the escape sequence at text[at] ("ESC [", parameters and
// intermediates, a final byte), or 0 when none begins there.
std::size_t sequence_length(const char *text, std::size_t length, std::size_t at)
{
    if (text[at] != ESCAPE || at + 1 >= length || text[at + 1] != '[')
        return 0;
    // For "ESC [31m" the scan stops at index 4, the "m", and the result is 5. A sequence without
    // its final byte gives 0, and its ESC is then counted as an ordinary character.
    std::size_t end = at + 2;
    while (end < length && static_cast<unsigned char>(text[end]) >= 0x20
           && static_cast<unsigned char>(text[end]) <= 0x3F)
        ++end;
    return end < length ? end + 1 - at : 0;
}

// Leaves out, in place, the characters of text that would reach end_column;
// returns the length kept.
std::size_t cut_to_columns(char *text, std::size_t length, int column, int end_column)
{
    // kept never passes at, so copying forward cannot overwrite bytes still to be read.
    std::size_t kept = 0;
    bool full = false;
    for (std::size_t at = 0; at < length;) {
        std::size_t width = sequence_length(text, length, at);
        bool sequence = width > 0;
        // A double-byte character takes two columns and is kept or dropped whole; a lead byte
        // without a valid trail byte counts as one.
        if (!sequence)
            width = sjis_is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < length
                            && sjis_is_trail_byte(static_cast<unsigned char>(text[at + 1]))
                        ? 2
                        : 1;
        if (text[at] == '\n') {
            column = 0;
            full = false;
        } else if (!sequence) {
            // Once one character does not fit, the rest of the line goes too, even a narrower one:
            // at column 78 with end_column 79, a double-byte character is dropped and so is an "a"
            // after it. Sequences skip this test, so colour changes in the dropped part still take
            // effect.
            full = full || column + static_cast<int>(width) > end_column;
            if (full) {
                at += width;
                continue;
            }
            column += static_cast<int>(width);
        }
        for (std::size_t byte = 0; byte < width; ++byte)
            text[kept++] = text[at + byte];
        at += width;
    }
    return kept;
}

// Full-width Latin letters and the full-width solidus, as a Japanese input
// method left on types them: Ａ 82 60 to Ｚ 82 79, ａ 82 81 to ｚ 82 9A, ／ 81 5E.
constexpr int FULL_WIDTH_LEAD = 0x82;
constexpr int FULL_WIDTH_UPPER_A = 0x60, FULL_WIDTH_UPPER_Z = 0x79;
constexpr int FULL_WIDTH_LOWER_A = 0x81, FULL_WIDTH_LOWER_Z = 0x9A;
constexpr int SIGN_LEAD = 0x81;
constexpr int FULL_WIDTH_SOLIDUS = 0x5E;
constexpr int FULL_WIDTH_QUESTION_MARK = 0x48;

// The ASCII key a full-width key stands for, else the key as it is.
std::int16_t narrowed_key(std::int16_t key, int trail)
{
    if (key == FULL_WIDTH_LEAD && trail >= FULL_WIDTH_UPPER_A && trail <= FULL_WIDTH_UPPER_Z)
        return static_cast<std::int16_t>('A' + (trail - FULL_WIDTH_UPPER_A));
    if (key == FULL_WIDTH_LEAD && trail >= FULL_WIDTH_LOWER_A && trail <= FULL_WIDTH_LOWER_Z)
        return static_cast<std::int16_t>('a' + (trail - FULL_WIDTH_LOWER_A));
    if (key == SIGN_LEAD && trail == FULL_WIDTH_SOLIDUS)
        return '/';
    if (key == SIGN_LEAD && trail == FULL_WIDTH_QUESTION_MARK)
        return '?';
    return key;
}

constexpr char CONTINUE_PROMPT[] = "何かキーを押したら先に進むのだぁ！";
constexpr char TITLE_PROMPT[] = "何かキーを押したらタイトルに戻るのだぁ！";

// Leaves the colour white for whatever is printed next.
std::int16_t wait_key_with_prompt(std::int16_t column, const char *prompt)
{
    print(CONSOLE_CYAN);
    move_cursor(column, PROMPT_ROW);
    print("%s", prompt);
    print(CONSOLE_YELLOW);
    print("☆");
    print(CONSOLE_WHITE);
    return read_key();
}

} // namespace

void print(const char *format, ...)
{
    char text[PRINT_BUFFER_BYTES];
    va_list arguments;
    va_start(arguments, format);
    std::size_t length = format_text(text, format, arguments);
    va_end(arguments);
    stream_write(text, length);
}

// column only tells where the text will begin; the cursor must already be there. From column 70 to
// end_column 80, ten columns are kept on the first line, while lines after a newline count from 0.
void print_cut(std::int16_t column, std::int16_t end_column, const char *format, ...)
{
    char text[PRINT_BUFFER_BYTES];
    va_list arguments;
    va_start(arguments, format);
    std::size_t length = format_text(text, format, arguments);
    va_end(arguments);
    stream_write(text, cut_to_columns(text, length, column, end_column));
}

void move_cursor(std::int16_t column, std::int16_t row)
{
    print(CONSOLE_CURSOR_TO, row + 1, column + 1);
}

namespace {

// A key, its trail byte and what Shift-JIS lacks of it; the end of input
// and signals end the program.
std::int16_t read_key_and_trail(int *trail, std::uint32_t *unheld)
{
    int key = stream_read_key(trail, unheld);
    if (key == STREAM_SIGNAL)
        stream_exit_on_signal(keep_unsaved_persons());
    if (key == STREAM_END)
        end_at_end_of_input();
    return static_cast<std::int16_t>(key);
}

} // namespace

std::int16_t read_key()
{
    int trail = 0;
    std::uint32_t unheld = 0;
    return read_key_and_trail(&trail, &unheld);
}

std::int16_t read_key(char *character, std::uint32_t *unheld)
{
    int trail = 0;
    std::uint32_t code_point = 0;
    std::int16_t key = read_key_and_trail(&trail, &code_point);
    character[0] = static_cast<char>(key);
    character[1] = static_cast<char>(trail);
    character[2] = '\0';
    if (unheld != nullptr)
        *unheld = code_point;
    return key;
}

std::int16_t read_command_key()
{
    int trail = 0;
    std::uint32_t unheld = 0;
    std::int16_t key = read_key_and_trail(&trail, &unheld);
    return narrowed_key(key, trail);
}

std::int16_t read_answer_key(const char *answers)
{
    for (;;) {
        std::int16_t key = read_command_key();
        if (key == PC_KEY_ESCAPE)
            return key;
        if (key >= 'a' && key <= 'z')
            key = static_cast<std::int16_t>(key - 'a' + 'A');
        // strchr would find the zero byte that ends answers.
        if (key != 0 && std::strchr(answers, key) != nullptr)
            return key;
    }
}

std::int16_t wait_key_continue()
{
    return wait_key_with_prompt(23, CONTINUE_PROMPT);
}

std::int16_t wait_key_title()
{
    return wait_key_with_prompt(19, TITLE_PROMPT);
}

void end_at_end_of_input()
{
    // keep_unsaved_persons runs before end_program clears the screen, being evaluated as its
    // argument.
    end_program(STATUS_DONE, keep_unsaved_persons());
}

void end_program(int status, const char *farewell)
{
    print(CONSOLE_CLEAR_SCREEN);
    print(CONSOLE_SHOW_CURSOR);
    stream_exit(status, farewell);
}
