/*
 * Runs the destiny screen and checks its two halves: a bar for each of the values 1 to 8 on rows 3
 * to 10, and below them the text lines of the frequent values followed by those of the missing
 * ones. The input is the counts and the two lists in the shared reading_state, which a test fills
 * before it runs the screen. The lists are shown seven lines to a page, so the key string must
 * hold one key per page. The bytes that come back are compared directly or played into a screen,
 * in whole or cut off at a prompt to see the page that stood there.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reading/destiny_tendency.h"
#include "reading_test_support.h"
#include "register/person_table.h"
#include "support/byte_streams.h"

namespace {

// The values are the numbers used in the colour sequences, so they compare directly with the
// colour of a cell.
constexpr int RED = 31;
constexpr int GREEN = 32;
constexpr int YELLOW = 33;
constexpr int MAGENTA = 35;
constexpr int CYAN = 36;
constexpr int WHITE = 37;

// The length of this literal in bytes is used to find where the prompt ends in the stream, so its
// encoding must be the program's own; a test below pins the bytes.
const std::string MORE_PROMPT = "まだあるよ！ なんかキーを押すのだぁ！ ";

// A mark is two bytes and also two columns wide, so a bar of n marks takes 2 * n cells. A count of
// 0 gives an empty string.
std::string marks(int count)
{
    std::string text;
    for (int mark = 0; mark < count; ++mark)
        text += "■";
    return text;
}

TEST(destiny_tendency, akauma_tarou_streams_the_whole_screen)
{
    set_reading_state({4, 2, 0, 2, 0, 2, 1, 0}, {1}, {3, 5, 8});
    std::string expected = "\033[2J";
    expected += "\033[37m" + at(33, 1) + "【 運命傾向 】";
    expected += "\033[32m" + box_stream({2, 11, 20});
    expected += "\033[37m";
    // A label starts in white and is recoloured for a listed value: magenta for frequent 1, red
    // for missing 3, 5 and 8. The colon is white again, and cyan is set even when no mark follows,
    // as for 3.
    expected += "\033[37m\033[35m" + at(12, 3) + "1 \033[37m:\033[36m" + marks(4);
    expected += "\033[37m" + at(12, 4) + "2 \033[37m:\033[36m" + marks(2);
    expected += "\033[37m\033[31m" + at(12, 5) + "3 \033[37m:\033[36m";
    expected += "\033[37m" + at(12, 6) + "4 \033[37m:\033[36m" + marks(2);
    expected += "\033[37m\033[31m" + at(12, 7) + "5 \033[37m:\033[36m";
    expected += "\033[37m" + at(12, 8) + "6 \033[37m:\033[36m" + marks(2);
    expected += "\033[37m" + at(12, 9) + "7 \033[37m:\033[36m" + marks(1);
    expected += "\033[37m\033[31m" + at(12, 10) + "8 \033[37m:\033[36m";
    // The four lines fit on one page, so the stream goes straight to the closing prompt without a
    // pause. The colour is sent again before each line, even when it does not change.
    expected += "\033[33m" + at(12, 12) + "願望達成。地位と名誉の獲得。独立と出世。新境地を開く";
    expected += "\033[31m" + at(12, 13) + "質素で地味、堅実な運命。";
    expected += "\033[31m" + at(12, 14) + "狭い世界、変動なき運命。";
    expected += "\033[31m" + at(12, 15) + "野心達成に障害がある。";
    expected += continue_prompt();

    EXPECT_PRED_FORMAT2(same_bytes, expected, run_screen("destiny_tendency", "\r"));
}

TEST(destiny_tendency, marks_and_prompt_are_shift_jis)
{
    // One frequent and seven missing values make eight lines, one more than a page holds, so the
    // pause prompt appears and two keys are needed. Value 1 has the only mark, which puts it right
    // after the first cyan sequence.
    set_reading_state({1, 0, 0, 0, 0, 0, 0, 0}, {1}, {2, 3, 4, 5, 6, 7, 8});
    std::string stream = run_screen("destiny_tendency", "  ");
    std::string bar = "\033[36m";
    std::size_t bar_at = stream.find(bar);
    ASSERT_NE(bar_at, std::string::npos);
    EXPECT_EQ(hex_bytes(stream.substr(bar_at + bar.size(), 2)), "81 a1");
    // The prompt is located by its cursor move and colour rather than by its text, so a wrong
    // encoding shows up in the bytes and not as a failed search.
    std::string prompt_start = at(22, 19) + "\033[32m";
    std::size_t prompt_at = stream.find(prompt_start);
    ASSERT_NE(prompt_at, std::string::npos);
    std::string prompt = stream.substr(prompt_at + prompt_start.size(), MORE_PROMPT.size());
    EXPECT_EQ(hex_bytes(prompt), "82 dc 82 be 82 a0 82 e9 82 e6 81 49 20 82 c8 82 f1 82 a9 83 4c "
                                 "81 5b 82 f0 89 9f 82 b7 82 cc 82 be 82 9f 81 49 20");
}

// The lists are given separately and not worked out from the counts, so a new case must keep the
// three in agreement by hand: frequent holds the values with the highest count, missing those with
// 0.
struct chart_case {
    const char *name;
    std::vector<std::int16_t> counts;
    std::vector<std::int16_t> frequent;
    std::vector<std::int16_t> missing;
    std::vector<int> label_colours; // values 1 to 8
    friend void PrintTo(const chart_case &c, std::ostream *os) { *os << c.name; }
};

const chart_case CHART_CASES[] = {
    {"akauma_tarou", {4, 2, 0, 2, 0, 2, 1, 0}, {1}, {3, 5, 8},
     {MAGENTA, WHITE, RED, WHITE, RED, WHITE, WHITE, RED}},
    // Magenta wins over red when every tally is 0.
    {"all_zero", {0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8},
     {MAGENTA, MAGENTA, MAGENTA, MAGENTA, MAGENTA, MAGENTA, MAGENTA, MAGENTA}},
    {"tied_highest", {3, 3, 1, 0, 0, 2, 0, 3}, {1, 2, 8}, {4, 5, 7},
     {MAGENTA, MAGENTA, WHITE, RED, RED, WHITE, RED, MAGENTA}},
    {"highest_not_first", {1, 0, 0, 0, 0, 0, 0, 5}, {8}, {2, 3, 4, 5, 6, 7},
     {WHITE, RED, RED, RED, RED, RED, RED, MAGENTA}},
    {"all_equal", {2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, {},
     {MAGENTA, MAGENTA, MAGENTA, MAGENTA, MAGENTA, MAGENTA, MAGENTA, MAGENTA}},
};

class bar_chart : public testing::TestWithParam<chart_case> {};

TEST_P(bar_chart, colours_labels_and_draws_one_mark_per_count)
{
    const chart_case &test = GetParam();
    std::int16_t counts[8];
    for (int index = 0; index < 8; ++index)
        counts[index] = test.counts[static_cast<std::size_t>(index)];
    set_reading_state({counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], counts[6],
                       counts[7]},
                      {}, {});
    // The lists have varying lengths and are therefore written straight into reading_state. This
    // must follow set_reading_state, which was given empty lists and would replace them.
    for (std::size_t index = 0; index < test.frequent.size(); ++index)
        reading_state.frequent_numbers[index] = test.frequent[index];
    for (std::size_t index = 0; index < test.missing.size(); ++index)
        reading_state.missing_numbers[index] = test.missing[index];
    std::size_t lines = test.frequent.size() + test.missing.size();
    // Rounds up to whole pages: 7 lines give 6 / 7 + 1 = 1 key, 8 give 2 and 16 give 3. There must
    // be at least one line, since the subtraction is unsigned and would wrap at 0.
    std::string keys((lines - 1) / 7 + 1, 'k');
    const pc98_screen &screen = played(run_screen("destiny_tendency", keys));

    for (int value = 1; value <= 8; ++value) {
        int row = value + 2;
        SCOPED_TRACE("value " + std::to_string(value));
        int label_colour = test.label_colours[static_cast<std::size_t>(value - 1)];
        // Value 1 stands on row 3. The digit and the space after it, in columns 12 and 13, carry
        // the label's colour, while the colon in column 14 is white.
        EXPECT_EQ(screen_text(screen, 12, row, 3), std::to_string(value) + " :");
        EXPECT_EQ(screen_colour(screen, 12, row), label_colour);
        EXPECT_EQ(screen_colour(screen, 13, row), label_colour);
        EXPECT_EQ(screen_colour(screen, 14, row), WHITE);
        int count = counts[value - 1];
        EXPECT_EQ(screen_text(screen, 15, row, 2 * count), marks(count));
        // An empty bar leaves no cell in cyan, so there is no colour to look at.
        if (count > 0) {
            EXPECT_EQ(screen_colour(screen, 15, row), CYAN);
        }
        // From column 15 to the last inner column, 71, there are 57 cells. Four marks use 8 of
        // them, and the 49 from column 23 on must be blank.
        EXPECT_TRUE(screen_blank(screen, 15 + 2 * count, row, 57 - 2 * count));
    }
}

INSTANTIATE_TEST_SUITE_P(tallies, bar_chart, testing::ValuesIn(CHART_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The last mark begins in column 15 + 2 * (count - 1), so 28 marks end with one at 69. The 29th
// covers columns 71 and 72 and with them the border.
struct long_bar_case {
    std::int16_t count;
    int last_mark_column;
    friend void PrintTo(const long_bar_case &c, std::ostream *os) { *os << c.count << " marks"; }
};

// Up to 28 marks stay inside the box; a longer bar runs over its border.
const long_bar_case LONG_BAR_CASES[] = {{28, 69}, {29, 71}, {31, 75}};

class long_bar : public testing::TestWithParam<long_bar_case> {};

TEST_P(long_bar, is_drawn_in_full)
{
    const long_bar_case &test = GetParam();
    // The single frequent value yields one text line, so one key ends the screen.
    set_reading_state({test.count, 1, 1, 1, 1, 1, 1, 1}, {1}, {});
    const pc98_screen &screen = played(run_screen("destiny_tendency", "k"));
    EXPECT_EQ(screen_text(screen, 15, 3, 2 * test.count), marks(test.count));
    EXPECT_EQ(screen_colour(screen, test.last_mark_column, 3), CYAN);
    int after = test.last_mark_column + 2;
    // After 28 marks the next column is 71, which leaves one space and the border. After 29 or 31
    // marks the border is overwritten, and what follows is checked to be blank up to column 79.
    if (after <= 72) {
        EXPECT_EQ(screen_text(screen, after, 3, 73 - after),
                  std::string(static_cast<std::size_t>(72 - after), ' ') + "|");
    } else {
        EXPECT_TRUE(screen_blank(screen, after, 3, 80 - after));
    }
}

INSTANTIATE_TEST_SUITE_P(marks, long_bar, testing::ValuesIn(LONG_BAR_CASES),
                         [](const testing::TestParamInfo<long_bar_case> &info) {
                             return number_name(info.param.count);
                         });

// The flag tells which list the value came from and so which colour its line must have.
struct list_line {
    std::int16_t value;
    bool frequent;
};

struct paging_case {
    const char *name;
    std::vector<std::int16_t> frequent;
    std::vector<std::int16_t> missing;
    friend void PrintTo(const paging_case &c, std::ostream *os) { *os << c.name; }
};

// The sizes lie around the page length: 7 lines fill a page without a pause, 8 force a second page
// with one line, and 16 give pages of 7, 7 and 2.
const paging_case PAGING_CASES[] = {
    {"one_line", {3}, {}},
    {"seven_lines", {1}, {2, 3, 4, 5, 6, 7}},
    {"eight_lines", {1}, {2, 3, 4, 5, 6, 7, 8}},
    {"sixteen_lines", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
};

// What the screen sends after a pause: spaces over rows 12 to 19, prompt row included. They start
// in column 10 and are 62 wide, so the borders on either side survive.
std::string blanking_stream()
{
    std::string stream;
    for (int row = 12; row <= 19; ++row)
        stream += at(10, row) + std::string(62, ' ');
    return stream + "\033[37m";
}

// Checks the lines of one page on rows 12 upward and blank rows below them
// down to last_row.
void expect_page(const pc98_screen &screen, const std::vector<list_line> &page, int last_row)
{
    int row = 12;
    for (const list_line &line : page) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(screen_colour(screen, 12, row), line.frequent ? YELLOW : RED);
        // Looks at the first two cells, the width of one full-width character, and so proves that
        // a line is there without checking its words. The texts have their own tests below.
        EXPECT_FALSE(screen_blank(screen, 12, row, 2));
        EXPECT_TRUE(screen_blank(screen, 10, row, 2));
        ++row;
    }
    for (; row <= last_row; ++row)
        EXPECT_TRUE(screen_blank(screen, 10, row, 62)) << "row " << row;
}

class destiny_lists : public testing::TestWithParam<paging_case> {};

TEST_P(destiny_lists, show_seven_lines_to_a_page)
{
    const paging_case &test = GetParam();
    set_reading_state({}, {}, {});
    std::vector<list_line> lines;
    for (std::size_t index = 0; index < test.frequent.size(); ++index) {
        reading_state.frequent_numbers[index] = test.frequent[index];
        lines.push_back({test.frequent[index], true});
    }
    for (std::size_t index = 0; index < test.missing.size(); ++index) {
        reading_state.missing_numbers[index] = test.missing[index];
        lines.push_back({test.missing[index], false});
    }
    std::vector<std::vector<list_line>> pages;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Index 0 opens the first page, so back() has an element from the first push on. Indexes 7
        // and 14 open the next ones.
        if (index % 7 == 0)
            pages.emplace_back();
        pages.back().push_back(lines[index]);
    }
    // Each pause takes one key and the closing prompt takes the last, which makes as many keys as
    // pages.
    std::string stream = run_screen("destiny_tendency", std::string(pages.size(), 'k'));

    std::vector<std::size_t> prompt_ends;
    for (std::size_t found = stream.find(MORE_PROMPT); found != std::string::npos;
         found = stream.find(MORE_PROMPT, found + 1))
        prompt_ends.push_back(found + MORE_PROMPT.size());
    // The last page ends with the closing prompt instead, so there is one pause fewer than there
    // are pages. A wrong number stops the test before it is used to index the pages.
    ASSERT_EQ(prompt_ends.size(), pages.size() - 1);

    for (std::size_t pause = 0; pause < prompt_ends.size(); ++pause) {
        SCOPED_TRACE("pause " + std::to_string(pause + 1));
        // Playing the stream up to the end of a prompt rebuilds the screen as it stands while it
        // waits for the key.
        const pc98_screen &screen = played(std::string_view(stream).substr(0, prompt_ends[pause]));
        // Row 19 is left out because the prompt is on it. The last page is checked down to 19,
        // which shows that the prompt has been erased.
        expect_page(screen, pages[pause], 18);
        EXPECT_TRUE(shows(screen, 22, 19, MORE_PROMPT));
        EXPECT_EQ(screen_colour(screen, 22, 19), GREEN);
        EXPECT_EQ(stream.substr(prompt_ends[pause], blanking_stream().size()), blanking_stream());
    }
    const pc98_screen &screen = played(stream);
    expect_page(screen, pages.back(), 19);
    // Erasing the pages must stop short of row 20, where the bottom border stays.
    EXPECT_EQ(screen_text(screen, 9, 20, 64), "+" + std::string(62, '-') + "+");
    EXPECT_EQ(stream.substr(stream.size() - continue_prompt().size()), continue_prompt());
}

INSTANTIATE_TEST_SUITE_P(line_counts, destiny_lists, testing::ValuesIn(PAGING_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

struct destiny_line_case {
    std::int16_t value;
    const char *frequent_line;
    const char *missing_line;
    friend void PrintTo(const destiny_line_case &c, std::ostream *os) { *os << "value " << c.value; }
};

// The line of frequent value 1 has no full stop.
const destiny_line_case DESTINY_LINE_CASES[] = {
    {1, "願望達成。地位と名誉の獲得。独立と出世。新境地を開く", "地味で平凡な運命。"},
    {2, "豊かな交友関係。芸術に縁が多い。物に恵まれる。", "おおざっぱでラフな生活。"},
    {3, "世俗的な楽しみに恵まれ社交性豊か。多彩な運命。", "質素で地味、堅実な運命。"},
    {4, "安定し、確実な地位を築く。地味だが堅実な運命傾向。", "不安定で落ち着かない運命。"},
    {5, "多彩な経験をし、移動や旅行の多いダイナミックな運命。", "狭い世界、変動なき運命。"},
    {6, "愛情や家庭に恵まれ、芸術に縁多く、物質的にも豊かな運命。", "人間関係に難のある運命。"},
    {7, "学問に縁多く、精神的な事柄、宗教等に傾く運命。", "知的経験が少ない運命。"},
    {8, "社会的可能性が大きく、物質的繁栄を手に入れる運命。", "野心達成に障害がある。"},
};

class destiny_line : public testing::TestWithParam<destiny_line_case> {};

// The value alone in both lists: its frequent line on row 12, its missing
// line on row 13, and nothing below them.
TEST_P(destiny_line, of_each_value_stands_in_its_list_colour)
{
    // With the same value in both lists one run shows both of its texts, the frequent one first.
    // Two lines fit on a page, so one key is enough.
    const destiny_line_case &test = GetParam();
    set_reading_state({}, {test.value}, {test.value});
    const pc98_screen &screen = played(run_screen("destiny_tendency", "k"));
    EXPECT_TRUE(screen_blank(screen, 10, 12, 2));
    EXPECT_TRUE(shows_line(screen, 12, 12, test.frequent_line, YELLOW));
    EXPECT_TRUE(screen_blank(screen, 10, 13, 2));
    EXPECT_TRUE(shows_line(screen, 12, 13, test.missing_line, RED));
    for (int row = 14; row <= 19; ++row)
        EXPECT_TRUE(screen_blank(screen, 10, row, 62)) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(values, destiny_line, testing::ValuesIn(DESTINY_LINE_CASES),
                         [](const testing::TestParamInfo<destiny_line_case> &info) {
                             return number_name(info.param.value);
                         });

// Sixteen lines in three pages: the lines at the page starts and ends are
// those of the values in list order.
TEST(destiny_list_rows, pages_go_on_across_the_two_lists)
{
    set_reading_state({}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8});
    std::string stream = run_screen("destiny_tendency", "kkk");
    std::size_t first_pause = stream.find(MORE_PROMPT) + MORE_PROMPT.size();
    // The second search starts behind the first prompt; starting at its beginning would find the
    // same one again.
    std::size_t second_pause = stream.find(MORE_PROMPT, first_pause) + MORE_PROMPT.size();

    const pc98_screen &first = played(std::string_view(stream).substr(0, first_pause));
    EXPECT_TRUE(shows(first, 12, 12, "願望達成。地位と名誉の獲得。独立と出世。新境地を開く"));
    EXPECT_TRUE(shows(first, 12, 18, "学問に縁多く、精神的な事柄、宗教等に傾く運命。"));

    const pc98_screen &second = played(std::string_view(stream).substr(0, second_pause));
    // Page two opens with the eighth and last frequent value and goes on with missing 1 to 6,
    // which leaves missing 7 and 8 for page three.
    EXPECT_TRUE(shows(second, 12, 12, "社会的可能性が大きく、物質的繁栄を手に入れる運命。"));
    EXPECT_EQ(screen_colour(second, 12, 12), YELLOW);
    EXPECT_TRUE(shows(second, 12, 13, "地味で平凡な運命。"));
    EXPECT_EQ(screen_colour(second, 12, 13), RED);

    const pc98_screen &last = played(stream);
    EXPECT_TRUE(shows(last, 12, 12, "知的経験が少ない運命。"));
    EXPECT_TRUE(shows(last, 12, 13, "野心達成に障害がある。"));
}

// A value without a text still takes its row; a 0 ends a list.
TEST(destiny_list_rows, entries_outside_one_to_eight_keep_their_rows)
{
    // Frequent 1 takes row 12, then 9 and -2 leave rows 13 and 14 empty, and 5 comes out on row
    // 15. The 0 stops the list, so 6 is not shown and row 16 stays blank.
    set_reading_state({}, {1}, {9, -2, 5, 0, 6});
    const pc98_screen &screen = played(run_screen("destiny_tendency", "k"));
    EXPECT_FALSE(screen_blank(screen, 12, 12, 2));
    EXPECT_TRUE(screen_blank(screen, 10, 13, 62));
    EXPECT_TRUE(screen_blank(screen, 10, 14, 62));
    EXPECT_TRUE(shows(screen, 12, 15, "狭い世界、変動なき運命。"));
    EXPECT_TRUE(screen_blank(screen, 10, 16, 62));
}

} // namespace
