/*
 * Lists consecutive ages of one person with the birthday that begins each, its age number and its
 * life cycle line, and pages through them on the console. show_timeline fills the shared
 * shown_years through collect_timeline once, then draw_page shows slices of it as keys move the
 * page. timeline_row_text formats a row apart from the drawing, so other output can use the same
 * text. Ages and birthdays come from the person table slot given by index, which is not
 * range-checked here.
 */
#include "reading/timeline.h"

#include <cstddef>
#include <cstdio>

#include "console/colours.h"
#include "console/console.h"
#include "console/key_help_box.h"
#include "console/key_table.h"
#include "console/sequences.h"
#include "numerology/age_numbers.h"
#include "reading/life_cycle_and_vocation.h"
#include "register/person_table.h"

const char TIMELINE_HEADING[] = "   誕生日     年齢  年齢数  ライフサイクル";

namespace {

constexpr const char TIMELINE_TITLE[] = "【 年齢数の年表 】";

constexpr const char CURRENT_MARK[] = "＊";
constexpr const char ROW_FORMAT[] = "%s %4ld-%02ld-%02ld %3ld歳  %2ld   %s";
// More than the timeline's key line names.
constexpr std::size_t KEY_LINE_ENTRIES = 8;
constexpr const char PAGE_FORMAT[] = "%d/%d";

constexpr std::int16_t TITLE_COLUMN = 31;
constexpr std::int16_t RULE_COLUMN = 1;
constexpr std::int16_t TOP_RULE_ROW = 2;
constexpr std::int16_t HEADING_ROW = 3;
constexpr std::int16_t FIRST_ROW = 4;
// Both lower rows follow from the page size: with 12 rows from row 4, the bottom rule is on row 16
// and the key line on row 18.
constexpr std::int16_t BOTTOM_RULE_ROW = FIRST_ROW + TIMELINE_PAGE_ROWS;
constexpr std::int16_t HELP_ROW = BOTTOM_RULE_ROW + 2;
constexpr const char RULE[] =
    "------------------------------------------------------------------------------";
constexpr std::size_t ROW_BYTES = 128;

// Adds in 64 bits because signed overflow in 32 bits would be undefined; the cast back wraps, so
// 2147483647 plus 1 gives -2147483648.
std::int32_t wrapped_sum(std::int32_t one, std::int64_t other)
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(one) + other);
}

// The keys green, what they do white, two blanks apart.
void draw_key_line()
{
    const program_key *entries[KEY_LINE_ENTRIES];
    std::size_t count = key_help_entries(KEYS_ON_TIMELINE, entries, KEY_LINE_ENTRIES);
    for (std::size_t entry = 0; entry < count; ++entry)
        print("%s" CONSOLE_GREEN "%s" CONSOLE_WHITE "%s", entry == 0 ? "" : "  ", entries[entry]->name,
              entries[entry]->help);
}

void draw_page(const timeline &years, int page, int pages)
{
    print(CONSOLE_CLEAR_SCREEN);
    print(CONSOLE_WHITE);
    move_cursor(TITLE_COLUMN, 1);
    print("%s", TIMELINE_TITLE);
    print(CONSOLE_GREEN);
    move_cursor(RULE_COLUMN, TOP_RULE_ROW);
    print("%s", RULE);
    move_cursor(RULE_COLUMN, BOTTOM_RULE_ROW);
    print("%s", RULE);
    print(CONSOLE_WHITE);
    move_cursor(0, HEADING_ROW);
    print("%s", TIMELINE_HEADING);
    for (int row = 0; row < TIMELINE_PAGE_ROWS; ++row) {
        // Pages count from 0 here: page 2, row 3 is entry 27. The last page may be short, so the
        // loop leaves its remaining rows blank.
        int at = page * TIMELINE_PAGE_ROWS + row;
        if (at >= years.count)
            break;
        char text[ROW_BYTES];
        timeline_row_text(years.years[at], text, sizeof text);
        print(years.years[at].current ? CONSOLE_YELLOW : CONSOLE_WHITE);
        move_cursor(0, static_cast<std::int16_t>(FIRST_ROW + row));
        print("%s", text);
    }
    print(CONSOLE_WHITE);
    move_cursor(RULE_COLUMN, HELP_ROW);
    draw_key_line();
    move_cursor(72, HELP_ROW);
    print(PAGE_FORMAT, page + 1, pages);
}

// Static storage that the next show_timeline overwrites.
timeline shown_years;

} // namespace

std::int32_t current_age_of(std::int16_t index)
{
    return compute_age(person_table.birth_year[index], person_table.birth_month[index],
                       person_table.birth_day[index]);
}

void collect_timeline(std::int16_t index, std::int32_t from_age, int years, timeline &out)
{
    const std::int32_t today_age = current_age_of(index);
    out.count = 0;
    // A request above TIMELINE_MOST_YEARS is cut to the array's size, and one of zero or less
    // leaves the list empty.
    for (int year = 0; year < years && year < TIMELINE_MOST_YEARS; ++year) {
        timeline_year &entry = out.years[out.count++];
        entry.age = wrapped_sum(from_age, year);
        const calendar_day birthday = birthday_in_year(wrapped_sum(person_table.birth_year[index], entry.age),
                                                       person_table.birth_month[index],
                                                       person_table.birth_day[index]);
        // The year is taken from the birthday and not from the sum, since a day missing in that
        // year can move the birthday into another one.
        entry.year = birthday.year;
        entry.month = birthday.month;
        entry.day = birthday.day;
        // The age number counts from the day of birth, not from the day shown.
        entry.age_number = age_number_of(entry.age, person_table.birth_day[index]);
        // The ages differ from row to row, so at most one is marked; a list that starts after
        // today's age has none.
        entry.current = entry.age == today_age;
    }
}

void timeline_row_text(const timeline_year &year, char *text, std::size_t size)
{
    // The two blanks take the place of the double-byte mark, which keeps the columns under the
    // heading.
    std::snprintf(text, size, ROW_FORMAT, year.current ? CURRENT_MARK : "  ",
                  static_cast<long>(year.year), static_cast<long>(year.month),
                  static_cast<long>(year.day), static_cast<long>(year.age),
                  static_cast<long>(year.age_number), life_cycle_line(year.age_number, 0));
}

void show_timeline(std::int16_t index)
{
    // A person not born yet on today's date has no years before birth to show.
    const std::int32_t age = current_age_of(index);
    collect_timeline(index, age < 0 ? 0 : age, TIMELINE_MOST_YEARS, shown_years);
    // Rounds up so that a part-filled page counts: 100 years give 111 / 12 = 9 pages, the last
    // with 4 rows.
    const int pages = (shown_years.count + TIMELINE_PAGE_ROWS - 1) / TIMELINE_PAGE_ROWS;
    int page = 0;
    draw_page(shown_years, page, pages);
    for (;;) {
        key_action action = key_action_of(KEYS_ON_TIMELINE, read_key());
        if (action == ACTION_BACK)
            return;
        if (action == ACTION_HELP)
            show_key_help(KEYS_ON_TIMELINE);
        int wanted = page;
        if (action == ACTION_PAGE_DOWN && page + 1 < pages)
            ++wanted;
        if (action == ACTION_PAGE_UP && page > 0)
            --wanted;
        // Page keys at either end leave wanted unchanged, so the screen is not cleared and redrawn
        // for nothing.
        if (wanted != page) {
            page = wanted;
            draw_page(shown_years, page, pages);
        }
    }
}
