// --reading all: every person's reading at once, as text, as JSON and as
// one HTML page that a browser prints with each reading on pages of its
// own after a list of the persons.

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "printed_pages.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

struct listed_person {
    const char *family;
    const char *given;
};

// A name HTML would take as markup, one without romaji (every destiny
// line, the longest reading), and a leap-day birthday read the day before
// its birthday.
const listed_person PERSONS[] = {{"赤馬", "太郎"}, {"<b>&", "\"花\""}, {"空野", "無名"}, {"閏", "二九"}};
const std::string PERSONS_UTF8 = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                                 + person_line("<b>&", "\"花\"", "hana", "ko", 1980, 5, 5)
                                 + person_line("空野", "無名", "", "", 1970, 1, 1)
                                 + person_line("閏", "二九", "uruu", "niku", 1996, 2, 29);
constexpr int PERSON_COUNT = 4;
const char READING_DATE[] = "--date=2025-02-28";

class every_reading : public testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder / "persons.DAT", std::ios::binary) << from_utf8(PERSONS_UTF8, "CP932");
    }

    run_result run(std::vector<std::string> arguments, const char *file = "persons.DAT")
    {
        arguments.insert(arguments.begin(), std::string("--file=") + (folder / file).string());
        arguments.push_back(READING_DATE);
        return run_program(arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder);
    }

    test_folder made;
    const fs::path &folder = made.path;
};

// The text is each person's reading as --reading N prints it, in the
// picker's order, a blank line between two.
TEST_F(every_reading, text_is_each_reading_in_order)
{
    run_result all = run({"--reading", "all"});
    ASSERT_EQ(all.status, 0) << all.error;
    EXPECT_EQ(all.error, "");
    std::string expected;
    for (int number = 1; number <= PERSON_COUNT; ++number) {
        run_result one = run({"--reading", std::to_string(number)});
        ASSERT_EQ(one.status, 0) << one.error;
        expected += (number > 1 ? "\n" : "") + one.output;
    }
    EXPECT_EQ(all.output, expected);
}

// Read back by Python's own JSON reader: one object whose readings are,
// value for value, the documents of --reading N --json.
TEST_F(every_reading, json_holds_each_reading_as_its_own_document)
{
    ASSERT_TRUE(fs::exists(PYTHON));
    run_result all = run({"--reading", "all", "--json"});
    ASSERT_EQ(all.status, 0) << all.error;
    std::ofstream(folder / "all.json", std::ios::binary) << all.output;
    std::string singles;
    for (int number = 1; number <= PERSON_COUNT; ++number) {
        run_result one = run({"--reading", std::to_string(number), "--json"});
        ASSERT_EQ(one.status, 0) << one.error;
        const fs::path path = folder / ("one" + std::to_string(number) + ".json");
        std::ofstream(path, std::ios::binary) << one.output;
        singles += " " + path.string();
    }
    std::ofstream(folder / "compare.py") << "import json, sys\n"
                                            "whole = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                                            "assert list(whole) == ['readings'], list(whole)\n"
                                            "ones = [json.load(open(p, encoding='utf-8')) for p in sys.argv[2:]]\n"
                                            "assert whole['readings'] == ones\n";
    EXPECT_EQ(run_tool(std::string(PYTHON) + " " + (folder / "compare.py").string() + " "
                       + (folder / "all.json").string() + singles),
              0);
}

struct refused_case {
    const char *name;
    std::string persons;
    std::vector<std::string> options;
    int status;
    const char *message;
    friend void PrintTo(const refused_case &c, std::ostream *os) { *os << c.name; }
};

class every_reading_refused : public every_reading, public testing::WithParamInterface<refused_case> {};

// Nothing is printed: no one to read, or a day before someone's birth,
// which no reading of that person can give.
TEST_P(every_reading_refused, prints_nothing)
{
    const refused_case &c = GetParam();
    std::ofstream(folder / "other.DAT", std::ios::binary) << from_utf8(c.persons, "CP932");
    std::vector<std::string> arguments = {"--reading", "all"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    run_result result = run(arguments, "other.DAT");
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
}

const refused_case REFUSED_CASES[] = {
    {"nobody_registered", "", {}, 1, "numeria: no person matches 'all'"},
    {"nobody_registered_html", "", {"--html"}, 1, "numeria: no person matches 'all'"},
    {"one_born_after_the_day", person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                                   + person_line("未来", "子", "mirai", "ko", 2030, 1, 1),
     {"--json"}, 2, "is before the birth on 2030-01-01"},
    {"the_first_born_after_the_day", person_line("未来", "子", "mirai", "ko", 2030, 1, 1)
                                         + person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18),
     {}, 2, "is before the birth on 2030-01-01"},
};

INSTANTIATE_TEST_SUITE_P(every_reading, every_reading_refused, testing::ValuesIn(REFUSED_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The page parses as HTML5 without an error, its list links to each
// reading, and the readings' sections have ids of their own.
TEST_F(every_reading, html_links_the_list_to_each_reading)
{
    run_result page = run({"--reading", "all", "--html"});
    ASSERT_EQ(page.status, 0) << page.error;
    std::ofstream(folder / "all.html", std::ios::binary) << page.output;
    ASSERT_TRUE(fs::exists(PYTHON) && run_tool(std::string(PYTHON) + " -c 'import html5lib' 2>/dev/null") == 0)
        << "python3-html5lib is missing: tools/test installs it";
    std::ofstream(folder / "check.py")
        << "import html5lib, sys\n"
           "tree = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(open(sys.argv[1], 'rb'))\n"
           "links = [a.get('href') for a in tree.iter('a')]\n"
           "articles = [a.get('id') for a in tree.iter('article')]\n"
           "assert links == ['#' + i for i in articles], (links, articles)\n"
           "assert len(articles) == int(sys.argv[2]), articles\n"
           "ids = [e.get('id') for e in tree.iter() if e.get('id')]\n"
           "assert len(ids) == len(set(ids)), ids\n"
           "names = [''.join(a.itertext()) for a in tree.iter('a')]\n"
           "firsts = [''.join(a.find('h1').itertext()) for a in tree.iter('article')]\n"
           "assert names == firsts and names == sys.argv[3:], (names, firsts)\n";
    std::string names;
    for (const listed_person &person : PERSONS)
        names += " '" + std::string(person.family) + " " + person.given + "'";
    EXPECT_EQ(run_tool(std::string(PYTHON) + " " + (folder / "check.py").string() + " "
                       + (folder / "all.html").string() + " " + std::to_string(PERSON_COUNT) + names),
              0);
    // One copy of the style: the same as the single reading's page.
    run_result one = run({"--reading", "1", "--html"});
    ASSERT_EQ(one.status, 0);
    const auto style_of = [](const std::string &html) {
        return html.substr(html.find("<style>"), html.find("@page") - html.find("<style>"));
    };
    EXPECT_EQ(style_of(page.output), style_of(one.output));
}

// Printed by a real browser: A4, the list on the first page, and each
// person's reading from the top of a page of its own, on one page or more,
// holding its headings, under a running header that names the person;
// every page with its number.
TEST_F(every_reading, html_prints_each_reading_from_a_new_a4_page)
{
    if (!have_tool("chromium"))
        GTEST_SKIP() << "chromium cannot be installed here, so the page is not printed";
    ASSERT_TRUE(have_tool("pdftotext") && have_tool("pdfinfo")) << "poppler-utils is missing";
    run_result page = run({"--reading", "all", "--html"});
    ASSERT_EQ(page.status, 0) << page.error;
    std::ofstream(folder / "all.html", std::ios::binary) << page.output;
    const fs::path pdf = folder / "all.pdf";
    ASSERT_EQ(print_to_pdf(folder, folder / "all.html", pdf), 0) << read_file(folder / "browser.log");

    ASSERT_EQ(run_tool("pdfinfo " + pdf.string() + " >" + (folder / "info").string()), 0);
    const std::string info = read_file(folder / "info");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(info, match, std::regex("Pages: +([0-9]+)"))) << info;
    const int pages = std::stoi(match[1]);
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    ASSERT_GT(pages, PERSON_COUNT);

    const std::string list_header = without_blanks("ヌメリアの占い 全員2025年2月28日");
    std::vector<std::string> page_texts;
    for (int number = 1; number <= pages; ++number) {
        const fs::path text = folder / ("page" + std::to_string(number));
        ASSERT_EQ(run_tool("pdftotext -layout -f " + std::to_string(number) + " -l " + std::to_string(number)
                           + " " + pdf.string() + " " + text.string()),
                  0);
        page_texts.push_back(read_file(text));
        EXPECT_NE(without_blanks(page_texts.back()).find(std::to_string(number) + "/" + std::to_string(pages)),
                  std::string::npos)
            << "page " << number;
    }
    // The list: every name on the first page, in order.
    const std::string first_page = without_blanks(page_texts[0]);
    std::size_t listed = 0;
    for (const listed_person &person : PERSONS) {
        listed = first_page.find(without_blanks(std::string(person.family) + person.given), listed);
        EXPECT_NE(listed, std::string::npos) << person.family;
    }
    // Each reading begins a page: the name right under the header, then the
    // first screen's heading; the pages up to the next reading hold all of
    // its screens' headings.
    const char *const HEADINGS[] = {"【個人データ】", "【誕生数で見る性格】", "【運命傾向】",
                                    "【年齢数で見るライフサイクル】", "【姓名数による傾向】", "計算の内訳"};
    // Every page's first line is its header: the list's, then each
    // person's own on the pages of the reading.
    const auto header_of = [&](int number) {
        const std::string &shown = page_texts[number];
        return without_blanks(shown.substr(0, shown.find('\n')));
    };
    const auto person_header = [](const listed_person &person) {
        return without_blanks(std::string("ヌメリアの占い ") + person.family + person.given + "2025年2月28日");
    };
    EXPECT_EQ(header_of(0), list_header);
    std::vector<int> starts;
    for (int number = 0; number < pages; ++number) {
        const std::string body = without_blanks(page_texts[number]).substr(header_of(number).size());
        for (const listed_person &person : PERSONS)
            if (body.rfind(without_blanks(std::string(person.family) + person.given) + "【個人データ】", 0) == 0)
                starts.push_back(number);
    }
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(PERSON_COUNT));
    EXPECT_EQ(starts.front(), 1);
    for (int person = 0; person < PERSON_COUNT; ++person) {
        SCOPED_TRACE(PERSONS[person].family);
        const int end = person + 1 < PERSON_COUNT ? starts[person + 1] : pages;
        EXPECT_GE(end - starts[person], 1);
        std::string own;
        for (int number = starts[person]; number < end; ++number) {
            EXPECT_EQ(header_of(number), person_header(PERSONS[person])) << "page " << number + 1;
            own += without_blanks(page_texts[number]).substr(header_of(number).size());
        }
        EXPECT_EQ(own.find(without_blanks(std::string(PERSONS[person].family) + PERSONS[person].given)), 0u);
        for (const char *heading : HEADINGS)
            EXPECT_NE(own.find(heading), std::string::npos) << heading;
    }
}

} // namespace
