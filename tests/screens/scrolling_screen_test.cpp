// A registration that runs past the bottom row scrolls the screen as the
// console does, in terminals of 25, 22 and 30 rows.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "registration_form_check.h"
#include "title_screen_check.h"

namespace {

constexpr int CONSOLE_COLUMNS = 80;
constexpr int CONSOLE_ROWS = 25;

// Six replies of about 200 bytes, three rows each when echoed; the words
// after the first are ignored by the form.
const std::vector<std::string> LONG_REPLIES = {
    "赤馬 " + std::string(190, 'b'), "akauma " + std::string(190, 'c'),
    "太郎 " + std::string(190, 'd'),  "tarou " + std::string(190, 'e'),
    "1969 " + std::string(190, 'f'), "12 " + std::string(190, 'g'),
};
// The day's reply fills its first row, and its last character starts the
// next one, which the screen scrolls up to make: Backspace erases "馬" there.
const std::string DAY_ROW = "18" + std::string(CONSOLE_COLUMNS - REPLY_COLUMN - 2, 'a');
const std::string DAY_TYPED = DAY_ROW + "赤馬";
const std::string DAY_REPLY = DAY_ROW + "赤";


// A line as the console shows it: cut into rows of 80 columns, a character
// that does not fit moving whole to the next row.
void add_rows(std::vector<std::string> &rows, const std::string &line)
{
    std::string row;
    int column = 0;
    for (const std::string &character : characters_of(line)) {
        int width = width_of(character);
        if (column + width > CONSOLE_COLUMNS) {
            rows.push_back(row);
            row.clear();
            column = 0;
        }
        row += character;
        column += width;
    }
    rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
}

// Every row the form writes, from the top of the cleared screen, when
// nothing scrolls: what a screen of n rows shows is the last n of them.
std::vector<std::string> form_rows(const std::vector<std::string> &replies)
{
    std::vector<std::string> rows = {"", ""};
    for (int field = 0; field < FORM_FIELDS; ++field) {
        add_rows(rows, FORM_PROMPTS[field]);
        add_rows(rows, REPLY_PROMPT + replies[field]);
    }
    for (const std::string &line : {std::string(), std::string(EXAMPLE_DATE_LINE), std::string(EXAMPLE_NAMES_LINE), std::string()})
        add_rows(rows, line);
    add_rows(rows, QUESTION);
    return rows;
}

struct terminal_case {
    const char *name;
    int rows;  // of the terminal
    friend void PrintTo(const terminal_case &c, std::ostream *os) { *os << c.name; }
};

constexpr terminal_case TERMINAL_CASES[] = {
    {"console_size", 25},
    {"smallest_allowed", 22},
    {"taller", 30},
};

class long_registration : public testing::TestWithParam<terminal_case> {};

TEST_P(long_registration, scrolls_the_screen_as_the_console_does)
{
    session_options options;
    options.rows = GetParam().rows;
    screen_session app(options);
    const int rows = std::min(GetParam().rows, CONSOLE_ROWS);
    const int last = rows - 1;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send(KEY_ENTER);

    for (int field = 0; field < FORM_FIELDS - 1; ++field) {
        ASSERT_TRUE(wait_for_reply_prompt(app, field));
        app.send(LONG_REPLIES[field] + KEY_ENTER);
    }
    ASSERT_TRUE(wait_for_reply_prompt(app, FORM_FIELDS - 1));
    app.send(DAY_TYPED);
    ASSERT_TRUE(app.wait_until([&] { return app.screen().shows(0, last, "赤馬"); },
                               "the day's reply wrapped onto the last row"));

    // Backspace after the scroll erases "馬" where it stands, nothing else.
    app.send(KEY_BACKSPACE);
    ASSERT_TRUE(app.wait_until(
        [&] { return app.screen().cursor() == screen_position{2, last}; }, "Backspace done"));
    {
        const emulated_screen &screen = app.screen();
        EXPECT_EQ(screen.row_text(last), "赤") << screen.describe();
        EXPECT_EQ(screen.row_text(last - 1), REPLY_PROMPT + DAY_ROW) << screen.describe();
        EXPECT_EQ(screen.row_text(last - 2), FORM_PROMPTS[FORM_FIELDS - 1]) << screen.describe();
        EXPECT_TRUE(all_in_colour(screen, 0, last - 1, REPLY_PROMPT, COLOUR_GREEN));
        EXPECT_TRUE(all_in_colour(screen, REPLY_COLUMN, last - 1, DAY_ROW, COLOUR_WHITE));
        EXPECT_TRUE(all_in_colour(screen, 0, last, "赤", COLOUR_WHITE));
    }

    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until(
        [&] {
            return app.screen().shows(0, last, QUESTION)
                && app.screen().cursor() == screen_position{QUESTION_END_COLUMN, last};
        },
        "the question on the last row"));
    const emulated_screen &screen = app.screen();

    std::vector<std::string> replies = LONG_REPLIES;
    replies.push_back(DAY_REPLY);
    const std::vector<std::string> written = form_rows(replies);
    ASSERT_GT(static_cast<int>(written.size()), rows);
    for (int row = 0; row < rows; ++row)
        EXPECT_EQ(screen.row_text(row), written[written.size() - rows + row]) << "row " << row;
    // Rows of a taller terminal below the console's take no part.
    for (int row = rows; row < GetParam().rows; ++row)
        EXPECT_EQ(screen.row_text(row), "") << "row " << row;

    expect_line(screen, last - 3,
                {{"あなたは ", COLOUR_WHITE}, {"1969 ", COLOUR_YELLOW}, {"年 ", COLOUR_WHITE},
                 {"12 ", COLOUR_YELLOW}, {"月 ", COLOUR_WHITE}, {"18 ", COLOUR_YELLOW},
                 {"日 生まれの ", COLOUR_WHITE}});
    expect_line(screen, last - 2,
                {{"          ", COLOUR_WHITE}, {"赤馬 太郎 ", COLOUR_YELLOW}, {"（", COLOUR_WHITE},
                 {"akauma tarou", COLOUR_YELLOW}, {"） さん ", COLOUR_WHITE}, {"25", COLOUR_YELLOW},
                 {"歳 ですね", COLOUR_WHITE}});
    expect_line(screen, last, {{QUESTION, COLOUR_WHITE}});
    EXPECT_TRUE(screen.cursor_visible());

    // The person is counted with what the form read.
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send(std::string(KEY_DOWN) + KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until([&] { return app.read_person_file().has_value(); },
                               "the person file written"));
    EXPECT_EQ(*app.read_person_file(), to_sjis("赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\r\n"));
}

INSTANTIATE_TEST_SUITE_P(scrolling_screen, long_registration, testing::ValuesIn(TERMINAL_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
