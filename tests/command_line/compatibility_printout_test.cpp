// --compatibility A B: the pair's numbers and lines against sums worked
// out by hand, as text and as JSON whose every key the manual pages name,
// the option's refusals, and the HTML page parsed and printed on A4 by a
// real browser.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command_line_support.h"
#include "printed_pages.h"
#include "reading/pair_reading.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Numbered as --list numbers them; birth numbers worked out as a reading
// does (the reduced year, month and day, then the three together).
const std::string PERSONS_UTF8 =
    person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)    // 1: 7 3 9, 739 -> 1
    + person_line("後藤", "駿", "goto", "shun", 1969, 1, 8)         // 2: 7 1 8, 718 -> 7
    + person_line("赤馬", "四郎", "akauma", "tarou", 1969, 2, 22)   // 3: 7 2 4, 724 -> 4
    + person_line("赤馬", "一一", "akauma", "tarou", 1969, 12, 29)  // 4: the day 29 -> 11
    + person_line("佐藤", "美咲", "sato", "misaki", 1969, 3, 1)     // 5: 7 3 1, 731 -> 11
    + person_line("二二", "夏", "akauma", "tarou", 1975, 7, 4)      // 6: the year 1975 -> 22
    + person_line("青木", "次郎", "akauma", "tarou", 1969, 12, 18)  // 7: as 1, other names
    + person_line("無", "名", "", "", 0, 0, 0)                      // 8: 0 0 0 -> 0, no letters
    + person_line("閏", "日子", "goto", "shun", 1988, 2, 29);       // 9: the day 29 -> 11
// A fixed day of the reading keeps the ages and the first year of the timeline the same whenever
// the tests run.
const char READING_DATE[] = "--date=1995-06-01";

// Gives each test its own folder with a persons file in it, and runs the program on that file.
class compatibility_printout : public testing::Test {
protected:
    void SetUp() override
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a run can read it. The file is in CP932 although the runs print in
        // UTF-8.
        std::ofstream(folder / "persons.DAT", std::ios::binary) << from_utf8(PERSONS_UTF8, "CP932");
    }

    run_result run(std::vector<std::string> arguments)
    {
        // The file option goes in front, so a test's own arguments keep their order and stay
        // together, which matters for an option that takes two values.
        arguments.insert(arguments.begin(), "--file=" + (folder / "persons.DAT").string());
        return run_program(arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder);
    }

    test_folder made;
    // A reference into made, so made has to be declared first: members are initialised in the
    // order of their declaration.
    const fs::path &folder = made.path;
};

// Compares whole lines, so leading blanks and the columns' spacing are checked too.
bool has_line(const std::vector<std::string> &lines, const std::string &wanted)
{
    for (const std::string &line : lines)
        if (line == wanted)
            return true;
    return false;
}

// One pair and what both output forms must say of it.
struct pair_case {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    // Given to the option as they stand: a number from the list above, or a name such as goto.
    const char *first;
    const char *second;
    // The plain sum of the two birth numbers; number is what it reduces to. 22 + 7 gives 29 here
    // and 11 there, while a sum of 11 or 22 is the same in both.
    long birth_sum;
    long number;
    const char *number_line;
    std::vector<std::string> character_lines;  // as printed
    // First the values the first person lacks and the second has often, then the reverse. For
    // akauma and goto, missing 3 5 8 against frequent 3 5 7 gives 3 5, and missing 1 2 8 against
    // frequent 1 gives 1. The 8 that both lack goes to both_missing.
    std::vector<std::vector<int>> complements;
    std::vector<int> both_frequent;
    std::vector<int> both_missing;
};

// GoogleTest finds this by the argument's type and shows the name in its messages, in place of the
// object's bytes.
void PrintTo(const pair_case &c, std::ostream *out)
{
    *out << c.name;
}

// akauma tarou: frequent 1, missing 3 5 8; goto shun: frequent 3 5 7,
// missing 1 2 8; no letters: every value both frequent and missing.
const pair_case PAIRS[] = {
    {"one_and_seven", "1", "2", 8, 8, "  相性数  8  （誕生数 1 + 7 = 8）",
     {"    情熱的　積極的　大胆　", "    現実的　自信家　支配的　横柄　"}, {{3, 5}, {1}}, {}, {8}},
    {"a_sum_of_eleven_stays", "3", "goto", 11, 11, "  相性数  11  （誕生数 4 + 7 = 11）",
     {"    有能　卓越した才能　", "    豊かな霊感　理想主義的　自己中心　"}, {{3, 5}, {1}}, {}, {8}},
    {"eleven_and_eleven_give_twenty_two", "4", "sato", 22, 22, "  相性数  22  （誕生数 11 + 11 = 22）",
     {"    有能　力強い意志力　", "    理想主義　強い意志力　短気　"}, {{}, {}}, {1}, {5, 8}},
    {"twenty_two_and_seven_reduce_to_eleven", "6", "2", 29, 11, "  相性数  11  （誕生数 22 + 7 = 29 → 11）",
     {"    有能　卓越した才能　", "    豊かな霊感　理想主義的　自己中心　"}, {{3, 5}, {1}}, {}, {8}},
    {"nothing_to_complement", "1", "青木", 2, 2, "  相性数  2  （誕生数 1 + 1 = 2）",
     {"    豊かな感受性　親切　母性的　", "    繊細　内向的　わがまま　"}, {{}, {}}, {1}, {3, 5, 8}},
    {"no_text_for_the_number", "8", "8", 0, 0, "  相性数  0  （誕生数 0 + 0 = 0）",
     {"**** Data Nothing ****"}, {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
     {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
};

class compatibility_pairs : public compatibility_printout, public testing::WithParamInterface<pair_case> {};

TEST_P(compatibility_pairs, text_and_json_give_the_numbers_worked_out_by_hand)
{
    const pair_case &c = GetParam();
    run_result text = run({"--compatibility", c.first, c.second, READING_DATE});
    ASSERT_EQ(text.status, 0) << text.error;
    const std::vector<std::string> lines = lines_of(text.output);
    // Must be checked by itself: the loop below compares nothing when the line is absent.
    EXPECT_TRUE(has_line(lines, c.number_line)) << text.output;
    // The character lines follow the number's line.
    for (std::size_t at = 0; at + 1 < lines.size(); ++at)
        if (lines[at] == c.number_line) {
            for (std::size_t line = 0; line < c.character_lines.size(); ++line)
                EXPECT_EQ(lines[at + 1 + line], c.character_lines[line]);
            // The blank line right after the expected ones shows that no further character line
            // was printed.
            EXPECT_EQ(lines[at + 1 + c.character_lines.size()], "") << "nothing more on the screen";
        }

    run_result printed = run({"--compatibility", c.first, c.second, "--json", READING_DATE});
    ASSERT_EQ(printed.status, 0) << printed.error;
    const json document = json::parse(printed.output);
    EXPECT_EQ(document.at("date"), "1995-06-01");
    EXPECT_EQ(document.at("birth_sum"), c.birth_sum);
    EXPECT_EQ(document.at("compatibility_number"), c.number);
    // Ties the sum to the two persons' own numbers, so a right total made from wrong parts fails.
    EXPECT_EQ(document.at("numbers").at(0).at("birth_number").get<long>()
                  + document.at("numbers").at(1).at("birth_number").get<long>(),
              c.birth_sum);
    // Built with parentheses, since braces could wrap the list in one more array. An empty list is
    // compared as [].
    EXPECT_EQ(document.at("complements"), json(c.complements));
    EXPECT_EQ(document.at("both_frequent"), json(c.both_frequent));
    EXPECT_EQ(document.at("both_missing"), json(c.both_missing));
    // The number's working among the steps, as the screen writes it.
    std::vector<std::string> pair_steps;
    for (const json &step : document.at("steps"))
        if (step.at("section") == "compatibility_number")
            pair_steps.push_back(step.at("text"));
    // Exactly one such step is required, and the assertion stops the test before pair_steps[0] is
    // read from an empty list.
    ASSERT_EQ(pair_steps.size(), 1u);
    // The number's line holds the working between its brackets, so the step has to be a part of
    // it: "1 + 7 = 8" for the first pair.
    EXPECT_NE(std::string(c.number_line).find(pair_steps[0]), std::string::npos) << pair_steps[0];
}

// The last argument names each test after its case; otherwise they would be numbered.
INSTANTIATE_TEST_SUITE_P(compatibility_printout, compatibility_pairs, testing::ValuesIn(PAIRS),
                         [](const auto &info) { return std::string(info.param.name); });

// Each person's working among the steps is what --explain prints for that
// person, and the tendencies' differences are worked out in the steps too.
TEST_F(compatibility_printout, json_steps_hold_both_workings_and_the_pairs_sums)
{
    run_result printed = run({"--compatibility", "1", "2", "--json", READING_DATE});
    ASSERT_EQ(printed.status, 0) << printed.error;
    const json document = json::parse(printed.output);
    // Sorted by owner: 1 and 2 for the persons' own steps, 0 for those without a person, which
    // belong to the pair.
    std::vector<std::string> steps[3];
    for (const json &step : document.at("steps"))
        steps[step.contains("person") ? step.at("person").get<int>() : 0].push_back(step.at("text"));
    for (int person = 1; person <= 2; ++person) {
        // The same number serves as the index and as the person asked for because the pair is
        // persons 1 and 2 of the file.
        run_result explained = run({"--explain", std::to_string(person), READING_DATE});
        ASSERT_EQ(explained.status, 0) << explained.error;
        EXPECT_EQ(steps[person], lines_of(explained.output)) << "person " << person;
    }
    // akauma tarou 4 2 0 2 0 2 1 0, goto shun 0 0 2 1 2 1 2 0.
    const std::vector<std::string> pair_steps = {"1 + 7 = 8", "MF 2 - 0 = 2", "CQ -2 - 1 = -3", "DS -2 - 1 = -3",
                                                 "SM 1 - 2 = -1"};
    // Each tendency is a difference of two neighbouring counts. For CQ the third and fourth give 0
    // - 2 = -2 for the first person and 2 - 1 = 1 for the second, and the pair's difference is -2
    // - 1 = -3.
    EXPECT_EQ(steps[0], pair_steps);
    EXPECT_EQ(document.at("tendencies").at(1), json::parse(R"({"name": "CQ", "differences": [-2, 1], "difference": -3})"));
}

// A birthday on 29 February: the first of March in a common year, as the
// timeline counts it; the age numbers from the age and the day 29 (11,
// counted as 2): age 7 gives 7 - 2 + 1 = 6.
TEST_F(compatibility_printout, a_leap_day_birthday_falls_on_the_first_of_march_in_common_years)
{
    run_result text = run({"--compatibility", "1", "9", READING_DATE});
    ASSERT_EQ(text.status, 0) << text.error;
    const std::vector<std::string> lines = lines_of(text.output);
    // The age is the one reached in that calendar year, even when the birthday is after the day of
    // the reading: 1995 - 1969 = 26. The first person's age number fits the same sum, with the day
    // 18 counted as 9: 26 - 9 + 1 = 18, which gives 9.
    EXPECT_TRUE(has_line(lines, "   1995年   12-18   26歳   9      03-01    7歳   6")) << text.output;
    // 1996 is a leap year, so the birthday is back on 29 February, and both age numbers move on by
    // one: 9 is followed by 1, and 6 by 7.
    EXPECT_TRUE(has_line(lines, "   1996年   12-18   27歳   1      02-29    8歳   7")) << text.output;
    // The names above the columns, as far right of the rows' first column
    // as on the screen (columns 13 and 35, the rows from column 1).
    EXPECT_TRUE(has_line(lines, std::string(12, ' ') + "赤馬 太郎" + std::string(13, ' ') + "閏 日子")) << text.output;

    run_result printed = run({"--compatibility", "1", "9", "--json", READING_DATE});
    ASSERT_EQ(printed.status, 0) << printed.error;
    const json years = json::parse(printed.output).at("years");
    // The count comes from the program's own header, and is asserted before the first two years
    // are read.
    ASSERT_EQ(years.size(), static_cast<std::size_t>(PAIR_YEARS));
    // Index 1 is the second person. Month and day are plain numbers here, without the leading
    // zeros of the text.
    EXPECT_EQ(years.at(0).at("persons").at(1),
              json::parse(R"({"year": 1995, "month": 3, "day": 1, "age": 7, "age_number": 6})"));
    EXPECT_EQ(years.at(1).at("persons").at(1),
              json::parse(R"({"year": 1996, "month": 2, "day": 29, "age": 8, "age_number": 7})"));
    // The numbers of that year are 9 and 6.
    EXPECT_EQ(years.at(0).at("same_age_number"), false);
}

// Born on the same day nine years apart: the same age number every year,
// each row marked.
TEST_F(compatibility_printout, years_of_equal_age_numbers_are_marked)
{
    // Replaces the file that SetUp wrote, so 1 and 2 now mean these two persons.
    std::ofstream(folder / "persons.DAT", std::ios::binary)
        << from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                         + person_line("後藤", "駿", "goto", "shun", 1978, 12, 18),
                     "CP932");
    run_result text = run({"--compatibility", "1", "2", READING_DATE});
    ASSERT_EQ(text.status, 0) << text.error;
    // Nine years do not change a number reduced by its digits, and the day is the same for both:
    // 26 and 17 each give 9. The wide mark and its blank fill the three columns that are blank in
    // an unmarked row.
    EXPECT_TRUE(has_line(lines_of(text.output), "＊ 1995年   12-18   26歳   9      12-18   17歳   9")) << text.output;
}

// Every key of the document, at any depth.
void collect_keys(const json &value, std::set<std::string> &keys)
{
    // The set keeps a repeated key once; a value that is neither object nor array ends the
    // descent.
    if (value.is_object())
        for (const auto &[key, inner] : value.items()) {
            keys.insert(key);
            collect_keys(inner, keys);
        }
    else if (value.is_array())
        for (const json &inner : value)
            collect_keys(inner, keys);
}

TEST_F(compatibility_printout, every_json_key_is_in_both_manual_pages)
{
    run_result printed = run({"--compatibility", "1", "2", "--json", READING_DATE});
    ASSERT_EQ(printed.status, 0) << printed.error;
    std::set<std::string> keys;
    const json document = json::parse(printed.output);
    collect_keys(document, keys);
    // The screens' names are values, not keys, so collect_keys does not find them; the manuals
    // have to name them as well.
    for (const json &screen : document.at("screens"))
        keys.insert(screen.at("name").get<std::string>());
    // Keeps the loops below from passing on a document that is nearly empty.
    ASSERT_GT(keys.size(), 20u);
    for (const char *path : {NUMERIA_ENGLISH_MANUAL, NUMERIA_JAPANESE_MANUAL}) {
        const std::string manual = read_file(path);
        // A key counts only where no small letter or underscore touches it, so "year" is not found
        // in "years", nor "number" in "birth_number".
        for (const std::string &key : keys)
            EXPECT_TRUE(std::regex_search(manual, std::regex("(^|[^a-z_])" + key + "([^a-z_]|$)")))
                << key << " is not in " << path;
    }
}

// A command line that must be refused, the exit status and a part of the message expected on
// standard error.
struct refused_case {
    const char *name;
    std::vector<std::string> arguments;
    // 2 when the options or the day cannot be used, 1 when nobody matches a value.
    int status;
    const char *message;
};

void PrintTo(const refused_case &c, std::ostream *out)
{
    *out << c.name;
}

// An empty second value is refused as a missing one, not looked up as a name. The day in the last
// case is after the first person's birth in 1969 and before the second's in 1988, so only the
// second can cause the refusal.
const refused_case REFUSED[] = {
    {"one_value", {"--compatibility", "1"}, 2, "option '--compatibility' needs two values"},
    {"one_value_after_equals", {"--compatibility=1"}, 2, "option '--compatibility' needs two values"},
    {"an_empty_second", {"--compatibility", "1", ""}, 2, "option '--compatibility' needs two values"},
    {"nobody_second", {"--compatibility", "1", "99"}, 1, "no person matches '99'"},
    {"nobody_first", {"--compatibility", "kimura", "1"}, 1, "no person matches 'kimura'"},
    {"with_a_reading", {"--compatibility", "1", "2", "--reading", "1"}, 2,
     "options '--reading' and '--compatibility' exclude each other"},
    {"with_years", {"--compatibility", "1", "2", "--years=3"}, 2, "option '--years' needs '--timeline'"},
    {"json_and_html", {"--compatibility", "1", "2", "--json", "--html"}, 2,
     "options '--json' and '--html' exclude each other"},
    {"a_day_before_the_second_birth", {"--compatibility", "1", "9", "--date=1980-01-01"}, 2,
     "the day of the reading, 1980-01-01, is before the birth on 1988-02-29"},
};

class compatibility_refusals : public compatibility_printout, public testing::WithParamInterface<refused_case> {};

TEST_P(compatibility_refusals, say_why_on_one_line_and_print_nothing)
{
    run_result result = run(GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    // Nothing may reach standard output, so a script reading it gets no half-made result.
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(compatibility_printout, compatibility_refusals, testing::ValuesIn(REFUSED),
                         [](const auto &info) { return std::string(info.param.name); });

// Each screen's title is a line of its own, not moved right with the
// tables' columns.
TEST_F(compatibility_printout, each_screens_title_starts_its_line)
{
    run_result text = run({"--compatibility", "1", "2", READING_DATE});
    ASSERT_EQ(text.status, 0) << text.error;
    const std::vector<std::string> lines = lines_of(text.output);
    // The titles are compared as whole lines, so a single blank before one of them fails.
    for (const char *title : {"【 二人の相性 】", "【 二人の関係の性格 】", "【 補い合う数 】",
                              "【 二人の姓名数による傾向 】", "【 二人の年表 】"})
        EXPECT_TRUE(has_line(lines, title)) << title << "\n" << text.output;
}

// The value after "=" is the first person.
TEST_F(compatibility_printout, the_first_person_may_follow_an_equals_sign)
{
    run_result joined = run({"--compatibility=1", "2", READING_DATE});
    run_result apart = run({"--compatibility", "1", "2", READING_DATE});
    ASSERT_EQ(joined.status, 0) << joined.error;
    EXPECT_EQ(joined.output, apart.output);
    // Shows that a reading was printed, since two empty outputs would be equal too.
    EXPECT_NE(joined.output.find("【 二人の相性 】"), std::string::npos);
}


// Makes the HTML page once for each test and keeps it twice: in html for searches, and in a file
// for the tools that read one.
class compatibility_page : public compatibility_printout {
protected:
    void SetUp() override
    {
        // Has to come first, because it writes the persons file that the run below reads.
        compatibility_printout::SetUp();
        run_result page = run({"--compatibility", "1", "2", "--html", READING_DATE});
        // A fatal failure in SetUp keeps the test's body from running, so the tests do not go on
        // with an empty page.
        ASSERT_EQ(page.status, 0) << page.error;
        html = page.output;
        std::ofstream(folder / "pair.html", std::ios::binary) << html;
    }

    std::string html;
};

TEST_F(compatibility_page, parses_as_html5_and_holds_no_script_nor_anything_fetched)
{
    // Importing html5lib is tried beforehand, so a missing package is reported as such and not as
    // a page that fails to parse.
    ASSERT_TRUE(fs::exists(PYTHON) && run_tool(std::string(PYTHON) + " -c 'import html5lib' 2>/dev/null") == 0)
        << "python3-html5lib is missing: tools/test installs it";
    std::ofstream(folder / "check.py") << HTML5_CHECK;
    EXPECT_EQ(run_tool(std::string(PYTHON) + " " + (folder / "check.py").string() + " " + (folder / "pair.html").string()),
              0);
    EXPECT_NE(html.find("<title>ヌメリアの二人の相性 赤馬 太郎 と 後藤 駿 1995年6月1日</title>"), std::string::npos);
    // The page must stand alone, with its styles inside it. "//" also catches an address written
    // without its scheme.
    for (const char *never : {"<script", "src=", "href=", "url(", "@import", "http:", "https:", "//"})
        EXPECT_EQ(html.find(never), std::string::npos) << never;
}

// A real browser prints the page on A4: every screen's heading and both
// names in the text of the PDF, in the screens' order, the workings after.
TEST_F(compatibility_page, prints_on_a4_with_the_headings_and_names)
{
    // Without the browser the test is skipped, but once there is one, missing PDF tools are a
    // failure.
    if (!have_tool("chromium"))
        GTEST_SKIP() << "chromium cannot be installed here, so the page is not printed";
    ASSERT_TRUE(have_tool("pdftotext") && have_tool("pdfinfo")) << "poppler-utils is missing";
    const fs::path pdf = folder / "pair.pdf";
    ASSERT_EQ(print_to_pdf(folder, folder / "pair.html", pdf), 0) << read_file(folder / "browser.log");
    ASSERT_EQ(run_tool("pdfinfo " + pdf.string() + " >" + (folder / "info").string()), 0);
    const std::string info = read_file(folder / "info");
    // pdfinfo adds the paper's name in parentheses when the page size matches one it knows.
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    ASSERT_EQ(run_tool("pdftotext " + pdf.string() + " " + (folder / "text").string()), 0);
    // Text taken from a PDF may have blanks and line breaks where the layout put them, so the
    // headings below are written without the blanks that the screens' titles have.
    const std::string text = without_blanks(read_file(folder / "text"));
    std::size_t at = 0;
    // The sentence on 35 is the pair's complement of 3 and 5. Each name comes twice, first with
    // the pair and later after the heading of that person's working.
    for (const char *heading : {"【二人の相性】", "赤馬太郎", "後藤駿", "【二人の関係の性格】", "情熱的積極的大胆",
                                "【補い合う数】", "赤馬さんの欠落35を後藤さんの頻出35が補います",
                                "【二人の姓名数による傾向】", "【二人の年表】", "【計算の内訳】赤馬太郎",
                                "【計算の内訳】後藤駿"}) {
        // Searching on from the last find is what checks the order: a heading that stands too
        // early is not found. After a miss the position stays, so the remaining headings are still
        // checked.
        std::size_t found = text.find(heading, at);
        EXPECT_NE(found, std::string::npos) << heading << " after position " << at;
        if (found != std::string::npos)
            at = found;
    }
}

} // namespace
