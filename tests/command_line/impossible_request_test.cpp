// Readings and timelines the person's dates cannot give: refused as usage
// errors, with one line and nothing printed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// Runs the program once for each request in a table, against a person file of two people, and
// checks the exit status and the whole error line. Accepted requests stand beside the refused
// ones, so a limit that moves by one day or one year fails a test. A refusal must leave standard
// output empty, an accepted request must leave standard error empty. A separate test repeats two
// of the refusals in a Japanese locale.
const std::string HELP_POINTER = " (see 'numeria --help')\n";

// The last age of a timeline is its first age plus the years minus one: from 995, 5 years end at
// 999 and pass, 6 would end at 1000 and give status 2. Without --from the timeline starts at the
// age on --date, so person 2 on 1995-06-01 starts at 995 and the 12 years of that case go too far.
// With --from=0 the start no longer depends on --date, and a date before the birth is accepted.
struct request_case {
    const char *name;
    std::vector<std::string> arguments;
    int status;
    std::string error;  // without "numeria: " and the pointer to --help; empty: none
    friend void PrintTo(const request_case &c, std::ostream *os) { *os << c.name; }
};

// Person 1 is born on 1969-12-18, person 2 on 1000-01-01.
const request_case REQUEST_CASES[] = {
    {"reading_the_day_before_birth", {"--reading", "1", "--date=1969-12-17"}, 2,
     "the day of the reading, 1969-12-17, is before the birth on 1969-12-18"},
    {"reading_as_json_the_year_before_birth", {"--reading", "1", "--json", "--date=1968-12-18"}, 2,
     "the day of the reading, 1968-12-18, is before the birth on 1969-12-18"},
    {"reading_on_the_day_of_birth", {"--reading", "1", "--date=1969-12-18"}, 0, ""},
    {"working_the_day_before_birth", {"--explain", "akauma", "--date=1969-12-17"}, 2,
     "the day of the reading, 1969-12-17, is before the birth on 1969-12-18"},
    {"timeline_from_today_before_birth", {"--timeline", "1", "--date=1969-01-01"}, 2,
     "the day of the reading, 1969-01-01, is before the birth on 1969-12-18"},
    {"timeline_from_birth_on_a_day_before_it", {"--timeline", "1", "--from=0", "--date=1969-01-01"}, 0,
     ""},
    {"timeline_past_999", {"--timeline", "1", "--from", "999", "--years", "5"}, 2,
     "a timeline from age 999 for 5 years would go past age 999"},
    {"timeline_up_to_999", {"--timeline", "1", "--from", "995", "--years", "5"}, 0, ""},
    {"timeline_one_year_past_999", {"--timeline", "1", "--from", "995", "--years", "6"}, 2,
     "a timeline from age 995 for 6 years would go past age 999"},
    {"timeline_from_todays_age_past_999", {"--timeline", "2", "--date=1995-06-01"}, 2,
     "a timeline from age 995 for 12 years would go past age 999"},
};

class impossible_request : public testing::TestWithParam<request_case> {
protected:
    run_result run(const std::vector<std::string> &arguments, const std::string &locale)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program reads it.
        std::ofstream(made.path / "persons.DAT", std::ios::binary)
            << from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                             + person_line("古", "人", "furu", "hito", 1000, 1, 1),
                         "CP932");
        std::vector<std::string> words = arguments;
        // In front of the other words, so that an option and its separate value, as in "--years"
        // "5", stay neighbours.
        words.insert(words.begin(), "--file=" + (made.path / "persons.DAT").string());
        return run_program(words,
                           {"PATH=/usr/bin:/bin", "LOCPATH=" + locales.string(), "LANG=" + locale},
                           made.path);
    }

    test_folder made;
    const fs::path locales = japanese_locales();
};

TEST_P(impossible_request, is_refused_as_a_usage_error)
{
    const request_case &c = GetParam();
    // In this locale the messages are English, as the table spells them.
    run_result result = run(c.arguments, "C.UTF-8");
    EXPECT_EQ(result.status, c.status) << result.error;
    if (c.status == 0) {
        EXPECT_EQ(result.error, "");
        EXPECT_NE(result.output, "");
    } else {
        EXPECT_EQ(result.error, "numeria: " + c.error + HELP_POINTER);
        EXPECT_EQ(result.output, "");
    }
}

INSTANTIATE_TEST_SUITE_P(requests, impossible_request, testing::ValuesIn(REQUEST_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// In Japanese, the line is the catalogue's.
TEST(impossible_request_in_japanese, says_so_in_the_catalogues_words)
{
    ASSERT_TRUE(locale_ready(japanese_locales(), "ja_JP.UTF-8"));
    test_folder made;
    std::ofstream(made.path / "persons.DAT", std::ios::binary)
        << from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18), "CP932");
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin",
                                                  "LOCPATH=" + japanese_locales().string(),
                                                  "LANG=ja_JP.UTF-8"};
    const std::string file = "--file=" + (made.path / "persons.DAT").string();
    // Only the frame of the line comes from the catalogue. The reasons are spelled out below, so a
    // changed translation of one fails here.
    const std::string usage = catalogue_text("numeria: %s (see 'numeria --help')\n");

    run_result before = run_program({file, "--reading", "1", "--date=1969-12-17"}, environment, made.path);
    EXPECT_EQ(before.status, 2);
    EXPECT_EQ(before.error, filled(usage, {"占う日 1969-12-17 は生まれた日 1969-12-18 より前です"}));

    run_result past = run_program({file, "--timeline", "1", "--from", "999", "--years", "5"}, environment,
                                  made.path);
    EXPECT_EQ(past.status, 2);
    EXPECT_EQ(past.error, filled(usage, {"年齢 999 から 5 年の年表は 999 歳を越えます"}));
}

} // namespace
