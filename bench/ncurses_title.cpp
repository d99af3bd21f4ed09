// The reference program in curses: the title screen with its highlight,
// drawn and moved as a curses program does it (initscr, keypad, colours,
// refresh, endwin). Cursor down and up move the highlight; Enter or q ends.
#include <clocale>
#include <cstdio>
#include <ctime>

#include <curses.h>

#include "title_text.h"

namespace {

// Numbering starts at 1 because curses keeps pair 0 for the default colours.
enum pair_number : short { GREEN = 1, RED, WHITE };

void draw_item(int index, bool selected)
{
    // attrset replaces all attributes, so drawing an item unselected also takes its reverse away.
    attrset(COLOR_PAIR(WHITE) | (selected ? A_REVERSE : A_NORMAL));
    mvaddstr(ITEM_FIRST_ROW + index, ITEM_COLUMN, ITEM_LABELS[index]);
}

// Changes only the curses window; the terminal sees nothing until refresh.
void draw_title()
{
    std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    char date[64];
    std::snprintf(date, sizeof date, TITLE_DATE_FORMAT, today.tm_year + 1900, today.tm_mon + 1,
                  today.tm_mday);
    attrset(COLOR_PAIR(GREEN));
    mvaddstr(2, 24, TITLE_NAME);
    attrset(COLOR_PAIR(RED));
    // Continues at the cursor, directly after the name.
    addstr(TITLE_VERSION);
    attrset(COLOR_PAIR(WHITE));
    mvaddstr(3, 24, TITLE_AUTHOR);
    mvaddstr(0, 60, date);
    attrset(COLOR_PAIR(GREEN));
    int row = FRAME_FIRST_ROW;
    for (const char *line : FRAME_ROWS)
        mvaddstr(row++, FRAME_COLUMN, line);
    for (int index = 0; index < TITLE_ITEMS; ++index)
        draw_item(index, index == 0);
}

} // namespace

int main()
{
    // Must come before initscr, so that curses handles the UTF-8 labels by the environment's
    // locale.
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    start_color();
    init_pair(GREEN, COLOR_GREEN, COLOR_BLACK);
    init_pair(RED, COLOR_RED, COLOR_BLACK);
    init_pair(WHITE, COLOR_WHITE, COLOR_BLACK);
    // Set before erase, which fills the window with this background.
    bkgdset(COLOR_PAIR(WHITE));
    erase();
    draw_title();
    refresh();
    int selected = 0;
    for (;;) {
        int key = getch();
        // Leaving on ERR keeps the loop from spinning when input fails.
        if (key == '\r' || key == '\n' || key == 'q' || key == ERR)
            break;
        int next = selected;
        // The highlight stops at both ends: at item 3, cursor down leaves next at 3 and nothing is
        // redrawn.
        if (key == KEY_DOWN && selected < TITLE_ITEMS - 1)
            ++next;
        if (key == KEY_UP && selected > 0)
            --next;
        if (next != selected) {
            // Both items change in the window first and go out together in the one refresh below.
            draw_item(selected, false);
            draw_item(next, true);
            selected = next;
        }
        refresh();
    }
    endwin();
}
