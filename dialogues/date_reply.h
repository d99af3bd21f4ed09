// The date of birth as the form reads it: a Western year or a Japanese era
// year (昭和44, S44, 平成元), a month and a day that the Gregorian calendar
// has, not after today, and within the era it was given in. Each refusal is
// one line of Japanese.
#pragma once

#include <cstddef>
#include <cstdint>

enum japanese_era : signed char {
    NO_ERA = -1,  // the year was given as a Western one
    ERA_MEIJI,
    ERA_TAISHO,
    ERA_SHOWA,
    ERA_HEISEI,
    ERA_REIWA,
};

struct year_reply {
    japanese_era era;
    std::int32_t era_year;  // with an era
    std::int32_t year;      // the Western year
};

enum year_reading : unsigned char { YEAR_READ, YEAR_EMPTY, YEAR_NOT_READ };

// Reads a year reply whose full-width digits are narrowed already: blanks,
// then a Western year, or an era's name or letter (M T S H R, in either
// case and width) and its year or 元; what follows is left out.
year_reading read_year(const char *reply, std::size_t length, year_reply *year);

inline constexpr std::size_t DATE_REASON_BYTES = 160;

// Each gives true, with the reason in reason, when the value is refused.
// The year: at least 1, within its era, not after this year.
bool year_refused(const year_reply &year, char (&reason)[DATE_REASON_BYTES]);
// The month of the year: 1 to 12, not after this month.
bool month_refused(const year_reply &year, std::int32_t month, char (&reason)[DATE_REASON_BYTES]);
// The day: one the month has, not after today, within the year's era.
bool day_refused(const year_reply &year, std::int32_t month, std::int32_t day,
                 char (&reason)[DATE_REASON_BYTES]);

inline constexpr std::size_t ERA_YEAR_BYTES = 16;

// "昭和44" or "平成元" for a year given with its era, "" for a Western one.
void era_year_text(const year_reply &year, char (&text)[ERA_YEAR_BYTES]);
