// A terminal resized while the program runs: the program keeps scrolling its
// own rows, and gives the user's shell the whole terminal back at the end.
#include <algorithm>
#include <chrono>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "registration_form_check.h"
#include "screen_picture.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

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

// Each reply is first typed as the form refuses it, so that its reason and
// its prompt again make the form scroll again and again; then as it is taken.
const std::string REFUSED[FORM_FIELD_COUNT] = {"赤馬 太郎", "123", "太 郎", "赤", "abc", "13", "40"};
const std::string REPLIES[FORM_FIELD_COUNT] = {"赤馬", "akauma", "太郎", "tarou", "1969", "12", "18"};
const std::string LAST_REASON = "   1969年12月の日は1から31までだよ";

// Types the refused reply of field and waits until it is asked again.
testing::AssertionResult refused_then_asked_again(screen_session &app, int field)
{
    app.send(REFUSED[field] + KEY_ENTER);
    return app.wait_until(
        [&] {
            const emulated_screen &screen = app.screen();
            int row = screen.cursor().row;
            return row >= 3 && screen.cursor().column == REPLY_COLUMN
                && screen.row_text(row - 1) == form_prompt_line(field)
                && screen.row_text(row - 3) == REPLY_PROMPT + REFUSED[field];
        },
        "field " + std::to_string(field) + " asked again");
}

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
    {"shorter_with_the_cursor_below_it", {{FORM_FIELD_COUNT - 1, 22}}},
    {"shorter_then_taller", {{2, 22}, {4, 30}}},
};

class form_after_resize : public testing::TestWithParam<form_case> {};

// A registration that runs long typed after the resize scrolls on the last
// row of the screen as it now is, and the form ends there whole.
TEST_P(form_after_resize, scrolls_on_the_new_last_row)
{
    const form_case &c = GetParam();
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send(KEY_ENTER);
    int terminal_rows = CONSOLE_ROWS;
    for (int field = 0; field < FORM_FIELD_COUNT; ++field) {
        ASSERT_TRUE(wait_for_reply_prompt(app, field));
        for (const resize_step &step : c.resizes) {
            if (step.field == field) {
                app.resize(80, step.rows);
                terminal_rows = step.rows;
            }
        }
        ASSERT_TRUE(refused_then_asked_again(app, field));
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
    const std::vector<std::string> bottom = {
        REPLY_PROMPT + REFUSED[FORM_FIELD_COUNT - 1], LAST_REASON, form_prompt_line(FORM_FIELD_COUNT - 1),
        "   : 18", "",
        EXAMPLE_DATE_LINE, EXAMPLE_NAMES_LINE, "", QUESTION,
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

namespace {

std::string twenty_persons()
{
    std::string lines;
    for (int index = 0; index < 20; ++index)
        lines += person_line("姓" + std::to_string(index), "名", "sei", "mei", 1960, 1, index + 1);
    return to_sjis(lines);
}

testing::AssertionResult on_the_title(screen_session &app)
{
    return wait_for_title_screen(app, 0);
}

testing::AssertionResult on_the_picker(screen_session &app)
{
    if (auto shown = wait_for_title_screen(app, 0); !shown)
        return shown;
    app.send(KEY_DOWN);
    if (auto moved = wait_for_title_screen(app, 1); !moved)
        return moved;
    app.send(KEY_ENTER);
    if (auto picker = app.wait_for_text(30, 0, "【 誰を占うの？ 】"); !picker)
        return picker;
    // The highlight on the picker's second page.
    app.send(std::string(KEY_DOWN) + KEY_DOWN);
    return app.wait_until([&] { return app.screen().reversed(16, 5); }, "row 2 highlighted");
}

testing::AssertionResult on_a_reading(screen_session &app)
{
    if (auto picker = on_the_picker(app); !picker)
        return picker;
    app.send(KEY_ENTER);
    return app.wait_for_text(32, 1, "【 個人データ 】");
}

testing::AssertionResult on_the_scrolled_form(screen_session &app)
{
    if (auto shown = wait_for_title_screen(app, 0); !shown)
        return shown;
    app.send(KEY_ENTER);
    for (int field = 0; field < 5; ++field) {
        if (auto prompt = wait_for_reply_prompt(app, field); !prompt)
            return prompt;
        if (auto asked = refused_then_asked_again(app, field); !asked)
            return asked;
        app.send(REPLIES[field] + KEY_ENTER);
    }
    if (auto prompt = wait_for_reply_prompt(app, 5); !prompt)
        return prompt;
    // Half a reply typed: the cursor is in the middle of the line.
    app.send("12");
    return app.wait_for_text(5, app.screen().cursor().row, "12");
}

struct redraw_case {
    const char *name;
    testing::AssertionResult (*reach)(screen_session &);
    friend void PrintTo(const redraw_case &c, std::ostream *os) { *os << c.name; }
};

const redraw_case REDRAW_CASES[] = {
    {"title", on_the_title},
    {"picker", on_the_picker},
    {"reading", on_a_reading},
    {"registration_form_after_it_scrolled", on_the_scrolled_form},
};

class redraw_after_resize : public testing::TestWithParam<redraw_case> {};

// Made larger and back, the terminal is blanked each time (as a terminal
// may lose its picture): the program draws the whole screen again as it
// was, cell for cell, with no key sent.
TEST_P(redraw_after_resize, gives_the_same_screen)
{
    session_options options;
    options.person_file = twenty_persons();
    screen_session app(options);
    ASSERT_TRUE(GetParam().reach(app));
    ASSERT_TRUE(app.wait_for_keys_read());
    const std::vector<std::string> before = screen_picture(app.screen());
    for (const auto &[columns, rows] : {std::pair{100, 30}, std::pair{80, 25}}) {
        app.resize(columns, rows);
        app.scribble("\033[2J");
        ASSERT_TRUE(wait_for_picture(app, before, "the screen drawn again"))
            << columns << "x" << rows;
    }
}

INSTANTIATE_TEST_SUITE_P(resize_screen, redraw_after_resize, testing::ValuesIn(REDRAW_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

const char SMALL_NOTICE[] = "画面を 80x22 以上にしてください（いまは 70x20）";

testing::AssertionResult item_1_highlighted(screen_session &app)
{
    return wait_for_title_screen(app, 1);
}

testing::AssertionResult reply_goes_on(screen_session &app)
{
    return app.wait_until(
        [&] {
            return app.screen().shows(0, app.screen().cursor().row, "   : 125")
                && app.screen().cursor().column == 8;
        },
        "the reply 125");
}

struct small_case {
    const char *name;
    testing::AssertionResult (*reach)(screen_session &);
    std::string keys;  // sent while the notice shows: they must be dropped
    std::string next;  // sent once the screen is back
    testing::AssertionResult (*acted)(screen_session &);
    friend void PrintTo(const small_case &c, std::ostream *os) { *os << c.name; }
};

const small_case SMALL_CASES[] = {
    {"title", on_the_title, std::string(KEY_DOWN) + KEY_ENTER, KEY_DOWN, item_1_highlighted},
    {"registration_form", on_the_scrolled_form, std::string("34") + KEY_BACKSPACE + KEY_ENTER, "5",
     reply_goes_on},
};

class too_small : public testing::TestWithParam<small_case> {};

// Below 80 by 22 one line says what is needed and what there is, and keys
// are read and dropped; large enough again, the screen is back as it was
// and the next key acts.
TEST_P(too_small, shows_the_notice_and_takes_no_key)
{
    const small_case &c = GetParam();
    session_options options;
    options.person_file = twenty_persons();
    screen_session app(options);
    ASSERT_TRUE(c.reach(app));
    ASSERT_TRUE(app.wait_for_keys_read());
    const std::vector<std::string> before = screen_picture(app.screen());
    app.resize(70, 20);
    ASSERT_TRUE(app.wait_for_text(0, 0, SMALL_NOTICE));
    EXPECT_EQ(app.screen().contents(), SMALL_NOTICE) << app.screen().describe();
    app.send(c.keys);
    ASSERT_TRUE(app.wait_for_keys_read());
    app.resize(80, 25);
    ASSERT_TRUE(wait_for_picture(app, before, "the screen as it was"));
    EXPECT_TRUE(app.running());
    app.send(c.next);
    EXPECT_TRUE(c.acted(app));
}

INSTANTIATE_TEST_SUITE_P(resize_screen, too_small, testing::ValuesIn(SMALL_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Escape alone in the picker while the window is dragged, a resize every
// 15 ms or so: each one redraws the screen, and the Escape still counts as
// pressed once its short wait is over, not after the resizing stops.
TEST(resize_screen, escape_acts_during_a_resize_storm)
{
    session_options options;
    options.person_file = twenty_persons();
    screen_session app(options);
    ASSERT_TRUE(on_the_picker(app));
    ASSERT_TRUE(app.wait_for_keys_read());
    app.send(KEY_ESCAPE);
    // A second of resizing: far longer than the Escape's wait.
    const auto storm_end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int resizes = 0;
    while (!title_screen_shown(app.screen(), 1) && std::chrono::steady_clock::now() < storm_end) {
        app.resize(80, resizes++ % 2 == 0 ? 24 : 25);
        app.pump(15);
    }
    EXPECT_TRUE(title_screen_shown(app.screen(), 1))
        << "the Escape never acted in " << resizes << " resizes";
    app.resize(80, 25);
    EXPECT_TRUE(wait_for_title_screen(app, 1));
}

}  // namespace
