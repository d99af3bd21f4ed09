// The person list as CSV: the bytes a spreadsheet gets, and the same
// persons when an independent reader (Python's csv module) reads them back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// Names that a CSV reader would split or join unless quoted, one left
// empty, and a kanji of NEC's code.
const std::string PERSONS_UTF8 = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                                 + person_line("田,中", "\"花\"子", "ta,naka", "hanako", 1990, 2, 28)
                                 + person_line("空野", "", "sorano", "", -5, 1, 1)
                                 + person_line("髙橋", "由美", "takahashi", "yumi", 1980, 2, 29);

// A field with a comma or a quote is put in quotes and each quote within it is doubled, so "花"子
// becomes """花""子". The other fields stay bare, the empty one and the year -5 included.
const std::string CSV_UTF8 =
    "\xEF\xBB\xBF"
    "family_kanji,given_kanji,family_romaji,given_romaji,birth_year,birth_month,birth_day\r\n"
    "赤馬,太郎,akauma,tarou,1969,12,18\r\n"
    "\"田,中\",\"\"\"花\"\"子\",\"ta,naka\",hanako,1990,2,28\r\n"
    "空野,,sorano,,-5,1,1\r\n"
    "髙橋,由美,takahashi,yumi,1980,2,29\r\n";

// Prints each row the reader finds, its fields joined by "|".
const char CSV_READER[] =
    "import csv, sys\n"
    "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
    "    for row in csv.reader(f, strict=True):\n"
    "        print('|'.join(row))\n";

// The reader drops the mark through utf-8-sig and undoes the quoting, so the names appear as they
// were registered. The empty given name shows as two bars side by side.
const char *const PERSONS_READ_BACK =
    "family_kanji|given_kanji|family_romaji|given_romaji|birth_year|birth_month|birth_day\n"
    "赤馬|太郎|akauma|tarou|1969|12|18\n"
    "田,中|\"花\"子|ta,naka|hanako|1990|2|28\n"
    "空野||sorano||-5|1|1\n"
    "髙橋|由美|takahashi|yumi|1980|2|29\n";

// Every test starts with the four persons in a folder of its own; SetUp writes them in CP932, the
// person file's code, and the stream closes at once so the program finds them complete.
class csv_list : public testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder / "persons.DAT", std::ios::binary) << from_utf8(PERSONS_UTF8, "CP932");
    }

    run_result run(std::vector<std::string> arguments, const std::string &lang = "C.UTF-8")
    {
        // Put first, so a case's own arguments follow in the order given.
        arguments.insert(arguments.begin(), "--file=" + (folder / "persons.DAT").string());
        return run_program(arguments, {"PATH=/usr/bin:/bin", "LOCPATH=" + locales.string(), "LANG=" + lang},
                           folder);
    }

    test_folder made;
    const fs::path &folder = made.path;
    const fs::path locales = japanese_locales();
};

// UTF-8 whatever the locale: a spreadsheet does not know the locale's
// codeset.
TEST_F(csv_list, writes_utf8_with_a_mark_crlf_and_quotes_where_needed_in_every_locale)
{
    for (const char *lang : {"C.UTF-8", "ja_JP.SJIS", "ja_JP.EUC-JP", "C"}) {
        SCOPED_TRACE(lang);
        // Only the Japanese locales have to be prepared and checked before use; C and C.UTF-8 are
        // used as they are.
        if (std::string(lang) != "C" && std::string(lang) != "C.UTF-8") {
            ASSERT_TRUE(locale_ready(locales, lang));
        }
        run_result list = run({"--list", "--csv"}, lang);
        EXPECT_EQ(list.status, 0) << list.error;
        EXPECT_EQ(list.error, "");
        // The same bytes for each locale, even for C, whose codeset has no kanji.
        EXPECT_EQ(list.output, CSV_UTF8);
    }
}

TEST_F(csv_list, reads_back_as_the_same_persons_in_pythons_csv_reader)
{
    run_result list = run({"--list", "--csv"});
    ASSERT_EQ(list.status, 0) << list.error;
    // Written in binary so that the CRLF line ends and the mark reach Python untouched.
    std::ofstream(folder / "list.csv", std::ios::binary) << list.output;
    std::ofstream(folder / "read.py") << CSV_READER;
    std::string command = "/usr/bin/python3 " + (folder / "read.py").string() + " "
                          + (folder / "list.csv").string() + " > " + (folder / "rows.txt").string();
    int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code. The reader is strict, so malformed quoting
    // raises an exception in Python and shows here as a failed exit.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_EQ(read_file(folder / "rows.txt"), PERSONS_READ_BACK);
}

TEST_F(csv_list, an_empty_register_is_the_header_alone)
{
    // Opening with trunc and closing at once empties the file that SetUp filled.
    std::ofstream(folder / "persons.DAT", std::ios::binary | std::ios::trunc);
    run_result list = run({"--list", "--csv"});
    EXPECT_EQ(list.status, 0) << list.error;
    // The expected text runs through the first CRLF, the + 2 taking in the line end itself, so the
    // mark is expected for an empty list too.
    EXPECT_EQ(list.output, CSV_UTF8.substr(0, CSV_UTF8.find("\r\n") + 2));
}

// The problem is only the middle of the message; the test adds the program's name before it and
// the pointer to --help after it.
struct refused_case {
    const char *name;
    std::vector<std::string> arguments;
    const char *problem;
    friend void PrintTo(const refused_case &c, std::ostream *os) { *os << c.name; }
};

class csv_option_refused : public csv_list, public testing::WithParamInterface<refused_case> {};

// Wrong options give status 2 and print no part of a list, even though the person file is there
// and readable.
TEST_P(csv_option_refused, as_a_usage_error)
{
    run_result refused = run(GetParam().arguments);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.error, std::string("numeria: ") + GetParam().problem + " (see 'numeria --help')\n");
}

// --csv is refused alone, with another command, beside --json and with a value of its own, so each
// reason has its own wording checked.
INSTANTIATE_TEST_SUITE_P(
    options, csv_option_refused,
    testing::Values(
        refused_case{"without_list", {"--csv"}, "option '--csv' needs '--list'"},
        refused_case{"with_a_reading", {"--reading", "1", "--csv"}, "option '--csv' needs '--list'"},
        refused_case{"with_json", {"--list", "--json", "--csv"}, "options '--json' and '--csv' exclude each other"},
        refused_case{"with_a_value", {"--list", "--csv=x"}, "option '--csv' takes no value"}),
    [](const testing::TestParamInfo<refused_case> &info) { return std::string(info.param.name); });

} // namespace
