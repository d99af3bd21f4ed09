#include <string>

#include <gtest/gtest.h>

#include "reading/life_cycle_and_vocation.h"
#include "reading_test_support.h"
#include "register/person_table.h"

namespace {

constexpr int YELLOW = 33;
constexpr int WHITE = 37;

const char *const VOCATIONS_OF_1[] = {
    "    経営者　政治家　俳優　歌手　コメディアン",
    "　  ダンサー　ファッションモデル  スポーツ選手",
    "　  ベンチャービジネスマン　土木建築業　貿易商　宝石商　",
};

void set_numbers(std::int32_t age_number, std::int32_t birth_number)
{
    set_reading_state({}, {}, {});
    reading_state.age_number = age_number;
    reading_state.birth_number = birth_number;
}

TEST(life_cycle_and_vocation, akauma_tarou_streams_the_whole_screen)
{
    set_numbers(8, 1);
    std::string expected = "\033[2J";
    expected += "\033[37m" + at(24, 1) + "【 年齢数で見るライフサイクル 】";
    expected += "\033[32m" + box_stream({2, 4, 7});
    expected += "\033[37m" + at(29, 9) + "【 誕生数で見る適職 】";
    expected += "\033[32m" + box_stream({11, 20});
    expected += "\033[37m";
    expected += at(12, 3) + "年齢数  \033[33m8\033[37m";
    expected += "\033[33m";
    expected += at(12, 5) + "非常に忙しい充実した時期";
    expected += at(12, 6) + "情熱で乗り切らなければならないが実りも大きい";
    expected += "\033[33m";
    expected += at(10, 12) + VOCATIONS_OF_1[0];
    expected += at(10, 13) + VOCATIONS_OF_1[1];
    expected += at(10, 14) + VOCATIONS_OF_1[2];
    expected += "\033[37m";
    expected += continue_prompt();

    EXPECT_EQ(run_screen(show_life_cycle_and_vocation, "\033"), expected);
}

TEST(life_cycle_and_vocation, label_is_shift_jis)
{
    set_numbers(8, 1);
    std::string stream = run_screen(show_life_cycle_and_vocation, "k");
    std::string label_at = at(12, 3);
    std::size_t found = stream.find(label_at);
    ASSERT_NE(found, std::string::npos);
    EXPECT_EQ(hex_bytes(stream.substr(found + label_at.size(), 6)), "94 4e 97 ee 90 94");
}

struct life_cycle_case {
    std::int32_t age_number;
    const char *first_line; // null for the fallback
    const char *second_line;
};

const life_cycle_case LIFE_CYCLE_CASES[] = {
    {1, "独立に適した時期", "しかし、人には頼れず自分の力で立ち開拓しなければならない"},
    {7, "変動があるがそれによって精神的に向上するきっかけとなる", "ハプニングに注意！"},
    {9, "あらゆる事に恵まれる実りの豊かな時期", "幸運な時期だが受け身的な恩恵"},
    {0, nullptr, nullptr},
    {10, nullptr, nullptr},
    {11, nullptr, nullptr},
    {-3, nullptr, nullptr},
};

class life_cycle_lines : public testing::TestWithParam<life_cycle_case> {};

TEST_P(life_cycle_lines, stand_on_rows_5_and_6_from_column_12)
{
    const life_cycle_case &test = GetParam();
    set_numbers(test.age_number, 1);
    const pc98_screen &screen = played(run_screen(show_life_cycle_and_vocation, "k"));

    EXPECT_TRUE(shows(screen, 12, 3, "年齢数  " + std::to_string(test.age_number)));
    EXPECT_EQ(screen_colour(screen, 12, 3), WHITE);
    EXPECT_EQ(screen_colour(screen, 20, 3), YELLOW);
    EXPECT_TRUE(screen_blank(screen, 10, 5, 2));
    if (test.first_line) {
        EXPECT_TRUE(shows(screen, 12, 5, test.first_line));
        EXPECT_TRUE(shows(screen, 12, 6, test.second_line));
        EXPECT_EQ(screen_colour(screen, 12, 6), YELLOW);
    } else {
        EXPECT_TRUE(shows(screen, 12, 5, "**** Data Nothing ****"));
        EXPECT_TRUE(screen_blank(screen, 10, 6, 62));
    }
    EXPECT_EQ(screen_colour(screen, 12, 5), YELLOW);
    // The vocation box is drawn as usual.
    EXPECT_TRUE(shows(screen, 10, 12, VOCATIONS_OF_1[0]));
}

INSTANTIATE_TEST_SUITE_P(age_numbers, life_cycle_lines, testing::ValuesIn(LIFE_CYCLE_CASES),
                         [](const testing::TestParamInfo<life_cycle_case> &info) {
                             return number_name(info.param.age_number);
                         });

struct vocation_count_case {
    std::int32_t birth_number;
    int lines;
};

const vocation_count_case VOCATION_COUNT_CASES[] = {
    {1, 3}, {2, 3}, {3, 4}, {4, 3}, {5, 4}, {6, 5}, {7, 3}, {8, 4}, {9, 3}, {11, 7}, {22, 6},
};

class vocation_lines : public testing::TestWithParam<vocation_count_case> {};

TEST_P(vocation_lines, fill_rows_from_12_and_leave_the_rest_empty)
{
    const vocation_count_case &test = GetParam();
    set_numbers(8, test.birth_number);
    const pc98_screen &screen = played(run_screen(show_life_cycle_and_vocation, "k"));
    for (int row = 12; row < 12 + test.lines; ++row) {
        EXPECT_FALSE(screen_blank(screen, 10, row, 62)) << "row " << row;
        EXPECT_EQ(screen_colour(screen, 10, row), YELLOW) << "row " << row;
        // Every line begins with four columns of blank, ASCII or full-width.
        std::string lead = screen_text(screen, 10, row, 4);
        for (std::size_t wide = lead.find("　"); wide != std::string::npos; wide = lead.find("　"))
            lead.replace(wide, 2, "  ");
        EXPECT_EQ(lead, "    ") << "row " << row;
        EXPECT_FALSE(screen_blank(screen, 14, row, 1)) << "row " << row;
    }
    for (int row = 12 + test.lines; row <= 19; ++row)
        EXPECT_TRUE(screen_blank(screen, 10, row, 62)) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(birth_numbers, vocation_lines, testing::ValuesIn(VOCATION_COUNT_CASES),
                         [](const testing::TestParamInfo<vocation_count_case> &info) {
                             return number_name(info.param.birth_number);
                         });

TEST(vocation_rows, of_11_take_rows_12_to_18)
{
    set_numbers(8, 11);
    const pc98_screen &screen = played(run_screen(show_life_cycle_and_vocation, "k"));
    EXPECT_TRUE(shows(screen, 10, 12, "    発明家　詩人　小説家　音楽家  神秘学者　占い師"));
    EXPECT_TRUE(shows(screen, 10, 14, "    看護婦  マスコミ関係　通訳　外交官　大学教授 "));
    EXPECT_TRUE(shows(screen, 10, 16, "    カメラマン　コピーライター　デザイナー　ジャーナリスト"));
    EXPECT_TRUE(shows(screen, 10, 18, "　  電気関係　工芸家  カウンセラー　福祉関係　"));
}

TEST(vocation_rows, of_22_begin_with_those_of_1)
{
    set_numbers(8, 22);
    const pc98_screen &screen = played(run_screen(show_life_cycle_and_vocation, "k"));
    for (int line = 0; line < 3; ++line)
        EXPECT_TRUE(shows(screen, 10, 12 + line, VOCATIONS_OF_1[line]));
    EXPECT_TRUE(shows(screen, 10, 15, "    建築関係　自衛官　警察官  消防士　レーサー　外科医"));
    EXPECT_TRUE(shows(screen, 10, 17, "  　マッサージ師  運送関係"));
}

class vocation_fallback : public testing::TestWithParam<std::int32_t> {};

TEST_P(vocation_fallback, stands_alone_at_column_10)
{
    set_numbers(8, GetParam());
    const pc98_screen &screen = played(run_screen(show_life_cycle_and_vocation, "k"));
    EXPECT_TRUE(shows(screen, 10, 12, " **** Data Nothing ****"));
    EXPECT_EQ(screen_colour(screen, 11, 12), YELLOW);
    EXPECT_TRUE(screen_blank(screen, 33, 12, 39));
    for (int row = 13; row <= 19; ++row)
        EXPECT_TRUE(screen_blank(screen, 10, row, 62)) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(birth_numbers, vocation_fallback,
                         testing::Values(0, 10, 12, 15, 21, 23, -1, -22),
                         [](const auto &info) { return number_name(info.param); });

} // namespace
