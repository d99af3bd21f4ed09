// A printed reading against the full screen: the lines that --reading
// prints, as text and as JSON, stand on the reading's screens where the
// JSON says, in its colours, for persons that reach every fallback line.
#include "command_line/command_line_support.h"
#include "program_run.h"
#include "reading_tables.h"
#include "screen_harness.h"
#include "support/person_lines.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Persons of the file, numbered from 1 as the picker shows them.
const std::string PERSON_FILE =
    person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)  // 1: no fallback at all
    + person_line("空野", "無名", "", "", 1970, 1, 1)  // 2: name number 0, three list pages
    + person_line("零", "日", "sakura", "mori", 0, 0, 0)  // 3: birth number 0
    + person_line("未来", "子", "umi", "tarou", 1995, 1, 5)  // 4: age 0, no age number
    + person_line("日無", "花", "momo", "umi", 1986, 1, 0)  // 5: day 0, age number 10
    + person_line("十一", "月", "momo", "tarou", 1969, 12, 29)  // 6: birth number 11, seven vocations
    + person_line("二二", "夏", "akauma", "tarou", 1975, 7, 4)  // 7: birth number 22
    + person_line("赤\x01馬", "太郎", "aka\x1bxuma", "tarou\x7f", 1969, 12, 18);  // 8: control bytes

int width_of(const std::string &utf8)
{
    return static_cast<int>(to_sjis(utf8).size());
}

int colour_number(const std::string &name)
{
    const std::pair<const char *, int> colours[] = {
        {"red", COLOUR_RED},       {"green", COLOUR_GREEN}, {"yellow", COLOUR_YELLOW},
        {"magenta", COLOUR_MAGENTA}, {"cyan", COLOUR_CYAN}, {"white", COLOUR_WHITE}};
    for (const auto &[known, number] : colours)
        if (name == known)
            return number;
    return -100;
}

class printed_reading : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        session_options options;
        options.person_file = to_sjis(PERSON_FILE);
        app = std::make_unique<screen_session>(options);
        const std::string program = app->directory() + "/numeria";
        const std::string number = std::to_string(GetParam());
        program_run json_run =
            run_program(program, app->directory(), {"--reading", number, "--json", "--date=1995-06-01"});
        ASSERT_EQ(json_run.status, 0) << json_run.error;
        document = json::parse(json_run.output);
        program_run text_run =
            run_program(program, app->directory(), {"--reading", number, "--date=1995-06-01"});
        ASSERT_EQ(text_run.status, 0) << text_run.error;
        ASSERT_EQ(text_run.error, "");
        printed = lines_of(text_run.output);
    }

    const emulated_screen &screen() const { return app->screen(); }

    // Every line of the page shows where the JSON puts it.
    bool page_shown(const json &lines, int page) const
    {
        for (const json &line : lines)
            if (line.at("page") == page
                && !screen().shows(line.at("column"), line.at("row"), line.at("text").get<std::string>()))
                return false;
        return true;
    }

    // Each part of each line in its colour, and the printed lines read
    // from the screen's cells, lines that share a row apart as there.
    void check_page(const json &lines, int page)
    {
        int row = -1;
        int end_column = 0;
        std::string from_cells;
        auto compare_printed = [&] {
            if (row < 0)
                return;
            ASSERT_LT(next_printed, printed.size()) << "the printed reading ends early";
            EXPECT_EQ(printed[next_printed], from_cells) << "printed line " << next_printed;
            ++next_printed;
        };
        for (const json &line : lines) {
            if (line.at("page") != page)
                continue;
            const int column = line.at("column");
            const std::string text = line.at("text");
            if (line.at("row") != row) {
                compare_printed();
                row = line.at("row");
                from_cells.clear();
            } else {
                from_cells += std::string(static_cast<std::size_t>(column - end_column), ' ');
            }
            from_cells += screen().text(column, row, width_of(text));
            end_column = column + width_of(text);
            int at = column;
            for (const json &part : line.at("parts")) {
                EXPECT_EQ(screen().foreground(at, row), colour_number(part.at("color")))
                    << part.dump() << " at (" << at << ", " << row << ")\n" << screen().describe();
                at += width_of(part.at("text"));
            }
        }
        compare_printed();
    }

    // Nothing on the page but the printed lines (those of earlier pages
    // stay where a page does not write), the frames, and the pauses: the
    // key wait on row 21 and the green "more" prompt of a list on row 19.
    // Anything else is a text of the screen that the printout left out.
    void check_nothing_else_shown(const json &lines, int page)
    {
        constexpr int KEY_WAIT_ROW = 21;
        constexpr int MORE_PROMPT_ROW = 19;
        std::vector<std::vector<bool>> printed_here(25, std::vector<bool>(80, false));
        for (const json &line : lines) {
            if (line.at("page") > page)
                continue;
            const int column = line.at("column");
            const int end = std::min(80, column + width_of(line.at("text")));
            for (int at = column; at < end; ++at)
                printed_here[line.at("row").get<int>()][at] = true;
        }
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) {
                const std::string held = screen().cell(column, row);
                if (printed_here[row][column] || held.empty()
                    || held.find_first_not_of(" +-|") == std::string::npos || row == KEY_WAIT_ROW
                    || (row == MORE_PROMPT_ROW && screen().foreground(column, row) == COLOUR_GREEN))
                    continue;
                ADD_FAILURE() << "shown but not printed: " << held << " at (" << column << ", "
                              << row << ") on page " << page << "\n" << screen().describe();
                return;
            }
        }
    }

    std::unique_ptr<screen_session> app;
    json document;
    std::vector<std::string> printed;
    std::size_t next_printed = 0;
};

TEST_P(printed_reading, holds_the_lines_that_the_screens_show)
{
    ASSERT_TRUE(app->wait_for_text(24, 2, "ヌメリア"));
    ASSERT_TRUE(app->wait_until([&] { return screen().reversed(30, 8); }, "first item lit"));
    app->send(KEY_DOWN);
    ASSERT_TRUE(app->wait_until([&] { return screen().reversed(30, 9); }, "reading item lit"));
    app->send(KEY_ENTER);
    ASSERT_TRUE(app->wait_until([&] { return screen().reversed(15, 3); }, "first person lit"));
    for (int person = 1; person < GetParam(); ++person) {
        app->send(KEY_DOWN);
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(15, 3 + person); },
                                    "person " + std::to_string(person + 1) + " lit"));
    }
    app->send(KEY_ENTER);

    const json &screens = document.at("screens");
    ASSERT_EQ(screens.size(), static_cast<std::size_t>(reading_screen_count()));
    for (std::size_t number = 0; number < screens.size(); ++number) {
        const json &lines = screens[number].at("lines");
        int pages = 1;
        for (const json &line : lines)
            pages = std::max(pages, line.at("page").get<int>());
        if (number > 0) {
            ASSERT_LT(next_printed, printed.size());
            EXPECT_EQ(printed[next_printed++], "") << "no blank line between screens";
        }
        for (int page = 1; page <= pages; ++page) {
            ASSERT_TRUE(app->wait_until([&] { return page_shown(lines, page); },
                                        screens[number].at("name").get<std::string>() + " page "
                                            + std::to_string(page)));
            ASSERT_NO_FATAL_FAILURE(check_page(lines, page));
            check_nothing_else_shown(lines, page);
            app->send("x");
        }
    }
    EXPECT_EQ(next_printed, printed.size()) << "printed lines that no screen shows";
    ASSERT_TRUE(app->wait_until([&] { return screen().shows(24, 2, "ヌメリア"); }, "the title again"));
}

INSTANTIATE_TEST_SUITE_P(persons, printed_reading, testing::Range(1, 9),
                         [](const auto &info) { return "person_" + std::to_string(info.param); });

}  // namespace
