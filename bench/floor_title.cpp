// The floor: the least a program can do to show the title screen. Raw mode,
// the title's prepared bytes in one write, one key read, the terminal back.
// Built with FAIR_FLOOR, the fair floor: what any program of numeria's kind
// must do besides, dynamically linked as it is (the C library, libtinfo):
// the locale taken (setlocale) and the terminal's entry read (setupterm).
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <termios.h>
#include <unistd.h>

#include "title_text.h"

#ifdef FAIR_FLOOR
#include <term.h>
#endif

namespace {

// Appends text to the prepared bytes.
void add(char *bytes, std::size_t size, const char *text)
{
    // The text's end is found afresh on each call, so the buffer must already hold a terminated
    // string. The room passed on is what remains after it, and snprintf cuts text that does not
    // fit and still terminates.
    std::size_t used = std::strlen(bytes);
    std::snprintf(bytes + used, size - used, "%s", text);
}

// Takes zero-based places, while the terminal counts from one and wants the row first: (24, 2)
// becomes "ESC [3;25H".
void add_at(char *bytes, std::size_t size, int column, int row, const char *colour, const char *text)
{
    char move[32];
    std::snprintf(move, sizeof move, "\033[%d;%dH", row + 1, column + 1);
    add(bytes, size, move);
    add(bytes, size, colour);
    add(bytes, size, text);
}

} // namespace

int main()
{
#ifdef FAIR_FLOOR
    std::setlocale(LC_ALL, "");
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != 0)
        return 1;
#endif
    static char bytes[4096];
    std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    char date[64];
    std::snprintf(date, sizeof date, TITLE_DATE_FORMAT, today.tm_year + 1900, today.tm_mon + 1,
                  today.tm_mday);
    const char *green = "\033[32m";
    const char *white = "\033[37m";
    add(bytes, sizeof bytes, "\033[?1049h\033[?25l\033[0;37;40m\033[H\033[2J");
    add_at(bytes, sizeof bytes, 24, 2, green, TITLE_NAME);
    add(bytes, sizeof bytes, "\033[31m");
    add(bytes, sizeof bytes, TITLE_VERSION);
    add_at(bytes, sizeof bytes, 24, 3, white, TITLE_AUTHOR);
    add_at(bytes, sizeof bytes, 60, 0, "", date);
    int row = FRAME_FIRST_ROW;
    for (const char *line : FRAME_ROWS)
        add_at(bytes, sizeof bytes, FRAME_COLUMN, row++, green, line);
    for (int index = 0; index < TITLE_ITEMS; ++index)
        add_at(bytes, sizeof bytes, ITEM_COLUMN, ITEM_FIRST_ROW + index,
               index == 0 ? "\033[37;7m" : "\033[0;37;40m", ITEM_LABELS[index]);

    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    if (write(STDOUT_FILENO, bytes, std::strlen(bytes)) < 0)
        return 1;
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) < 0)
        return 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    const char restore[] = "\033[0m\033[?25h\033[?1049l";
    return write(STDOUT_FILENO, restore, sizeof restore - 1) < 0;
}
