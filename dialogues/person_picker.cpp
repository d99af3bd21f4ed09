#include "dialogues/person_picker.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "console/sjis.h"
#include "dialogues/registration_form.h"
#include "register/person_table.h"

namespace {

constexpr const char *HEADING = "【 誰を占うの？ 】";
constexpr std::int16_t HEADING_COLUMN = 30;

constexpr const char *BORDER = "+---------------------------------------------------+";
constexpr const char *SIDE = "|                                                   |";
constexpr std::int16_t FRAME_COLUMN = 14;
constexpr std::int16_t FRAME_RIGHT_COLUMN = 66;
constexpr std::int16_t FRAME_TOP_ROW = 2;
constexpr std::int16_t FRAME_BOTTOM_ROW = 19;

constexpr std::int16_t LIST_COLUMN = 15;
constexpr std::int16_t LIST_FIRST_ROW = 3;

// The line under the frame: the keys, or the question before a deletion.
constexpr std::int16_t HELP_ROW = FRAME_BOTTOM_ROW + 1;
constexpr std::int16_t HELP_COLUMN = 22;
// As far as the screen's right edge.
constexpr const char *HELP_BLANKS =
    "                                                                  ";

struct key_help {
    const char *key;
    const char *action;
};

constexpr key_help KEY_HELP[] = {
    {"Enter", ":占う"},
    {"E", ":修正"},
    {"Del", ":削除"},
    {"K", ":内訳"},
    {"T", ":年表"},
    {"Esc", ":戻る"},
};

constexpr const char *DELETE_QUESTION = "この人を削除しますか？(Y/N):";


// Row r of the page, in the given colour: a person, or blanks past the last.
// The blanks cover the frame's whole inside, as a person row does: one
// fewer would leave the last cell of a highlight that stood there reversed.
void draw_row(std::int16_t page_top, std::int16_t row, bool highlighted)
{
    print(highlighted ? "\033[47m" : "\033[37m");
    move_cursor(LIST_COLUMN, static_cast<std::int16_t>(LIST_FIRST_ROW + row));
    int index = page_top + row;
    if (index >= person_count) {
        print("%51s", " ");
        return;
    }
    char family[KANJI_NAME_BYTES];
    char given[KANJI_NAME_BYTES];
    printable_copy(family, sizeof family, person_table.family_kanji[index]);
    printable_copy(given, sizeof given, person_table.given_kanji[index]);
    // A long year would push the row over the frame: it stops inside.
    print_cut(LIST_COLUMN, FRAME_RIGHT_COLUMN, " %3d %-16s %-16s  %4ld/%2ld/%2ld ", index + 1, family,
              given, static_cast<long>(person_table.birth_year[index]),
              static_cast<long>(person_table.birth_month[index]),
              static_cast<long>(person_table.birth_day[index]));
}

void draw_page(std::int16_t page_top, std::int16_t cursor_row)
{
    for (std::int16_t row = 0; row < PICKER_ROWS; ++row)
        draw_row(page_top, row, row == cursor_row);
}

void clear_help_line()
{
    print("\033[37m");
    move_cursor(FRAME_COLUMN, HELP_ROW);
    print("%s", HELP_BLANKS);
    move_cursor(HELP_COLUMN, HELP_ROW);
}

void draw_key_help()
{
    clear_help_line();
    bool first = true;
    for (const key_help &help : KEY_HELP) {
        print("\033[32m");
        print(first ? "%s" : "  %s", help.key);
        print("\033[37m");
        print("%s", help.action);
        first = false;
    }
}

// Asks on the help line whether the highlighted person goes: true on Y.
bool confirm_deletion()
{
    clear_help_line();
    print("%s", DELETE_QUESTION);
    for (;;) {
        std::int16_t key = read_key();
        if (key == 'Y' || key == 'y')
            return true;
        if (key == 'N' || key == 'n' || key == KEY_ESCAPE)
            return false;
    }
}

// The page and row that show person index.
void place_highlight(int index, std::int16_t *page_top, std::int16_t *cursor_row)
{
    *page_top = static_cast<std::int16_t>(index / PICKER_ROWS * PICKER_ROWS);
    *cursor_row = static_cast<std::int16_t>(index % PICKER_ROWS);
}

// Moves the highlight to person index, drawing the page when it changes.
void move_highlight(int index, std::int16_t *page_top, std::int16_t *cursor_row)
{
    std::int16_t old_page = *page_top;
    place_highlight(index, page_top, cursor_row);
    if (*page_top != old_page)
        draw_page(*page_top, *cursor_row);
}

void draw_picker(std::int16_t page_top, std::int16_t cursor_row)
{
    print("\033[2J");
    draw_picker_frame();
    draw_key_help();
    draw_page(page_top, cursor_row);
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

std::int16_t pick_person(int first, picker_choice *choice)
{
    std::int16_t page_top = 0;
    std::int16_t cursor_row = 0;
    if (first > 0 && first < person_count)
        place_highlight(first, &page_top, &cursor_row);
    if (choice)
        *choice = PICKED_READING;
    draw_picker(page_top, cursor_row);
    for (;;) {
        std::int16_t key = read_key();
        draw_row(page_top, cursor_row, false);
        int index = page_top + cursor_row;
        if (key == KEY_ESCAPE)
            return -1;
        if (key == KEY_ENTER)
            return static_cast<std::int16_t>(index);
        if (choice && (key == 'K' || key == 'k' || key == 'T' || key == 't')) {
            *choice = key == 'K' || key == 'k' ? PICKED_WORKING : PICKED_TIMELINE;
            return static_cast<std::int16_t>(index);
        }
        if (key == KEY_CURSOR_DOWN && index + 1 < person_count)
            ++cursor_row;
        if (key == KEY_CURSOR_UP && index > 0)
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
        if (key == KEY_PAGE_DOWN)
            move_highlight(index + PICKER_ROWS < person_count ? index + PICKER_ROWS : person_count - 1,
                           &page_top, &cursor_row);
        if (key == KEY_PAGE_UP)
            move_highlight(index >= PICKER_ROWS ? index - PICKER_ROWS : 0, &page_top, &cursor_row);
        if (key == KEY_HOME)
            move_highlight(0, &page_top, &cursor_row);
        if (key == KEY_END)
            move_highlight(person_count - 1, &page_top, &cursor_row);
        if (key == KEY_DELETE || key == 'D' || key == 'd') {
            draw_row(page_top, cursor_row, true);
            if (confirm_deletion()) {
                delete_person(index);
                if (person_count == 0)
                    return -1;
                place_highlight(index < person_count ? index : person_count - 1, &page_top,
                                &cursor_row);
                draw_page(page_top, cursor_row);
            }
            draw_key_help();
        }
        if (key == 'E' || key == 'e') {
            edit_person(index);
            draw_picker(page_top, cursor_row);
        }
        draw_row(page_top, cursor_row, true);
    }
}
