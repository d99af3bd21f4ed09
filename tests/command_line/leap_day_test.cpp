// A person born on 29 February, printed for common and leap years, and
// dates a person file may hold that no year has: every printout dates the
// birthday on the day the age turns.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

// Writes a person file with one birth date of 1992, runs one printout on it, and searches the
// output for a text that must be there and, where the case gives one, a text that must not. A
// birthday the year does not have moves to the first day of the next month: 29 February to 1 March
// 2027, month 13 of 2027 to 1 January 2028. The age must turn on that same day, in the timeline,
// its JSON and the working alike.
struct leap_day_case {
    const char *name;
    long month;  // of birth, in 1992
    long day;
    std::vector<std::string> arguments;
    std::string shown;   // a line, or a piece of one, that the output holds
    std::string absent;  // what it must not hold; empty: nothing
    friend void PrintTo(const leap_day_case &c, std::ostream *os) { *os << c.name; }
};

// On 2027-02-28 someone born on 1992-02-29 is still 34 (2027 - 1992 = 35, less 1 before the
// birthday), so the timeline's "＊" stands at the row of 2026-03-01. On 2027-03-01 the age is 35,
// and the JSON marks that row as current.
const leap_day_case LEAP_DAY_CASES[] = {
    {"timeline_text", 2, 29,
     {"--timeline", "1", "--from", "34", "--years", "3", "--date=2027-02-28"},
     "＊ 2026-03-01  34歳   6   愛や友情家庭などに恵まれる平和で穏やかな時期\n"
     "   2027-03-01  35歳   7   変動があるがそれによって精神的に向上するきっかけとなる\n"
     "   2028-02-29  36歳   8   非常に忙しい充実した時期\n",
     "2027-02-29"},
    {"timeline_json", 2, 29,
     {"--timeline", "1", "--from", "35", "--years", "2", "--json", "--date=2027-03-01"},
     "{\"year\": 2027, \"month\": 3, \"day\": 1, \"age\": 35, \"age_number\": 7, \"current\": true",
     "\"month\": 2, \"day\": 29, \"age\": 35"},
    {"timeline_json_leap_year", 2, 29,
     {"--timeline", "1", "--from", "36", "--years", "1", "--json", "--date=2027-03-01"},
     "{\"year\": 2028, \"month\": 2, \"day\": 29, \"age\": 36,", ""},
    {"working_in_a_common_year", 2, 29,
     {"--explain", "1", "--date=2027-02-28"},
     "  2027 - 1992 = 35、今年の誕生日の前なので 1 を引く\n"
     "  2027年に 2月29日はないので、誕生日は 3月1日\n"
     "  年齢 34 歳\n",
     ""},
    {"working_in_a_leap_year", 2, 29,
     {"--explain", "1", "--date=2028-02-29"},
     "  2028 - 1992 = 36、今年の誕生日を過ぎている\n  年齢 36 歳\n", "はないので"},
    {"timeline_of_a_stored_day_0", 6, 0,
     {"--timeline", "1", "--from", "35", "--years", "1", "--date=2027-06-01"},
     "＊ 2027-06-01  35歳", "-00"},
    {"timeline_of_a_stored_month_13", 13, 5,
     {"--timeline", "1", "--from", "35", "--years", "1", "--date=2027-06-01"},
     "   2028-01-01  35歳", "-13-"},
    {"working_of_a_stored_month_13", 13, 5,
     {"--explain", "1", "--date=2027-06-01"},
     "  2027 - 1992 = 35、今年の誕生日の前なので 1 を引く\n"
     "  2027年に 13月5日はないので、誕生日は 2028年1月1日\n"
     "  年齢 34 歳\n",
     ""},
};

class leap_day_birth : public testing::TestWithParam<leap_day_case> {};

TEST_P(leap_day_birth, is_dated_on_the_day_the_age_turns)
{
    const leap_day_case &c = GetParam();
    test_folder made;
    // The month and day go in as the case gives them, day 0 and month 13 included, since the
    // program has to cope with such a stored date.
    std::ofstream(made.path / "persons.DAT", std::ios::binary)
        << from_utf8(person_line("赤馬", "閏", "akauma", "jun", 1992, c.month, c.day), "CP932");
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), "--file=" + (made.path / "persons.DAT").string());
    run_result result = run_program(arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, made.path);
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_NE(result.output.find(c.shown), std::string::npos) << result.output;
    // An empty string is found at position 0 of every text, so without this test a case with
    // nothing to forbid would fail.
    if (!c.absent.empty()) {
        EXPECT_EQ(result.output.find(c.absent), std::string::npos) << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(printouts, leap_day_birth, testing::ValuesIn(LEAP_DAY_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
