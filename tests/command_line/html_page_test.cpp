// The reading as an HTML page: it parses as HTML5 without a single error,
// fetches and runs nothing, shows names as typed, and a real browser
// prints it on a few well-filled A4 pages, holding every line of the
// printed reading in order, no box split over two pages, and on every page
// whose reading it is, of which day, and the page's number.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "printed_pages.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// A name that HTML would take as markup, and the example person.
const std::string PERSONS_UTF8 = person_line("<script>&\"'", "太郎", "akauma", "tarou", 1969, 12, 18)
                                 + person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
const char READING_DATE[] = "--date=1995-06-01";

// Each test starts from the HTML reading of the first person, the one with markup in the name,
// kept both as a string and as reading.html in the folder.
class html_page : public testing::Test {
protected:
    void SetUp() override
    {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the program reads it.
        std::ofstream(folder / "persons.DAT", std::ios::binary) << from_utf8(PERSONS_UTF8, "CP932");
        run_result page = run({"--reading", "1", "--html", READING_DATE});
        ASSERT_EQ(page.status, 0) << page.error;
        html = page.output;
        std::ofstream(folder / "reading.html", std::ios::binary) << html;
    }

    run_result run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "--file=" + (folder / "persons.DAT").string());
        return run_program(arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder);
    }

    test_folder made;
    const fs::path &folder = made.path;
    std::string html;
};

TEST_F(html_page, parses_as_html5_without_an_error)
{
    // A missing html5lib fails the test; only a missing browser, further down, skips one.
    ASSERT_TRUE(fs::exists(PYTHON) && run_tool(std::string(PYTHON) + " -c 'import html5lib' 2>/dev/null") == 0)
        << "python3-html5lib is missing: tools/test installs it";
    std::ofstream(folder / "check.py") << HTML5_CHECK;
    EXPECT_EQ(run_tool(std::string(PYTHON) + " " + (folder / "check.py").string() + " "
                       + (folder / "reading.html").string()),
              0);
}

TEST_F(html_page, holds_no_script_nor_anything_fetched_and_escapes_names)
{
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"ja\">", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>ヌメリアの占い &lt;script&gt;&amp;&quot;&#39; 太郎 1995年6月1日</title>"),
              std::string::npos);
    for (const char *never : {"<script", "src=", "href=", "url(", "@import", "http:", "https:", "//"})
        EXPECT_EQ(html.find(never), std::string::npos) << never;
}

// The WCAG contrast of a colour (#rgb or #rrggbb) against white.
double contrast_on_white(const std::string &hex)
{
    const bool short_form = hex.size() == 4;
    double luminance = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int channel = 0; channel < 3; ++channel) {
        const std::string digits = short_form ? std::string(2, hex[1 + channel]) : hex.substr(1 + 2 * channel, 2);
        const double value = std::stoi(digits, nullptr, 16) / 255.0;
        const double linear = value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        luminance += weights[channel] * linear;
    }
    return 1.05 / (luminance + 0.05);
}

// Printed, every text's colour (the screens' accents and the running
// header's) reads on white, and so in greyscale too.
TEST_F(html_page, prints_every_text_colour_with_a_contrast_of_four_and_a_half_on_white)
{
    const std::size_t print = html.find("@media print {");
    const std::size_t page = html.find("@page {");
    ASSERT_NE(print, std::string::npos);
    ASSERT_NE(page, std::string::npos);
    std::string printed_rules = html.substr(print, html.find("\n}\n", print) - print);
    printed_rules += html.substr(page, html.find("\n}\n", page) - page);
    const std::regex colour("(^|[^-])color: *(#[0-9a-fA-F]{3,6})");
    int seen = 0;
    for (std::sregex_iterator at(printed_rules.begin(), printed_rules.end(), colour), end; at != end; ++at) {
        ++seen;
        EXPECT_GE(contrast_on_white((*at)[2]), 4.5) << (*at)[2];
    }
    EXPECT_GT(seen, 0) << printed_rules;
}

// A person printed, and the texts every page of the reading must carry.
struct printed_person {
    const char *name;  // the case's name
    const char *family_kanji;
    const char *given_kanji;
    const char *family_romaji;
    const char *given_romaji;
    int year, month, day;
    const char *reading_date;  // the option
    const char *header_name;   // as the running header shows it
    const char *header_date;
};

const printed_person PRINTED_PERSONS[] = {
    {"short_names", "林", "一", "o", "i", 1969, 12, 18, "--date=1995-06-01", "ヌメリアの占い 林 一",
     "1995年6月1日"},
    // Seven kanji fill the field's 15 bytes; a romaji takes 31 letters.
    {"longest_names", "勅使河原長宗我", "左衛門三郎之助", "teshigaharachousokabemiyanokoji",
     "saemonsaburounosukemasatsunayos", 1969, 12, 18, "--date=1995-06-01",
     "ヌメリアの占い 勅使河原長宗我 左衛門三郎之助", "1995年6月1日"},
    {"leap_day_birth", "閏", "二九", "uruu", "fukuji", 1996, 2, 29, "--date=2025-02-28",
     "ヌメリアの占い 閏 二九", "2025年2月28日"},
    // The header is a CSS string, where HTML's escapes mean nothing.
    {"name_taken_for_markup", "<script>&\"", "';}", "akauma", "tarou", 1969, 12, 18,
     "--date=1995-06-01", "ヌメリアの占い <script>&\" ';}", "1995年6月1日"},
};

void PrintTo(const printed_person &person, std::ostream *out)
{
    *out << person.name;
}

constexpr int MOST_PAGES = 4;
// A pixel darker than this is ink.
constexpr int INK_BELOW = 200;
// The running header and footer stand in the page's margins; the boxes'
// ink is measured between these bands, so that a nearly empty page with
// its header and footer does not pass as a full one.
constexpr double MARGIN_BAND = 0.06;
constexpr double LEAST_INK_WIDTH = 0.75;
constexpr double LEAST_INK_HEIGHT = 0.50;

struct ink_box {
    double width = 0;   // parts of the page's width and height
    double height = 0;
    int left_edge_rows = 0;   // rows with ink in the box's leftmost column
    int right_edge_rows = 0;  // and in its rightmost: the boxes' borders
};

// The ink's bounding box of a binary greyscale picture (PGM) between the
// margin bands.
ink_box ink_of(const std::string &picture)
{
    std::istringstream in(picture);
    std::string magic;
    int width = 0;
    int height = 0;
    int most = 0;
    in >> magic >> width >> height >> most;
    in.get();
    EXPECT_EQ(magic, "P5");
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    EXPECT_GE(picture.size(), start + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (magic != "P5" || picture.size() < start + static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = static_cast<int>(height * MARGIN_BAND); y < static_cast<int>(height * (1 - MARGIN_BAND)); ++y)
        for (int x = 0; x < width; ++x)
            if (static_cast<unsigned char>(picture[start + static_cast<std::size_t>(y) * width + x]) < INK_BELOW) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    ink_box box{static_cast<double>(right - left + 1) / width, static_cast<double>(bottom - top + 1) / height};
    for (int y = top; y <= bottom; ++y) {
        const std::size_t row = start + static_cast<std::size_t>(y) * width;
        box.left_edge_rows += static_cast<unsigned char>(picture[row + left]) < INK_BELOW;
        box.right_edge_rows += static_cast<unsigned char>(picture[row + right]) < INK_BELOW;
    }
    return box;
}

std::string without_trailing_blank_lines(std::vector<std::string> lines, std::string &last)
{
    while (!lines.empty() && without_blanks(lines.back()).empty())
        lines.pop_back();
    last = lines.empty() ? "" : lines.back();
    if (!lines.empty())
        lines.pop_back();
    std::string kept;
    for (const std::string &line : lines)
        kept += line + "\n";
    return kept;
}

class html_print : public testing::TestWithParam<printed_person> {
protected:
    void SetUp() override
    {
        const printed_person &person = GetParam();
        std::ofstream(folder / "persons.DAT", std::ios::binary)
            << from_utf8(person_line(person.family_kanji, person.given_kanji, person.family_romaji,
                                     person.given_romaji, person.year, person.month, person.day),
                         "CP932");
        run_result page = run({"--reading", "1", "--html"});
        ASSERT_EQ(page.status, 0) << page.error;
        std::ofstream(folder / "reading.html", std::ios::binary) << page.output;
    }

    run_result run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "--file=" + (folder / "persons.DAT").string());
        arguments.push_back(GetParam().reading_date);
        return run_program(arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder);
    }

    test_folder made;
    const fs::path &folder = made.path;
};

TEST_P(html_print, fills_at_most_four_a4_pages_each_naming_the_person_the_day_and_its_number)
{
    if (!have_tool("chromium"))
        GTEST_SKIP() << "chromium cannot be installed here, so the page is not printed";
    ASSERT_TRUE(have_tool("pdftotext") && have_tool("pdfinfo") && have_tool("pdftoppm"))
        << "poppler-utils is missing";
    const printed_person &person = GetParam();
    const fs::path pdf = folder / "reading.pdf";
    ASSERT_EQ(print_to_pdf(folder, folder / "reading.html", pdf), 0) << read_file(folder / "browser.log");

    ASSERT_EQ(run_tool("pdfinfo " + pdf.string() + " >" + (folder / "info").string()), 0);
    const std::string info = read_file(folder / "info");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(info, match, std::regex("Pages: +([0-9]+)"))) << info;
    const int pages = std::stoi(match[1]);
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, MOST_PAGES);
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    // Each page: the running header first, the page's number last, the ink
    // of every page but the last spread over the page.
    const std::string header = without_blanks(std::string(person.header_name) + person.header_date);
    std::string printed;
    std::vector<std::size_t> page_starts;
    for (int number = 1; number <= pages; ++number) {
        const std::string range = " -f " + std::to_string(number) + " -l " + std::to_string(number) + " ";
        const fs::path text = folder / ("page" + std::to_string(number));
        ASSERT_EQ(run_tool("pdftotext -layout" + range + pdf.string() + " " + text.string()), 0);
        std::vector<std::string> lines = lines_of(read_file(text));
        ASSERT_FALSE(lines.empty()) << "page " << number;
        EXPECT_EQ(without_blanks(lines.front()), header) << "page " << number;
        std::string footer;
        page_starts.push_back(printed.size());
        printed += without_blanks(without_trailing_blank_lines({lines.begin() + 1, lines.end()}, footer));
        EXPECT_EQ(without_blanks(footer), std::to_string(number) + "/" + std::to_string(pages))
            << "page " << number;

        if (number == pages)
            continue;
        const fs::path picture = folder / ("page" + std::to_string(number));
        ASSERT_EQ(run_tool("pdftoppm -gray -r 50 -singlefile" + range + pdf.string() + " " + picture.string()), 0);
        const ink_box ink = ink_of(read_file(picture.string() + ".pgm"));
        EXPECT_GE(ink.width, LEAST_INK_WIDTH) << "page " << number;
        EXPECT_GE(ink.height, LEAST_INK_HEIGHT) << "page " << number;
        // The boxes' right border printed as whole as their left.
        EXPECT_GE(ink.right_edge_rows, ink.left_edge_rows * 9 / 10) << "page " << number;
    }
    // The bars of ■, in the chart of letter values (each after its ":") and
    // in the working, start in one column each, ■ for ■ the same width.
    ASSERT_EQ(run_tool("pdftotext -bbox " + pdf.string() + " " + (folder / "words").string()), 0);
    const std::string words = read_file(folder / "words");
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">(:?)((■)+)</word>");
    std::vector<double> chart_starts, working_starts, advances;
    for (std::sregex_iterator at(words.begin(), words.end(), word), end; at != end; ++at) {
        const double left = std::stod((*at)[1]);
        const double right = std::stod((*at)[2]);
        if ((*at)[3].length() > 0) {
            chart_starts.push_back(left);
        } else {
            working_starts.push_back(left);
            advances.push_back((right - left) / static_cast<double>((*at)[4].length() / std::strlen("■")));
        }
    }
    for (const std::vector<double> *starts : {&chart_starts, &working_starts}) {
        ASSERT_FALSE(starts->empty()) << words;
        for (double left : *starts)
            EXPECT_NEAR(left, starts->front(), 0.5) << "a bar out of line";
    }
    for (double advance : advances)
        EXPECT_NEAR(advance, advances.front(), 0.2) << "■ of another width";

    auto page_of = [&](std::size_t at) {
        return std::upper_bound(page_starts.begin(), page_starts.end(), at) - page_starts.begin();
    };

    // The printed reading's lines, then the working's, in the page's order;
    // each screen's lines on one page.
    run_result reading = run({"--reading", "1"});
    run_result working = run({"--explain", "1"});
    ASSERT_EQ(reading.status, 0) << reading.error;
    ASSERT_EQ(working.status, 0) << working.error;
    std::vector<std::pair<std::string, bool>> expected;  // a line, and whether the working's
    for (const std::string &line : lines_of(reading.output))
        expected.emplace_back(line, false);
    expected.emplace_back("", false);
    for (const std::string &line : lines_of("【 計算の内訳 】\n" + working.output))
        expected.emplace_back(line, true);
    std::size_t from = 0;
    std::string screen_title;
    long screen_page = 0;
    for (const auto &[line, in_working] : expected) {
        const std::string wanted = without_blanks(line);
        if (wanted.empty()) {
            screen_title.clear();
            continue;
        }
        std::size_t found = printed.find(wanted, from);
        EXPECT_NE(found, std::string::npos) << "not printed in order: " << line;
        if (found == std::string::npos)
            continue;
        from = found + wanted.size();
        if (screen_title.empty()) {
            screen_title = line;
            screen_page = page_of(found);
        }
        // The working is an appendix of several boxes.
        if (!in_working) {
            EXPECT_EQ(page_of(found), screen_page) << line << " apart from " << screen_title;
        }
    }
}

// A box as a display lays it out: its section, how much taller its wrapped
// rows make it, and the left edge of each bar of ■ in it (-1: broken).
struct laid_out_box {
    std::string section;
    int taller = 0;
    std::vector<int> bar_lefts;
};

struct laid_out_page {
    int width = 0;
    int scroll_width = 0;
    std::vector<laid_out_box> boxes;
};

// On a display: at a phone's width nothing reaches past the screen's edge;
// on a desktop every box keeps all the screen's rows, as wide as it needs;
// on both the bars of ■ start in one column, each on one line.
TEST_P(html_print, reads_on_a_phone_without_scrolling_sideways_and_keeps_its_rows_on_a_desktop)
{
    if (!have_tool("chromium"))
        GTEST_SKIP() << "chromium cannot be installed here, so the page is not laid out";
    constexpr int PHONE = 390, DESKTOP = 1280;
    const fs::path widths = folder / "widths";
    ASSERT_EQ(run_tool("timeout 120 " + std::string(PYTHON) + " " + NUMERIA_PAGE_WIDTHS + " "
                       + (folder / "reading.html").string() + " " + (folder / "browser").string() + " "
                       + std::to_string(PHONE) + " " + std::to_string(DESKTOP) + " >" + widths.string() + " 2>&1"),
              0)
        << read_file(widths);
    std::vector<laid_out_page> pages;
    for (const std::string &line : lines_of(read_file(widths))) {
        std::istringstream in(line);
        laid_out_page page;
        in >> page.width >> page.scroll_width;
        for (std::string token; in >> token;) {
            std::istringstream fields(token);
            laid_out_box box;
            std::string taller, lefts;
            std::getline(fields, box.section, ':');
            std::getline(fields, taller, ':');
            std::getline(fields, lefts);
            ASSERT_FALSE(taller.empty()) << line;
            box.taller = std::stoi(taller);
            std::istringstream each(lefts);
            for (std::string left; std::getline(each, left, ',');)
                box.bar_lefts.push_back(std::stoi(left));
            page.boxes.push_back(box);
        }
        pages.push_back(page);
    }
    ASSERT_EQ(pages.size(), 2u) << read_file(widths);
    for (const laid_out_page &page : pages) {
        EXPECT_LE(page.scroll_width, page.width) << "scrolls sideways at " << page.width;
        const auto chart = std::find_if(page.boxes.begin(), page.boxes.end(),
                                        [](const laid_out_box &box) { return box.section == "destiny_tendency"; });
        ASSERT_NE(chart, page.boxes.end()) << read_file(widths);
        ASSERT_FALSE(chart->bar_lefts.empty()) << read_file(widths);
        EXPECT_GE(chart->bar_lefts.front(), 0) << "a bar broken at " << page.width;
        for (int left : chart->bar_lefts)
            EXPECT_EQ(left, chart->bar_lefts.front()) << "bars out of line at " << page.width;
    }
    const laid_out_page &desktop = pages[1];
    EXPECT_EQ(desktop.width, DESKTOP);
    for (const laid_out_box &box : desktop.boxes)
        EXPECT_EQ(box.taller, 0) << box.section << " wraps a row on a desktop";
}

INSTANTIATE_TEST_SUITE_P(persons, html_print, testing::ValuesIn(PRINTED_PERSONS),
                         [](const testing::TestParamInfo<printed_person> &info) { return info.param.name; });

} // namespace
