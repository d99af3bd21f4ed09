/*
 * Checks the screen that shows a life-cycle text for the age number and vocations for the birth
 * number. Each test first puts the two numbers into the shared reading_state, then runs the screen
 * on a string of keys and examines the stream it gives back. Two tests compare raw bytes, one for
 * the whole stream and one for the encoding of a label. The table-driven tests play the stream
 * into a model of the text screen and look at text, colour and blanks by column and row. As the
 * state is global, a test that left out set_numbers would depend on the test run before it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reading/life_cycle_and_vocation.h"
#include "reading_test_support.h"
#include "register/person_table.h"
#include "support/byte_streams.h"

namespace {

constexpr int YELLOW = 33;
constexpr int WHITE = 37;

// The mix of ASCII and full-width blanks is part of the expected bytes, so evening out the spaces
// would break the comparison of the whole stream.
const char *const VOCATIONS_OF_1[] = {
    "    経営者　政治家　俳優　歌手　コメディアン",
    "　  ダンサー　ファッションモデル  スポーツ選手",
    "　  ベンチャービジネスマン　土木建築業　貿易商　宝石商　",
};

// Resets the reading state first and stores the two numbers afterwards, so that the reset cannot
// overwrite them. The letter counts and number lists are passed empty, as these tests vary the age
// and birth numbers alone.
void set_numbers(std::int32_t age_number, std::int32_t birth_number)
{
    set_reading_state({}, {}, {});
    reading_state.age_number = age_number;
    reading_state.birth_number = birth_number;
}

// Age number 8 and birth number 1 lead to one entry of each text table. The comparison covers
// colours, cursor addresses and their order, so a change that looks the same on the screen still
// fails here. Escape is the key that ends the wait.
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
    // Yellow is sent again although it is already the current colour. The repeated sequence
    // belongs to the expected stream and cannot be dropped as redundant.
    expected += "\033[33m";
    expected += at(10, 12) + VOCATIONS_OF_1[0];
    expected += at(10, 13) + VOCATIONS_OF_1[1];
    expected += at(10, 14) + VOCATIONS_OF_1[2];
    expected += "\033[37m";
    expected += continue_prompt();

    EXPECT_PRED_FORMAT2(same_bytes, expected, run_screen("life_cycle_and_vocation", "\033"));
}

// Looks at the bytes themselves, which a comparison with a literal of this source could not settle
// if both sides had the same wrong encoding. The label's three characters take two bytes each,
// hence six bytes after the cursor address.
TEST(life_cycle_and_vocation, label_is_shift_jis)
{
    set_numbers(8, 1);
    std::string stream = run_screen("life_cycle_and_vocation", "k");
    std::string label_at = at(12, 3);
    std::size_t found = stream.find(label_at);
    // Must stop the test here: with npos the offset below would wrap round and the bytes would
    // come from an unrelated place near the start of the stream.
    ASSERT_NE(found, std::string::npos);
    EXPECT_EQ(hex_bytes(stream.substr(found + label_at.size(), 6)), "94 4e 97 ee 90 94");
}

struct life_cycle_case {
    std::int32_t age_number;
    const char *first_line; // null for the fallback
    const char *second_line;
    friend void PrintTo(const life_cycle_case &c, std::ostream *os) { *os << "age number " << c.age_number; }
};

// Every age number with a text, then numbers without one.
const life_cycle_case LIFE_CYCLE_CASES[] = {
    {1, "独立に適した時期", "しかし、人には頼れず自分の力で立ち開拓しなければならない"},
    {2, "創作活動や内政に適している", "焦りや取り越し苦労など精神のトラブルに注意"},
    {3, "趣味や娯楽など小さな喜びごとに恵まれる時期", "楽しいが大望の実現にはまだ早い"},
    {4, "自分を鍛え高めるのに適している", "厳しい状況かも知れないが忍耐で克服出来る"},
    {5, "引っ越しや旅行など変化の激しい時期", "しかし、やがて穏やかになっていく"},
    {6, "愛や友情家庭などに恵まれる平和で穏やかな時期", "物質的にも豊かになる"},
    {7, "変動があるがそれによって精神的に向上するきっかけとなる", "ハプニングに注意！"},
    {8, "非常に忙しい充実した時期", "情熱で乗り切らなければならないが実りも大きい"},
    {9, "あらゆる事に恵まれる実りの豊かな時期", "幸運な時期だが受け身的な恩恵"},
    {0, nullptr, nullptr},
    {10, nullptr, nullptr},
    {11, nullptr, nullptr},
    {-3, nullptr, nullptr},
};

class life_cycle_lines : public testing::TestWithParam<life_cycle_case> {};

// The vocations stay at those of birth number 1 while the age number varies. A missing life-cycle
// text must therefore change rows 5 and 6 without disturbing the box below.
TEST_P(life_cycle_lines, stand_on_rows_5_and_6_from_column_12)
{
    const life_cycle_case &test = GetParam();
    set_numbers(test.age_number, 1);
    const pc98_screen &screen = played(run_screen("life_cycle_and_vocation", "k"));

    EXPECT_TRUE(shows(screen, 12, 3, "年齢数  " + std::to_string(test.age_number)));
    EXPECT_EQ(screen_colour(screen, 12, 3), WHITE);
    // The label takes columns 12 to 17 and two spaces follow, so the number starts at column 20,
    // where the colour has to have changed from white to yellow.
    EXPECT_EQ(screen_colour(screen, 20, 3), YELLOW);
    // Columns 10 and 11 stay empty on both text rows, which shows that the text is set in by two
    // columns from where the vocations start.
    EXPECT_TRUE(screen_blank(screen, 10, 5, 2));
    EXPECT_TRUE(screen_blank(screen, 10, 6, 2));
    if (test.first_line) {
        EXPECT_TRUE(shows_line(screen, 12, 5, test.first_line, YELLOW));
        EXPECT_TRUE(shows_line(screen, 12, 6, test.second_line, YELLOW));
    } else {
        EXPECT_TRUE(shows_line(screen, 12, 5, "**** Data Nothing ****", YELLOW));
        // The fallback has one line only. The 62 columns from 10 to 71 are the inner width of the
        // box, so nothing at all may stand on row 6.
        EXPECT_TRUE(screen_blank(screen, 10, 6, 62));
    }
    // The vocation box is drawn as usual.
    EXPECT_TRUE(shows(screen, 10, 12, VOCATIONS_OF_1[0]));
}

INSTANTIATE_TEST_SUITE_P(age_numbers, life_cycle_lines, testing::ValuesIn(LIFE_CYCLE_CASES),
                         [](const testing::TestParamInfo<life_cycle_case> &info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // generated name, so a number such as -3 cannot be used as it is.
                             return number_name(info.param.age_number);
                         });

struct vocation_line {
    int row;
    const char *line;
};

struct vocation_case {
    std::int32_t birth_number;
    std::vector<vocation_line> lines;
    friend void PrintTo(const vocation_case &c, std::ostream *os) { *os << "birth number " << c.birth_number; }
};

// Every birth number with vocations, each line with its row. Every line
// begins with four columns of blank, ASCII or full-width spaces as here.
const vocation_case VOCATION_CASES[] = {
    {1,
     {{12, "    経営者　政治家　俳優　歌手　コメディアン"},
      {13, "　  ダンサー　ファッションモデル  スポーツ選手"},
      {14, "　  ベンチャービジネスマン　土木建築業　貿易商　宝石商　"}}},
    {2,
     {{12, "    発明家　詩人　小説家　考古学者　音楽家"},
      {13, "　  神秘学者　占い師　マンガ家　雑誌編集者"},
      {14, "　  料理関係　弁護士　サービス業  看護婦"}}},
    {3,
     {{12, "    マスコミ関係　通訳　外交官　小説家  大学教授"},
      {13, "　  教育家　宗教家　パイロット  スチュワーデス"},
      {14, "　  カメラマン　コピーライター　デザイナー　"},
      {15, "    ジャーナリスト　モデル　タレント"}}},
    {4,
     {{12, "    科学者  研究者　技術者　設計士  建築家　会計士"},
      {13, "　  土木関係　弁護士  農業　薬剤師　出版関係　"},
      {14, "    不動産関係  骨董品関係　社会運動家"}}},
    {5,
     {{12, "    旅行代理業　ツアーコンダクター　外交官"},
      {13, "    ジャーナリスト　記者　ルポライター　通訳"},
      {14, "    小説家　アナウンサー　ニュースキャスター"},
      {15, "    運送業　運転手　貿易商　スチュワーデス"}}},
    {6,
     {{12, "    芸術家　デザイナー　室内装飾家　"},
      {13, "　  イラストレーター　マンガ家　タレント"},
      {14, "    楽器製造販売　化粧品関係　美容師　"},
      {15, "    スタイリスト　宝石・貴金属関係　園芸家"},
      {16, "    調理師　教師　看護婦"}}},
    {7,
     {{12, "　　学者　大学教授　教育家　弁護士  医師　小説家"},
      {13, "　  エンジニア　発明家  薬剤師　電気関係　工芸家"},
      {14, "　  デザイナー  カウンセラー　福祉関係　神秘家"}}},
    {8,
     {{12, "    政治家　建築関係　自衛官　警察官  消防士　"},
      {13, "    スポーツ選手　レーサー　外科医  料理人　漁師"},
      {14, "　  理容士　金属関係  経営者　俳優　監督　探検家"},
      {15, "  　マッサージ師  運送関係"}}},
    {9,
     {{12, "    福祉関係　医師　看護婦　教師  保母　宗教家"},
      {13, " 　 占い師　神秘家  カウンセラー　美容師　飲食業"},
      {14, "    サービス業　音楽関係　俳優　モデル　作家"}}},
    {11,
     {{12, "    発明家　詩人　小説家　音楽家  神秘学者　占い師"},
      {13, "    マンガ家　雑誌編集者  料理関係　弁護士　サービス業"},
      {14, "    看護婦  マスコミ関係　通訳　外交官　大学教授 "},
      {15, "    教育家　宗教家　パイロット  スチュワーデス  "},
      {16, "    カメラマン　コピーライター　デザイナー　ジャーナリスト"},
      {17, "　  モデル　タレント　学者　医師　エンジニア　薬剤師"},
      {18, "　  電気関係　工芸家  カウンセラー　福祉関係　"}}},
    // The first three lines are those of 1.
    {22,
     {{12, "    経営者　政治家　俳優　歌手　コメディアン"},
      {13, "　  ダンサー　ファッションモデル  スポーツ選手"},
      {14, "　  ベンチャービジネスマン　土木建築業　貿易商　宝石商　"},
      {15, "    建築関係　自衛官　警察官  消防士　レーサー　外科医"},
      {16, "    料理人　漁師  理容士　金属関係  監督　探検家"},
      {17, "  　マッサージ師  運送関係"}}},
};

class vocation_lines : public testing::TestWithParam<vocation_case> {};

// Checks the listed rows and then the blank remainder up to row 19, so a vocation line too many
// fails as surely as one that is missing.
TEST_P(vocation_lines, fill_their_rows_from_12_and_leave_the_rest_empty)
{
    const vocation_case &test = GetParam();
    set_numbers(8, test.birth_number);
    const pc98_screen &screen = played(run_screen("life_cycle_and_vocation", "k"));
    // Holds the first row below the lines checked so far. For birth number 22 the last line is on
    // row 17, so it ends at 18 and rows 18 and 19 must be blank; for 11 only row 19 is left.
    int next_row = 12;
    for (const vocation_line &line : test.lines) {
        EXPECT_TRUE(shows_line(screen, 10, line.row, line.line, YELLOW));
        next_row = line.row + 1;
    }
    for (int row = next_row; row <= 19; ++row)
        EXPECT_TRUE(screen_blank(screen, 10, row, 62)) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(birth_numbers, vocation_lines, testing::ValuesIn(VOCATION_CASES),
                         [](const testing::TestParamInfo<vocation_case> &info) {
                             return number_name(info.param.birth_number);
                         });

class vocation_fallback : public testing::TestWithParam<std::int32_t> {};

// The fallback starts with a space, so its first visible character, and the one whose colour is
// read, is in column 11. The space and the 22 characters after it fill columns 10 to 32; the 39
// columns from 33 to 71 must then be blank.
TEST_P(vocation_fallback, stands_alone_at_column_10)
{
    set_numbers(8, GetParam());
    const pc98_screen &screen = played(run_screen("life_cycle_and_vocation", "k"));
    EXPECT_TRUE(shows(screen, 10, 12, " **** Data Nothing ****"));
    EXPECT_EQ(screen_colour(screen, 11, 12), YELLOW);
    EXPECT_TRUE(screen_blank(screen, 33, 12, 39));
    for (int row = 13; row <= 19; ++row)
        EXPECT_TRUE(screen_blank(screen, 10, row, 62)) << "row " << row;
}

// The values include both neighbours of 22 and of 11, and -1 and -22, which must not be taken for
// 1 and 22 by dropping the sign.
INSTANTIATE_TEST_SUITE_P(birth_numbers, vocation_fallback,
                         testing::Values(0, 10, 12, 15, 21, 23, -1, -22),
                         [](const auto &info) { return number_name(info.param); });

} // namespace
