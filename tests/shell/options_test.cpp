/*
 * Runs parse_command_line over tables of argument lists and compares the filled command_line with
 * what each row expects. Each parameterised test puts a program name before the row's arguments,
 * dirties the result with stale values, parses, and then checks acceptance, the problem text and,
 * for accepted rows, the options. One table covers flags and the option of one value, the other
 * covers the option of two values, and a single plain test covers an argument too long to quote
 * whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/options.h"

namespace {

// One row of the table: an argument list and the state expected after parsing it. The three option
// fields are compared only when accepted is true, so in a refused row they are just placeholders.
struct parse_case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    std::vector<const char *> arguments;  // after argument zero
    bool accepted;
    bool help;
    bool version;
    const char *file;     // null: no file given
    // Compared for accepted rows as well, so those must hold an empty string, not null.
    const char *problem;  // when not accepted
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
    // messages.
    friend void PrintTo(const parse_case &c, std::ostream *os) { *os << c.name; }
};

// Bundled letters are read from left to right, and a letter that takes a value claims the rest of
// its argument: "-Vfa.DAT" gives the version flag and then the file "a.DAT". One bad letter
// refuses the whole line, as in "-hq", where the h alone would have been accepted.
const parse_case PARSE_CASES[] = {
    {"nothing", {}, true, false, false, nullptr, ""},
    {"short_help", {"-h"}, true, true, false, nullptr, ""},
    {"long_help", {"--help"}, true, true, false, nullptr, ""},
    {"short_version", {"-V"}, true, false, true, nullptr, ""},
    {"long_version", {"--version"}, true, false, true, nullptr, ""},
    {"bundled_flags", {"-Vh"}, true, true, true, nullptr, ""},
    {"file_short", {"-f", "a.DAT"}, true, false, false, "a.DAT", ""},
    {"file_short_attached", {"-fa.DAT"}, true, false, false, "a.DAT", ""},
    {"file_after_a_bundled_flag", {"-Vfa.DAT"}, true, false, true, "a.DAT", ""},
    {"file_long_equals", {"--file=a.DAT"}, true, false, false, "a.DAT", ""},
    {"file_long_separate", {"--file", "a.DAT"}, true, false, false, "a.DAT", ""},
    {"file_value_keeps_its_equals", {"--file=a=b"}, true, false, false, "a=b", ""},
    {"file_value_may_begin_with_a_dash", {"--file", "-x.DAT", "-V"}, true, false, true, "-x.DAT", ""},
    {"last_file_wins", {"-f", "a", "--file=b"}, true, false, false, "b", ""},
    {"end_of_options_alone", {"-V", "--"}, true, false, true, nullptr, ""},
    {"file_before_end_of_options", {"--file=a.DAT", "--"}, true, false, false, "a.DAT", ""},
    {"file_missing_short", {"-f"}, false, false, false, nullptr, "option '--file' needs a value"},
    {"file_missing_long", {"--file"}, false, false, false, nullptr, "option '--file' needs a value"},
    {"file_empty_equals", {"--file="}, false, false, false, nullptr, "option '--file' needs a value"},
    {"file_empty_separate", {"-f", ""}, false, false, false, nullptr, "option '--file' needs a value"},
    {"unknown_long", {"--list-all"}, false, false, false, nullptr, "unknown option '--list-all'"},
    {"unknown_long_with_value", {"--colour=always"}, false, false, false, nullptr, "unknown option '--colour'"},
    {"unknown_short", {"-x"}, false, false, false, nullptr, "unknown option '-x'"},
    {"unknown_in_a_bundle", {"-hq"}, false, false, false, nullptr, "unknown option '-q'"},
    {"prefix_of_a_long_name", {"--vers"}, false, false, false, nullptr, "unknown option '--vers'"},
    {"flag_with_a_value", {"--help=yes"}, false, false, false, nullptr, "option '--help' takes no value"},
    {"extra_argument", {"persons.DAT"}, false, false, false, nullptr, "unexpected argument 'persons.DAT'"},
    {"lone_dash", {"-"}, false, false, false, nullptr, "unexpected argument '-'"},
    {"file_name_after_end_of_options", {"--", "persons.DAT"}, false, false, false, nullptr,
     "unexpected argument 'persons.DAT'"},
    {"option_after_end_of_options", {"--", "--help"}, false, false, false, nullptr,
     "unexpected argument '--help'"},
    {"control_bytes_quoted_as_question_marks", {"--\033[2J"}, false, false, false, nullptr,
     "unknown option '--?[2J'"},
};

class command_line_parse : public testing::TestWithParam<parse_case> {};

TEST_P(command_line_parse, gives_the_options_or_the_problem)
{
    const parse_case &c = GetParam();
    // No null pointer follows the last argument here, unlike in main's argv, so the parse must
    // stop at the count it is given.
    std::vector<const char *> argv = {"numeria"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    command_line line;
    // What an earlier parse left behind must not leak into this one.
    line.given[OPTION_HELP] = true;
    // Rows without a file expect a null pointer below, so this value has to be cleared, not merely
    // left unmarked in given.
    line.value[OPTION_FILE] = "stale";
    const bool accepted = parse_command_line(static_cast<int>(argv.size()), argv.data(), line);

    // A wrong verdict ends the test here, because the later checks would compare against fields
    // meant for the other outcome.
    ASSERT_EQ(accepted, c.accepted) << line.problem;
    EXPECT_STREQ(line.problem, c.problem);
    if (!c.accepted)
        return;
    EXPECT_EQ(line.given[OPTION_HELP], c.help);
    EXPECT_EQ(line.given[OPTION_VERSION], c.version);
    EXPECT_EQ(line.given[OPTION_FILE], c.file != nullptr);
    if (c.file == nullptr)
        EXPECT_EQ(line.value[OPTION_FILE], nullptr);
    else
        EXPECT_STREQ(line.value[OPTION_FILE], c.file);
}

INSTANTIATE_TEST_SUITE_P(options, command_line_parse, testing::ValuesIn(PARSE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(command_line_problem, a_long_argument_is_cut_to_one_line)
{
    // 1002 characters with the dashes, so the quoted name has to be cut.
    const std::string long_name = "--" + std::string(1000, 'x');
    const char *argv[] = {"numeria", long_name.c_str()};
    command_line line;
    ASSERT_FALSE(parse_command_line(2, argv, line));
    const std::string problem = line.problem;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the cut must leave the beginning of the message whole.
    EXPECT_EQ(problem.rfind("unknown option '--xxx", 0), 0u) << problem;
    // size() does not count the terminating zero, so the longest text that passes is
    // USAGE_PROBLEM_BYTES - 1.
    EXPECT_LT(problem.size(), USAGE_PROBLEM_BYTES);
}

// One row for the option of two values. There is no accepted field: a null first marks a refused
// row, and second and version are then not looked at.
struct pair_case {
    const char *name;
    std::vector<const char *> arguments;
    const char *first;   // null: refused
    const char *second;
    bool version;        // -V after the pair, read as an option again
    const char *problem;
    friend void PrintTo(const pair_case &c, std::ostream *os) { *os << c.name; }
};

// An option of two values takes the next arguments whatever they begin
// with, as one of a value does, and neither may be empty.
const pair_case PAIR_CASES[] = {
    {"two_arguments", {"--compatibility", "1", "sato"}, "1", "sato", false, ""},
    {"first_after_equals", {"--compatibility=1", "sato"}, "1", "sato", false, ""},
    {"values_may_begin_with_a_dash", {"--compatibility", "-1", "--json"}, "-1", "--json", false, ""},
    {"options_go_on_after_it", {"--compatibility", "1", "2", "-V"}, "1", "2", true, ""},
    {"last_pair_wins", {"--compatibility", "1", "2", "--compatibility", "3", "4"}, "3", "4", false, ""},
    {"no_value", {"--compatibility"}, nullptr, nullptr, false, "option '--compatibility' needs two values"},
    {"one_value", {"--compatibility", "1"}, nullptr, nullptr, false, "option '--compatibility' needs two values"},
    {"one_value_after_equals", {"--compatibility=1"}, nullptr, nullptr, false,
     "option '--compatibility' needs two values"},
    {"empty_after_equals", {"--compatibility=", "2"}, nullptr, nullptr, false,
     "option '--compatibility' needs two values"},
    {"empty_first", {"--compatibility", "", "2"}, nullptr, nullptr, false, "option '--compatibility' needs two values"},
    {"empty_second", {"--compatibility", "1", ""}, nullptr, nullptr, false, "option '--compatibility' needs two values"},
};

class pair_value_parse : public testing::TestWithParam<pair_case> {};

TEST_P(pair_value_parse, takes_both_values_or_says_it_needs_two)
{
    const pair_case &c = GetParam();
    std::vector<const char *> argv = {"numeria"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    command_line line;
    // Every accepted row must overwrite this with its own second value.
    line.second_value[OPTION_COMPATIBILITY] = "stale";
    const bool accepted = parse_command_line(static_cast<int>(argv.size()), argv.data(), line);
    // The expected verdict comes from the row's first value: "--compatibility=1" alone has null
    // there, so the parse must fail.
    ASSERT_EQ(accepted, c.first != nullptr) << line.problem;
    EXPECT_STREQ(line.problem, c.problem);
    if (!accepted)
        return;
    EXPECT_TRUE(line.given[OPTION_COMPATIBILITY]);
    EXPECT_STREQ(line.value[OPTION_COMPATIBILITY], c.first);
    EXPECT_STREQ(line.second_value[OPTION_COMPATIBILITY], c.second);
    // Shows where parsing resumed: after "1" and "2" a "-V" counts as a flag again.
    EXPECT_EQ(line.given[OPTION_VERSION], c.version);
}

// The prefix repeats the one used above without a clash, since the fixture's name is also part of
// the full test name.
INSTANTIATE_TEST_SUITE_P(options, pair_value_parse, testing::ValuesIn(PAIR_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
