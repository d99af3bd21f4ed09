// The reading as an HTML page: it parses as HTML5 without a single error,
// fetches and runs nothing, shows names as typed, and a real browser
// prints it as one A4 page per screen and the working, holding every line
// of the printed reading in order.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// A name that HTML would take as markup, and the example person.
const std::string PERSONS_UTF8 = person_line("<script>&\"", "太郎", "akauma", "tarou", 1969, 12, 18)
                                 + person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
const char SHOWN_NAME[] = "<script>&\"";
// A fixed day keeps the page's title, and the readings compared with it, the same on whichever day
// the test runs.
const char READING_DATE[] = "--date=1995-06-01";
// Five screens and the working.
constexpr int PAGES = 6;

// Debian's own interpreter, where python3-html5lib installs.
const char PYTHON[] = "/usr/bin/python3";
// In strict mode html5lib raises an exception at the first parse error, and Python then exits with
// status 1.
const char HTML5_CHECK[] =
    "import html5lib, sys\n"
    "parser = html5lib.HTMLParser(strict=True)\n"
    "parser.parse(open(sys.argv[1], 'rb'))\n";

// Without any kind of blank, as text taken out of a PDF has them its own way.
std::string without_blanks(const std::string &text)
{
    std::string kept;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The ideographic space is three bytes in UTF-8: at moves by two here and by one in the
        // loop. Form feeds go as well, since pdftotext puts them between pages.
        if (text.compare(at, 3, "　") == 0) {
            at += 2;
            continue;
        }
        if (text[at] != ' ' && text[at] != '\n' && text[at] != '\t' && text[at] != '\f')
            kept += text[at];
    }
    return kept;
}

std::vector<std::string> lines_of(const std::string &text)
{
    // A line feed at the very end adds no empty line, while empty lines within the text are kept:
    // "a\n\nb\n" gives "a", "" and "b". The page test relies on them to part the screens.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int run_tool(const std::string &command)
{
    // The shell runs the command, so the unquoted paths in it must hold no blank or shell sign. A
    // command that does not exit normally gives -1, which no exit status equals.
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have_tool(const char *name)
{
    return run_tool(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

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
    EXPECT_NE(html.find("<title>ヌメリアの占い &lt;script&gt;&amp;&quot; 太郎 1995年6月1日</title>"),
              std::string::npos);
    // The name itself holds "<script", so it would also turn up here if it went into the page
    // unescaped. "//" catches an address given without its scheme.
    for (const char *never : {"<script", "src=", "href=", "url(", "@import", "http:", "https:", "//"})
        EXPECT_EQ(html.find(never), std::string::npos) << never;
}

TEST_F(html_page, prints_one_a4_page_per_screen_with_every_line_in_order)
{
    if (!have_tool("chromium"))
        GTEST_SKIP() << "chromium cannot be installed here, so the page is not printed";
    ASSERT_TRUE(have_tool("pdftotext") && have_tool("pdfinfo")) << "poppler-utils is missing";

    const fs::path pdf = folder / "reading.pdf";
    // A browser that hangs is ended by timeout after 120 seconds, whose status 124 then fails the
    // check below. The browser's profile goes into the test's folder and is removed with it.
    std::string browser = "timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update --disable-sync"
                          " --no-pdf-header-footer --user-data-dir="
        + (folder / "browser").string();
    // Its sandbox refuses to run as root, and only there is it left out.
    if (geteuid() == 0)
        browser += " --no-sandbox";
    browser += " --print-to-pdf=" + pdf.string() + " file://" + (folder / "reading.html").string()
        + " >" + (folder / "browser.log").string() + " 2>&1";
    ASSERT_EQ(run_tool(browser), 0) << read_file(folder / "browser.log");

    ASSERT_EQ(run_tool("pdfinfo " + pdf.string() + " >" + (folder / "info").string()), 0);
    const std::string info = read_file(folder / "info");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(info, match, std::regex("Pages: +([0-9]+)"))) << info;
    EXPECT_EQ(std::stoi(match[1]), PAGES) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    ASSERT_EQ(run_tool("pdftotext -layout " + pdf.string() + " " + (folder / "text").string()), 0);
    const std::string printed = without_blanks(read_file(folder / "text"));
    EXPECT_NE(printed.find(SHOWN_NAME), std::string::npos);

    // The printed reading's lines, then the working's, in the page's order.
    run_result reading = run({"--reading", "1", READING_DATE});
    run_result working = run({"--explain", "1", READING_DATE});
    ASSERT_EQ(reading.status, 0) << reading.error;
    ASSERT_EQ(working.status, 0) << working.error;
    // The first line after an empty one is taken as the title of a page. The line feed put before
    // the working's heading makes the empty line that parts it from the last screen, provided
    // reading.output ends with a line feed; five screens and the working then give six titles.
    std::vector<std::string> titles = {""};
    std::size_t from = 0;
    for (const std::string &line : lines_of(reading.output + "\n【 計算の内訳 】\n" + working.output)) {
        const std::string wanted = without_blanks(line);
        if (wanted.empty()) {
            titles.push_back("");
            continue;
        }
        if (titles.back().empty())
            titles.back() = wanted;
        // The search starts after the last line found, which checks the order. A line not found
        // leaves from in place, so the lines after it are still looked for.
        std::size_t found = printed.find(wanted, from);
        EXPECT_NE(found, std::string::npos) << "not printed in order: " << line;
        if (found != std::string::npos)
            from = found + wanted.size();
    }

    // Each screen, and the working, on a page of its own.
    ASSERT_EQ(titles.size(), static_cast<std::size_t>(PAGES));
    for (int page = 1; page <= PAGES; ++page) {
        const fs::path page_text = folder / ("page" + std::to_string(page));
        ASSERT_EQ(run_tool("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " "
                           + pdf.string() + " " + page_text.string()),
                  0);
        // Page 1 must hold titles[0], the first screen's, and so on; the check on the size above
        // keeps the index in range.
        EXPECT_NE(without_blanks(read_file(page_text)).find(titles[static_cast<std::size_t>(page - 1)]),
                  std::string::npos)
            << "page " << page << " without " << titles[static_cast<std::size_t>(page - 1)];
    }
}

} // namespace
