// Every printout format with every command that prints: each pair the
// format does not go with is refused as a usage error naming the commands
// it needs, and each pair it does go with runs and writes that format.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "shell/printout_formats.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// One column of the table. "needs" is read only when a pair is refused, so the text column can
// leave it null as long as each kind lists "text".
struct format_case {
    const char *name;
    const char *option;  // null: the plain text
    const char *needs;   // the problem told when refused
    const char *begins;  // what its output begins with; null: the plain text
    // GoogleTest finds this by argument-dependent lookup and shows the case by its name in a
    // failure, instead of dumping the struct's bytes.
    friend void PrintTo(const format_case &c, std::ostream *os) { *os << c.name; }
};

const format_case FORMATS[] = {
    {"text", nullptr, nullptr, nullptr},
    {"json", "--json", "option '--json' needs '--list', '--reading', '--timeline' or '--compatibility'", "{"},
    {"html", "--html", "option '--html' needs '--reading' or '--compatibility'", "<!DOCTYPE html>"},
    {"csv", "--csv", "option '--csv' needs '--list'", "\xEF\xBB\xBF"},
};

struct kind_case {
    const char *name;
    std::vector<std::string> arguments;
    // Matched by spelling against the names in FORMATS: a misspelt name matches no column, and its
    // pair would then be expected to be refused.
    std::vector<std::string> formats;  // the names of the formats it takes
    friend void PrintTo(const kind_case &c, std::ostream *os) { *os << c.name; }
};

// The command's option stands first in each row, as the coverage test compares only that argument.
// The word IMPORT is a placeholder that run() replaces with the path of the CSV file; the numbers
// 1 and 2 are the two persons SetUp writes.
const kind_case KINDS[] = {
    {"list", {"--list"}, {"text", "json", "csv"}},
    {"reading", {"--reading", "1"}, {"text", "json", "html"}},
    {"reading_all", {"--reading", "all"}, {"text", "json", "html"}},
    {"explain", {"--explain", "1"}, {"text"}},
    {"timeline", {"--timeline", "1"}, {"text", "json"}},
    {"compatibility", {"--compatibility", "1", "2"}, {"text", "json", "html"}},
    {"import", {"--import", "IMPORT"}, {"text"}},
};

// The columns and rows above are written as the user types the options,
// not read from the program; a format or a command of the program's tables
// that has none would go untried.
TEST(format_pairs, cover_every_format_and_command)
{
    for (const printout_format_row &row : PRINTOUT_FORMATS) {
        bool found = false;
        for (const format_case &format : FORMATS)
            found = found || std::string(format.name) == row.name;
        EXPECT_TRUE(found) << "no column for the format " << row.name;
    }
    // The program's table holds names without dashes, so "list" is compared as "--list".
    for (const printout_command &command : PRINTOUT_COMMANDS) {
        bool found = false;
        for (const kind_case &kind : KINDS)
            found = found || kind.arguments.front() == std::string("--") + command.name;
        EXPECT_TRUE(found) << "no row for --" << command.name;
    }
}

bool takes(const kind_case &kind, const format_case &format)
{
    for (const std::string &name : kind.formats)
        if (name == format.name)
            return true;
    return false;
}

// GoogleTest builds a new fixture for each pair, so each run starts from freshly written files and
// no import changes what another pair reads.
class format_pair : public testing::TestWithParam<std::tuple<kind_case, format_case>> {
protected:
    void SetUp() override
    {
        // The unnamed stream is closed at the end of the statement, so the bytes are on disk
        // before the program starts.
        std::ofstream(folder / "persons.DAT", std::ios::binary)
            << from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                             + person_line("髙橋", "由美", "takahashi", "yumi", 1980, 2, 29),
                         "CP932");
        std::ofstream(folder / "import.csv", std::ios::binary) << "空野,花子,sorano,hanako,1990,2,28\r\n";
    }

    run_result run(const kind_case &kind, const format_case &format) const
    {
        std::vector<std::string> arguments = {"--file=" + (folder / "persons.DAT").string()};
        for (const std::string &argument : kind.arguments)
            arguments.push_back(argument == "IMPORT" ? (folder / "import.csv").string() : argument);
        if (format.option != nullptr)
            arguments.push_back(format.option);
        return run_program(arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder);
    }

    // Declared before the reference below, since members are initialised in the order of
    // declaration and the reference binds to a part of this one.
    test_folder made;
    const fs::path &folder = made.path;
};

TEST_P(format_pair, is_refused_or_runs_in_its_format)
{
    const auto &[kind, format] = GetParam();
    run_result result = run(kind, format);
    if (!takes(kind, format)) {
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.error, std::string("numeria: ") + format.needs + " (see 'numeria --help')\n");
        return;
    }
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(result.error, "");
    // An empty output would pass the plain text branch below, which only checks what the output
    // does not begin with.
    ASSERT_FALSE(result.output.empty());
    if (format.begins != nullptr) {
        // substr stops at the end of a shorter output, so a truncated printout fails the
        // comparison and does not throw.
        EXPECT_EQ(result.output.substr(0, std::string(format.begins).size()), format.begins);
    } else {
        // Plain text has no fixed beginning to look for, so it is told by not beginning as json,
        // html or csv does.
        for (const format_case &other : FORMATS) {
            if (other.begins != nullptr) {
                EXPECT_NE(result.output.substr(0, std::string(other.begins).size()), other.begins)
                    << "plain text written as " << other.name;
            }
        }
    }
}

// Seven kinds by four formats make 28 pairs: 16 run and 12 are refused. GoogleTest needs unique
// names of letters, digits and underscores, such as list_as_json.
INSTANTIATE_TEST_SUITE_P(
    pairs, format_pair, testing::Combine(testing::ValuesIn(KINDS), testing::ValuesIn(FORMATS)),
    [](const testing::TestParamInfo<format_pair::ParamType> &info) {
        return std::string(std::get<0>(info.param).name) + "_as_" + std::get<1>(info.param).name;
    });

// Two formats at once: refused whichever comes first on the command line.
struct excluded_case {
    const char *name;
    std::vector<std::string> arguments;
    const char *problem;
    friend void PrintTo(const excluded_case &c, std::ostream *os) { *os << c.name; }
};

// The message names the options in a fixed order, not the typed one: "--csv --json" is still told
// as '--json' and '--csv'.
const excluded_case EXCLUDED[] = {
    {"json_then_html", {"--reading", "1", "--json", "--html"}, "options '--json' and '--html' exclude each other"},
    {"html_then_json", {"--compatibility", "1", "2", "--html", "--json"},
     "options '--json' and '--html' exclude each other"},
    {"csv_then_json", {"--list", "--csv", "--json"}, "options '--json' and '--csv' exclude each other"},
};

class format_excluded : public testing::TestWithParam<excluded_case> {};

TEST_P(format_excluded, as_a_usage_error)
{
    // No persons.DAT is written and no --file given, so the error expected is about the options,
    // not about a file.
    test_folder made;
    run_result result = run_program(GetParam().arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, made.path);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, std::string("numeria: ") + GetParam().problem + " (see 'numeria --help')\n");
}

INSTANTIATE_TEST_SUITE_P(formats, format_excluded, testing::ValuesIn(EXCLUDED),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
