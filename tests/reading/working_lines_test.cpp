// The working's lines: the letter tallies' bars, and the pages the sections
// go on, as the working's screens, --explain and the JSON show them.
#include "reading/working_lines.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "register/person_table.h"

namespace {

// Slot 0 alone, read on 2025-01-01.
void set_person(const char *family_romaji, const char *given_romaji, std::int32_t year, std::int32_t month,
                std::int32_t day)
{
    std::memset(&person_table, 0, sizeof person_table);
    std::strcpy(person_table.family_kanji[0], "赤馬");
    std::strcpy(person_table.given_kanji[0], "太郎");
    std::strcpy(person_table.family_romaji[0], family_romaji);
    std::strcpy(person_table.given_romaji[0], given_romaji);
    person_table.birth_year[0] = year;
    person_table.birth_month[0] = month;
    person_table.birth_day[0] = day;
    person_count = 1;
    today_year = 2025;
    today_month = 1;
    today_day = 1;
}

working_lines working;

// The first line of section whose text starts with start, or "(none)".
std::string line_starting(working_section section, const std::string &start)
{
    for (int at = 0; at < working.count; ++at)
        if (working.lines[at].section == section && std::strncmp(working.lines[at].text, start.c_str(), start.size()) == 0)
            return working.lines[at].text;
    return "(none)";
}

std::string repeated(const std::string &text, int count)
{
    std::string repeats;
    for (int time = 0; time < count; ++time)
        repeats += text;
    return repeats;
}

struct bar_case {
    const char *name;
    int letters;  // a's in the family romaji, each worth 1
    std::string bar;
    friend void PrintTo(const bar_case &c, std::ostream *os) { *os << c.name; }
};

class letter_bars : public testing::TestWithParam<bar_case> {};

// A bar of up to 20 marks is whole; a longer one stops at 20 and ends in "…".
TEST_P(letter_bars, hold_a_mark_for_each_letter_up_to_twenty)
{
    const bar_case &c = GetParam();
    set_person(std::string(static_cast<std::size_t>(c.letters), 'a').c_str(), "", 1969, 12, 18);
    collect_working(0, working);
    char start[16];
    std::snprintf(start, sizeof start, "  1 : %2d  ", c.letters);
    EXPECT_EQ(line_starting(SECTION_LETTER_COUNTS, "  1 : "), start + std::string("頻出 ") + c.bar);
}

INSTANTIATE_TEST_SUITE_P(working_lines, letter_bars,
                         testing::Values(bar_case{"nineteen", 19, repeated("■", 19)},
                                         bar_case{"twenty_exactly", 20, repeated("■", 20)},
                                         bar_case{"twenty_one", 21, repeated("■", 20) + "…"}),
                         [](const auto &info) { return std::string(info.param.name); });

// akau-ma tarou: the tallies with the byte that is no letter take 12 lines
// and the age number 5, which fill the third page's 17 rows exactly: the
// age number stays on the page of the tallies.
TEST(working_lines, a_section_that_fills_the_page_exactly_stays_on_it)
{
    set_person("akau-ma", "tarou", 1969, 12, 18);
    collect_working(0, working);
    int letters = 0;
    int ages = 0;
    for (int at = 0; at < working.count; ++at) {
        const working_line &line = working.lines[at];
        letters += line.section == SECTION_LETTER_COUNTS ? 1 : 0;
        ages += line.section == SECTION_AGE_NUMBER ? 1 : 0;
        if (line.section == SECTION_LETTER_COUNTS || line.section == SECTION_AGE_NUMBER) {
            EXPECT_EQ(line.page, 3) << line.text;
        }
    }
    EXPECT_EQ(letters, 12);
    EXPECT_EQ(ages, 5);
}

} // namespace
