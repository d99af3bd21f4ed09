#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numerology/age_numbers.h"
#include "reading/timeline.h"
#include "reading_test_support.h"
#include "register/person_table.h"
#include "support/capture_stream.h"

namespace {

const std::string PAGE_DOWN = "\x16";
const std::string PAGE_UP = "\x19";
const std::string ESCAPE = "\033";

// The key line two rows under the bottom rule: the keys green, what they
// do white, two white blanks apart; then the page of pages.
std::string key_line(int page, int pages)
{
    return at(1, 18)
        + "\033[32mPageDown\033[37m:次の12年  \033[32mPageUp\033[37m:前の12年  \033[32mEsc\033[37m:戻る"
        + at(72, 18) + std::to_string(page) + "/" + std::to_string(pages);
}

// Each page drawn, as the stream from one clear to the next.
std::vector<std::string> pages_drawn(const std::string &stream)
{
    std::vector<std::string> pages;
    for (std::size_t at = stream.find("\033[2J"); at != std::string::npos;) {
        std::size_t next = stream.find("\033[2J", at + 1);
        pages.push_back(stream.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return pages;
}

// A hundred years from today's age of 25: nine pages. PageDown and PageUp
// turn them, not past either end, other keys are passed over, and Escape
// ends the timeline; every page ends in its key line.
TEST(timeline_screen, turns_its_pages_on_the_keys_its_key_line_names)
{
    std::memset(&person_table, 0, sizeof person_table);
    std::strcpy(person_table.family_kanji[0], "赤馬");
    std::strcpy(person_table.given_kanji[0], "太郎");
    person_table.birth_year[0] = 1969;
    person_table.birth_month[0] = 12;
    person_table.birth_day[0] = 18;
    person_count = 1;
    today_year = 1995;
    today_month = 6;
    today_day = 1;
    capture_reset();
    std::string to_the_last_and_past_it;
    for (int key = 0; key < 8; ++key)
        to_the_last_and_past_it += PAGE_DOWN;
    capture_keys(PAGE_UP + PAGE_DOWN + "x\r" + PAGE_DOWN + PAGE_UP + to_the_last_and_past_it + PAGE_UP + ESCAPE);
    show_timeline(0);
    EXPECT_EQ(capture_keys_left(), 0u);
    const std::vector<std::string> pages = pages_drawn(captured_output());
    const int shown[] = {1, 2, 3, 2, 3, 4, 5, 6, 7, 8, 9, 8};
    ASSERT_EQ(pages.size(), std::size(shown));
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string line = key_line(shown[page], 9);
        ASSERT_GE(pages[page].size(), line.size());
        EXPECT_EQ(pages[page].substr(pages[page].size() - line.size()), line) << "page drawn " << page;
    }
}

// A person not born yet on today's date: the screen's years begin at birth.
TEST(timeline_screen, starts_at_birth_for_a_person_born_after_today)
{
    std::memset(&person_table, 0, sizeof person_table);
    person_table.birth_year[0] = 2009;
    person_table.birth_month[0] = 5;
    person_table.birth_day[0] = 1;
    person_count = 1;
    today_year = 1999;
    today_month = 6;
    today_day = 1;
    capture_reset();
    capture_keys(ESCAPE);
    show_timeline(0);
    const std::string shown = captured_output();
    EXPECT_NE(shown.find(at(0, 4) + "   2009-05-01   0歳"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("-10歳"), std::string::npos) << shown;
}

// The test's own calendar, so that the rows are checked against a second
// reckoning of the days.
struct day_of_year {
    int year;
    int month;
    int day;
};

int days_of(int year, int month)
{
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

day_of_year day_before(day_of_year date)
{
    if (--date.day > 0)
        return date;
    if (--date.month == 0) {
        date.month = 12;
        --date.year;
    }
    date.day = days_of(date.year, date.month);
    return date;
}

std::int32_t age_on(std::int16_t index, day_of_year date)
{
    today_year = date.year;
    today_month = date.month;
    today_day = date.day;
    return current_age_of(index);
}

struct birthday_case {
    const char *name;
    int year;
    int month;
    int day;
    friend void PrintTo(const birthday_case &c, std::ostream *os) { *os << c.name; }
};

class timeline_birthdays : public testing::TestWithParam<birthday_case> {};

// Every row from 1900 to 2100 stands on the day the age changes: the age
// the row names holds on its date and not on the day before, and the date
// is one the calendar has, in the year of that age (the next, for a stored
// date past 31 December, which the year never reaches). The age number is the day of
// birth's, as the reading's. The person file may hold any date.
TEST_P(timeline_birthdays, each_row_is_the_day_the_age_changes)
{
    const birthday_case &birth = GetParam();
    std::memset(&person_table, 0, sizeof person_table);
    person_table.birth_year[0] = birth.year;
    person_table.birth_month[0] = birth.month;
    person_table.birth_day[0] = birth.day;
    person_count = 1;
    static timeline rows;
    int checked = 0;
    for (std::int32_t from = 1900 - birth.year; from <= 2100 - birth.year; from += TIMELINE_MOST_YEARS) {
        collect_timeline(0, from, TIMELINE_MOST_YEARS, rows);
        for (int at = 0; at < rows.count && rows.years[at].age <= 2100 - birth.year; ++at, ++checked) {
            const timeline_year &row = rows.years[at];
            const day_of_year date{row.year, row.month, row.day};
            ASSERT_EQ(row.year, birth.year + row.age + (birth.month * 100 + birth.day > 1231 ? 1 : 0));
            ASSERT_GE(row.month, 1);
            ASSERT_LE(row.month, 12);
            ASSERT_GE(row.day, 1);
            ASSERT_LE(row.day, days_of(row.year, row.month))
                << row.year << "-" << row.month << "-" << row.day;
            EXPECT_EQ(age_on(0, date), row.age) << row.year << "-" << row.month << "-" << row.day;
            EXPECT_EQ(age_on(0, day_before(date)), row.age - 1)
                << row.year << "-" << row.month << "-" << row.day;
            EXPECT_EQ(row.age_number, age_number_of(row.age, birth.day)) << row.year;
        }
    }
    EXPECT_EQ(checked, 201);
}

INSTANTIATE_TEST_SUITE_P(
    births, timeline_birthdays,
    testing::Values(birthday_case{"leap_day", 1896, 2, 29},
                    birthday_case{"day_before_leap_day", 1896, 2, 28},
                    birthday_case{"first_of_march", 1896, 3, 1},
                    birthday_case{"stored_31_april", 1896, 4, 31},
                    birthday_case{"stored_30_february", 1896, 2, 30},
                    birthday_case{"stored_32_january", 1896, 1, 32},
                    birthday_case{"stored_day_0", 1896, 6, 0},
                    birthday_case{"stored_month_0", 1896, 0, 0},
                    birthday_case{"stored_month_13", 1896, 13, 5},
                    birthday_case{"stored_99_december", 1896, 12, 99},
                    birthday_case{"new_year", 1896, 1, 1}, birthday_case{"new_years_eve", 1896, 12, 31}),
    [](const testing::TestParamInfo<birthday_case> &info) { return std::string(info.param.name); });

} // namespace
