#include "dialogues/person_picker.h"

#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/console.h"
#include "console/key_help_box.h"
#include "console/key_table.h"
#include "console/sequences.h"
#include "console/sjis.h"
#include "dialogues/kana_search.h"
#include "dialogues/registration_form.h"
#include "register/person_search.h"
#include "register/person_table.h"
#include "terminal/input_marks.h"

namespace {

// The picker's heading and keys, and the person it marks (-1 for none):
// the reading's picker, or that of a pair's second person.
struct picker_view {
    const char *heading;
    std::int16_t heading_column;
    key_screen keys;
    int marked;
};

constexpr picker_view READING_VIEW = {"【 誰を占うの？ 】", 30, KEYS_ON_PICKER, -1};
constexpr const char *PARTNER_HEADING = "【 誰との相性を見るの？ 】";
constexpr std::int16_t PARTNER_HEADING_COLUMN = 27;

picker_view view = READING_VIEW;

constexpr const char *BORDER = "+---------------------------------------------------+";
constexpr const char *SIDE = "|                                                   |";
constexpr std::int16_t FRAME_COLUMN = 14;
constexpr std::int16_t FRAME_RIGHT_COLUMN = 66;
constexpr std::int16_t FRAME_TOP_ROW = 2;
constexpr std::int16_t FRAME_BOTTOM_ROW = 19;

constexpr std::int16_t LIST_COLUMN = 15;
constexpr std::int16_t LIST_FIRST_ROW = 3;

// The two rows under the frame: the keys, the question before a deletion,
// or the search line.
constexpr std::int16_t HELP_ROW = FRAME_BOTTOM_ROW + 1;
constexpr std::int16_t HELP_ROWS = 2;
constexpr std::int16_t QUESTION_COLUMN = 22;
// The keys are laid out from the first row on, as many to a row as fit in
// HELP_WIDTH columns, each row centred under the frame.
constexpr std::int16_t HELP_CENTRE_COLUMN = 40;
constexpr int HELP_WIDTH = 78;
constexpr const char *HELP_BLANKS =
    "                                                                              ";

// More than the picker's key line names.
constexpr std::size_t HELP_ENTRIES = 32;

// The question names the person, as the list shows the names.
constexpr const char *DELETE_QUESTION = "この人（%s）を削除しますか？(Y/N):";
constexpr const char *DELETE_QUESTION_NAMELESS = "この人を削除しますか？(Y/N):";

// Where the list stands, on the frame's bottom edge: page of pages, persons.
constexpr const char *PAGE_INDICATOR = " %d/%dページ  %d人 ";
constexpr std::int16_t PAGE_INDICATOR_END_COLUMN = FRAME_RIGHT_COLUMN - 1;

// The search line: what was typed, and the word when no one matches.
constexpr const char *SEARCH_LABEL = "検索:";
constexpr const char *NO_MATCH = "見つかりません";
constexpr std::size_t SEARCH_TEXT_BYTES = 41;

// Row r of the page, in the given colour: a person, or blanks past the last.
// The blanks cover the frame's whole inside, as a person row does: one
// fewer would leave the last cell of a highlight that stood there reversed.
void draw_row(std::int16_t page_top, std::int16_t row, bool highlighted)
{
    print(highlighted ? CONSOLE_REVERSED_WHITE : CONSOLE_WHITE);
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
    // The marked person, yellow and with a star in the row's first blank.
    const bool marked = index == view.marked;
    if (marked && !highlighted)
        print(CONSOLE_YELLOW);
    // A long year would push the row over the frame: it stops inside.
    print_cut(LIST_COLUMN, FRAME_RIGHT_COLUMN, "%c%3d %-16s %-16s  %4ld/%2ld/%2ld ", marked ? '*' : ' ', index + 1, family,
              given, static_cast<long>(person_table.birth_year[index]),
              static_cast<long>(person_table.birth_month[index]),
              static_cast<long>(person_table.birth_day[index]));
}

// The page and the count on the bottom edge, over the border drawn anew
// (the count may have lost a digit).
void draw_page_indicator(std::int16_t page_top)
{
    char indicator[64];
    int pages = (person_count + PICKER_ROWS - 1) / PICKER_ROWS;
    int length = std::snprintf(indicator, sizeof indicator, PAGE_INDICATOR,
                               page_top / PICKER_ROWS + 1, pages, static_cast<int>(person_count));
    print(CONSOLE_GREEN);
    move_cursor(FRAME_COLUMN, FRAME_BOTTOM_ROW);
    print("%s", BORDER);
    print(CONSOLE_WHITE);
    move_cursor(static_cast<std::int16_t>(PAGE_INDICATOR_END_COLUMN - length), FRAME_BOTTOM_ROW);
    print("%s", indicator);
}

void draw_page(std::int16_t page_top, std::int16_t cursor_row)
{
    for (std::int16_t row = 0; row < PICKER_ROWS; ++row)
        draw_row(page_top, row, row == cursor_row);
    draw_page_indicator(page_top);
}

void clear_help_rows()
{
    print(CONSOLE_WHITE);
    for (std::int16_t row = HELP_ROW; row < HELP_ROW + HELP_ROWS; ++row) {
        move_cursor(1, row);
        print("%s", HELP_BLANKS);
    }
}

int entry_width(const program_key *help)
{
    // Shift-JIS characters take as many columns as bytes.
    return static_cast<int>(std::strlen(help->name) + std::strlen(help->help));
}

// Lays the keys of screen out from row on, as many to a row as HELP_WIDTH
// holds, two blanks apart, each row centred.
void draw_key_entries(key_screen screen, std::int16_t row)
{
    const program_key *entries[HELP_ENTRIES];
    int count = static_cast<int>(key_help_entries(screen, entries, HELP_ENTRIES));
    for (int first = 0; first < count; ++row) {
        int width = entry_width(entries[first]);
        int end = first + 1;
        while (end < count && width + 2 + entry_width(entries[end]) <= HELP_WIDTH)
            width += 2 + entry_width(entries[end++]);
        move_cursor(static_cast<std::int16_t>(HELP_CENTRE_COLUMN - width / 2), row);
        for (int entry = first; entry < end; ++entry) {
            print(CONSOLE_GREEN);
            print(entry == first ? "%s" : "  %s", entries[entry]->name);
            print(CONSOLE_WHITE);
            print("%s", entries[entry]->help);
        }
        first = end;
    }
}

void draw_key_help()
{
    clear_help_rows();
    draw_key_entries(view.keys, HELP_ROW);
}

// Asks on the help line whether person index goes: true on Y. Long names
// move the question left, so that it ends before the last column.
bool confirm_deletion(int index)
{
    char family[KANJI_NAME_BYTES];
    char given[KANJI_NAME_BYTES];
    printable_copy(family, sizeof family, person_table.family_kanji[index]);
    printable_copy(given, sizeof given, person_table.given_kanji[index]);
    char names[2 * KANJI_NAME_BYTES];
    std::snprintf(names, sizeof names, "%s%s%s", family, family[0] != '\0' && given[0] != '\0' ? " " : "",
                  given);
    char question[sizeof names + 64];
    if (names[0] != '\0')
        std::snprintf(question, sizeof question, DELETE_QUESTION, names);
    else
        std::snprintf(question, sizeof question, "%s", DELETE_QUESTION_NAMELESS);
    // Shift-JIS characters take as many columns as bytes.
    int last_start = HELP_WIDTH + 1 - static_cast<int>(std::strlen(question));
    clear_help_rows();
    move_cursor(static_cast<std::int16_t>(last_start < QUESTION_COLUMN ? last_start : QUESTION_COLUMN),
                HELP_ROW);
    print("%s", question);
    return read_answer_key("YN") == 'Y';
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

// Moves the highlight, shown, from the row that has it to person index.
void go_to_person(int index, std::int16_t *page_top, std::int16_t *cursor_row)
{
    draw_row(*page_top, *cursor_row, false);
    move_highlight(index, page_top, cursor_row);
    draw_row(*page_top, *cursor_row, true);
}

void draw_search_line(const char *text, bool no_match)
{
    clear_help_rows();
    print(CONSOLE_GREEN);
    move_cursor(FRAME_COLUMN, HELP_ROW);
    print("%s", SEARCH_LABEL);
    print(CONSOLE_YELLOW);
    print("%s", text);
    if (no_match) {
        print(CONSOLE_WHITE);
        print("  %s", NO_MATCH);
    }
    draw_key_entries(KEYS_ON_PICKER_SEARCH, HELP_ROW + 1);
}

// A key that types into the search line: a printable byte, a half-width
// kana, or a whole two-byte character.
bool is_typed(const char *character)
{
    unsigned char first = static_cast<unsigned char>(character[0]);
    if (sjis_is_lead_byte(first))
        return character[1] != '\0';
    return !is_control_byte(first);
}

// Where the last character of text starts, walking from its start.
std::size_t last_character(const char *text)
{
    std::size_t last = 0;
    for (std::size_t at = 0; text[at] != '\0';) {
        last = at;
        at += sjis_is_lead_byte(static_cast<unsigned char>(text[at])) && text[at + 1] != '\0' ? 2u : 1u;
    }
    return last;
}

void remove_last_character(char *text)
{
    text[last_character(text)] = '\0';
}

// A voiced mark typed or pasted behind a kana joins it, as on the form's
// lines, so that a decomposed か and U+3099 search as が. False when the
// key is no mark or the last character takes none.
bool join_typed_mark(char *text, const char *character, std::uint32_t unheld)
{
    kana_mark mark = kana_mark_of(reinterpret_cast<const unsigned char *>(character), std::strlen(character), unheld);
    if (mark == NO_KANA_MARK)
        return false;
    // An empty text gives no kana of two bytes, which join_kana_mark takes.
    char *kana = text + last_character(text);
    joined_kana joined{};
    if (!join_kana_mark(reinterpret_cast<const unsigned char *>(kana), std::strlen(kana), mark, joined))
        return false;
    std::memcpy(kana, joined.bytes, 2);
    return true;
}

// The search line, open until Enter keeps the highlight where the search
// took it, or Escape puts it back. Each key searches again with the whole
// text from the person highlighted when the line opened, so that a text
// typed key by key lands where the same text sent at once does (the
// romaji of し is no start of that of しょ): the first person on whose
// name begins with the text, exactly before folded. Enter leaves the
// search in found for n.
void run_search(std::int16_t *page_top, std::int16_t *cursor_row, person_search_text &found)
{
    int origin = *page_top + *cursor_row;
    char text[SEARCH_TEXT_BYTES] = "";
    person_search_text search{};
    bool no_match = false;
    draw_row(*page_top, *cursor_row, true);
    draw_search_line(text, no_match);
    for (;;) {
        char character[3];
        std::uint32_t unheld = 0;
        key_action action = key_action_of(KEYS_ON_PICKER_SEARCH, read_key(character, &unheld));
        if (action == ACTION_HELP) {
            show_key_help(KEYS_ON_PICKER_SEARCH);
            continue;
        }
        if (action == ACTION_CHOOSE) {
            if (search.forms > 0)
                found = search;
            break;
        }
        if (action == ACTION_BACK) {
            go_to_person(origin, page_top, cursor_row);
            break;
        }
        std::size_t length = std::strlen(text);
        if (action == ACTION_ERASE)
            remove_last_character(text);
        else if (!is_typed(character))
            continue;
        else if (!join_typed_mark(text, character, unheld)) {
            if (length + std::strlen(character) >= sizeof text)
                continue;
            std::memcpy(text + length, character, std::strlen(character) + 1);
        }
        no_match = false;
        char romaji[SEARCH_TEXT_BYTES * 3];
        bool spelled = kana_as_romaji(text, romaji, sizeof romaji);
        if (!prepare_search(text, spelled ? romaji : nullptr, search)) {
            search.forms = 0;
            go_to_person(origin, page_top, cursor_row);
        } else if (std::int16_t next = first_matching_person(search, origin, NAME_START); next >= 0) {
            go_to_person(next, page_top, cursor_row);
        } else {
            no_match = true;
        }
        draw_search_line(text, no_match);
    }
    draw_key_help();
}

void draw_picker(std::int16_t page_top, std::int16_t cursor_row)
{
    print(CONSOLE_CLEAR_SCREEN);
    draw_picker_frame();
    draw_key_help();
    draw_page(page_top, cursor_row);
}

} // namespace

void draw_picker_frame()
{
    print(CONSOLE_WHITE);
    move_cursor(view.heading_column, 0);
    print("%s", view.heading);
    print(CONSOLE_GREEN);
    move_cursor(FRAME_COLUMN, FRAME_TOP_ROW);
    print("%s", BORDER);
    for (std::int16_t row = FRAME_TOP_ROW + 1; row < FRAME_BOTTOM_ROW; ++row) {
        move_cursor(FRAME_COLUMN, row);
        print("%s", SIDE);
    }
    move_cursor(FRAME_COLUMN, FRAME_BOTTOM_ROW);
    print("%s", BORDER);
}

namespace {

// The picker of view, first highlighted.
std::int16_t run_picker(int first, key_action *choice)
{
    std::int16_t page_top = 0;
    std::int16_t cursor_row = 0;
    person_search_text last_search{};
    if (first > 0 && first < person_count)
        place_highlight(first, &page_top, &cursor_row);
    if (choice)
        *choice = ACTION_CHOOSE;
    draw_picker(page_top, cursor_row);
    for (;;) {
        key_action action = key_action_of(view.keys, read_command_key());
        if (action == ACTION_HELP) {
            show_key_help(view.keys);
            continue;
        }
        draw_row(page_top, cursor_row, false);
        int index = page_top + cursor_row;
        if (action == ACTION_BACK)
            return -1;
        if (action == ACTION_CHOOSE)
            return static_cast<std::int16_t>(index);
        if (choice && (action == ACTION_WORKING || action == ACTION_TIMELINE || action == ACTION_PAIR)) {
            *choice = action;
            return static_cast<std::int16_t>(index);
        }
        if (action == ACTION_DOWN && index + 1 < person_count)
            ++cursor_row;
        if (action == ACTION_UP && index > 0)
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
        if (action == ACTION_PAGE_DOWN)
            move_highlight(index + PICKER_ROWS < person_count ? index + PICKER_ROWS : person_count - 1,
                           &page_top, &cursor_row);
        if (action == ACTION_PAGE_UP)
            move_highlight(index >= PICKER_ROWS ? index - PICKER_ROWS : 0, &page_top, &cursor_row);
        if (action == ACTION_FIRST)
            move_highlight(0, &page_top, &cursor_row);
        if (action == ACTION_LAST)
            move_highlight(person_count - 1, &page_top, &cursor_row);
        if (action == ACTION_DELETE) {
            draw_row(page_top, cursor_row, true);
            if (confirm_deletion(index)) {
                delete_person(index);
                if (person_count == 0)
                    return -1;
                place_highlight(index < person_count ? index : person_count - 1, &page_top,
                                &cursor_row);
                draw_page(page_top, cursor_row);
            }
            draw_key_help();
        }
        if (action == ACTION_SEARCH)
            run_search(&page_top, &cursor_row, last_search);
        if (action == ACTION_NEXT_MATCH && last_search.forms > 0) {
            std::int16_t next = next_matching_person(last_search, index, NAME_START);
            if (next >= 0)
                move_highlight(next, &page_top, &cursor_row);
        }
        if (action == ACTION_CORRECT) {
            edit_person(index);
            draw_picker(page_top, cursor_row);
        }
        draw_row(page_top, cursor_row, true);
    }
}

} // namespace

std::int16_t pick_person(int first, key_action *choice)
{
    view = READING_VIEW;
    return run_picker(first, choice);
}

std::int16_t pick_partner(std::int16_t first)
{
    view = picker_view{PARTNER_HEADING, PARTNER_HEADING_COLUMN, KEYS_ON_PARTNER_PICKER, first};
    // The highlight starts on the next person, so that Enter alone pairs
    // two different persons; on the first when no one follows.
    int start = first + 1 < person_count ? first + 1 : first - 1;
    std::int16_t second = run_picker(start < 0 ? 0 : start, nullptr);
    view = READING_VIEW;
    return second;
}
