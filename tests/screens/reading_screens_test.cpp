// A reading in the real program: from the title menu through the picker, the
// personal data screen and the four result screens back to the title.
#include "screen_harness.h"
#include "support/person_lines.h"

#include <memory>
#include <string>

namespace {

const std::string AKAUMA_TAROU_LINE = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
// Both romaji names are empty, so no letter is counted: the case for zero counts and for a list
// longer than one page.
const std::string NAMELESS_LINE = person_line("空野", "無名", "", "", 1970, 1, 1);

// 17 full-width signs take 34 columns, so a prompt at column 23 ends at 56 and its star stands at
// 57. TITLE_PROMPT has 20 signs: from column 19 its star stands at 59.
const std::string CONTINUE_PROMPT = "何かキーを押したら先に進むのだぁ！";
const std::string TITLE_PROMPT = "何かキーを押したらタイトルに戻るのだぁ！";
const std::string MORE_PROMPT = "まだあるよ！ なんかキーを押すのだぁ！ ";

// 64 columns wide: drawn at column 9 it ends at 72. The inside of the box is columns 10 to 71,
// which is why blank rows are checked from 10 with width 62.
const std::string BOX_BORDER = "+" + std::string(62, '-') + "+";

// Each test calls open_picker first and then walks through the screens with keys. The helpers that
// use ASSERT only return from themselves on failure, so tests wrap them in ASSERT_NO_FATAL_FAILURE
// to stop as well.
class reading_screens : public testing::Test {
protected:
    // Null until open_picker has run; screen() and the other helpers dereference it without a
    // check.
    std::unique_ptr<screen_session> app;

    const emulated_screen &screen() const { return app->screen(); }

    // Starts the program with one person in the file, opens the reading item
    // and waits for the picker.
    void open_picker(const std::string &person_line)
    {
        session_options options;
        options.person_file = to_sjis(person_line);
        app = std::make_unique<screen_session>(options);
        ASSERT_TRUE(app->wait_for_text(24, 2, "ヌメリア"));
        // Each key is sent only once the screen shows the state it acts on: item one lit on row 8,
        // then the reading item on row 9. Sent blindly, Enter could reach the wrong item.
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(30, 8); }, "first item lit"));
        app->send(KEY_DOWN);
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(30, 9); }, "reading item lit"));
        app->send(KEY_ENTER);
        ASSERT_TRUE(app->wait_for_text(30, 0, "【 誰を占うの？ 】"));
        ASSERT_TRUE(app->wait_until([&] { return screen().reversed(15, 3); }, "first person lit"));
    }

    // Sends a key and waits for the next screen's title and its key prompt.
    void next_screen(int title_column, const std::string &title, int prompt_column = 23,
                     const std::string &prompt = CONTINUE_PROMPT)
    {
        app->send("x");
        // By default the prompt is the same as on the screen before, so the title is what proves
        // that the new screen has come. The prompt near the bottom is then awaited before the
        // tests look at the rest.
        ASSERT_TRUE(app->wait_for_text(title_column, 1, title));
        ASSERT_TRUE(app->wait_for_text(prompt_column, 21, prompt + "☆"));
    }

    // The title screen again, the reading item still highlighted.
    void wait_for_title()
    {
        // Both conditions are tested on one state of the screen. The lit row 9 also tells this
        // title from that of a fresh start, where row 8 is lit.
        ASSERT_TRUE(app->wait_until(
            [&] { return screen().shows(24, 2, "ヌメリア") && screen().reversed(30, 9); },
            "the title with the reading item highlighted"));
    }

    void expect_text(int column, int row, const std::string &text, int colour)
    {
        EXPECT_TRUE(screen().shows(column, row, text))
            << "\"" << text << "\" at (" << column << ", " << row << ")\n" << screen().describe();
        // The colour is read from the first cell only; a test that cares about a later cell asks
        // for it separately.
        EXPECT_EQ(screen().foreground(column, row), colour)
            << "colour at (" << column << ", " << row << ")\n" << screen().describe();
    }

    void expect_blank(int column, int row, int width)
    {
        EXPECT_TRUE(screen().shows(column, row, std::string(static_cast<std::size_t>(width), ' ')))
            << "blank from (" << column << ", " << row << ")\n" << screen().describe();
    }
};

TEST_F(reading_screens, a_whole_reading_of_akauma_tarou_returns_to_the_title)
{
    ASSERT_NO_FATAL_FAILURE(open_picker(AKAUMA_TAROU_LINE));
    app->send(KEY_ENTER);
    ASSERT_TRUE(app->wait_for_text(32, 1, "【 個人データ 】"));
    ASSERT_TRUE(app->wait_for_text(23, 21, CONTINUE_PROMPT + "☆"));

    // The personal data screen.
    expect_text(32, 1, "【 個人データ 】", COLOUR_WHITE);
    expect_text(9, 3, BOX_BORDER, COLOUR_GREEN);
    expect_text(9, 4, "|", COLOUR_GREEN);
    expect_text(72, 16, "|", COLOUR_GREEN);
    expect_text(10, 4, "名前", COLOUR_WHITE);
    expect_text(21, 4, "赤馬 太郎", COLOUR_YELLOW);
    expect_text(31, 4, "（", COLOUR_WHITE);
    // The 12 columns of the romaji name start at 33, so the closing bracket belongs at 45.
    expect_text(33, 4, "akauma tarou", COLOUR_YELLOW);
    expect_text(45, 4, "）", COLOUR_WHITE);
    expect_text(10, 5, "生年月日", COLOUR_WHITE);
    expect_text(21, 5, "1969", COLOUR_YELLOW);
    expect_text(26, 5, "年", COLOUR_WHITE);
    expect_text(29, 5, "12", COLOUR_YELLOW);
    expect_text(32, 5, "月", COLOUR_WHITE);
    expect_text(35, 5, "18", COLOUR_YELLOW);
    expect_text(38, 5, "日", COLOUR_WHITE);
    // Someone born on 18 December 1969 is 25 only from 18 December 1994 to 17 December 1995, so
    // this expectation needs the program to see a date in that span, not today's.
    expect_text(21, 6, "25", COLOUR_YELLOW);
    expect_text(24, 6, "歳", COLOUR_WHITE);
    expect_text(12, 8, "誕生数", COLOUR_WHITE);
    // The digits of 1969 12 18 add up to 37, then 3 + 7 = 10, then 1 + 0 = 1.
    expect_text(21, 8, "1 ", COLOUR_YELLOW);
    expect_text(12, 10, "姓名数", COLOUR_WHITE);
    expect_text(21, 10, "8 ", COLOUR_YELLOW);
    expect_text(12, 12, "運命数", COLOUR_WHITE);
    expect_text(14, 13, "頻出", COLOUR_WHITE);
    expect_text(21, 13, "1 ", COLOUR_YELLOW);
    // The list has one entry of two columns, a digit and a space, so the blank part runs from 23
    // up to the border at 72.
    expect_blank(23, 13, 49);
    expect_text(14, 14, "欠落", COLOUR_WHITE);
    expect_text(21, 14, "3 5 8 ", COLOUR_YELLOW);
    expect_text(12, 16, "年齢数", COLOUR_WHITE);
    expect_text(21, 16, "8", COLOUR_YELLOW);
    expect_text(23, 21, CONTINUE_PROMPT, COLOUR_CYAN);
    expect_text(57, 21, "☆", COLOUR_YELLOW);

    ASSERT_NO_FATAL_FAILURE(next_screen(29, "【 誕生数で見る性格 】"));
    // The wait has already found this text; the check here adds its colour.
    expect_text(29, 1, "【 誕生数で見る性格 】", COLOUR_WHITE);
    expect_text(26, 11, "【 姓名数で見る潜在的才能 】", COLOUR_WHITE);
    expect_text(9, 9, BOX_BORDER, COLOUR_GREEN);
    expect_text(9, 17, BOX_BORDER, COLOUR_GREEN);
    expect_text(12, 4, "誕生数", COLOUR_WHITE);
    expect_text(20, 4, "1", COLOUR_YELLOW);
    expect_text(10, 6, "    強い意志　情熱的　寛大 ", COLOUR_YELLOW);
    expect_text(10, 8, "    世話好き　男性的　自信過剰 ", COLOUR_YELLOW);
    expect_blank(10, 7, 62);
    expect_text(20, 14, "8", COLOUR_YELLOW);
    expect_text(10, 16, " 人を統率し引っ張る能力。物質的繁栄をもたらす才能。", COLOUR_YELLOW);
    expect_text(57, 21, "☆", COLOUR_YELLOW);

    ASSERT_NO_FATAL_FAILURE(next_screen(33, "【 運命傾向 】"));
    expect_text(9, 2, BOX_BORDER, COLOUR_GREEN);
    expect_text(9, 11, BOX_BORDER, COLOUR_GREEN);
    expect_text(9, 20, BOX_BORDER, COLOUR_GREEN);
    // Magenta marks the value that occurs most often, red a value that does not occur, white the
    // others. This agrees with the lists of the personal data screen: 1 above, 3 5 8 below.
    const int label_colours[] = {COLOUR_MAGENTA, COLOUR_WHITE, COLOUR_RED,   COLOUR_WHITE,
                                 COLOUR_RED,     COLOUR_WHITE, COLOUR_WHITE, COLOUR_RED};
    // One mark for each letter with that value: 4 + 2 + 2 + 2 + 1 = 11, the letters of akauma
    // tarou. Weighted by value they give 4 + 4 + 8 + 12 + 7 = 35, and 3 + 5 = 8 is the name number
    // seen before.
    const char *bars[] = {"■■■■", "■■", "", "■■", "", "■■", "■", ""};
    for (int value = 1; value <= 8; ++value) {
        int row = value + 2;
        expect_text(12, row, std::to_string(value), label_colours[value - 1]);
        expect_text(14, row, ":", COLOUR_WHITE);
        std::string bar = bars[value - 1];
        if (!bar.empty())
            expect_text(15, row, bar, COLOUR_CYAN);
        // A mark is three bytes in UTF-8 and two columns on the screen. Four marks are 12 bytes,
        // so 12 / 3 * 2 = 8 columns, and the blank part is 49 columns from 23.
        int bar_columns = static_cast<int>(bar.size() / 3 * 2);
        expect_blank(15 + bar_columns, row, 57 - bar_columns);
    }
    // One yellow line for the frequent value 1, then a red line for each of the missing values 3,
    // 5 and 8. Four lines fit on one page, so no page pause comes here.
    expect_text(12, 12, "願望達成。地位と名誉の獲得。独立と出世。新境地を開く", COLOUR_YELLOW);
    expect_text(12, 13, "質素で地味、堅実な運命。", COLOUR_RED);
    expect_text(12, 14, "狭い世界、変動なき運命。", COLOUR_RED);
    expect_text(12, 15, "野心達成に障害がある。", COLOUR_RED);
    expect_blank(10, 16, 62);
    expect_blank(10, 19, 62);

    ASSERT_NO_FATAL_FAILURE(next_screen(24, "【 年齢数で見るライフサイクル 】"));
    expect_text(29, 9, "【 誕生数で見る適職 】", COLOUR_WHITE);
    expect_text(9, 7, BOX_BORDER, COLOUR_GREEN);
    expect_text(9, 20, BOX_BORDER, COLOUR_GREEN);
    expect_text(12, 3, "年齢数", COLOUR_WHITE);
    expect_text(20, 3, "8", COLOUR_YELLOW);
    expect_text(12, 5, "非常に忙しい充実した時期", COLOUR_YELLOW);
    expect_text(12, 6, "情熱で乗り切らなければならないが実りも大きい", COLOUR_YELLOW);
    expect_text(10, 12, "    経営者　政治家　俳優　歌手　コメディアン", COLOUR_YELLOW);
    expect_text(10, 13, "　  ダンサー　ファッションモデル  スポーツ選手", COLOUR_YELLOW);
    expect_text(10, 14, "　  ベンチャービジネスマン　土木建築業　貿易商　宝石商　", COLOUR_YELLOW);
    for (int row = 15; row <= 19; ++row)
        expect_blank(10, row, 62);

    ASSERT_NO_FATAL_FAILURE(next_screen(29, "【 姓名数による傾向 】", 19, TITLE_PROMPT));
    expect_text(19, 3, "+----------+-------------------------------+", COLOUR_GREEN);
    // The columns of the three plus signs in the table's border: 19, 19 + 11 = 30 and 30 + 32 =
    // 62.
    for (int column : {19, 30, 62})
        expect_text(column, 10, "|", COLOUR_GREEN);
    expect_text(21, 4, "ＭＦ傾向", COLOUR_WHITE);
    // The number is right-aligned with its last digit in column 34, so -2 starts at 33 and a
    // single digit at 34.
    expect_text(32, 4, "  2 ", COLOUR_YELLOW);
    expect_text(36, 4, "男性的(Male)", COLOUR_CYAN);
    expect_text(21, 6, "ＣＱ傾向", COLOUR_WHITE);
    expect_text(33, 6, "-2", COLOUR_YELLOW);
    expect_text(36, 6, "地味(Quiet)", COLOUR_MAGENTA);
    expect_text(21, 8, "ＤＳ傾向", COLOUR_WHITE);
    expect_text(33, 8, "-2", COLOUR_YELLOW);
    expect_text(36, 8, "静的(Static)", COLOUR_MAGENTA);
    expect_text(21, 10, "ＳＭ傾向", COLOUR_WHITE);
    expect_text(34, 10, "1", COLOUR_YELLOW);
    expect_text(36, 10, "特になし", COLOUR_WHITE);
    expect_text(19, 21, TITLE_PROMPT, COLOUR_CYAN);
    expect_text(59, 21, "☆", COLOUR_YELLOW);

    app->send("x");
    ASSERT_NO_FATAL_FAILURE(wait_for_title());
    EXPECT_TRUE(screen().shows(30, 9, "   占い開始     "));
    // The result title must be gone too, since text left over from the last screen would not
    // disturb the wait for the title.
    EXPECT_FALSE(screen().shows(29, 1, "【 姓名数による傾向 】"));
}

TEST_F(reading_screens, empty_romaji_names_page_sixteen_destiny_lines)
{
    ASSERT_NO_FATAL_FAILURE(open_picker(NAMELESS_LINE));
    app->send(KEY_ENTER);
    ASSERT_TRUE(app->wait_for_text(23, 21, CONTINUE_PROMPT + "☆"));
    expect_text(21, 4, "空野 無名", COLOUR_YELLOW);
    expect_text(31, 4, "（ ）", COLOUR_WHITE);
    // The space that parts the two empty names is still drawn in the name's colour. The check of
    // the bracket before it looked only at column 31.
    EXPECT_EQ(screen().foreground(33, 4), COLOUR_YELLOW);
    expect_text(34, 4, "）", COLOUR_WHITE);
    expect_text(21, 10, "0 ", COLOUR_YELLOW);
    // With every count at zero, all eight values share the highest count and all are missing as
    // well, so both lists are full. That makes 8 + 8 = 16 destiny lines, shown as pages of 7, 7
    // and 2.
    expect_text(21, 13, "1 2 3 4 5 6 7 8 ", COLOUR_YELLOW);
    expect_text(21, 14, "1 2 3 4 5 6 7 8 ", COLOUR_YELLOW);

    ASSERT_NO_FATAL_FAILURE(next_screen(29, "【 誕生数で見る性格 】"));
    expect_text(10, 16, " **** Nothing Data ****", COLOUR_YELLOW);

    // The first page: seven yellow lines and the page prompt.
    app->send("x");
    // next_screen does not fit here: the page pause has its prompt on row 19, not on row 21.
    ASSERT_TRUE(app->wait_for_text(22, 19, MORE_PROMPT));
    for (int value = 1; value <= 8; ++value) {
        // A value that is both most frequent and missing gets the colour of the frequent one, not
        // red.
        expect_text(12, value + 2, std::to_string(value) + " ", COLOUR_MAGENTA);
        expect_blank(15, value + 2, 57);
    }
    expect_text(12, 12, "願望達成。地位と名誉の獲得。独立と出世。新境地を開く", COLOUR_YELLOW);
    for (int row = 13; row <= 18; ++row)
        EXPECT_EQ(screen().foreground(12, row), COLOUR_YELLOW) << "row " << row;
    expect_text(12, 18, "学問に縁多く、精神的な事柄、宗教等に傾く運命。", COLOUR_YELLOW);
    expect_text(22, 19, MORE_PROMPT, COLOUR_GREEN);
    // The prompt to go on must not show while more pages are to come.
    expect_blank(10, 21, 62);

    // The second page: the last yellow line and six red ones.
    app->send("x");
    // The page prompt looks the same on both pages, so waiting for it alone could succeed on the
    // old page. The new first line proves the change.
    ASSERT_TRUE(app->wait_for_text(12, 12, "社会的可能性が大きく、物質的繁栄を手に入れる運命。"));
    ASSERT_TRUE(app->wait_for_text(22, 19, MORE_PROMPT));
    expect_text(12, 12, "社会的可能性が大きく、物質的繁栄を手に入れる運命。", COLOUR_YELLOW);
    expect_text(12, 13, "地味で平凡な運命。", COLOUR_RED);
    expect_blank(30, 13, 42);
    for (int row = 14; row <= 18; ++row)
        EXPECT_EQ(screen().foreground(12, row), COLOUR_RED) << "row " << row;

    // The last page: two red lines, the rest of the lower part blank.
    app->send("x");
    ASSERT_TRUE(app->wait_for_text(23, 21, CONTINUE_PROMPT + "☆"));
    expect_text(12, 12, "知的経験が少ない運命。", COLOUR_RED);
    // The text has 11 full-width signs and ends at column 33. The line of the page before was
    // longer, so this shows that its tail was erased.
    expect_blank(34, 12, 38);
    expect_text(12, 13, "野心達成に障害がある。", COLOUR_RED);
    for (int row = 14; row <= 19; ++row)
        expect_blank(10, row, 62);
    expect_text(9, 20, BOX_BORDER, COLOUR_GREEN);
    expect_text(72, 19, "|", COLOUR_GREEN);

    ASSERT_NO_FATAL_FAILURE(next_screen(24, "【 年齢数で見るライフサイクル 】"));
    ASSERT_NO_FATAL_FAILURE(next_screen(29, "【 姓名数による傾向 】", 19, TITLE_PROMPT));
    // Zero in all four rows reads as no tendency, as 1 did for the other person.
    for (int row = 4; row <= 10; row += 2) {
        expect_text(32, row, "  0 ", COLOUR_YELLOW);
        expect_text(36, row, "特になし", COLOUR_WHITE);
    }
    app->send("x");
    ASSERT_NO_FATAL_FAILURE(wait_for_title());
}

TEST_F(reading_screens, escape_in_the_picker_leaves_a_blank_screen_for_the_title)
{
    ASSERT_NO_FATAL_FAILURE(open_picker(AKAUMA_TAROU_LINE));
    // Remembers where the output stood before the key, so that the searches below see only what
    // Escape caused.
    std::size_t before_escape = app->raw_output().size();
    app->send(KEY_ESCAPE);
    ASSERT_NO_FATAL_FAILURE(wait_for_title());
    EXPECT_FALSE(screen().shows(30, 0, "【 誰を占うの？ 】"));

    // Played up to the first clear after Escape, the screen is blank; no
    // personal data were drawn on the way back.
    const std::string &output = app->raw_output();
    std::size_t clear = output.find("\033[2J", before_escape);
    ASSERT_NE(clear, std::string::npos);
    // The replay starts from the first byte of the session, so the emulator is in the state the
    // real one had when the clear arrived.
    emulated_screen replay(80, 25);
    // The clear sequence is four bytes long, so clear + 4 keeps it whole and nothing after it.
    replay.feed(std::string_view(output).substr(0, clear + 4));
    EXPECT_EQ(replay.contents(), "") << replay.describe();
    // Searched in the raw bytes, because a screen drawn briefly and erased again would leave no
    // trace in the final picture.
    EXPECT_EQ(output.find("個人データ", before_escape), std::string::npos);
}

// Escape on any screen of a reading, the page pause of a long list too,
// goes back to the title; no later screen is drawn.
struct escape_case {
    const char *name;
    const std::string *person;
    int keys_before;    // keys that go on before Escape
    int title_column;   // where the screen that takes Escape has its title
    const char *title;  // null: the page pause, whose prompt stands on row 19
    // Makes a failure report show the case's name instead of the bytes of the struct.
    friend void PrintTo(const escape_case &c, std::ostream *os) { *os << c.name; }
};

// The number of keys matches the way through the screens: 0 is the personal data, 4 the name
// tendency. The page pause needs NAMELESS_LINE, whose 16 lines overflow a page; with
// AKAUMA_TAROU_LINE the same two keys reach a screen without a pause.
const escape_case ESCAPE_CASES[] = {
    {"personal_data", &AKAUMA_TAROU_LINE, 0, 32, "【 個人データ 】"},
    {"character_and_talent", &AKAUMA_TAROU_LINE, 1, 29, "【 誕生数で見る性格 】"},
    {"destiny_tendency", &AKAUMA_TAROU_LINE, 2, 33, "【 運命傾向 】"},
    {"destiny_page_pause", &NAMELESS_LINE, 2, 0, nullptr},
    {"life_cycle_and_vocation", &AKAUMA_TAROU_LINE, 3, 24, "【 年齢数で見るライフサイクル 】"},
    {"name_tendency", &AKAUMA_TAROU_LINE, 4, 29, "【 姓名数による傾向 】"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one of reading_screens.
class escape_in_a_reading : public reading_screens, public testing::WithParamInterface<escape_case> {};

TEST_P(escape_in_a_reading, goes_back_to_the_title)
{
    const escape_case &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_picker(*c.person));
    app->send(KEY_ENTER);
    ASSERT_TRUE(app->wait_for_text(32, 1, "【 個人データ 】"));
    for (int key = 0; key < c.keys_before; ++key) {
        app->send("x");
        ASSERT_TRUE(app->wait_for_keys_read());
    }
    if (c.title)
        ASSERT_TRUE(app->wait_for_text(c.title_column, 1, c.title));
    else
        ASSERT_TRUE(app->wait_for_text(22, 19, MORE_PROMPT));
    // Taken once the screen under test has come up, so the titles drawn on the way to it do not
    // count.
    const std::size_t before_escape = app->raw_output().size();
    app->send(KEY_ESCAPE);
    ASSERT_NO_FATAL_FAILURE(wait_for_title());
    // The list holds the current screen's title as well in most cases, so drawing that screen
    // again after Escape fails too.
    for (const char *later : {"【 誕生数で見る性格 】", "【 運命傾向 】", "【 年齢数で見るライフサイクル 】",
                              "【 姓名数による傾向 】", "まだあるよ"})
        EXPECT_EQ(app->raw_output().find(later, before_escape), std::string::npos) << later;
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(reading_screens, escape_in_a_reading, testing::ValuesIn(ESCAPE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Four marks of a sign the terminal may draw one cell wide still take eight
// columns, and the next row's label stands at its own place.
TEST_F(reading_screens, a_bar_of_four_marks_spans_eight_columns)
{
    ASSERT_NO_FATAL_FAILURE(open_picker(AKAUMA_TAROU_LINE));
    app->send(KEY_ENTER);
    ASSERT_TRUE(app->wait_for_text(23, 21, CONTINUE_PROMPT + "☆"));
    ASSERT_NO_FATAL_FAILURE(next_screen(29, "【 誕生数で見る性格 】"));
    ASSERT_NO_FATAL_FAILURE(next_screen(33, "【 運命傾向 】"));

    expect_text(12, 3, "1 ", COLOUR_MAGENTA);
    expect_text(14, 3, ":", COLOUR_WHITE);
    expect_text(15, 3, "■■■■", COLOUR_CYAN);
    // The first cell of the fourth mark: 15 + 3 * 2 = 21. It shows that the colour lasts to the
    // end of the bar, not just at its start.
    EXPECT_EQ(screen().foreground(21, 3), COLOUR_CYAN) << screen().describe();
    expect_blank(23, 3, 49);
    expect_text(72, 3, "|", COLOUR_GREEN);
    expect_text(12, 4, "2 ", COLOUR_WHITE);
    expect_text(14, 4, ":", COLOUR_WHITE);
    expect_text(15, 4, "■■", COLOUR_CYAN);
    // Two marks end at column 18, so the blank part is the 53 columns from 19 to 71.
    expect_blank(19, 4, 53);
    expect_text(9, 4, "|", COLOUR_GREEN);
}

// 34 marks reach past column 79: the bar runs over the box's border, goes on
// at column 0 of the next row, whose own label then stands where it belongs,
// and nothing scrolls.
TEST_F(reading_screens, a_bar_past_the_last_column_goes_on_in_the_next_row)
{
    // Value 1: 30 + 4 a; values 2 to 8 once each, so one destiny line.
    ASSERT_NO_FATAL_FAILURE(
        open_picker(person_line("長井", "朝子", std::string(30, 'a'), "aaaabcdeuof", 1969, 12, 18)));
    app->send(KEY_ENTER);
    ASSERT_TRUE(app->wait_for_text(23, 21, CONTINUE_PROMPT + "☆"));
    ASSERT_NO_FATAL_FAILURE(next_screen(29, "【 誕生数で見る性格 】"));
    ASSERT_NO_FATAL_FAILURE(next_screen(33, "【 運命傾向 】"));

    std::string marks;
    // 32 marks fill columns 15 to 78, as 15 + 64 = 79. The other two of the 34 are looked for at
    // the start of row 4.
    for (int mark = 0; mark < 32; ++mark)
        marks += "■";
    expect_text(15, 3, marks, COLOUR_CYAN);
    // The 33rd mark would straddle columns 79 and 80: it goes on whole.
    expect_text(0, 4, "■■", COLOUR_CYAN);
    expect_text(12, 4, "2 ", COLOUR_WHITE);
    expect_text(14, 4, ":", COLOUR_WHITE);
    // Had the overflow scrolled the screen, the title and the border would stand one row higher.
    expect_text(33, 1, "【 運命傾向 】", COLOUR_WHITE);
    expect_text(9, 2, BOX_BORDER, COLOUR_GREEN);
}

} // namespace
