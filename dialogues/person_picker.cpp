#include "dialogues/person_picker.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "register/person_table.h"

namespace {

constexpr const char *HEADING = "【 誰を占うの？ 】";
constexpr std::int16_t HEADING_COLUMN = 30;

constexpr const char *BORDER = "+---------------------------------------------------+";
constexpr const char *SIDE = "|                                                   |";
constexpr std::int16_t FRAME_COLUMN = 14;
constexpr std::int16_t FRAME_TOP_ROW = 2;
constexpr std::int16_t FRAME_BOTTOM_ROW = 19;

constexpr std::int16_t LIST_COLUMN = 15;
constexpr std::int16_t LIST_FIRST_ROW = 3;


// Row r of the page, in the given colour: a person, or blanks past the last.
void draw_row(std::int16_t page_top, std::int16_t row, bool highlighted)
{
    print(highlighted ? "\033[47m" : "\033[37m");
    move_cursor(LIST_COLUMN, static_cast<std::int16_t>(LIST_FIRST_ROW + row));
    int index = page_top + row;
    if (index >= person_count) {
        print("%50s", " ");
        return;
    }
    print(" %3d %-16s %-16s  %4ld/%2ld/%2ld ", index + 1, person_table.family_kanji[index],
          person_table.given_kanji[index], static_cast<long>(person_table.birth_year[index]),
          static_cast<long>(person_table.birth_month[index]),
          static_cast<long>(person_table.birth_day[index]));
}

void draw_page(std::int16_t page_top, std::int16_t cursor_row)
{
    for (std::int16_t row = 0; row < PICKER_ROWS; ++row)
        draw_row(page_top, row, row == cursor_row);
}

} // namespace

void draw_picker_frame()
{
    print("\033[37m");
    move_cursor(HEADING_COLUMN, 0);
    print("%s", HEADING);
    print("\033[32m");
    move_cursor(FRAME_COLUMN, FRAME_TOP_ROW);
    print("%s", BORDER);
    for (std::int16_t row = FRAME_TOP_ROW + 1; row < FRAME_BOTTOM_ROW; ++row) {
        move_cursor(FRAME_COLUMN, row);
        print("%s", SIDE);
    }
    move_cursor(FRAME_COLUMN, FRAME_BOTTOM_ROW);
    print("%s", BORDER);
}

std::int16_t pick_person()
{
    print("\033[2J");
    draw_picker_frame();
    std::int16_t page_top = 0;
    std::int16_t cursor_row = 0;
    draw_page(page_top, cursor_row);
    for (;;) {
        std::int16_t key = read_key();
        draw_row(page_top, cursor_row, false);
        if (key == KEY_ESCAPE)
            return -1;
        if (key == KEY_ENTER)
            return static_cast<std::int16_t>(page_top + cursor_row);
        if (key == KEY_CURSOR_DOWN && page_top + cursor_row + 1 < person_count)
            ++cursor_row;
        if (key == KEY_CURSOR_UP && page_top + cursor_row > 0)
            --cursor_row;
        if (cursor_row == PICKER_ROWS) {
            page_top = static_cast<std::int16_t>(page_top + PICKER_ROWS);
            cursor_row = 0;
            draw_page(page_top, cursor_row);
        } else if (cursor_row == -1) {
            page_top = static_cast<std::int16_t>(page_top - PICKER_ROWS);
            cursor_row = PICKER_ROWS - 1;
            draw_page(page_top, cursor_row);
        }
        draw_row(page_top, cursor_row, true);
    }
}
