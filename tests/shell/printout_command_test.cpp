#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/options.h"
#include "shell/printout_command.h"

namespace {

struct request_case {
    const char *name;
    std::vector<const char *> arguments;  // after argument zero
    // PRINT_NOTHING is also a valid answer: with no arguments the request is accepted and nothing
    // is to be printed.
    printout_kind kind;
    const char *person;
    bool json;
    // Without "--color" the choice is COLOUR_NEVER, while "--color" with no value means
    // COLOUR_AUTO.
    colour_choice colour;
    // Packed as year * 10000 + month * 100 + day, so 1995-06-01 is 19950601. Zero is free to mean
    // no date, since an accepted date can't pack to it.
    long date;            // YYYYMMDD, 0: today
    // This alone decides whether a row expects acceptance. In refused rows the other expected
    // fields are fillers and are not compared.
    const char *problem;  // null when accepted
    friend void PrintTo(const request_case &c, std::ostream *os) { *os << c.name; }
};

const request_case REQUEST_CASES[] = {
    {"full_screen", {}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0, nullptr},
    {"list", {"--list"}, PRINT_LIST, nullptr, false, COLOUR_NEVER, 0, nullptr},
    {"list_as_json", {"--json", "--list"}, PRINT_LIST, nullptr, true, COLOUR_NEVER, 0, nullptr},
    {"reading_by_number", {"--reading", "3"}, PRINT_READING, "3", false, COLOUR_NEVER, 0, nullptr},
    {"reading_by_name_equals", {"--reading=takahashi yumi"}, PRINT_READING, "takahashi yumi", false,
     COLOUR_NEVER, 0, nullptr},
    {"colour_alone_is_auto", {"--reading", "1", "--color"}, PRINT_READING, "1", false, COLOUR_AUTO,
     0, nullptr},
    {"colour_always", {"--reading", "1", "--color=always"}, PRINT_READING, "1", false,
     COLOUR_ALWAYS, 0, nullptr},
    {"colour_auto", {"--reading", "1", "--color=auto"}, PRINT_READING, "1", false, COLOUR_AUTO, 0,
     nullptr},
    {"colour_never", {"--color=never", "--reading", "1"}, PRINT_READING, "1", false, COLOUR_NEVER,
     0, nullptr},
    {"colour_takes_no_next_argument", {"--reading", "1", "--color", "always"}, PRINT_NOTHING,
     nullptr, false, COLOUR_NEVER, 0, "unexpected argument 'always'"},
    {"colour_unknown", {"--reading", "1", "--color=yes"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--color' takes 'always', 'auto' or 'never'"},
    {"date", {"--reading", "1", "--date=1995-06-01"}, PRINT_READING, "1", false, COLOUR_NEVER,
     19950601, nullptr},
    {"date_separate", {"--date", "2000-02-29", "--reading", "1"}, PRINT_READING, "1", false,
     COLOUR_NEVER, 20000229, nullptr},
    {"date_with_a_list", {"--list", "--date=1995-06-01"}, PRINT_LIST, nullptr, false, COLOUR_NEVER,
     19950601, nullptr},
    {"date_february_29_of_a_common_year", {"--reading", "1", "--date=1900-02-29"}, PRINT_NOTHING,
     nullptr, false, COLOUR_NEVER, 0, "option '--date' takes a day as YYYY-MM-DD"},
    {"date_month_13", {"--reading", "1", "--date=1995-13-01"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--date' takes a day as YYYY-MM-DD"},
    {"date_day_0", {"--reading", "1", "--date=1995-06-00"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--date' takes a day as YYYY-MM-DD"},
    {"date_april_31", {"--reading", "1", "--date=1995-04-31"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--date' takes a day as YYYY-MM-DD"},
    {"date_short_digits", {"--reading", "1", "--date=1995-6-1"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--date' takes a day as YYYY-MM-DD"},
    {"date_trailing_text", {"--reading", "1", "--date=1995-06-01x"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--date' takes a day as YYYY-MM-DD"},
    {"date_year_0", {"--reading", "1", "--date=0000-01-01"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--date' takes a day as YYYY-MM-DD"},
    {"reading_without_a_value", {"--reading"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--reading' needs a value"},
    {"list_and_reading", {"--list", "--reading", "1"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER,
     0, "options '--list' and '--reading' exclude each other"},
    {"json_alone", {"--json"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--json' needs '--list', '--reading', '--timeline' or '--compatibility'"},
    {"colour_alone", {"--color=always"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--color' needs '--list', '--reading' or '--compatibility'"},
    {"date_alone", {"--date=1995-06-01"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--date' needs '--list', '--reading', '--explain', '--timeline' or '--compatibility'"},
    {"explain", {"--explain", "2", "--date=1995-06-01"}, PRINT_EXPLAIN, "2", false, COLOUR_NEVER,
     19950601, nullptr},
    {"timeline_as_json", {"--timeline=sato", "--json"}, PRINT_TIMELINE, "sato", true, COLOUR_NEVER, 0,
     nullptr},
    {"explain_and_reading", {"--reading", "1", "--explain", "1"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "options '--reading' and '--explain' exclude each other"},
    {"explain_as_json", {"--explain", "1", "--json"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--json' needs '--list', '--reading', '--timeline' or '--compatibility'"},
    {"html_with_a_list", {"--list", "--html"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--html' needs '--reading' or '--compatibility'"},
    {"html_and_json", {"--reading", "1", "--html", "--json"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "options '--json' and '--html' exclude each other"},
    {"from_without_a_timeline", {"--reading", "1", "--from", "3"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--from' needs '--timeline'"},
    {"years_0", {"--timeline", "1", "--years=0"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--years' takes a count from 1 to 100"},
    {"years_101", {"--timeline", "1", "--years=101"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--years' takes a count from 1 to 100"},
    {"years_not_a_number", {"--timeline", "1", "--years=1x"}, PRINT_NOTHING, nullptr, false,
     COLOUR_NEVER, 0, "option '--years' takes a count from 1 to 100"},
    {"from_negative", {"--timeline", "1", "--from=-1"}, PRINT_NOTHING, nullptr, false, COLOUR_NEVER, 0,
     "option '--from' takes an age from 0 to 999"},
    {"from_far_too_old", {"--timeline", "1", "--from=99999999999999999999"}, PRINT_NOTHING, nullptr,
     false, COLOUR_NEVER, 0, "option '--from' takes an age from 0 to 999"},
};

// What the timeline and the HTML page take beyond the common fields.
struct extra_case {
    const char *name;
    std::vector<const char *> arguments;
    bool html;
    // Tells "--from 0" apart from no "--from", since from_age is 0 in both.
    bool from_given;
    int from_age;
    int years;
    friend void PrintTo(const extra_case &c, std::ostream *os) { *os << c.name; }
};

// The accepted rows touch both ends of the ranges: 1 and 100 for years, 0 and 999 for the age.
// Just outside them, REQUEST_CASES has 0 and 101 years and an age of -1 refused. Without "--years"
// the count is 12, even for an HTML reading that has no timeline.
const extra_case EXTRA_CASES[] = {
    {"timeline_defaults", {"--timeline", "1"}, false, false, 0, 12},
    {"timeline_from_and_years", {"--timeline", "1", "--from", "0", "--years=100"}, false, true, 0, 100},
    {"timeline_one_year", {"--timeline", "1", "--years", "1", "--from=999"}, false, true, 999, 1},
    {"html", {"--reading", "1", "--html", "--date=1995-06-01"}, true, false, 0, 12},
};

class printout_extra_case : public testing::TestWithParam<extra_case> {};

TEST_P(printout_extra_case, reads_the_timeline_and_html_options)
{
    const extra_case &c = GetParam();
    std::vector<const char *> argv = {"numeria"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    command_line line;
    printout_request request{};
    char problem[USAGE_PROBLEM_BYTES] = "";
    ASSERT_TRUE(parse_command_line(static_cast<int>(argv.size()), argv.data(), line)) << line.problem;
    ASSERT_TRUE(printout_request_from(line, request, problem, sizeof problem)) << problem;
    EXPECT_EQ(request.format == FORMAT_HTML, c.html);
    EXPECT_EQ(request.from_given, c.from_given);
    EXPECT_EQ(request.from_age, c.from_age);
    EXPECT_EQ(request.years, c.years);
}

// The lambda gives each test its row's name in place of an index, so a single row can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(options, printout_extra_case, testing::ValuesIn(EXTRA_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

class printout_request_case : public testing::TestWithParam<request_case> {};

TEST_P(printout_request_case, reads_what_to_print)
{
    const request_case &c = GetParam();
    std::vector<const char *> argv = {"numeria"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    command_line line;
    printout_request request{};
    char problem[USAGE_PROBLEM_BYTES] = "";
    bool accepted = parse_command_line(static_cast<int>(argv.size()), argv.data(), line);
    if (!accepted)
        std::snprintf(problem, sizeof problem, "%s", line.problem);
    else
        accepted = printout_request_from(line, request, problem, sizeof problem);

    ASSERT_EQ(accepted, c.problem == nullptr) << problem;
    if (!accepted) {
        EXPECT_STREQ(problem, c.problem);
        return;
    }
    EXPECT_EQ(request.kind, c.kind);
    if (c.person == nullptr) {
        EXPECT_EQ(request.person, nullptr);
    } else {
        EXPECT_STREQ(request.person, c.person);
    }
    EXPECT_EQ(request.format == FORMAT_JSON, c.json);
    EXPECT_EQ(request.colour, c.colour);
    EXPECT_EQ(request.dated, c.date != 0);
    if (c.date != 0) {
        EXPECT_EQ(request.year * 10000L + request.month * 100L + request.day, c.date);
    }
}

INSTANTIATE_TEST_SUITE_P(options, printout_request_case, testing::ValuesIn(REQUEST_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
