// The title screen and the moves of its menu highlight, as a terminal shows them.
#include <optional>
#include <vector>

#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

TEST(title_menu_screen, first_screen_cell_for_cell)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0, TITLE_DATE_1995_06_01, start_up_word(app.person_file_path(), -1)));
    EXPECT_TRUE(app.screen().alternate_screen());
    EXPECT_EQ(app.standard_error(), "");
}

// The check above must see each kind of fault: the real title screen with
// one thing spoiled in the emulator is no title screen.
struct spoiled_case {
    const char *name;
    const char *bytes;
};

constexpr spoiled_case SPOILED_CASES[] = {
    {"version_in_green", "\033[3;33H\033[0;40;32m "},
    {"title_on_blue", "\033[3;25H\033[0;44;32mヌ"},
    {"frame_in_yellow", "\033[8;30H\033[0;40;33m+"},
    {"second_item_reversed_too", "\033[10;31H\033[0;40;37;7m "},
    {"selected_item_plain", "\033[9;31H\033[0;40;37m "},
    {"stray_character", "\033[21;1H\033[0;40;37mx"},
    {"date_one_column_right", "\033[1;61H\033[0;40;37m 【 1995年6月1日 】"},
    {"cursor_shown", "\033[?25h"},
};

TEST(title_menu_screen, check_sees_a_spoiled_title_screen)
{
    screen_session app;
    const std::string word = start_up_word(app.person_file_path(), -1);
    ASSERT_TRUE(wait_for_title_screen(app, 0, TITLE_DATE_1995_06_01, word));
    for (const spoiled_case &c : SPOILED_CASES) {
        SCOPED_TRACE(c.name);
        emulated_screen replay(80, 25);
        replay.feed(app.raw_output());
        ASSERT_TRUE(title_screen_shown(replay, 0, TITLE_DATE_1995_06_01, word));
        replay.feed(c.bytes);
        EXPECT_FALSE(title_screen_shown(replay, 0, TITLE_DATE_1995_06_01, word)) << replay.describe();
    }
}

struct date_case {
    const char *name;
    const char *faked_time;
    const char *date_line;
    friend void PrintTo(const date_case &c, std::ostream *os) { *os << c.name; }
};

// Month and day without leading zeros; the longest line ends at column 79.
constexpr date_case DATE_CASES[] = {
    {"single_digits", "@1995-06-01 12:00:00", "【 1995年6月1日 】"},
    {"double_digits", "@1999-12-31 12:00:00", "【 1999年12月31日 】"},
    {"leap_day", "@2024-02-29 00:00:01", "【 2024年2月29日 】"},
};

class title_date : public testing::TestWithParam<date_case> {};

TEST_P(title_date, shown_at_the_top_right)
{
    session_options options;
    options.faked_time = GetParam().faked_time;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0, GetParam().date_line));
}

INSTANTIATE_TEST_SUITE_P(title_menu_screen, title_date, testing::ValuesIn(DATE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

std::string persons_file(int persons);

// The title says which file start-up read, and how many persons it held,
// until the first key.
struct start_word_case {
    const char *name;
    std::optional<int> lines;  // person lines of the file; none: no file
    int persons;               // as the word counts them; -1: not there yet
    friend void PrintTo(const start_word_case &c, std::ostream *os) { *os << c.name; }
};

const start_word_case START_WORD_CASES[] = {
    {"three_persons", 3, 3},
    {"an_empty_file", 0, 0},
    {"lines_past_the_hundredth", 120, 100},
    {"no_file_yet", std::nullopt, -1},
};

class title_start_word : public testing::TestWithParam<start_word_case> {};

TEST_P(title_start_word, names_the_file_until_the_first_key)
{
    session_options options;
    if (GetParam().lines)
        options.person_file = persons_file(*GetParam().lines);
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0, TITLE_DATE_1995_06_01,
                                      start_up_word(app.person_file_path(), GetParam().persons)));
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
}

INSTANTIATE_TEST_SUITE_P(title_menu_screen, title_start_word, testing::ValuesIn(START_WORD_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// One step: keys sent together, and the item highlighted once they are read.
// A key that must change nothing is followed in its step by one that moves
// the highlight, so that the step's end can be seen on the screen.
struct menu_step {
    const char *keys;
    int selected;
};

struct moves_case {
    const char *name;
    std::vector<menu_step> steps;
    friend void PrintTo(const moves_case &c, std::ostream *os) { *os << c.name; }
};

const moves_case MOVES_CASES[] = {
    {"down_to_the_last_item_and_no_further",
     {{KEY_DOWN, 1}, {KEY_DOWN, 2}, {KEY_DOWN, 3}, {"\033[B\033[A", 2}}},
    {"up_on_the_first_item_stays", {{"\033[A\033[B", 1}, {KEY_UP, 0}, {"\033[A\033[B", 1}}},
    {"ss3_arrows", {{KEY_DOWN_SS3, 1}, {KEY_DOWN_SS3, 2}, {KEY_UP_SS3, 1}, {KEY_UP_SS3, 0}}},
    {"arrows_with_modifiers", {{"\033[1;5B", 1}, {"\033[1;2B", 2}, {"\033[1;3A", 1}}},
    {"ctrl_j_and_ctrl_k", {{"\n", 1}, {"\n", 2}, {"\013", 1}}},
    {"function_keys_change_nothing",
     {{"\033[15~\033[B", 1}, {"\033OQ\033[B", 2}, {"\033[24;2~\033[A", 1}}},
    {"other_keys_change_nothing",
     {{"x\033[B", 1}, {"ヌ\033[B", 2}, {"\t \033[A", 1}, {"\001\033[Hq\033[A", 0}}},
};

class menu_moves : public testing::TestWithParam<moves_case> {};

TEST_P(menu_moves, highlight_follows_the_keys)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    for (const menu_step &step : GetParam().steps) {
        app.send(step.keys);
        ASSERT_TRUE(wait_for_title_screen(app, step.selected))
            << "after keys " << testing::PrintToString(std::string(step.keys));
    }
    EXPECT_TRUE(app.running());
}

INSTANTIATE_TEST_SUITE_P(title_menu_screen, menu_moves, testing::ValuesIn(MOVES_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The title is drawn again over itself: the terminal is sent nothing, and
// the menu goes on from the same item.
std::string persons_file(int persons)
{
    std::string lines;
    for (int person = 0; person < persons; ++person)
        lines += person_line("sei", "mei", "sei", "mei", 1970, 1, 1);
    return lines;
}

// An item that cannot run says why under the frame, in the menu's white,
// until the next key; the menu stays as it was.
struct refused_item_case {
    const char *name;
    int persons;
    int item;
    const char *word;
    friend void PrintTo(const refused_item_case &c, std::ostream *os) { *os << c.name; }
};

const refused_item_case REFUSED_ITEMS[] = {
    {"reading_with_no_person", 0, 1, NOBODY_WORD},
    {"registration_with_99_persons", 99, 0, REGISTER_FULL_WORD},
    {"registration_with_100_persons", 100, 0, REGISTER_FULL_WORD},
};

class refused_item : public testing::TestWithParam<refused_item_case> {};

TEST_P(refused_item, says_why_until_the_next_key)
{
    const refused_item_case &c = GetParam();
    session_options options;
    if (c.persons > 0)
        options.person_file = persons_file(c.persons);
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    for (int item = 0; item < c.item; ++item)
        app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, c.item));
    app.send(KEY_ENTER);
    ASSERT_TRUE(wait_for_title_screen(app, c.item, TITLE_DATE_1995_06_01, c.word));
    // Still the menu, with the same selection to move from.
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, c.item + 1));
}

INSTANTIATE_TEST_SUITE_P(title_menu_screen, refused_item, testing::ValuesIn(REFUSED_ITEMS),
                         [](const auto &info) { return std::string(info.param.name); });

// With 98 persons the form opens: the limit is 99.
TEST(title_menu_screen, registration_with_98_persons_opens_the_form)
{
    session_options options;
    options.person_file = persons_file(98);
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until([&] { return app.screen().row_text(app.screen().cursor().row) == "   :"; },
                               "the registration form"));
}

// Keypad Enter as the terminal sends it in the keypad mode the program sets
// (tmux and xterm send a line feed without it): Enter on the menu and in
// the form; the program's end gives the terminal its usual keypad back.
TEST(title_menu_screen, keypad_enter_is_enter_through_the_keypad_mode)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    const std::string keypad_enter = app.screen().keypad_enter();
    EXPECT_EQ(keypad_enter, "\033OM");
    app.send(keypad_enter);
    ASSERT_TRUE(app.wait_for_text(0, 2, "   名前（姓）を入力してね！"));
    app.send("akauma" + keypad_enter);
    ASSERT_TRUE(app.wait_for_text(0, 4, "   なんて読むの？"));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send(std::string(KEY_DOWN) + KEY_DOWN + KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, 3));
    app.send(keypad_enter);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 0);
    EXPECT_EQ(app.screen().keypad_enter(), emulated_screen(80, 25).keypad_enter());
}

}  // namespace
