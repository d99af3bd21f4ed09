/*
 * Turns a typed year into an era and a Western year, then tests year, month and day against the
 * calendar, today's date and the era's span, and writes the reason for the first rule broken.
 * read_year fills the year_reply that the other functions take, and its era doubles as the index
 * into ERAS. Dates are compared as yyyymmdd numbers, with today taken from today_year, today_month
 * and today_day, which must be set before a check runs. Call year_refused before the month and day
 * checks: day_refused repeats the month's checks, but neither repeats the year's.
 */
#include "dialogues/date_reply.h"

#include <cstdio>
#include <cstring>

#include "register/calendar.h"
#include "register/field_scan.h"
#include "register/person_table.h"

namespace {

// The Western year is year_before plus the era year: 昭和44 gives 1925 + 44 = 1969. A 0 in last_day
// or last_year means an open end, so it has to be tested for before the member is compared with a
// date.
struct era_span {
    const char *name;
    char letter;
    std::int32_t year_before;  // the Western year of the era's year 0
    std::int32_t first_day;    // yyyymmdd
    std::int32_t last_day;     // yyyymmdd; 0 for the era of today
    std::int32_t last_year;    // of the era; 0 for the era of today
};

// The rows of ERAS must keep the order of japanese_era from ERA_MEIJI on, since read_year casts a
// row's index to that type. A new era needs an enumerator, a row and a higher count here, and the
// row before it needs its end filled in.
constexpr int ERA_COUNT = 5;
// The days each era began, in the Gregorian calendar. 明治 counts from the
// day it was proclaimed (慶応4年9月8日, 1868-10-23): the days before it of
// that year are dates of the old calendar, which the form does not read.
constexpr era_span ERAS[ERA_COUNT] = {
    {"明治", 'M', 1867, 18681023, 19120729, 45},
    {"大正", 'T', 1911, 19120730, 19261224, 15},
    {"昭和", 'S', 1925, 19261225, 19890107, 64},
    {"平成", 'H', 1988, 19890108, 20190430, 31},
    {"令和", 'R', 2018, 20190501, 0, 0},
};

constexpr const char FIRST_YEAR[] = "元";
constexpr unsigned char FULL_WIDTH_LEAD = 0x82;
constexpr unsigned char FULL_WIDTH_CAPITAL_A = 0x60;
constexpr unsigned char FULL_WIDTH_SMALL_A = 0x81;
// Later digits are counted but not added, which keeps the era year from overflowing.
constexpr std::int32_t MOST_ERA_YEAR_DIGITS = 4;

constexpr const char *NOT_A_YEAR = "生まれた年は西暦（1969）か和暦（昭和44、S44）で入力してね";
constexpr const char *NOT_A_MONTH = "月は1から12の数で入力してね";

// The era whose name or letter begins at reply[at], and its length; -1 when none.
int era_at(const char *reply, std::size_t length, std::size_t at, std::size_t *width)
{
    const auto first = static_cast<unsigned char>(reply[at]);
    // A lead byte that ends the reply is paired with 0, which matches no letter.
    const auto second = at + 1 < length ? static_cast<unsigned char>(reply[at + 1]) : 0;
    for (int era = 0; era < ERA_COUNT; ++era) {
        const char *name = ERAS[era].name;
        std::size_t name_length = std::strlen(name);
        if (length - at >= name_length && std::memcmp(reply + at, name, name_length) == 0) {
            *width = name_length;
            return era;
        }
        const int letter = ERAS[era].letter - 'A';
        if (first == static_cast<unsigned char>(ERAS[era].letter)
            || first == static_cast<unsigned char>(ERAS[era].letter + ('a' - 'A'))) {
            *width = 1;
            return era;
        }
        // The full-width alphabet is consecutive in Shift-JIS, so the letter's distance from A
        // finds it: S is 18 on, giving 0x82 0x72 for the capital and 0x82 0x93 for the small
        // letter.
        if (first == FULL_WIDTH_LEAD
            && (second == FULL_WIDTH_CAPITAL_A + letter || second == FULL_WIDTH_SMALL_A + letter)) {
            *width = 2;
            return era;
        }
    }
    return -1;
}

// Wide enough for any 32-bit year.
std::int64_t day_number(std::int32_t year, std::int32_t month, std::int32_t day)
{
    // Year, month and day sit in separate decimal places, so comparing two numbers compares the
    // dates: 1989-01-07 is 19890107, below 19890108.
    return std::int64_t{year} * 10000 + month * 100 + day;
}

std::int64_t today_number()
{
    return day_number(today_year, today_month, today_day);
}

// "昭和44年" or "1969年", as the year was given.
void year_words(const year_reply &year, char (&text)[ERA_YEAR_BYTES + 16])
{
    char era_text[ERA_YEAR_BYTES];
    era_year_text(year, era_text);
    // An empty text is how era_year_text reports a Western year.
    if (era_text[0] != '\0')
        std::snprintf(text, sizeof text, "%s年", era_text);
    else
        std::snprintf(text, sizeof text, "%ld年", static_cast<long>(year.year));
}

void date_words(std::int64_t day_value, char (&text)[32])
{
    std::snprintf(text, sizeof text, "%ld年%ld月%ld日", static_cast<long>(day_value / 10000),
                  static_cast<long>(day_value / 100 % 100), static_cast<long>(day_value % 100));
}

} // namespace

year_reading read_year(const char *reply, std::size_t length, year_reply *year)
{
    std::size_t at = 0;
    while (at < length && is_blank_byte(reply[at]))
        ++at;
    // era_at reads reply[at] without checking it against length, so a reply of blanks alone has to
    // leave here.
    if (at == length)
        return YEAR_EMPTY;
    std::size_t width = 0;
    int era = era_at(reply, length, at, &width);
    if (era < 0) {
        std::int32_t value = 0;
        if (!scan_number(reply, length, &at, &value))
            return YEAR_NOT_READ;
        *year = {NO_ERA, 0, value};
        return YEAR_READ;
    }
    at += width;
    // Blanks may also stand between the era and its year, as in "S 44".
    while (at < length && is_blank_byte(reply[at]))
        ++at;
    std::int32_t era_year = 0;
    if (length - at >= 2 && std::memcmp(reply + at, FIRST_YEAR, 2) == 0) {
        era_year = 1;
    } else {
        std::int32_t digits = 0;
        for (; at < length && reply[at] >= '0' && reply[at] <= '9'; ++at)
            if (++digits <= MOST_ERA_YEAR_DIGITS)
                era_year = era_year * 10 + (reply[at] - '0');
        if (digits == 0)
            return YEAR_NOT_READ;
        // "S12345" becomes year 9999 of 昭和, which is still YEAR_READ; year_refused then turns it
        // down by its range.
        if (digits > MOST_ERA_YEAR_DIGITS)
            era_year = 9999;  // far outside every era
    }
    *year = {static_cast<japanese_era>(era), era_year, ERAS[era].year_before + era_year};
    return YEAR_READ;
}

bool year_refused(const year_reply &year, char (&reason)[DATE_REASON_BYTES])
{
    // The era is tested before the Western year so that the reason speaks of the year as it was
    // typed: 昭和65 is refused as past 昭和64, though 1990 itself would pass.
    if (year.era != NO_ERA) {
        const era_span &era = ERAS[year.era];
        if (year.era_year < 1) {
            std::snprintf(reason, sizeof reason, "%s%ld年はないよ（%sは元年から）", era.name,
                          static_cast<long>(year.era_year), era.name);
            return true;
        }
        if (era.last_year != 0 && year.era_year > era.last_year) {
            std::snprintf(reason, sizeof reason, "%s%ld年はないよ（%sは%ld年まで）", era.name,
                          static_cast<long>(year.era_year), era.name,
                          static_cast<long>(era.last_year));
            return true;
        }
    }
    // Only a Western year can fail here, since year 1 of the earliest era is already 1868.
    if (year.year < 1) {
        std::snprintf(reason, sizeof reason, "%s", NOT_A_YEAR);
        return true;
    }
    // This is also the upper limit for the era of today, which has no last_year.
    if (year.year > today_year) {
        char words[ERA_YEAR_BYTES + 16];
        year_words(year, words);
        std::snprintf(reason, sizeof reason, "%sはまだ来ていないよ", words);
        return true;
    }
    return false;
}

bool month_refused(const year_reply &year, std::int32_t month, char (&reason)[DATE_REASON_BYTES])
{
    if (month < 1 || month > 12) {
        std::snprintf(reason, sizeof reason, "%s", NOT_A_MONTH);
        return true;
    }
    // The month's first day is compared, so the current month passes on any day of it: with today
    // at 20240515, May gives 20240501 and passes, June gives 20240601 and is refused.
    if (day_number(year.year, month, 1) > today_number()) {
        char words[ERA_YEAR_BYTES + 16];
        year_words(year, words);
        std::snprintf(reason, sizeof reason, "%s%ld月はまだ来ていないよ", words,
                      static_cast<long>(month));
        return true;
    }
    return false;
}

bool day_refused(const year_reply &year, std::int32_t month, std::int32_t day,
                 char (&reason)[DATE_REASON_BYTES])
{
    // This comes first because days_in_month below needs a month from 1 to 12; the reason is then
    // the month's own.
    if (month_refused(year, month, reason))
        return true;  // no month to hold the day
    char words[ERA_YEAR_BYTES + 16];
    year_words(year, words);
    // The year matters for February: 29 days in 1968, 28 in 1969.
    std::int32_t days = days_in_month(year.year, month);
    if (day < 1 || day > days) {
        std::snprintf(reason, sizeof reason, "%s%ld月の日は1から%ldまでだよ", words,
                      static_cast<long>(month), static_cast<long>(days));
        return true;
    }
    std::int64_t date = day_number(year.year, month, day);
    if (date > today_number()) {
        std::snprintf(reason, sizeof reason, "%s%ld月%ld日はまだ来ていないよ", words,
                      static_cast<long>(month), static_cast<long>(day));
        return true;
    }
    if (year.era == NO_ERA)
        return false;
    const era_span &era = ERAS[year.era];
    // An era can begin or end inside a year, so a valid era year is not enough: 昭和64年1月7日 is
    // 19890107 and passes, while 昭和64年1月8日 is past last_day and is refused.
    if (date < era.first_day || (era.last_day != 0 && date > era.last_day)) {
        char edge[32];
        // The edge named is the one that was crossed. last_day is used only when the date is not
        // before first_day, and then the test above has shown it is not 0.
        date_words(date < era.first_day ? era.first_day : era.last_day, edge);
        std::snprintf(reason, sizeof reason, "%s%ld月%ld日はないよ（%sは%s%s）", words,
                      static_cast<long>(month), static_cast<long>(day), era.name, edge,
                      date < era.first_day ? "から" : "まで");
        return true;
    }
    return false;
}

void era_year_text(const year_reply &year, char (&text)[ERA_YEAR_BYTES])
{
    text[0] = '\0';
    if (year.era == NO_ERA)
        return;
    // Year 1 is written 元 however it was typed, so "H1" comes back as 平成元.
    if (year.era_year == 1)
        std::snprintf(text, sizeof text, "%s%s", ERAS[year.era].name, FIRST_YEAR);
    else
        std::snprintf(text, sizeof text, "%s%ld", ERAS[year.era].name,
                      static_cast<long>(year.era_year));
}
