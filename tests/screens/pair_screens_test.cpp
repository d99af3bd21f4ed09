// 二人の相性 on the real screens: A in the picker, the second picker with
// the first person marked, the pair's five screens each after a key, and
// Escape back to the picker, at 80x25 on 1995-06-01.
#include "screen_harness.h"
#include "support/person_lines.h"

#include <memory>
#include <string>

namespace {

// 1: akauma tarou, birth number 1 (739), frequent 1, missing 3 5 8.
// 2: goto shun, birth number 7 (718), frequent 3 5 7, missing 1 2 8.
// 3: goto shun born on 29 February, birth number 11 (the day 29).
const std::string PERSON_FILE = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                                + person_line("後藤", "駿", "goto", "shun", 1969, 1, 8)
                                + person_line("閏", "日子", "goto", "shun", 1988, 2, 29);

const char CONTINUE_PROMPT[] = "何かキーを押したら先に進むのだぁ！";

class pair_screen : public testing::Test {
protected:
    void SetUp() override
    {
        session_options options;
        options.person_file = to_sjis(PERSON_FILE);
        app = std::make_unique<screen_session>(options);
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(30, 8); }, "first item lit"));
        app->send(KEY_DOWN);
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(30, 9); }, "reading item lit"));
        app->send(KEY_ENTER);
        ASSERT_TRUE(wait_for_picker(0));
    }

    const emulated_screen &screen() const { return app->screen(); }

    testing::AssertionResult wait_for_picker(int lit)
    {
        return app->wait_until(
            [&] { return screen().shows(30, 0, "【 誰を占うの？ 】") && screen().reversed(16, 3 + lit); },
            "the picker, person " + std::to_string(lit + 1) + " lit");
    }

    // A on the first person, then the second picker with the first person
    // marked and the next one lit.
    void open_partner_picker()
    {
        app->send("a");
        ASSERT_TRUE(app->wait_until(
            [&] { return screen().shows(27, 0, "【 誰との相性を見るの？ 】") && screen().reversed(16, 4); },
            "the second picker, person 2 lit"));
        EXPECT_EQ(screen().cell(15, 3), "*");
        EXPECT_EQ(screen().foreground(17, 3), COLOUR_YELLOW) << "the first person marked";
        EXPECT_FALSE(screen().reversed(17, 3));
        EXPECT_TRUE(screen().shows(3, 20, "Enter:相性を見る"));
    }

    // Waits for a pair screen by its title and the key prompt.
    testing::AssertionResult wait_for_screen(int column, const char *title)
    {
        return app->wait_until(
            [&] { return screen().shows(column, 1, title) && screen().shows(23, 21, CONTINUE_PROMPT); },
            title);
    }

    std::unique_ptr<screen_session> app;
};

TEST_F(pair_screen, a_and_enter_show_the_five_screens_and_return_to_the_picker)
{
    ASSERT_NO_FATAL_FAILURE(open_partner_picker());
    app->send(KEY_ENTER);

    ASSERT_TRUE(wait_for_screen(32, "【 二人の相性 】"));
    EXPECT_TRUE(screen().shows(21, 4, "赤馬 太郎"));
    EXPECT_TRUE(screen().shows(47, 4, "後藤 駿"));
    EXPECT_TRUE(screen().shows(10, 6, "年齢       25 歳"));
    EXPECT_TRUE(screen().shows(47, 6, "26 歳"));
    EXPECT_TRUE(screen().shows(10, 8, "  誕生数   1"));
    EXPECT_TRUE(screen().shows(47, 8, "7"));
    EXPECT_TRUE(screen().shows(21, 13, "1 "));
    EXPECT_TRUE(screen().shows(47, 13, "3 5 7 "));
    EXPECT_TRUE(screen().shows(21, 14, "3 5 8 "));
    EXPECT_TRUE(screen().shows(47, 14, "1 2 8 "));
    EXPECT_EQ(screen().foreground(47, 8), COLOUR_YELLOW);
    EXPECT_EQ(screen().foreground(9, 3), COLOUR_GREEN);

    app->send("x");
    ASSERT_TRUE(wait_for_screen(29, "【 二人の関係の性格 】"));
    EXPECT_TRUE(screen().shows(10, 4, "  相性数  8  （誕生数 1 + 7 = 8）"));
    EXPECT_EQ(screen().foreground(20, 4), COLOUR_YELLOW);
    EXPECT_TRUE(screen().shows(10, 6, "    情熱的　積極的　大胆　"));
    EXPECT_TRUE(screen().shows(10, 8, "    現実的　自信家　支配的　横柄　"));
    EXPECT_EQ(screen().foreground(14, 6), COLOUR_YELLOW);

    app->send("x");
    ASSERT_TRUE(wait_for_screen(32, "【 補い合う数 】"));
    EXPECT_TRUE(screen().shows(11, 4, "赤馬さんの欠落 3 5 を後藤さんの頻出 3 5 が補います"));
    EXPECT_TRUE(screen().shows(14, 5, "世俗的な楽しみに恵まれ社交性豊か。多彩な運命。"));
    EXPECT_TRUE(screen().shows(11, 7, "後藤さんの欠落 1 を赤馬さんの頻出 1 が補います"));
    EXPECT_TRUE(screen().shows(11, 10, "二人とも欠落 8 "));
    EXPECT_EQ(screen().foreground(14, 11), COLOUR_RED);

    app->send("x");
    ASSERT_TRUE(wait_for_screen(26, "【 二人の姓名数による傾向 】"));
    EXPECT_TRUE(screen().shows(7, 6, "ＭＦ傾向"));
    EXPECT_TRUE(screen().shows(18, 6, "  2 男性的(Male)"));
    EXPECT_EQ(screen().foreground(22, 6), COLOUR_CYAN);
    EXPECT_TRUE(screen().shows(43, 12, "  2 精神的(Spiritual)"));
    EXPECT_TRUE(screen().shows(68, 8, " -3"));

    app->send("x");
    ASSERT_TRUE(wait_for_screen(32, "【 二人の年表 】"));
    // 1995: ages 26 and 26, age numbers 8 - 9 + 10 = 9 and 8 - 8 + 1 = 1.
    EXPECT_TRUE(screen().shows(1, 5, "   1995年   12-18   26歳   9      01-08   26歳   1"));
    EXPECT_TRUE(screen().shows(1, 16, "   2006年   12-18   37歳   2      01-08   37歳   3"));

    app->send("x");
    ASSERT_TRUE(wait_for_picker(0));
}

// The years of a birthday on 29 February: 1 March in a common year.
TEST_F(pair_screen, a_leap_day_birthday_falls_on_the_first_of_march_in_common_years)
{
    ASSERT_NO_FATAL_FAILURE(open_partner_picker());
    app->send(KEY_DOWN);
    ASSERT_TRUE(app->wait_until([&] { return screen().reversed(16, 5); }, "person 3 lit"));
    app->send(KEY_ENTER);
    ASSERT_TRUE(wait_for_screen(32, "【 二人の相性 】"));
    EXPECT_TRUE(screen().shows(47, 8, "11"));
    app->send("x");
    ASSERT_TRUE(wait_for_screen(29, "【 二人の関係の性格 】"));
    EXPECT_TRUE(screen().shows(10, 4, "  相性数  3  （誕生数 1 + 11 = 12"));
    for (int key = 0; key < 3; ++key)
        app->send("x");
    ASSERT_TRUE(wait_for_screen(32, "【 二人の年表 】"));
    // Age 7 in 1995: 7 - 2 + 1 = 6, the day 29 counting as 2.
    EXPECT_TRUE(screen().shows(35, 5, "03-01    7歳   6"));
    EXPECT_TRUE(screen().shows(35, 6, "02-29    8歳   7"));
    EXPECT_TRUE(screen().shows(35, 7, "03-01    9歳   8"));
}

// Escape in the second picker, or on any of the pair's screens, goes back
// to the first picker on the first person.
TEST_F(pair_screen, escape_goes_back_to_the_picker)
{
    ASSERT_NO_FATAL_FAILURE(open_partner_picker());
    app->send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_picker(0));
    ASSERT_NO_FATAL_FAILURE(open_partner_picker());
    app->send(KEY_ENTER);
    ASSERT_TRUE(wait_for_screen(32, "【 二人の相性 】"));
    app->send("x");
    ASSERT_TRUE(wait_for_screen(29, "【 二人の関係の性格 】"));
    app->send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_picker(0));
}

} // namespace
