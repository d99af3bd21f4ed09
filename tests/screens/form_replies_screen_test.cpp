// What a Japanese user of today types into the registration form: romaji
// in full width and in kana, era years, characters the person file cannot
// hold, replies too long; each taken as the user meant it or refused with
// one line that says why, and asked again.
#include <ostream>
#include <string>
#include <vector>

#include "menu_steps.h"
#include "screen_harness.h"
#include "registration_form_check.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

// Octal 025 is the byte 21, which a terminal sends for Ctrl-U.
constexpr const char *KEY_ERASE_LINE = "\025";  // Ctrl-U
// Escape, "[" and "Z": the sequence terminals send for Shift-Tab, a back tab.
constexpr const char *KEY_SHIFT_TAB = "\033[Z";

// Goes from the title screen, with its first item chosen, to the empty prompt of field 0. The
// title is matched together with its date line, so a test that fakes another day has to pass that
// day's line or the wait fails before the form is opened.
testing::AssertionResult open_form(screen_session &app,
                                   const std::string &date_line = TITLE_DATE_1995_06_01)
{
    // The failed result is handed back as it is, so the caller's ASSERT_TRUE prints the reason of
    // the wait that failed and not just "false".
    if (testing::AssertionResult shown = wait_for_title_screen(app, 0, date_line); !shown)
        return shown;
    app.send(KEY_ENTER);
    return wait_for_reply_prompt(app, 0);
}

// Answers the replies from field first on, each after its prompt.
testing::AssertionResult answer(screen_session &app, int first, const std::vector<std::string> &replies)
{
    // An empty list sends nothing and succeeds at once, without looking at the screen; the tables
    // rely on this for cases that start at field 0. After the last reply there is no wait either,
    // so the caller must wait for what that reply leads to before it reads the screen.
    for (std::size_t index = 0; index < replies.size(); ++index) {
        int field = first + static_cast<int>(index);
        if (testing::AssertionResult asked = wait_for_reply_prompt(app, field); !asked)
            return asked;
        // An empty reply sends Enter alone, which is how the cases for an empty name, year or
        // month are typed.
        app.send(replies[index] + KEY_ENTER);
    }
    return testing::AssertionSuccess();
}

// The reason in red on the row above the prompt of field asked again, the
// cursor waiting behind its "   : ".
testing::AssertionResult wait_for_refusal(screen_session &app, const std::string &reason, int field)
{
    return app.wait_until(
        [&] {
            const emulated_screen &screen = app.screen();
            // Rows are counted back from the cursor, so the check works wherever the form has got
            // to: with the cursor on row 18, the prompt is on 17 and the reason on 16. Near the
            // top of the screen the result can be negative, hence the test for row >= 0 before any
            // cell is read.
            int row = screen.cursor().row - 2;
            // Column 3 is the first cell of the reason, behind its three blanks. As row + 2 is the
            // cursor's own row again, the last comparison really tests the column: the cursor
            // stands at the start of the reply, with nothing typed yet.
            return row >= 0 && screen.row_text(row) == "   " + reason
                && screen.foreground(3, row) == COLOUR_RED
                && screen.row_text(row + 1) == form_prompt_line(field)
                && screen.cursor() == screen_position{REPLY_COLUMN, row + 2};
        },
        "the reason \"" + reason + "\" and the prompt of field " + std::to_string(field));
}

// The row is taken from the cursor, as refusals earlier in the form may change where the question
// stands. The column shows that the question has been written to its end and that the cursor rests
// behind it.
testing::AssertionResult wait_for_question(screen_session &app)
{
    return app.wait_until(
        [&] {
            const emulated_screen &screen = app.screen();
            return screen.cursor().column == QUESTION_END_COLUMN
                && screen.row_text(screen.cursor().row) == QUESTION;
        },
        "the confirmation question");
}

// Chooses the save item and waits until the person file is there.
testing::AssertionResult save_from_menu(screen_session &app)
{
    // Expects the title screen with item 0 chosen. Two steps down reach item 2, the save item, and
    // each step is awaited so that Enter cannot act on an item passed on the way.
    for (int item = 0; item < 2; ++item) {
        app.send(KEY_DOWN);
        if (testing::AssertionResult moved = wait_for_title_screen(app, item + 1); !moved)
            return moved;
    }
    app.send(KEY_ENTER);
    // A file that was there before would satisfy this at once, so the helper is for sessions
    // started without a person file. Once it succeeds, callers may dereference read_person_file().
    return app.wait_until([&] { return app.read_person_file().has_value(); }, "the person file written");
}

// Holds just the two romaji replies. The expected person is not in the table because every row
// must lead to the same one.
struct romaji_person {
    const char *name;
    std::string family;
    std::string given;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
    // instead of the bytes of the struct.
    friend void PrintTo(const romaji_person &c, std::ostream *os) { *os << c.name; }
};

class typed_romaji : public testing::TestWithParam<romaji_person> {};

// Each way of typing the example person gives the same stored person, and
// the romaji made is shown in place of the reply before the next question.
TEST_P(typed_romaji, gives_the_example_person)
{
    const romaji_person &c = GetParam();
    screen_session app;
    ASSERT_TRUE(open_form(app));
    // Fields 0 and 1. The wait for the prompt of field 2 after it is needed because answer()
    // returns as soon as the keys are sent, when the line may still show the reply as typed.
    ASSERT_TRUE(answer(app, 0, {"赤馬", c.family}));
    ASSERT_TRUE(wait_for_reply_prompt(app, 2));
    // On a form without refusals the reply of field n stands on row 3 + 2n: field 1 is on row 5
    // and field 3, checked below, on row 9.
    EXPECT_EQ(app.screen().row_text(5), "   : akauma");
    EXPECT_TRUE(all_in_colour(app.screen(), REPLY_COLUMN, 5, "akauma", COLOUR_WHITE));
    ASSERT_TRUE(answer(app, 2, {"太郎", c.given}));
    ASSERT_TRUE(wait_for_reply_prompt(app, 4));
    EXPECT_EQ(app.screen().row_text(9), "   : tarou");
    ASSERT_TRUE(answer(app, 4, {"1969", "12", "18"}));
    ASSERT_TRUE(wait_for_question(app));
    EXPECT_EQ(app.screen().row_text(18), EXAMPLE_NAMES_LINE);
    // The question takes a single key, so no Enter follows.
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_from_menu(app));
    // Compared as Shift-JIS bytes, the form in which the person file is kept; the kana typed must
    // have left no trace in it.
    EXPECT_EQ(*app.read_person_file(), to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));

    // The reading of the person typed: name number 8, frequent 1, missing 3 5 8.
    ASSERT_TRUE(wait_for_title_after_save(app, 2, app.person_file_path()));
    // The title comes back with the save item, 2, still chosen, so one step up is item 1, the
    // reading.
    app.send(std::string(KEY_UP) + KEY_ENTER);
    ASSERT_TRUE(app.wait_for_text(30, 0, "【 誰を占うの？ 】"));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_text(0, 21, "                       何かキーを押したら先に進むのだぁ！"));
    EXPECT_EQ(app.screen().row_text(10), "         |  姓名数   8                                                  |");
    EXPECT_EQ(app.screen().row_text(13), "         |    頻出   1                                                  |");
    EXPECT_EQ(app.screen().row_text(14), "         |    欠落   3 5 8                                              |");
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    ways, typed_romaji,
    testing::Values(romaji_person{"ascii_as_typed", "akauma", "tarou"},
                    romaji_person{"full_width", "ａｋａｕｍａ", "ｔａｒｏｕ"},
                    romaji_person{"hiragana", "あかうま", "たろう"},
                    romaji_person{"katakana", "アカウマ", "タロウ"},
                    romaji_person{"half_width_katakana", "ｱｶｳﾏ", "ﾀﾛｳ"}),
    [](const testing::TestParamInfo<romaji_person> &info) { return std::string(info.param.name); });

// A case is either taken or refused, and an empty reason marks it as taken. Then date_line is
// compared and field is not used; otherwise field is compared and date_line stays empty.
struct date_case {
    const char *name;
    std::vector<std::string> replies;  // year, month, day
    std::string date_line;             // the confirmation's, when taken
    std::string reason;                // else the refusal's
    int field;                         // the field asked again
    friend void PrintTo(const date_case &c, std::ostream *os) { *os << c.name; }
};

class date_replies : public testing::TestWithParam<date_case> {};

// Today is 2026-12-20 here.
TEST_P(date_replies, are_taken_as_real_dates_or_refused_with_the_reason)
{
    const date_case &c = GetParam();
    session_options options;
    options.faked_time = "@2026-12-20 12:00:00";
    screen_session app(options);
    // The faked day changes the title's date line, so the default for 1995 would never match here.
    ASSERT_TRUE(open_form(app, "【 2026年12月20日 】"));
    ASSERT_TRUE(answer(app, 0, {"赤馬", "akauma", "太郎", "tarou"}));
    // The replies start at field 4, the year. A refused case ends its list with the reply that is
    // refused: with "abc" for the year the month is never asked, and answer() would wait in vain
    // for its prompt.
    ASSERT_TRUE(answer(app, 4, c.replies));
    if (c.reason.empty()) {
        ASSERT_TRUE(wait_for_question(app));
        // All replies were taken the first time, so the date line has a fixed place, row 17, with
        // the names below it on row 18.
        EXPECT_EQ(app.screen().row_text(17), c.date_line);
        return;
    }
    ASSERT_TRUE(wait_for_refusal(app, c.reason, c.field));
}

// The same wording is expected for a word that is no number, an empty reply and an era name
// without a year.
const std::string NOT_A_YEAR = "生まれた年は西暦（1969）か和暦（昭和44、S44）で入力してね";
const std::string NOT_A_MONTH = "月は1から12の数で入力してね";

// Era years count from one, so Showa 44 is 1925 + 44 = 1969, Heisei 31 is 1988 + 31 = 2019 and
// Reiwa 9 would be 2027, after the faked 2026. What the year alone can rule out is refused at
// field 4. An era that starts or ends within the year needs the whole date and is refused at field
// 6: 1989 is both Showa 64, to January 7, and Heisei 1, from January 8. 1900 has no February 29,
// as a century year not divisible by 400. Year one is shown as 元 even when typed as T1.
INSTANTIATE_TEST_SUITE_P(
    table, date_replies,
    testing::Values(
        date_case{"western", {"1969", "12", "18"}, "あなたは 1969 年 12 月 18 日 生まれの", "", 0},
        date_case{"era_name", {"昭和44", "12", "18"}, "あなたは 1969 年（昭和44年） 12 月 18 日 生まれの", "", 0},
        date_case{"era_letter", {"S44", "12", "18"}, "あなたは 1969 年（昭和44年） 12 月 18 日 生まれの", "", 0},
        date_case{"full_width_small_letter", {"ｓ４４", "12", "18"}, "あなたは 1969 年（昭和44年） 12 月 18 日 生まれの", "", 0},
        date_case{"first_year_of_heisei", {"平成元", "1", "8"}, "あなたは 1989 年（平成元年） 1 月 8 日 生まれの", "", 0},
        date_case{"last_day_of_heisei", {"Ｈ３１", "4", "30"}, "あなたは 2019 年（平成31年） 4 月 30 日 生まれの", "", 0},
        date_case{"reiwa", {"令和2", "3", "4"}, "あなたは 2020 年（令和2年） 3 月 4 日 生まれの", "", 0},
        date_case{"first_day_of_reiwa", {"r元", "5", "1"}, "あなたは 2019 年（令和元年） 5 月 1 日 生まれの", "", 0},
        date_case{"last_day_of_showa", {"昭和64", "1", "7"}, "あなたは 1989 年（昭和64年） 1 月 7 日 生まれの", "", 0},
        date_case{"first_day_of_showa", {"昭和元", "12", "25"}, "あなたは 1926 年（昭和元年） 12 月 25 日 生まれの", "", 0},
        date_case{"first_day_of_taisho", {"T1", "7", "30"}, "あなたは 1912 年（大正元年） 7 月 30 日 生まれの", "", 0},
        date_case{"last_day_of_meiji", {"m45", "7", "29"}, "あなたは 1912 年（明治45年） 7 月 29 日 生まれの", "", 0},
        date_case{"first_day_of_meiji", {"明治元", "10", "23"}, "あなたは 1868 年（明治元年） 10 月 23 日 生まれの", "", 0},
        date_case{"leap_day", {"2024", "2", "29"}, "あなたは 2024 年 2 月 29 日 生まれの", "", 0},
        date_case{"today", {"2026", "12", "20"}, "あなたは 2026 年 12 月 20 日 生まれの", "", 0},
        date_case{"no_number", {"abc"}, "", NOT_A_YEAR, 4},
        date_case{"empty_year", {""}, "", NOT_A_YEAR, 4},
        date_case{"era_without_year", {"昭和"}, "", NOT_A_YEAR, 4},
        date_case{"year_after_this_one", {"2030"}, "", "2030年はまだ来ていないよ", 4},
        date_case{"reiwa_after_this_year", {"令和9"}, "", "令和9年はまだ来ていないよ", 4},
        date_case{"after_the_last_year_of_showa", {"昭和65"}, "", "昭和65年はないよ（昭和は64年まで）", 4},
        date_case{"after_the_last_year_of_heisei", {"平成32"}, "", "平成32年はないよ（平成は31年まで）", 4},
        date_case{"era_year_zero", {"S0"}, "", "昭和0年はないよ（昭和は元年から）", 4},
        date_case{"month_thirteen", {"1969", "13"}, "", NOT_A_MONTH, 5},
        date_case{"month_99", {"1969", "99"}, "", NOT_A_MONTH, 5},
        date_case{"empty_month", {"1969", ""}, "", NOT_A_MONTH, 5},
        date_case{"month_after_this_one", {"2026", "12", "21"}, "", "2026年12月21日はまだ来ていないよ", 6},
        date_case{"february_30", {"1900", "2", "30"}, "", "1900年2月の日は1から28までだよ", 6},
        date_case{"february_29_of_no_leap_year", {"1900", "2", "29"}, "", "1900年2月の日は1から28までだよ", 6},
        date_case{"day_1999", {"1969", "12", "1999"}, "", "1969年12月の日は1から31までだよ", 6},
        date_case{"day_zero", {"1969", "4", "0"}, "", "1969年4月の日は1から30までだよ", 6},
        date_case{"after_the_end_of_showa", {"昭和64", "1", "8"}, "", "昭和64年1月8日はないよ（昭和は1989年1月7日まで）", 6},
        date_case{"after_the_end_of_heisei", {"平成31", "5", "1"}, "", "平成31年5月1日はないよ（平成は2019年4月30日まで）", 6},
        date_case{"before_the_start_of_heisei", {"平成元", "1", "7"}, "", "平成元年1月7日はないよ（平成は1989年1月8日から）", 6},
        date_case{"before_the_start_of_reiwa", {"令和元", "4", "30"}, "", "令和元年4月30日はないよ（令和は2019年5月1日から）", 6},
        date_case{"before_the_start_of_showa", {"昭和元", "12", "24"}, "", "昭和元年12月24日はないよ（昭和は1926年12月25日から）", 6},
        date_case{"before_the_start_of_taisho", {"大正元", "7", "29"}, "", "大正元年7月29日はないよ（大正は1912年7月30日から）", 6},
        date_case{"before_the_start_of_meiji", {"明治元", "10", "22"}, "", "明治元年10月22日はないよ（明治は1868年10月23日から）", 6}),
    [](const testing::TestParamInfo<date_case> &info) { return std::string(info.param.name); });

// A refused date is asked again, and the answer after it is taken.
TEST(form_replies, a_refused_day_is_asked_again_and_taken)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    // The last reply is the one refused, as February 1969 has 28 days.
    ASSERT_TRUE(answer(app, 0, {"赤馬", "akauma", "太郎", "tarou", "1969", "2", "30"}));
    ASSERT_TRUE(wait_for_refusal(app, "1969年2月の日は1から28までだよ", 6));
    app.send(std::string("18") + KEY_ENTER);
    ASSERT_TRUE(keep_to_confirmation(app, FIELD_BIRTH_DAY + 1));
    // Counted back from the question and not from a fixed row, so the check holds wherever the
    // second asking left the confirmation.
    EXPECT_EQ(app.screen().row_text(app.screen().cursor().row - 3), "あなたは 1969 年 2 月 18 日 生まれの");
}

// field is the number of the name asked, 0 to 3: family name, its romaji, given name, its romaji.
// reason is the text without the three blanks that wait_for_refusal puts before it.
struct refused_name {
    const char *name;
    int field;
    std::string reply;
    std::string reason;
    friend void PrintTo(const refused_name &c, std::ostream *os) { *os << c.name; }
};

class refused_names : public testing::TestWithParam<refused_name> {};

TEST_P(refused_names, say_why_and_ask_again)
{
    const refused_name &c = GetParam();
    screen_session app;
    ASSERT_TRUE(open_form(app));
    std::vector<std::string> before = {"赤馬", "akauma", "太郎"};
    // Cuts the list down to the fields ahead of the one tested: field 0 leaves nothing, field 2
    // leaves the family name and its romaji, field 3 keeps all three. A larger field would be
    // padded with empty replies, which the form refuses.
    before.resize(static_cast<std::size_t>(c.field));
    ASSERT_TRUE(answer(app, 0, before));
    ASSERT_TRUE(answer(app, c.field, {c.reply}));
    ASSERT_TRUE(wait_for_refusal(app, c.reason, c.field));
}

// A character Shift-JIS cannot hold is named by its code point, with a substitute where the form
// has one to offer; 赤 can be held, so it is quoted itself. The ASCII blank and the full-width one
// give the same reason. The eleven ｼ are few enough to be typed, but at "shi" each they make 33
// letters, over the 31 allowed, so that refusal can come only after the spelling.
INSTANTIATE_TEST_SUITE_P(
    table, refused_names,
    testing::Values(
        refused_name{"yoshi_with_its_substitute", 0, "𠮷田", "U+20BB7 の字はシフトJISにないので使えないよ（「吉」で入力してね）"},
        refused_name{"tsuchi_with_its_substitute", 2, "𡈽香", "U+2123D の字はシフトJISにないので使えないよ（「土」で入力してね）"},
        refused_name{"saki_with_its_substitute", 0, "山𥔎", "U+2550E の字はシフトJISにないので使えないよ（「崎」で入力してね）"},
        refused_name{"a_letter_with_a_macron_in_kanji", 0, "Ōno", "U+014C の字はシフトJISにないので使えないよ"},
        refused_name{"blank_in_a_kanji_name", 0, "山田 太郎", "名前に空白は入れられないよ（一語で入力してね）"},
        refused_name{"full_width_blank_in_a_kanji_name", 2, "太　郎", "名前に空白は入れられないよ（一語で入力してね）"},
        refused_name{"no_family_name", 0, "", "姓を入力してね（空にはできないよ）"},
        refused_name{"romaji_without_a_letter", 1, "123", "読みをローマ字で入力してね（英字が要るよ）"},
        refused_name{"no_family_romaji", 1, "", "読みをローマ字で入力してね（英字が要るよ）"},
        refused_name{"kanji_in_romaji", 1, "赤ま", "「赤」はローマ字にできないよ"},
        refused_name{"unheld_in_romaji", 3, "𠮷", "U+20BB7 の字はシフトJISにないので使えないよ（「吉」で入力してね）"},
        refused_name{"romaji_too_long_once_spelt", 3, "ｼｼｼｼｼｼｼｼｼｼｼ", "ローマ字にすると31字を超えるよ"}),
    [](const testing::TestParamInfo<refused_name> &info) { return std::string(info.param.name); });

// Characters Shift-JIS holds stay as typed; a macron becomes a doubled
// vowel and words of a romaji are joined, shown on the reply's line.
TEST(form_replies, held_characters_stay_and_romaji_is_made)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    ASSERT_TRUE(answer(app, 0, {"髙﨑", "Yūki", "太郎", "van der berg", "1969", "12", "18"}));
    ASSERT_TRUE(wait_for_question(app));
    EXPECT_EQ(app.screen().row_text(5), "   : Yuuki");
    EXPECT_EQ(app.screen().row_text(9), "   : vanderberg");
    // The age is reckoned at the title's date, June 1, 1995: 1995 - 1969 is 26, less one because
    // December 18 is still to come.
    EXPECT_EQ(app.screen().row_text(18), "          髙﨑 太郎 （Yuuki vanderberg） さん 25歳 ですね");
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_from_menu(app));
    EXPECT_EQ(*app.read_person_file(), to_sjis(person_line("髙﨑", "太郎", "Yuuki", "vanderberg", 1969, 12, 18)));
}

// shown and taken differ where Enter converts the reply: full-width letters stay as typed while
// the line is edited and become ASCII once it is taken.
struct limit_case {
    const char *name;
    std::vector<std::string> before;
    std::string typed;
    std::string shown;  // what the line holds at its limit
    std::string more;   // a key that would pass it
    std::string taken;  // the line once Enter took it
    friend void PrintTo(const limit_case &c, std::ostream *os) { *os << c.name; }
};

class length_limits : public testing::TestWithParam<limit_case> {};

// At its limit the line takes no more keys; it shows where it stopped.
TEST_P(length_limits, stop_the_line_where_the_field_ends)
{
    const limit_case &c = GetParam();
    screen_session app;
    ASSERT_TRUE(open_form(app));
    ASSERT_TRUE(answer(app, 0, c.before));
    // The replies given before are those of the fields ahead, so their count is the number of the
    // field under test.
    int field = static_cast<int>(c.before.size());
    ASSERT_TRUE(wait_for_reply_prompt(app, field));
    // Kept now, while the cursor is on the reply's line; the checks after Enter still need this
    // row when the cursor has left it.
    int row = app.screen().cursor().row;
    app.send(c.typed);
    ASSERT_TRUE(app.wait_for_keys_read());
    ASSERT_TRUE(app.wait_until(
        [&] {
            // The cursor is measured in screen columns, not characters: seven kanji take two
            // columns each, so it stands at REPLY_COLUMN + 14. Text and cursor are tested
            // together, as either alone could match before the drawing is finished.
            return app.screen().row_text(row) == "   : " + c.shown
                && app.screen().cursor() == screen_position{REPLY_COLUMN + width_of(c.shown), row};
        },
        "the line at its limit"));
    // A key more changes nothing; Enter takes the line as it stands.
    app.send(c.more + KEY_ENTER);
    // Asks just for the cursor to have moved below the line and not for the next prompt, so the
    // wait holds whether the form goes on or asks the field again.
    ASSERT_TRUE(app.wait_until([&] { return app.screen().cursor().row > row; }, "the reply read"));
    EXPECT_EQ(app.screen().row_text(row), "   : " + c.taken);
}

// A kanji name holds 15 bytes of Shift-JIS at two bytes a kanji: seven kanji make 14, and an
// eighth would make 16, so the key tried there is a kanji. With an ASCII letter in front the seven
// make exactly 15, and even "x" no longer fits. Romaji stops at 31 letters, full width counted the
// same as ASCII, and a number at 11 digits.
INSTANTIATE_TEST_SUITE_P(
    table, length_limits,
    testing::Values(limit_case{"kanji_fifteen_bytes", {}, "赤馬赤馬赤馬赤馬赤馬", "赤馬赤馬赤馬赤", "馬", "赤馬赤馬赤馬赤"},
                    limit_case{"kanji_with_one_ascii", {}, "a赤馬赤馬赤馬赤馬", "a赤馬赤馬赤馬赤", "x", "a赤馬赤馬赤馬赤"},
                    limit_case{"romaji_thirty_one", {"赤馬"}, std::string(40, 'r'), std::string(31, 'r'), "x", std::string(31, 'r')},
                    limit_case{"full_width_romaji_thirty_one", {"赤馬"},
                               "ｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒ",
                               "ｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒｒ", "x",
                               std::string(31, 'r')},
                    limit_case{"number_eleven", {"赤馬", "akauma", "太郎", "tarou"},
                               "1234567890123456", "12345678901", "9", "12345678901"}),
    [](const testing::TestParamInfo<limit_case> &info) { return std::string(info.param.name); });

// The correction form starts each reply with the person's value; Enter
// keeps it, cursor up and Shift-Tab go back with what was there.
TEST(form_replies, the_correction_shows_the_kept_values_and_goes_back)
{
    session_options options;
    options.person_file = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
    screen_session app(options);
    // The correction is reached through the list of persons of the reading item, where the key E
    // opens the form for the person chosen.
    ASSERT_TRUE(choose_reading_item(app));
    ASSERT_TRUE(app.wait_for_text(30, 0, "【 誰を占うの？ 】"));
    app.send("E");
    // In the order of the form's fields, each name followed by its romaji; person_line takes both
    // kanji names first.
    const std::vector<std::string> kept = {"赤馬", "akauma", "太郎", "tarou", "1969", "12", "18"};
    ASSERT_TRUE(wait_for_reply_prompt(app, 0, kept[0]));
    EXPECT_TRUE(all_in_colour(app.screen(), REPLY_COLUMN, app.screen().cursor().row, kept[0], COLOUR_WHITE));
    app.send(KEY_ENTER);
    ASSERT_TRUE(wait_for_reply_prompt(app, 1, kept[1]));
    app.send(KEY_UP);
    ASSERT_TRUE(wait_for_reply_prompt(app, 0, kept[0]));
    // The line already holds the old name, so it is erased first; otherwise the new name would be
    // typed on to the kept one.
    app.send(std::string(KEY_ERASE_LINE) + "黒馬" + KEY_ENTER);
    // Changing the kanji leaves the romaji alone: field 1 still offers the old reading.
    ASSERT_TRUE(wait_for_reply_prompt(app, 1, kept[1]));
    app.send(KEY_ENTER);
    ASSERT_TRUE(wait_for_reply_prompt(app, 2, kept[2]));
    app.send(KEY_SHIFT_TAB);
    ASSERT_TRUE(wait_for_reply_prompt(app, 1, kept[1]));
    // Starts at 1, where Shift-Tab left the form. kept[0] still holds the old family name and
    // would no longer match field 0.
    for (int field = 1; field <= FIELD_BIRTH_DAY; ++field) {
        ASSERT_TRUE(wait_for_reply_prompt(app, field, kept[static_cast<std::size_t>(field)]));
        app.send(KEY_ENTER);
    }
    ASSERT_TRUE(keep_to_confirmation(app, FIELD_BIRTH_DAY + 1));
    int row = app.screen().cursor().row;
    EXPECT_EQ(app.screen().row_text(row - 3), EXAMPLE_DATE_LINE);
    // The new family name next to the old romaji shows that the one correction was taken and the
    // other values were kept.
    EXPECT_EQ(app.screen().row_text(row - 2), "          黒馬 太郎 （akauma tarou） さん 25歳 ですね");
    app.send("Y");
    // A correction returns to the list it was opened from, not to the title screen as a
    // registration does.
    ASSERT_TRUE(app.wait_for_text(30, 0, "【 誰を占うの？ 】"));
}

// After N the next registration starts with the replies kept; Ctrl-U and
// Enter still keep a value, as an empty reply always did.
TEST(form_replies, after_n_the_kept_replies_are_shown)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    ASSERT_TRUE(answer(app, 0, {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"}));
    ASSERT_TRUE(wait_for_question(app));
    // Drops the entry as a person, but the form keeps its replies for the next registration.
    app.send("N");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send(KEY_ENTER);
    const std::vector<std::string> kept = {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"};
    for (int field = 0; field < FORM_FIELD_COUNT; ++field) {
        ASSERT_TRUE(wait_for_reply_prompt(app, field, kept.at(static_cast<std::size_t>(field))));
        // At the given name Ctrl-U empties the line before Enter; the other fields send Enter
        // alone. That 花子 still stands in the confirmation below shows the empty line kept the
        // value.
        app.send(std::string(field == FIELD_GIVEN_KANJI ? KEY_ERASE_LINE : "") + KEY_ENTER);
    }
    ASSERT_TRUE(wait_for_question(app));
    // 1995 - 1991 is 4, with the birthday on February 3 already past on June 1.
    EXPECT_EQ(app.screen().row_text(18), "          仮名 花子 （kamei hanako） さん 4歳 ですね");
}

// An empty reason marks a reply that is taken, and then shown and names are compared. For a
// refused one these two stay empty and are not looked at.
struct sent_case {
    const char *name;
    int field;           // of the four names
    std::string reply;   // as the input method or the paste sends it
    std::string shown;   // on the reply's line once taken
    std::string names;   // the confirmation's names, once taken
    std::string reason;  // else the refusal's
    friend void PrintTo(const sent_case &c, std::ostream *os) { *os << c.name; }
};

class sent_replies : public testing::TestWithParam<sent_case> {};

// What input methods and pastes send: kana with combining marks, a
// variation selector, ゔ, the letters with a macron; each taken as meant,
// or asked again where its spelling cannot be known.
TEST_P(sent_replies, are_taken_as_meant_or_asked_again)
{
    const sent_case &c = GetParam();
    screen_session app;
    ASSERT_TRUE(open_form(app));
    std::vector<std::string> names = {"赤馬", "akauma", "太郎", "tarou"};
    names[static_cast<std::size_t>(c.field)] = c.reply;
    // The end of the range is one past the case's field, so its own reply is the last one sent and
    // the names after it are held back until the screen has been checked.
    ASSERT_TRUE(answer(app, 0, std::vector<std::string>(names.begin(), names.begin() + c.field + 1)));
    if (!c.reason.empty()) {
        ASSERT_TRUE(wait_for_refusal(app, c.reason, c.field));
        return;
    }
    // For field 3 this is the prompt of field 4, the year: the names are then complete and the
    // list sent next is empty.
    ASSERT_TRUE(wait_for_reply_prompt(app, c.field + 1));
    EXPECT_EQ(app.screen().row_text(3 + 2 * c.field), "   : " + c.shown);
    ASSERT_TRUE(answer(app, c.field + 1,
                       std::vector<std::string>(names.begin() + c.field + 1, names.end())));
    ASSERT_TRUE(answer(app, 4, {"1969", "12", "18"}));
    ASSERT_TRUE(wait_for_question(app));
    EXPECT_EQ(app.screen().row_text(18), "          " + c.names + " さん 25歳 ですね");
}

// Expected for ō as one character and for o followed by the combining macron U+0304: the two are
// joined before the check, so both are reported under the same code point.
const std::string UNKNOWN_O = "U+014D の字は ou か oo か決められないよ（ou / oo で入力してね）";

// Combining marks are joined to their kana first: か with U+3099 is が, ホ with U+309A is ポ.
// Variation selectors are dropped and leave the plain character. ゔ can be spelt in romaji but not
// held in a kanji name, so there it is refused with ヴ as the substitute. A long a or u has one
// spelling and is doubled; a long o or e, and the small ヶ and ヵ, have several, so the user is
// asked to choose.
INSTANTIATE_TEST_SUITE_P(
    table, sent_replies,
    testing::Values(
        sent_case{"decomposed_kana_in_the_kanji_name", 0, "か\u3099んた\u3099", "がんだ", "がんだ 太郎 （akauma tarou）", ""},
        sent_case{"decomposed_kana_in_the_romaji", 1, "か\u3099んた\u3099", "ganda", "赤馬 太郎 （ganda tarou）", ""},
        sent_case{"decomposed_semi_voiced_katakana", 3, "ホ\u309Aチ", "pochi", "赤馬 太郎 （akauma pochi）", ""},
        sent_case{"variation_selector", 0, "葛\U000E0100西", "葛西", "葛西 太郎 （akauma tarou）", ""},
        sent_case{"standard_variation_selector", 2, "辻\uFE00", "辻", "赤馬 辻 （akauma tarou）", ""},
        sent_case{"hiragana_vu", 1, "ゔ", "vu", "赤馬 太郎 （vu tarou）", ""},
        sent_case{"hiragana_va", 3, "ゔぁいおれっと", "vaioretto", "赤馬 太郎 （akauma vaioretto）", ""},
        sent_case{"decomposed_vu", 1, "う\u3099ぁん", "van", "赤馬 太郎 （van tarou）", ""},
        sent_case{"hiragana_vu_in_the_kanji_name", 0, "ゔ", "", "",
                  "U+3094 の字はシフトJISにないので使えないよ（「ヴ」で入力してね）"},
        sent_case{"small_ke", 1, "かすみヶせき", "", "",
                  "「ヶ」は ka か ga か ke か決められないよ（ka / ga / ke で入力してね）"},
        sent_case{"small_ka", 3, "いっヵしょ", "", "",
                  "「ヵ」は ka か ga か ke か決められないよ（ka / ga / ke で入力してね）"},
        sent_case{"o_macron", 1, "ōno", "", "", UNKNOWN_O},
        sent_case{"decomposed_o_macron", 1, "o\u0304no", "", "", UNKNOWN_O},
        sent_case{"capital_o_macron", 1, "Ōtsuka", "", "",
                  "U+014C の字は Ou か Oo か決められないよ（Ou / Oo で入力してね）"},
        sent_case{"capital_o_circumflex", 1, "ÔNO", "", "",
                  "U+00D4 の字は Ou か Oo か決められないよ（Ou / Oo で入力してね）"},
        sent_case{"e_macron", 3, "kēko", "", "", "U+0113 の字は ei か ee か決められないよ（ei / ee で入力してね）"},
        sent_case{"a_macron", 1, "Sāto", "Saato", "赤馬 太郎 （Saato tarou）", ""},
        sent_case{"u_macron", 3, "Yūki", "Yuuki", "赤馬 太郎 （akauma Yuuki）", ""}),
    [](const testing::TestParamInfo<sent_case> &info) { return std::string(info.param.name); });

// key is one full-width character, sent without Enter; registered says whether it must have the
// effect of Y.
struct confirmation_answer {
    const char *name;
    const char *key;
    bool registered;
    friend void PrintTo(const confirmation_answer &c, std::ostream *os) { *os << c.name; }
};

class full_width_confirmation : public testing::TestWithParam<confirmation_answer> {};

// Ｙ and ｙ register the person, Ｎ and ｎ drop the entry, as typed with an
// input method still on; the quit question then asks only after a
// registration, and takes its answer full width too.
TEST_P(full_width_confirmation, answers_as_the_ascii_letter)
{
    const confirmation_answer &c = GetParam();
    screen_session app;
    ASSERT_TRUE(open_form(app));
    ASSERT_TRUE(answer(app, 0, {"赤馬", "akauma", "太郎", "tarou", "1969", "12", "18"}));
    ASSERT_TRUE(keep_to_confirmation(app, FIELD_BIRTH_DAY + 1));
    app.send(c.key);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    // Three steps from item 0 to item 3, the quit item.
    for (int item = 0; item < 3; ++item) {
        app.send(KEY_DOWN);
        ASSERT_TRUE(wait_for_title_screen(app, item + 1));
    }
    app.send(KEY_ENTER);
    // With a person registered and not saved, quitting asks first, and "ｙ" saves before the end.
    // After Ｎ or ｎ nothing is unsaved and the program ends straight away, so waiting for the
    // question would fail.
    if (c.registered) {
        ASSERT_TRUE(question_shown(app, QUIT_QUESTION, QUIT_ANSWERS));
        app.send("ｙ");
    }
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 0);
    if (c.registered) {
        // The optional is compared with the string directly: a file that is missing counts as
        // unequal and fails the check, with no dereference of an empty value.
        EXPECT_EQ(app.read_person_file(), to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));
    } else {
        // The dropped entry must not even have created the file.
        EXPECT_FALSE(app.read_person_file().has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    keys, full_width_confirmation,
    testing::Values(confirmation_answer{"upper_y", "Ｙ", true}, confirmation_answer{"lower_y", "ｙ", true},
                    confirmation_answer{"upper_n", "Ｎ", false}, confirmation_answer{"lower_n", "ｎ", false}),
    [](const testing::TestParamInfo<confirmation_answer> &info) { return std::string(info.param.name); });

} // namespace
