#include "console/console.h"

#include <cstdarg>
#include <cstdio>

#include "console/stream.h"

namespace {

// Large enough for the longest line any screen writes, a full path included.
constexpr std::size_t PRINT_BUFFER_BYTES = 8192;

void wait_key_with_prompt(std::int16_t column, const char *prompt)
{
    print("\033[36m");
    move_cursor(column, 21);
    print("%s", prompt);
    print("\033[33m");
    print("☆");
    print("\033[37m");
    read_key();
}

} // namespace

void print(const char *format, ...)
{
    char text[PRINT_BUFFER_BYTES];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    std::size_t bytes = static_cast<std::size_t>(length);
    stream_write(text, bytes < sizeof text ? bytes : sizeof text - 1);
}

void move_cursor(std::int16_t column, std::int16_t row)
{
    print("\033[%d;%dH", row + 1, column + 1);
}

std::int16_t read_key()
{
    int key = stream_read_key();
    if (key == STREAM_END)
        end_program(0);
    return static_cast<std::int16_t>(key);
}

line_result read_line(char *buffer, std::size_t size)
{
    int result = stream_read_line(buffer, size);
    if (result == STREAM_ESCAPE)
        return LINE_ESCAPED;
    return result >= 0 ? LINE_READ : LINE_ENDED;
}

void wait_key_continue()
{
    wait_key_with_prompt(23, "何かキーを押したら先に進むのだぁ！");
}

void wait_key_title()
{
    wait_key_with_prompt(19, "何かキーを押したらタイトルに戻るのだぁ！");
}

void text_from_host(const char *text, char *shown, std::size_t size)
{
    stream_host_text(text, shown, size);
}

void end_program(int status)
{
    print("\033[2J");
    print("\033[>5l");
    stream_exit(status, nullptr);
}
