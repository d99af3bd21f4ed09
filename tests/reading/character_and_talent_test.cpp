/*
 * Runs the character and talent screen for chosen birth and name numbers and checks what it
 * writes. A test stores the two numbers in the shared reading_state, then runs the screen with one
 * key for the closing prompt, and gets back the stream of bytes. That stream is either compared
 * byte by byte, which fixes the order of moves, colours and texts, or played into a screen whose
 * cells and colours are looked up. The tables of cases vary one number and hold the other still,
 * so a failure points to one of the two boxes.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "reading/character_and_talent.h"
#include "reading_test_support.h"
#include "register/person_table.h"
#include "support/byte_streams.h"

namespace {

// These are the numbers of the colour sequences themselves, so YELLOW stands for what "\033[33m"
// sets.
constexpr int YELLOW = 33;
constexpr int WHITE = 37;

// Empties the tallies and lists first and stores the two numbers last, so that nothing the first
// call does to them can remain.
void set_numbers(std::int32_t birth_number, std::int32_t name_number)
{
    set_reading_state({}, {}, {});
    reading_state.birth_number = birth_number;
    reading_state.name_number = name_number;
}

TEST(character_and_talent, akauma_tarou_streams_the_whole_screen)
{
    set_numbers(1, 8);
    std::string expected = "\033[2J";
    expected += "\033[37m" + at(29, 1) + "【 誕生数で見る性格 】";
    // The last row of a box is its bottom border. Texts go on the rows between, here 4 for the
    // number and 6 and 8 for the two lines.
    expected += "\033[32m" + box_stream({3, 5, 9});
    expected += "\033[37m" + at(26, 11) + "【 姓名数で見る潜在的才能 】";
    expected += "\033[32m" + box_stream({13, 15, 17});
    expected += "\033[37m";
    expected += at(10, 4) + "  誕生数  \033[33m1\033[37m";
    expected += "\033[33m";
    expected += at(10, 6) + "    強い意志　情熱的　寛大 ";
    expected += at(10, 8) + "    世話好き　男性的　自信過剰 ";
    expected += "\033[37m";
    expected += at(10, 14) + "  姓名数  \033[33m8\033[37m";
    expected += "\033[33m";
    expected += at(10, 16) + " 人を統率し引っ張る能力。物質的繁栄をもたらす才能。";
    expected += continue_prompt();

    // One key is enough, as the screen waits just at its closing prompt; the other tests here send
    // a space or a letter instead.
    EXPECT_PRED_FORMAT2(same_bytes, expected, run_screen("character_and_talent", "\r"));
}

// A wrong source or execution character set would change these bytes.
TEST(character_and_talent, texts_are_shift_jis)
{
    set_numbers(1, 8);
    std::string stream = run_screen("character_and_talent", " ");
    std::string title = at(29, 1);
    std::size_t title_at = stream.find(title);
    ASSERT_NE(title_at, std::string::npos);
    // The heading is 22 bytes: ten two-byte characters and two ASCII spaces. Finding the cursor
    // move first gives the exact place where the text starts.
    EXPECT_EQ(hex_bytes(stream.substr(title_at + title.size(), 22)),
              "81 79 20 92 61 90 b6 90 94 82 c5 8c a9 82 e9 90 ab 8a 69 20 81 7a");
    // The first line of 1: a full-width space between the words, an ASCII space at the end.
    std::string line = at(10, 6);
    std::size_t line_at = stream.find(line);
    ASSERT_NE(line_at, std::string::npos);
    // 81 40 is the full-width space and 20 the ASCII one. The line has 4 leading spaces, 11
    // two-byte characters and 1 closing space, which makes 27 bytes.
    EXPECT_EQ(hex_bytes(stream.substr(line_at + line.size(), 27)),
              "20 20 20 20 8b ad 82 a2 88 d3 8e 75 81 40 8f ee 94 4d 93 49 81 40 8a b0 91 e5 20");
}

struct character_case {
    std::int32_t birth_number;
    const char *first_line; // null for the fallback
    const char *second_line;
    friend void PrintTo(const character_case &c, std::ostream *os) { *os << "birth number " << c.birth_number; }
};

// Every key of the table; 11 and 22 keep their own lines and are never
// shown as 2 or 4. The lines of 1 end in an ASCII space, the others in a
// full-width one.
const character_case CHARACTER_CASES[] = {
    {1, "    強い意志　情熱的　寛大 ", "    世話好き　男性的　自信過剰 "},
    {2, "    豊かな感受性　親切　母性的　", "    繊細　内向的　わがまま　"},
    {3, "    快活　開放的　楽観的　", "    正義感　率直　友好的　無思慮　"},
    {4, "    勤勉　合理的　向上心　", "    独立心　思慮深い　忍耐力　強情　"},
    {5, "    機敏　知性的　柔軟　", "    器用　活動的　好奇心旺盛　神経質　"},
    {6, "    温和　家庭的愛情　誠実　", "    献身的　美的センス　頑固　"},
    {7, "    理知的　独創的　冷静　", "    内省的　洞察力　精神的　変わり者　"},
    {8, "    情熱的　積極的　大胆　", "    現実的　自信家　支配的　横柄　"},
    {9, "    包容力　情緒的　献身的　", "    同情深い　柔和　複雑な性格　"},
    {11, "    有能　卓越した才能　", "    豊かな霊感　理想主義的　自己中心　"},
    {22, "    有能　力強い意志力　", "    理想主義　強い意志力　短気　"},
    {0, nullptr, nullptr},
    {10, nullptr, nullptr},
    {12, nullptr, nullptr},
    {15, nullptr, nullptr},
    {21, nullptr, nullptr},
    {23, nullptr, nullptr},
    {-1, nullptr, nullptr},
    {-11, nullptr, nullptr},
};

// The tests need nothing beyond their case, so the fixture stays empty and exists to give the
// suite its own name and parameter type.
class character_lines : public testing::TestWithParam<character_case> {};

TEST_P(character_lines, stand_on_rows_6_and_8_in_yellow)
{
    const character_case &test = GetParam();
    // The name number stays 8, so the talent line checked at the end is known in advance.
    set_numbers(test.birth_number, 8);
    const pc98_screen &screen = played(run_screen("character_and_talent", "k"));

    std::string number = std::to_string(test.birth_number);
    EXPECT_TRUE(shows(screen, 10, 4, "  誕生数  " + number));
    // The label starts in column 10 and is ten columns wide, two spaces, three full-width
    // characters and two spaces, so the number begins in column 20.
    EXPECT_EQ(screen_colour(screen, 20, 4), YELLOW);
    EXPECT_EQ(screen_colour(screen, 10, 4), WHITE);

    const char *first = test.first_line ? test.first_line : " ***** Data Nothing *****";
    EXPECT_TRUE(shows_line(screen, 10, 6, first, YELLOW));
    // The 62 cells from column 10 to 71 are the inside of the box, between its borders in columns
    // 9 and 72.
    EXPECT_TRUE(screen_blank(screen, 10, 7, 62)) << "row 7 always stays empty";
    if (test.second_line) {
        EXPECT_TRUE(shows_line(screen, 10, 8, test.second_line, YELLOW));
    } else {
        // The fallback replaces both lines with one, so row 8 must hold nothing at all.
        EXPECT_TRUE(screen_blank(screen, 10, 8, 62));
    }
    // The talent box is drawn as usual.
    EXPECT_TRUE(shows(screen, 10, 16, " 人を統率し引っ張る能力。物質的繁栄をもたらす才能。"));
}

INSTANTIATE_TEST_SUITE_P(birth_numbers, character_lines, testing::ValuesIn(CHARACTER_CASES),
                         [](const testing::TestParamInfo<character_case> &info) {
                             // GoogleTest allows no minus sign in a test name, so -1 and -11
                             // cannot be used as plain numbers.
                             return number_name(info.param.birth_number);
                         });

// The line is never null here: the fallback fills the same single row as a real text, so the case
// simply spells it out.
struct talent_case {
    std::int32_t name_number;
    const char *line;
    friend void PrintTo(const talent_case &c, std::ostream *os) { *os << "name number " << c.name_number; }
};

// Every key of the table, then numbers without a text.
const talent_case TALENT_CASES[] = {
    {1, " 人を統率し指導し、新しい物を創造、開拓する才能。"},
    {2, " 感性を用いた創作。神秘的な事柄や人と協調する才能。"},
    {3, " 会話や文章における表現、芸術やクリエイティブな才能。"},
    {4, " 規則性、正確さを要求される仕事を計画的に進める才能。"},
    {5, " 敏速さ、機転、交渉力、適応力を要求される仕事の才能。"},
    {6, " 責任ある仕事の遂行。調和をもたらす事。芸術の才能。"},
    {7, " 精神的活動全般。直感と分析。人を教導し啓蒙する才能。"},
    {8, " 人を統率し引っ張る能力。物質的繁栄をもたらす才能。"},
    {9, " 人を感化させ教育する。柔軟性があり多方面での才能。"},
    {11, " 霊感による物質の創造、アイデア、それらを実現させる才能。"},
    {22, " あらゆる事への願望達成の力。カリスマ性を備えた才能。"},
    {0, " **** Nothing Data ****"},
    {10, " **** Nothing Data ****"},
    {13, " **** Nothing Data ****"},
    {-8, " **** Nothing Data ****"},
    {100, " **** Nothing Data ****"},
};

class talent_line : public testing::TestWithParam<talent_case> {};

TEST_P(talent_line, stands_on_row_16_in_yellow)
{
    const talent_case &test = GetParam();
    // The birth number stays 1 while the name number varies; the upper box is not looked at.
    set_numbers(1, test.name_number);
    const pc98_screen &screen = played(run_screen("character_and_talent", "k"));

    std::string number = std::to_string(test.name_number);
    EXPECT_TRUE(shows(screen, 10, 14, "  姓名数  " + number));
    EXPECT_EQ(screen_colour(screen, 20, 14), YELLOW);
    EXPECT_TRUE(shows_line(screen, 10, 16, test.line, YELLOW));
    // The bottom border lies directly below the text and must be whole: a plus in column 9, 62
    // dashes and a plus in column 72.
    EXPECT_EQ(screen_text(screen, 9, 17, 64), "+" + std::string(62, '-') + "+");
}

INSTANTIATE_TEST_SUITE_P(name_numbers, talent_line, testing::ValuesIn(TALENT_CASES),
                         [](const testing::TestParamInfo<talent_case> &info) {
                             return number_name(info.param.name_number);
                         });

} // namespace
