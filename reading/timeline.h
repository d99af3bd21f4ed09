// 年齢数の年表: the age number of each year of a life from an age on, with
// the life cycle screen's lines for it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int TIMELINE_DEFAULT_YEARS = 12;
inline constexpr int TIMELINE_MOST_YEARS = 100;
inline constexpr int TIMELINE_PAGE_ROWS = 12;

struct timeline_year {
    // The birthday on which the age begins: a day the calendar has.
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t age;
    std::int32_t age_number;
    bool current;  // the person's age today
};

struct timeline {
    int count;
    timeline_year years[TIMELINE_MOST_YEARS];
};

// The person's age today (today's date as it is set).
std::int32_t current_age_of(std::int16_t index);

// years (1 to TIMELINE_MOST_YEARS) ages from from_age on, for slot index.
// Leaves the reading state alone.
void collect_timeline(std::int16_t index, std::int32_t from_age, int years, timeline &out);

// A year's row as the screen and the printout show it, Shift-JIS: the mark
// of the current year, the birthday, the age, the age number and the first
// life cycle line.
void timeline_row_text(const timeline_year &year, char *text, std::size_t size);
// The heading above the rows.
extern const char TIMELINE_HEADING[];

// The screen: 12 years to a page from today's age on, PageDown and PageUp
// for more, Escape back.
void show_timeline(std::int16_t index);
