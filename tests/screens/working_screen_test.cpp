// The working (K in the picker) and the timeline (T) against the real
// screens: the working's steps end in the numbers that the personal data
// screen shows, --explain and the JSON steps print the working's screen
// lines, and the timeline's rows are the life cycle screen's for the age
// number that a reading on each birthday gives.
#include "command_line/command_line_support.h"
#include "program_run.h"
#include "reading_tables.h"
#include "screen_harness.h"
#include "support/person_lines.h"

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

const char READING_DATE[] = "--date=1995-06-01";

// Persons of the file, numbered from 1 as the picker shows them.
const std::string PERSON_FILE =
    person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)  // 1: both numbers reduced
    + person_line("赤馬", "太朗", "akauma", "taro", 1969, 3, 1)  // 2: 731 and 65 reduce to 11
    + person_line("十一", "月", "sakura", "mori", 1957, 11, 29)  // 3: day 29 gives 11 before year 22; frequent 1 2
    + person_line("二二", "夏", "momo", "tarou", 1975, 7, 4)  // 4: year 22; momo adds up to 22; frequent 4 7
    + person_line("海", "子", "umi", "tarou", 1995, 1, 5)  // 5: age 0, age number 0; umi adds up to 11
    + person_line("空野", "無名", "", "", 1970, 1, 1)  // 6: no letters, every value frequent
    + person_line("赤\x01馬", "太郎", "aka\x1bxuma", "tarou\x7f", 1969, 12, 18)  // 7: control bytes
    + person_line("全角", "花", "ａｋａｕｍａ", "花ko", 1969, 12, 18);  // 8: full-width letters, a kanji
constexpr int PERSONS = 8;

constexpr int WORKING_COLUMN = 10;
constexpr int WORKING_WIDTH = 62;
constexpr int WORKING_FIRST_ROW = 3;
constexpr int WORKING_LAST_ROW = 19;

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// What the first group of pattern matches in the last line that it matches.
std::string result_of(const std::vector<std::string> &lines, const std::string &pattern)
{
    const std::regex matcher(pattern);
    std::string found = "(no line matches " + pattern + ")";
    std::smatch match;
    for (const std::string &line : lines)
        if (std::regex_match(line, match, matcher))
            found = trimmed(match[1]);
    return found;
}

class working_screens : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        session_options options;
        options.person_file = to_sjis(PERSON_FILE);
        app = std::make_unique<screen_session>(options);
        program = app->directory() + "/numeria";
    }

    const emulated_screen &screen() const { return app->screen(); }

    // The picker on the screen with the person of the test lit.
    void open_picker_on_person()
    {
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(30, 8); }, "first item lit"));
        app->send(KEY_DOWN);
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(30, 9); }, "reading item lit"));
        app->send(KEY_ENTER);
        wait_for_picker_on_person();
    }

    void wait_for_picker_on_person()
    {
        ASSERT_TRUE(app->wait_until([&] { return picker_shown(); }, "the picker"));
        for (int person = 1; person < GetParam(); ++person) {
            if (screen().reversed(15, 3 + GetParam() - 1))
                break;
            app->send(KEY_DOWN);
            ASSERT_TRUE(app->wait_until([&] { return screen().reversed(15, 3 + person); },
                                        "person " + std::to_string(person + 1) + " lit"));
        }
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(15, 3 + GetParam() - 1); },
                                    "the person lit"));
    }

    std::vector<std::string> page_rows() const
    {
        std::vector<std::string> rows;
        for (int row = WORKING_FIRST_ROW; row <= WORKING_LAST_ROW; ++row) {
            std::string text = trimmed(screen().text(WORKING_COLUMN, row, WORKING_WIDTH));
            if (!text.empty())
                rows.push_back(text);
        }
        return rows;
    }

    bool picker_shown() const { return screen().shows(30, 0, "【 誰を占うの？ 】"); }

    // Every page of the working, its rows in order, until the picker is back.
    std::vector<std::string> read_working_pages()
    {
        std::vector<std::string> rows;
        for (int page = 1; page < 10; ++page) {
            const bool shown = app->wait_until(
                [&] {
                    return screen().shows(32, 1, "【 計算の内訳 】")
                        && screen().shows(23, 21, "何かキーを押したら先に進むのだぁ！");
                },
                "working page " + std::to_string(page));
            EXPECT_TRUE(shown);
            if (!shown)
                return rows;
            EXPECT_EQ(screen().foreground(9, 2), COLOUR_GREEN) << "the box in the frames' colour";
            const std::vector<std::string> this_page = page_rows();
            rows.insert(rows.end(), this_page.begin(), this_page.end());
            // Each page holds other sections than the one before it.
            app->send("x");
            EXPECT_TRUE(app->wait_until([&] { return picker_shown() || page_rows() != this_page; },
                                        "the next page or the picker"));
            if (picker_shown())
                return rows;
        }
        ADD_FAILURE() << "the working never ends";
        return rows;
    }

    std::unique_ptr<screen_session> app;
    std::string program;
};

TEST_P(working_screens, end_in_the_numbers_of_the_reading_and_are_what_explain_prints)
{
    ASSERT_NO_FATAL_FAILURE(open_picker_on_person());
    app->send("K");
    const std::vector<std::string> working = read_working_pages();
    ASSERT_FALSE(working.empty());
    ASSERT_NO_FATAL_FAILURE(wait_for_picker_on_person());

    // The reading of the same person, from the same picker.
    app->send(KEY_ENTER);
    ASSERT_TRUE(app->wait_for_text(32, 1, "【 個人データ 】"));
    ASSERT_TRUE(app->wait_for_text(10, 16, "  年齢数"));
    auto value_at = [&](int row) { return trimmed(screen().text(21, row, 40)); };
    EXPECT_EQ(result_of(working, "  年齢 (-?[0-9]+ 歳)"), value_at(6));
    EXPECT_EQ(result_of(working, "  .* (?:で|のため)誕生数 (-?[0-9]+)(?: .*)?"), value_at(8));
    EXPECT_EQ(result_of(working, "  .* (?:で|のため)姓名数 (-?[0-9]+)(?: .*)?"), value_at(10));
    EXPECT_EQ(result_of(working, "  頻出 ([0-9 ]*)"), value_at(13));
    EXPECT_EQ(result_of(working, "  欠落 ?([0-9 ]*)"), value_at(14));
    EXPECT_EQ(result_of(working, "  年齢数 (-?[0-9]+)"), value_at(16));

    // --explain on the same day prints the screens' lines, and so does the
    // JSON of the reading as its steps.
    const std::string person = std::to_string(GetParam());
    program_run explained = run_program(program, app->directory(), {"--explain", person, READING_DATE});
    ASSERT_EQ(explained.status, 0) << explained.error;
    EXPECT_EQ(lines_of(explained.output), working);
    program_run reading =
        run_program(program, app->directory(), {"--reading", person, "--json", READING_DATE});
    ASSERT_EQ(reading.status, 0) << reading.error;
    std::vector<std::string> steps;
    const json document = json::parse(reading.output);
    for (const json &step : document.at("steps"))
        steps.push_back(step.at("text"));
    EXPECT_EQ(steps, working);
}

// Escape on the first page goes straight back to the picker.
TEST_P(working_screens, escape_goes_back_to_the_picker)
{
    ASSERT_NO_FATAL_FAILURE(open_picker_on_person());
    app->send("k");
    ASSERT_TRUE(app->wait_for_text(32, 1, "【 計算の内訳 】"));
    app->send(KEY_ESCAPE);
    ASSERT_NO_FATAL_FAILURE(wait_for_picker_on_person());
}

// The timeline's screen shows the rows that --timeline prints, a page at a
// time, and each year's age number and life cycle lines are those of a
// reading on the birthday that starts the age.
TEST_P(working_screens, timeline_rows_are_the_readings_of_each_birthday)
{
    const std::string person = std::to_string(GetParam());
    // Two pages' years.
    const int rows_on_a_page = timeline_page_rows();
    const std::string two_pages = "--years=" + std::to_string(2 * rows_on_a_page);
    program_run printed = run_program(program, app->directory(), {"--timeline", person, two_pages, READING_DATE});
    ASSERT_EQ(printed.status, 0) << printed.error;
    const std::vector<std::string> rows = lines_of(printed.output);
    ASSERT_EQ(rows.size(), 1 + 2 * static_cast<std::size_t>(rows_on_a_page));

    ASSERT_NO_FATAL_FAILURE(open_picker_on_person());
    app->send("T");
    for (int page = 0; page < 2; ++page) {
        const std::size_t first = 1 + static_cast<std::size_t>(rows_on_a_page * page);
        ASSERT_TRUE(app->wait_until([&] { return trimmed(screen().row_text(4)) == rows[first]; },
                                    "timeline page " + std::to_string(page + 1)));
        EXPECT_EQ(trimmed(screen().row_text(3)), rows[0]);
        for (int row = 0; row < rows_on_a_page; ++row)
            EXPECT_EQ(trimmed(screen().row_text(4 + row)), rows[first + static_cast<std::size_t>(row)]);
        app->send(KEY_PAGE_DOWN);
    }
    app->send(KEY_PAGE_UP);
    app->send(KEY_PAGE_UP);
    ASSERT_TRUE(app->wait_until([&] { return trimmed(screen().row_text(4)) == rows[1]; }, "the first page again"));
    app->send(KEY_ESCAPE);
    ASSERT_NO_FATAL_FAILURE(wait_for_picker_on_person());

    program_run years = run_program(program, app->directory(),
                                    {"--timeline", person, "--from=0", "--years=40", "--json", READING_DATE});
    ASSERT_EQ(years.status, 0) << years.error;
    const json timeline = json::parse(years.output).at("years");
    ASSERT_EQ(timeline.size(), 40u);
    int marked = 0;
    for (const json &year : timeline) {
        marked += year.at("current").get<bool>() ? 1 : 0;
        char date[32];
        std::snprintf(date, sizeof date, "--date=%04d-%02d-%02d", year.at("year").get<int>(),
                      year.at("month").get<int>(), year.at("day").get<int>());
        // A birthday that is no day of the calendar has no reading.
        if (year.at("month") < 1 || year.at("day") < 1 || year.at("year") < 1)
            continue;
        program_run reading = run_program(program, app->directory(), {"--reading", person, "--json", date});
        ASSERT_EQ(reading.status, 0) << date << ": " << reading.error;
        const json document = json::parse(reading.output);
        EXPECT_EQ(document.at("age"), year.at("age")) << date;
        EXPECT_EQ(document.at("age_number"), year.at("age_number")) << date;
        std::vector<std::string> life_cycle;
        for (const json &entry : document.at("screens"))
            if (entry.at("name") == "life_cycle_and_vocation")
                for (const json &line : entry.at("lines"))
                    if (line.at("row") == 5 || line.at("row") == 6)
                        life_cycle.push_back(line.at("text"));
        EXPECT_EQ(year.at("life_cycle").get<std::vector<std::string>>(), life_cycle) << date;
    }
    const int age_today = json::parse(years.output).at("years").at(0).at("age");
    EXPECT_EQ(age_today, 0);
    EXPECT_LE(marked, 1) << "one current year at most";
}

INSTANTIATE_TEST_SUITE_P(persons, working_screens, testing::Range(1, PERSONS + 1),
                         [](const auto &info) { return "person_" + std::to_string(info.param); });

}  // namespace
