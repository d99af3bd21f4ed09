// A terminal resized while the program runs: the program keeps scrolling its
// own rows, and gives the user's shell the whole terminal back at the end.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "registration_form_check.h"
#include "title_screen_check.h"

namespace {

constexpr int CONSOLE_ROWS = 25;

struct exit_case {
    const char *name;
    int rows;          // of the terminal at the start
    int resized_rows;  // after a resize at the title screen; 0: none
    friend void PrintTo(const exit_case &c, std::ostream *os) { *os << c.name; }
};

constexpr exit_case EXIT_CASES[] = {
    {"taller_from_the_start", 30, 0},
    {"made_taller_while_running", 25, 30},
    {"made_shorter_while_running", 25, 22},
    {"made_taller_from_the_smallest", 22, 30},
};

class scroll_region_after_exit : public testing::TestWithParam<exit_case> {};

// Lines the shell prints after the end scroll the whole terminal: the last
// one stands on its bottom row, not above rows left out of the scrolling.
TEST_P(scroll_region_after_exit, is_the_whole_terminal)
{
    const exit_case &c = GetParam();
    session_options options;
    options.rows = c.rows;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    const int rows = c.resized_rows > 0 ? c.resized_rows : c.rows;
    if (c.resized_rows > 0)
        app.resize(80, c.resized_rows);
    for (int item = 1; item <= 3; ++item) {
        app.send(KEY_DOWN);
        ASSERT_TRUE(wait_for_title_screen(app, item));
    }
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_exit());
    ASSERT_EQ(app.exit_status(), 0);

    constexpr int LINES = 40;
    std::string shell_output;
    for (int line = 0; line < LINES; ++line)
        shell_output += "line " + std::to_string(line) + (line + 1 < LINES ? "\r\n" : "");
    app.scribble(shell_output);
    const emulated_screen &screen = app.screen();
    EXPECT_EQ(screen.row_text(rows - 1), "line " + std::to_string(LINES - 1)) << screen.describe();
    EXPECT_EQ(screen.row_text(0), "line " + std::to_string(LINES - rows)) << screen.describe();
}

INSTANTIATE_TEST_SUITE_P(resize_screen, scroll_region_after_exit, testing::ValuesIn(EXIT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Replies of about 200 bytes, three rows each when echoed, so that the form
// scrolls again and again; the words after the first are ignored.
const std::string REPLIES[FORM_FIELDS] = {
    "赤馬 " + std::string(190, 'b'), "akauma " + std::string(190, 'c'),
    "太郎 " + std::string(190, 'd'),  "tarou " + std::string(190, 'e'),
    "1969 " + std::string(190, 'f'), "12 " + std::string(190, 'g'),
    "18",
};

struct resize_step {
    int field;  // whose reply is awaited when the terminal is resized
    int rows;
};

struct form_case {
    const char *name;
    std::vector<resize_step> resizes;
    friend void PrintTo(const form_case &c, std::ostream *os) { *os << c.name; }
};

const form_case FORM_CASES[] = {
    {"taller", {{0, 30}}},
    {"shorter_with_the_cursor_below_it", {{FORM_FIELDS - 1, 22}}},
    {"shorter_then_taller", {{2, 22}, {4, 30}}},
};

class form_after_resize : public testing::TestWithParam<form_case> {};

// A long registration typed after the resize scrolls on the last row of the
// screen as it now is, and the form ends there whole.
TEST_P(form_after_resize, scrolls_on_the_new_last_row)
{
    const form_case &c = GetParam();
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send(KEY_ENTER);
    int terminal_rows = CONSOLE_ROWS;
    for (int field = 0; field < FORM_FIELDS; ++field) {
        ASSERT_TRUE(wait_for_reply_prompt(app, field));
        for (const resize_step &step : c.resizes) {
            if (step.field == field) {
                app.resize(80, step.rows);
                terminal_rows = step.rows;
            }
        }
        // A typo erased: Backspace finds the character where it stands.
        app.send(REPLIES[field] + "x" + KEY_BACKSPACE + KEY_ENTER);
    }
    const int last = std::min(terminal_rows, CONSOLE_ROWS) - 1;
    ASSERT_TRUE(app.wait_until(
        [&] {
            return app.screen().shows(0, last, QUESTION)
                && app.screen().cursor() == screen_position{QUESTION_END_COLUMN, last};
        },
        "the question on the screen's last row"));
    const emulated_screen &screen = app.screen();
    // The month's reply ends on a row of its own, its third.
    const std::string month_line = "   : " + REPLIES[5];
    const std::vector<std::string> bottom = {
        month_line.substr(160), FORM_PROMPTS[FORM_FIELDS - 1], "   : 18", "", EXAMPLE_DATE_LINE, EXAMPLE_NAMES_LINE, "",
        QUESTION,
    };
    for (std::size_t line = 0; line < bottom.size(); ++line) {
        const int row = last - static_cast<int>(bottom.size() - 1 - line);
        EXPECT_EQ(screen.row_text(row), bottom[line]) << "row " << row << "\n" << screen.describe();
    }
    for (int row = last + 1; row < terminal_rows; ++row)
        EXPECT_EQ(screen.row_text(row), "") << "row " << row << "\n" << screen.describe();
}

INSTANTIATE_TEST_SUITE_P(resize_screen, form_after_resize, testing::ValuesIn(FORM_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
