/*
 * Checks the screen that compares the letter counts of neighbouring values, 1 with 2, 3 with 4, 5
 * with 6 and 7 with 8, and names the side that prevails. Tests fill the shared reading_state, run
 * the screen on queued keys and examine the stream it returns. The first two look at exact bytes,
 * while the parameterised one plays the stream into a screen model and inspects all four rows.
 */
#include <string>

#include <gtest/gtest.h>

#include "reading/name_tendency.h"
#include "reading_test_support.h"
#include "register/person_table.h"
#include "support/byte_streams.h"

namespace {

constexpr int YELLOW = 33;
constexpr int MAGENTA = 35;
constexpr int CYAN = 36;
constexpr int WHITE = 37;

// Draws borders on the odd rows 3 to 11 and cell sides on the even rows between them, which leaves
// rows 4, 6, 8 and 10 for the four tendencies.
std::string grid_stream()
{
    const std::string border = "+----------+-------------------------------+";
    const std::string side = "|          |                               |";
    std::string stream;
    for (int row = 3; row <= 11; ++row)
        stream += at(19, row) + (row % 2 == 1 ? border : side);
    return stream;
}

// The counts give 4 - 2 = 2, 0 - 2 = -2, 0 - 2 = -2 and 1 - 0 = 1, so one stream holds a
// prevailing odd side, two prevailing even sides and a neutral row.
TEST(name_tendency, akauma_tarou_streams_the_whole_screen)
{
    set_reading_state({4, 2, 0, 2, 0, 2, 1, 0}, {1}, {3, 5, 8});
    std::string expected = "\033[2J";
    expected += "\033[37m" + at(29, 1) + "【 姓名数による傾向 】";
    expected += "\033[32m" + grid_stream();
    expected += "\033[37m";
    expected += at(21, 4) + "ＭＦ傾向";
    expected += at(21, 6) + "ＣＱ傾向";
    expected += at(21, 8) + "ＤＳ傾向";
    expected += at(21, 10) + "ＳＭ傾向";
    expected += at(32, 4) + "\033[33m  2 \033[37m\033[36m男性的(Male)";
    expected += at(32, 6) + "\033[33m -2 \033[37m\033[35m地味(Quiet)";
    expected += at(32, 8) + "\033[33m -2 \033[37m\033[35m静的(Static)";
    expected += at(32, 10) + "\033[33m  1 \033[37m特になし";
    expected += title_prompt();

    EXPECT_PRED_FORMAT2(same_bytes, expected, run_screen("name_tendency", "\n"));
}

// With empty counts the first row's difference is 0, so the neutral text must follow the number.
// Four characters of two bytes each are compared for the heading and again for that text.
TEST(name_tendency, texts_are_shift_jis)
{
    set_reading_state({}, {}, {});
    std::string stream = run_screen("name_tendency", "k");
    std::string heading_at = at(21, 4);
    std::size_t heading = stream.find(heading_at);
    ASSERT_NE(heading, std::string::npos);
    EXPECT_EQ(hex_bytes(stream.substr(heading + heading_at.size(), 8)), "82 6c 82 65 8c 58 8c fc");
    std::string none_at = at(32, 4) + "\033[33m  0 \033[37m";
    std::size_t none = stream.find(none_at);
    ASSERT_NE(none, std::string::npos);
    EXPECT_EQ(hex_bytes(stream.substr(none + none_at.size(), 8)), "93 c1 82 c9 82 c8 82 b5");
}

// One pair of counts and the row it should produce. odd_value is 1, 3, 5 or 7, and even_tally
// belongs to the value after it.
struct tendency_case {
    int odd_value;
    std::int16_t odd_tally;
    std::int16_t even_tally;
    const char *number; // as shown from column 32
    const char *label;  // from column 36
    int label_colour;
    friend void PrintTo(const tendency_case &c, std::ostream *os) { *os << c.label; }
};

// The rows for value 1 pin the threshold: differences from -1 to 1 are neutral, while -2 and 2
// name a side. Twelve and -150 show how wider numbers are laid out.
const tendency_case TENDENCY_CASES[] = {
    {1, 0, 2, " -2 ", "女性的(Female)", MAGENTA},
    {1, 1, 2, " -1 ", "特になし", WHITE},
    {1, 2, 2, "  0 ", "特になし", WHITE},
    {1, 2, 1, "  1 ", "特になし", WHITE},
    {1, 3, 1, "  2 ", "男性的(Male)", CYAN},
    {3, 0, 2, " -2 ", "地味(Quiet)", MAGENTA},
    {3, 12, 0, " 12 ", "快活(Cheerful)", CYAN},
    {5, 3, 0, "  3 ", "動的(Dynamic)", CYAN},
    {5, 0, 150, "-150 ", "静的(Static)", MAGENTA},
    {7, 9, 1, "  8 ", "精神的(Spiritual)", CYAN},
    {7, 7, 9, " -2 ", "物質的(Material)", MAGENTA},
};

class tendency_rows : public testing::TestWithParam<tendency_case> {};

// Sets counts for one pair only and still checks all four rows, so a count that leaked into
// another pair's row would be noticed.
TEST_P(tendency_rows, show_the_difference_and_the_prevailing_side)
{
    const tendency_case &test = GetParam();
    set_reading_state({}, {}, {});
    reading_state.letter_counts[test.odd_value] = test.odd_tally;
    reading_state.letter_counts[test.odd_value + 1] = test.even_tally;
    const pc98_screen &screen = played(run_screen("name_tendency", "k"));

    for (int odd_value = 1; odd_value <= 7; odd_value += 2) {
        int row = odd_value + 3;
        SCOPED_TRACE("row " + std::to_string(row));
        bool tested = odd_value == test.odd_value;
        std::string number = tested ? test.number : "  0 ";
        std::string label = tested ? test.label : "特になし";
        // The label follows the number directly, so its column depends on the number's width: four
        // characters put it at 36, but the five of "-150 " push it to 37.
        int label_column = 32 + static_cast<int>(number.size());
        EXPECT_TRUE(shows(screen, 32, row, number));
        EXPECT_EQ(screen_colour(screen, 32, row), YELLOW);
        // The number ends in a space, so two columns before the label is its last digit; together
        // with the check at column 32 this covers both ends of the number.
        EXPECT_EQ(screen_colour(screen, label_column - 2, row), YELLOW);
        EXPECT_TRUE(shows(screen, label_column, row, label));
        EXPECT_EQ(screen_colour(screen, label_column, row), tested ? test.label_colour : WHITE);
    }
}

INSTANTIATE_TEST_SUITE_P(differences, tendency_rows, testing::ValuesIn(TENDENCY_CASES),
                         [](const testing::TestParamInfo<tendency_case> &info) {
                             // The value is part of the name because several pairs share the
                             // difference -2, and GoogleTest needs distinct names within a suite.
                             return "value_" + std::to_string(info.param.odd_value) + "_by_" +
                                    number_name(info.param.odd_tally - info.param.even_tally);
                         });

} // namespace
