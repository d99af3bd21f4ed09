// A registration that runs past the bottom row, its replies refused and
// asked again, scrolls the screen as the console does, in terminals of 25,
// 22 and 30 rows.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "registration_form_check.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

constexpr int CONSOLE_COLUMNS = 80;
constexpr int CONSOLE_ROWS = 25;

// The replies typed, in order: a refused one is followed by its reason
// and its prompt again, so that the form runs past the bottom row.
struct typed_reply {
    int field;
    std::string reply;
    std::string reason;  // empty: taken
};
const std::vector<typed_reply> TYPED = {
    {0, "赤馬 太郎", "名前に空白は入れられないよ（一語で入力してね）"},
    {0, "赤馬", ""},
    {1, "akauma", ""},
    {2, "太郎", ""},
    {3, "tarou", ""},
    {4, "abc", "生まれた年は西暦（1969）か和暦（昭和44、S44）で入力してね"},
    {4, "1969", ""},
    {5, "13", "月は1から12の数で入力してね"},
    {5, "12", ""},
    {6, "40", "1969年12月の日は1から31までだよ"},
    {6, "18", ""},
};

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
std::vector<std::string> form_rows()
{
    std::vector<std::string> rows = {"", ""};
    for (const typed_reply &typed : TYPED) {
        add_rows(rows, form_prompt_line(typed.field));
        add_rows(rows, REPLY_PROMPT + typed.reply);
        if (!typed.reason.empty())
            add_rows(rows, "   " + typed.reason);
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

    for (std::size_t index = 0; index + 1 < TYPED.size(); ++index) {
        ASSERT_TRUE(wait_for_reply_prompt(app, TYPED[index].field));
        app.send(TYPED[index].reply + KEY_ENTER);
    }
    ASSERT_TRUE(wait_for_reply_prompt(app, FORM_FIELD_COUNT - 1));
    EXPECT_EQ(app.screen().cursor().row, last) << "the form has not scrolled";
    app.send("18x");
    ASSERT_TRUE(app.wait_until([&] { return app.screen().shows(REPLY_COLUMN, last, "18x"); },
                               "the day's reply on the last row"));

    // Backspace after the scroll erases "x" where it stands, nothing else.
    app.send(KEY_BACKSPACE);
    ASSERT_TRUE(app.wait_until(
        [&] { return app.screen().cursor() == screen_position{REPLY_COLUMN + 2, last}; }, "Backspace done"));
    {
        const emulated_screen &screen = app.screen();
        EXPECT_EQ(screen.row_text(last), REPLY_PROMPT + std::string("18")) << screen.describe();
        EXPECT_EQ(screen.row_text(last - 1), form_prompt_line(FORM_FIELD_COUNT - 1)) << screen.describe();
        EXPECT_TRUE(all_in_colour(screen, 0, last, REPLY_PROMPT, COLOUR_GREEN));
        EXPECT_TRUE(all_in_colour(screen, REPLY_COLUMN, last, "18", COLOUR_WHITE));
    }

    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until(
        [&] {
            return app.screen().shows(0, last, QUESTION)
                && app.screen().cursor() == screen_position{QUESTION_END_COLUMN, last};
        },
        "the question on the last row"));
    const emulated_screen &screen = app.screen();

    const std::vector<std::string> written = form_rows();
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
    EXPECT_EQ(*app.read_person_file(), to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));
}

INSTANTIATE_TEST_SUITE_P(scrolling_screen, long_registration, testing::ValuesIn(TERMINAL_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
