// The person list and a reading printed as commands: in the locale's
// encoding from a Shift-JIS person file, JSON in UTF-8 in every locale,
// control bytes as "?", and the statuses of what cannot be printed.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// The person file, written as the program keeps it: Shift-JIS, CR LF. The
// third person's names hold control bytes.
const std::string PERSONS_UTF8 = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                                 + person_line("空野", "無名", "", "", 1970, 1, 1)
                                 + person_line("髙\x01橋", "由\x1b美", "taka\x7fhashi", "yumi", 1980, 2, 29);

const std::string LIST_UTF8 =
    "  1  赤馬 太郎    akauma tarou     1969-12-18\n"
    "  2  空野 無名                     1970-01-01\n"
    "  3  髙?橋 由?美  taka?hashi yumi  1980-02-29\n";

const std::string PERSONAL_DATA_UTF8 =
    "【 個人データ 】\n"
    "名前       赤馬 太郎 （akauma tarou）\n"
    "生年月日   1969 年 12 月 18 日 \n"
    "年齢       25 歳\n"
    "  誕生数   1 \n"
    "  姓名数   8 \n"
    "  運命数\n"
    "    頻出   1 \n"
    "    欠落   3 5 8 \n"
    "  年齢数   8\n"
    "\n"
    "【 誕生数で見る性格 】\n";

struct locale_case {
    const char *name;
    const char *locale;   // LANG
    const char *codeset;  // of the output, for iconv
    bool japanese;        // the messages in Japanese
    // How 髙 is printed: EUC-JP has no JIS X 0208 code for it.
    const char *tall_kanji;
    friend void PrintTo(const locale_case &c, std::ostream *os) { *os << c.name; }
};

const locale_case LOCALE_CASES[] = {
    {"utf8", "C.UTF-8", "UTF-8", false, "髙"},
    {"euc_jp", "ja_JP.EUC-JP", "EUC-JP-MS", true, "〓"},
    {"shift_jis", "ja_JP.SJIS", "CP932", true, "髙"},
};

class printout_command : public testing::TestWithParam<locale_case> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(locale_ready(locales, GetParam().locale));
        std::ofstream(folder / "persons.DAT", std::ios::binary)
            << from_utf8(PERSONS_UTF8, "CP932");
    }

    run_result run(std::vector<std::string> arguments, const char *locale = nullptr)
    {
        arguments.insert(arguments.begin(), "--file=" + (folder / "persons.DAT").string());
        return run_program(arguments,
                           {"PATH=/usr/bin:/bin", "LOCPATH=" + locales.string(),
                            std::string("LANG=") + (locale ? locale : GetParam().locale)},
                           folder);
    }

    // The line for a name that matches no one, in the locale's language.
    std::string no_match(const std::string &wanted) const
    {
        const std::string english = "numeria: no person matches '%s'\n";
        std::string line = GetParam().japanese ? catalogue_text(english) : english;
        return line.replace(line.find("%s"), 2, wanted);
    }

    // The list as the locale shows it: its EUC-JP lacks 髙.
    std::string list_in_locale() const
    {
        std::string expected = LIST_UTF8;
        expected.replace(expected.find("髙"), std::string("髙").size(), GetParam().tall_kanji);
        return expected;
    }

    test_folder made;
    const fs::path &folder = made.path;
    const fs::path locales = japanese_locales();
};

TEST_P(printout_command, lists_the_persons_in_the_locales_encoding)
{
    run_result list = run({"--list"});
    EXPECT_EQ(list.status, 0) << list.error;
    EXPECT_EQ(list.error, "");
    EXPECT_EQ(to_utf8(list.output, GetParam().codeset), list_in_locale());
}

// A person file that an editor saved in UTF-8 is read converted.
TEST_P(printout_command, lists_the_persons_of_a_utf8_file_as_of_a_shift_jis_one)
{
    std::ofstream(folder / "persons.DAT", std::ios::binary | std::ios::trunc) << PERSONS_UTF8;
    run_result list = run({"--list"});
    EXPECT_EQ(list.status, 0) << list.error;
    EXPECT_EQ(to_utf8(list.output, GetParam().codeset), list_in_locale());
}

TEST_P(printout_command, prints_a_reading_in_the_locales_encoding)
{
    run_result reading = run({"--reading", "1", "--date=1995-06-01"});
    EXPECT_EQ(reading.status, 0) << reading.error;
    EXPECT_EQ(reading.error, "");
    std::string text = to_utf8(reading.output, GetParam().codeset);
    EXPECT_EQ(text.substr(0, PERSONAL_DATA_UTF8.size()), PERSONAL_DATA_UTF8);
    EXPECT_EQ(reading.output.find('\033'), std::string::npos) << "an escape sequence uncalled for";

    // The same reading, whatever the encoding, and named in it.
    run_result in_utf8 = run({"--reading", "1", "--date=1995-06-01"}, "C.UTF-8");
    EXPECT_EQ(text, in_utf8.output);
    run_result by_name =
        run({"--reading", from_utf8("赤馬", GetParam().codeset), "--date=1995-06-01"});
    EXPECT_EQ(by_name.status, 0) << by_name.error;
    EXPECT_EQ(by_name.output, reading.output);
}

// The working and the timeline are text in the locale's encoding, the
// same lines whatever it is; the person's control bytes show as "?".
TEST_P(printout_command, prints_the_working_and_the_timeline_in_the_locales_encoding)
{
    const std::string timeline_start =
        "   誕生日     年齢  年齢数  ライフサイクル\n"
        "＊ 1994-12-18  25歳   8   非常に忙しい充実した時期\n"
        "   1995-12-18  26歳   9   あらゆる事に恵まれる実りの豊かな時期\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> printouts = {
        {{"--explain", "1"}, " 赤馬 太郎\n 1969年12月18日生まれ、1995年6月1日の占い\n"},
        {{"--explain", "3"}, " " + std::string(GetParam().tall_kanji) + "?橋 由?美\n"},
        {{"--timeline", "1"}, timeline_start},
    };
    for (const auto &[arguments, start] : printouts) {
        std::vector<std::string> words = arguments;
        words.push_back("--date=1995-06-01");
        run_result in_locale = run(words);
        run_result in_utf8 = run(words, "C.UTF-8");
        EXPECT_EQ(in_locale.status, 0) << in_locale.error;
        EXPECT_EQ(in_locale.error, "");
        const std::string text = to_utf8(in_locale.output, GetParam().codeset);
        std::string expected = in_utf8.output;
        const std::string tall = GetParam().tall_kanji;
        for (std::size_t at = 0; (at = expected.find("髙", at)) != std::string::npos; at += tall.size())
            expected.replace(at, std::string("髙").size(), tall);
        EXPECT_EQ(text, expected) << arguments[0];
        EXPECT_EQ(text.substr(0, start.size()), start) << arguments[0];
        EXPECT_EQ(in_locale.output.find_first_of("\033\001\177"), std::string::npos) << arguments[0];
    }
}

TEST_P(printout_command, writes_json_in_utf8_whatever_the_locale)
{
    run_result in_locale = run({"--reading", "3", "--json", "--date=1995-06-01"});
    run_result in_utf8 = run({"--reading", "3", "--json", "--date=1995-06-01"}, "C.UTF-8");
    EXPECT_EQ(in_locale.status, 0) << in_locale.error;
    EXPECT_EQ(in_locale.output, in_utf8.output);
    EXPECT_NE(in_locale.output.find("\"family_kanji\": \"髙?橋\""), std::string::npos)
        << in_locale.output;
    run_result list = run({"--list", "--json"});
    EXPECT_NE(list.output.find("\"given_kanji\": \"由?美\""), std::string::npos) << list.output;
}

TEST_P(printout_command, a_person_that_no_one_is_gives_one_line_and_status_1)
{
    for (const std::string &wanted : {std::string("4"), std::string("0"), std::string("suzuki"),
                                      from_utf8("赤馬 無名", GetParam().codeset)}) {
        run_result missing = run({"--reading", wanted});
        EXPECT_EQ(missing.status, 1) << wanted;
        EXPECT_EQ(missing.output, "") << wanted;
        EXPECT_EQ(to_utf8(missing.error, GetParam().codeset),
                  no_match(to_utf8(wanted, GetParam().codeset)));
    }
    // Quoted, an argument must not reach the terminal as a sequence.
    run_result escaped = run({"--reading", "\033[2J"});
    EXPECT_EQ(escaped.status, 1);
    EXPECT_EQ(to_utf8(escaped.error, GetParam().codeset), no_match("?[2J"));
    // Cut to the length of a name, it would name the person its end names.
    run_result too_long = run({"--reading", std::string(249, ' ') + "akaumajunk"});
    EXPECT_EQ(too_long.status, 1);
    EXPECT_EQ(too_long.output, "");
}

INSTANTIATE_TEST_SUITE_P(locales, printout_command, testing::ValuesIn(LOCALE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The README shows this reading as a code block; it must say what the
// program prints.
TEST(printout_readme, shows_the_reading_as_printed)
{
    test_folder folder;
    std::ofstream(folder.path / "persons.DAT", std::ios::binary)
        << from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18), "CP932");
    run_result reading = run_program({"--file=" + (folder.path / "persons.DAT").string(),
                                      "--reading", "akauma", "--date=1995-06-01"},
                                     {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder.path);
    ASSERT_EQ(reading.status, 0) << reading.error;
    std::string block;
    std::istringstream lines(reading.output);
    for (std::string line; std::getline(lines, line);)
        block += line.empty() ? "\n" : "    " + line + "\n";
    EXPECT_NE(read_file(NUMERIA_README).find(block), std::string::npos)
        << "the README's printed reading differs from:\n" << block;
}

TEST(printout_problems, an_unreadable_person_file_gives_status_255)
{
    test_folder made;
    const fs::path &folder = made.path;
    run_result result = run_program({"--file=" + folder.string(), "--list"},
                                    {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error,
              "numeria: cannot read the person file '" + folder.string() + "': Is a directory\n");

    // Nothing but a regular file is read, and the reason is the program's own.
    run_result device = run_program({"--file=/dev/null", "--list"},
                                    {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder);
    EXPECT_EQ(device.status, 255);
    EXPECT_EQ(device.error, "numeria: cannot read the person file '/dev/null': not a regular file\n");

    // A file the user named is meant to be there (the messages' tests: in
    // each language).
    run_result no_file = run_program({"--file=" + (folder / "none.DAT").string(), "--list"},
                                     {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder);
    EXPECT_EQ(no_file.status, 255);
    EXPECT_EQ(no_file.output, "");
}

// Output that cannot be written is a failure the user is told of, whatever
// was to be written: standard output on /dev/full, where every write fails.
TEST(printout_problems, output_that_cannot_be_written_gives_one_line_and_status_1)
{
    test_folder made;
    const fs::path persons = made.path / "persons.DAT";
    std::ofstream(persons, std::ios::binary) << from_utf8(PERSONS_UTF8, "CP932");
    const std::vector<std::vector<std::string>> COMMANDS = {
        {"--help"}, {"--version"}, {"--list"}, {"--list", "--json"},
        {"--reading", "1"}, {"--reading", "1", "--json"}};
    for (std::vector<std::string> arguments : COMMANDS) {
        std::string shown;
        for (const std::string &argument : arguments)
            shown += argument + " ";
        arguments.insert(arguments.begin(), "--file=" + persons.string());
        run_result result = run_program(arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"},
                                        made.path, "/dev/full");
        EXPECT_EQ(result.status, 1) << shown;
        EXPECT_EQ(result.error, "numeria: cannot write the output: No space left on device\n")
            << shown;
    }
}

} // namespace
