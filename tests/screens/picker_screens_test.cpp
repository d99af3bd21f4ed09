// The person picker as a terminal shows it: frame, rows, highlight, pages.
#include <string>
#include <vector>

#include "screen_harness.h"
#include "title_screen_check.h"

namespace {

constexpr int LIST_COLUMN = 15;
constexpr int LIST_FIRST_ROW = 3;
constexpr int PAGE_ROWS = 15;
constexpr int ROW_WIDTH = 51;
const char HEADING[] = "【 誰を占うの？ 】";

// Person i is 姓i 名i, born (1950 + i)/(i % 12 + 1)/(i % 28 + 1).
std::string family_of(int index)
{
    return "姓" + std::to_string(index);
}

std::string given_of(int index)
{
    return "名" + std::to_string(index);
}

std::string person_file_of(int count)
{
    std::string lines;
    for (int index = 0; index < count; ++index)
        lines += family_of(index) + "_ " + given_of(index) + "_ sei_ mei_ "
            + std::to_string(1950 + index) + " " + std::to_string(index % 12 + 1) + " "
            + std::to_string(index % 28 + 1) + "\r\n";
    return to_sjis(lines);
}

std::string padded_left(const std::string &text, int width)
{
    int length = static_cast<int>(to_sjis(text).size());
    return length < width ? std::string(width - length, ' ') + text : text;
}

std::string padded_right(const std::string &text, int width)
{
    int length = static_cast<int>(to_sjis(text).size());
    return length < width ? text + std::string(width - length, ' ') : text;
}

// A list row as the console shows it: " %3d %-16s %-16s  %4ld/%2ld/%2ld ".
std::string person_row(int index)
{
    return " " + padded_left(std::to_string(index + 1), 3) + " "
        + padded_right(family_of(index), 16) + " " + padded_right(given_of(index), 16) + "  "
        + padded_left(std::to_string(1950 + index), 4) + "/"
        + padded_left(std::to_string(index % 12 + 1), 2) + "/"
        + padded_left(std::to_string(index % 28 + 1), 2) + " ";
}

// The picker as it should stand: the heading, the green frame, the page from
// page_top with row `highlighted` reversed (-1: none) and the others white.
testing::AssertionResult picker_shown(const emulated_screen &screen, int persons, int page_top,
                                      int highlighted)
{
    auto failure = [&](const std::string &what) {
        return testing::AssertionFailure() << what << "\n" << screen.describe();
    };
    if (!screen.shows(30, 0, HEADING) || screen.foreground(30, 0) != COLOUR_WHITE)
        return failure("the white heading at (30, 0)");
    const std::string border = "+" + std::string(51, '-') + "+";
    if (!screen.shows(14, 2, border) || !screen.shows(14, 19, border))
        return failure("the borders on rows 2 and 19");
    for (int row = 2; row <= 19; ++row) {
        for (int column : {14, 66}) {
            if (screen.foreground(column, row) != COLOUR_GREEN || screen.reversed(column, row))
                return failure("green frame at (" + std::to_string(column) + ", "
                               + std::to_string(row) + ")");
        }
        if (row >= 3 && row <= 18 && (screen.cell(14, row) != "|" || screen.cell(66, row) != "|"))
            return failure("the sides on row " + std::to_string(row));
    }
    if (screen.text(LIST_COLUMN, 18, ROW_WIDTH) != std::string(ROW_WIDTH, ' '))
        return failure("row 18 empty");
    for (int row = 0; row < PAGE_ROWS; ++row) {
        int index = page_top + row;
        int screen_row = LIST_FIRST_ROW + row;
        std::string expected = index < persons ? person_row(index) : std::string(ROW_WIDTH, ' ');
        if (screen.text(LIST_COLUMN, screen_row, ROW_WIDTH) != expected)
            return failure("row " + std::to_string(row) + " shows \"" + expected + "\"");
        bool reversed = row == highlighted;
        int last = LIST_COLUMN + (index < persons ? ROW_WIDTH : ROW_WIDTH - 1) - 1;
        for (int column : {LIST_COLUMN, LIST_COLUMN + 5, last}) {
            if (screen.reversed(column, screen_row) != reversed
                || (!reversed && screen.foreground(column, screen_row) != COLOUR_WHITE))
                return failure("row " + std::to_string(row) + (reversed ? " reversed" : " plain white")
                               + " at column " + std::to_string(column));
        }
    }
    if (screen.cursor_visible())
        return failure("the cursor hidden");
    return testing::AssertionSuccess();
}

testing::AssertionResult wait_for_picker(screen_session &app, int persons, int page_top,
                                         int highlighted)
{
    testing::AssertionResult last = testing::AssertionFailure();
    testing::AssertionResult waited = app.wait_until(
        [&] {
            last = picker_shown(app.screen(), persons, page_top, highlighted);
            return static_cast<bool>(last);
        },
        "the picker on page " + std::to_string(page_top) + " with row "
            + std::to_string(highlighted) + " highlighted");
    if (!waited)
        return waited << "\nlast difference: " << last.message();
    return waited;
}

// Starts the program with `persons` in its file and opens the picker.
testing::AssertionResult open_picker(screen_session &app, int persons)
{
    if (testing::AssertionResult shown = wait_for_title_screen(app, 0); !shown)
        return shown;
    app.send(KEY_DOWN);
    if (testing::AssertionResult moved = wait_for_title_screen(app, 1); !moved)
        return moved;
    app.send(KEY_ENTER);
    return wait_for_picker(app, persons, 0, 0);
}

session_options with_persons(int persons)
{
    session_options options;
    options.person_file = person_file_of(persons);
    return options;
}

std::string repeated(const char *key, int count)
{
    std::string keys;
    for (int index = 0; index < count; ++index)
        keys += key;
    return keys;
}

// Keys sent together, then the page and row they lead to.
struct picker_step {
    std::string keys;
    int page_top;
    int highlighted;
};

struct paging_case {
    const char *name;
    int persons;
    std::vector<picker_step> steps;
};

const paging_case PAGING_CASES[] = {
    {"one_person", 1, {{std::string(KEY_DOWN) + KEY_UP + KEY_UP + KEY_DOWN, 0, 0}}},
    {"fifteen_persons_have_one_page", 15,
     {{repeated(KEY_DOWN, 14), 0, 14}, {repeated(KEY_DOWN, 3), 0, 14}, {KEY_UP, 0, 13}}},
    {"sixteen_persons_page_down_and_up", 16,
     {{repeated(KEY_DOWN, 14), 0, 14},
      {KEY_DOWN, 15, 0},
      {KEY_DOWN, 15, 0},
      {KEY_UP, 0, 14}}},
    {"hundred_persons_in_seven_pages", 100,
     {{repeated(KEY_DOWN, 15), 15, 0},
      {repeated(KEY_DOWN, 84), 90, 9},
      {KEY_DOWN, 90, 9},
      {repeated(KEY_UP, 10), 75, 14},
      {repeated(KEY_UP, 75 + 14), 0, 0}}},
};

class picker_paging : public testing::TestWithParam<paging_case> {};

TEST_P(picker_paging, frame_rows_and_highlight_follow_the_keys)
{
    const paging_case &c = GetParam();
    screen_session app(with_persons(c.persons));
    ASSERT_TRUE(open_picker(app, c.persons));
    for (const picker_step &step : c.steps) {
        // Some keys leave the picture as it was: nothing is drawn for them.
        app.send(step.keys);
        ASSERT_TRUE(app.wait_for_keys_read());
        ASSERT_TRUE(wait_for_picker(app, c.persons, step.page_top, step.highlighted))
            << "after " << step.keys.size() << " key bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(picker_screen, picker_paging, testing::ValuesIn(PAGING_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The picture the picker leaves before the next screen clears it never
// reaches the terminal, which is drawn only before a key is awaited: the
// picker's own unit tests check that it takes the highlight off.
bool any_cell_reversed(const emulated_screen &screen)
{
    for (int row = 0; row < screen.rows(); ++row)
        for (int column = 0; column < screen.columns(); ++column)
            if (screen.reversed(column, row))
                return true;
    return false;
}

TEST(picker_screen, escape_returns_to_the_menu)
{
    screen_session app(with_persons(20));
    ASSERT_TRUE(open_picker(app, 20));
    app.send(repeated(KEY_DOWN, 17));
    ASSERT_TRUE(wait_for_picker(app, 20, 15, 2));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
}

TEST(picker_screen, enter_goes_on_to_a_reading_without_a_highlight)
{
    screen_session app(with_persons(3));
    ASSERT_TRUE(open_picker(app, 3));
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_picker(app, 3, 0, 1));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until([&] { return !app.screen().shows(30, 0, HEADING); },
                               "the next screen"));
    EXPECT_FALSE(any_cell_reversed(app.screen())) << app.screen().describe();
    EXPECT_TRUE(app.running());
}

} // namespace
