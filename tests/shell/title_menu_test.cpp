#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "register/person_table.h"
#include "shell/start_up.h"
#include "shell/title_menu.h"
#include "support/byte_streams.h"
#include "support/capture_stream.h"

namespace {

const std::string TITLE_HEADER = "\033[3;25H\033[32mヌメリア\033[31m   Version 1.0"
                                 "\033[4;25H\033[37m   Programed by ぬえもり"
                                 "\033[1;61H【 1995年6月1日 】";

const std::string TITLE_FRAME = "\033[32m"
                                "\033[8;25H     +----------------+     "
                                "\033[9;25H     |                |     "
                                "\033[10;25H    .|                |.    "
                                "\033[11;25H    ||                ||    "
                                "\033[12;25H   +<|                |>+   "
                                "\033[13;25H _^-_+----------------+_-^_ ";

const char *const LABELS[] = {"   データ登録   ", "   占い開始     ", "   データ記録   ",
                              "   終了         "};

std::string item(int index, bool selected)
{
    // Item 0 selected gives \033[47m, then \033[9;31H and its label, so the four items fill rows 9
    // to 12, between the frame's borders in rows 8 and 13.
    return std::string(selected ? "\033[47m" : "\033[37m") + "\033[" + std::to_string(9 + index)
           + ";31H" + LABELS[index];
}

std::string items(int selection)
{
    std::string text;
    for (int index = 0; index < 4; ++index)
        text += item(index, index == selection);
    return text;
}

std::string title_screen(int selection)
{
    return TITLE_HEADER + TITLE_FRAME + items(selection);
}

// A key step: the selected item written plain, then the new one highlighted.
std::string key_step(int from, int to)
{
    // With from equal to to, the same item is still written twice, first plain and then
    // highlighted.
    return item(from, false) + item(to, true);
}

// Runs the menu on the given keys until they run out, which quits.
std::string run_menu(const std::string &keys)
{
    // The reset also drops queued keys, so it must come before capture_keys.
    capture_reset();
    capture_keys(keys);
    try {
        run_main_menu("/nowhere/numeria.DAT");
    } catch (const program_exit &end) {
        EXPECT_EQ(end.status, 0);
    }
    return captured_output();
}

const std::string MENU_START = "\033[2J\033[>5h";
const std::string QUIT = "\033[2J\033[>5l";

class TitleMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This has to stay the date spelled out in TITLE_HEADER, or every full-screen comparison
        // fails.
        today_year = 1995;
        today_month = 6;
        today_day = 1;
        person_count = 0;
    }
};

TEST_F(TitleMenu, FirstScreenHighlightsTheFirstItem)
{
    EXPECT_PRED_FORMAT2(same_bytes, MENU_START + title_screen(0) + QUIT, run_menu(""));
}

TEST_F(TitleMenu, DateHasNoLeadingZeros)
{
    today_year = 2026;
    today_month = 12;
    today_day = 20;
    capture_reset();
    draw_title_header();
    EXPECT_NE(captured_output().find("\033[1;61H【 2026年12月20日 】"), std::string::npos);
}

struct key_case {
    const char *name;
    std::string keys;
    std::string steps;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // control bytes.
    friend void PrintTo(const key_case &c, std::ostream *os) { *os << c.name; }
};

class MenuKeys : public TitleMenu, public ::testing::WithParamInterface<key_case> {};

TEST_P(MenuKeys, EveryKeyRewritesTheSelectionTwice)
{
    EXPECT_PRED_FORMAT2(same_bytes, MENU_START + title_screen(0) + GetParam().steps + QUIT,
                        run_menu(GetParam().keys));
}

// A line feed moves down and a vertical tab up. The selection stops at the ends instead of
// wrapping: the fourth line feed finds item 3 selected and yields key_step(3, 3).
INSTANTIATE_TEST_SUITE_P(
    Steps, MenuKeys,
    ::testing::Values(
        key_case{"DownThreeTimesAndOnceMore", "\n\n\n\n",
                 key_step(0, 1) + key_step(1, 2) + key_step(2, 3) + key_step(3, 3)},
        key_case{"UpOnTheFirstItemStays", "\v", key_step(0, 0)},
        key_case{"DownThenUp", "\n\v", key_step(0, 1) + key_step(1, 0)},
        key_case{"OtherKeysChangeNothing", "a\033", key_step(0, 0) + key_step(0, 0)}),
    [](const auto &info) { return std::string(info.param.name); });

// An item that cannot run says why, centred under the frame, in white.
const std::string NOBODY_WORD = "\033[37m\033[15;26Hまだ誰も登録されていません";
// The 35 columns run from 22 to 56, as near the middle of the frame (25 to 52) as an odd width
// gets.
const std::string FULL_WORD = "\033[37m\033[15;22Hこれ以上登録できません（99 人まで）";
// The next key takes the word away first.
const std::string WORD_CLEARED = "\033[37m\033[15;2H" + std::string(78, ' ');

TEST_F(TitleMenu, ReadingWithNobodyRedrawsTheTitleWithTheSameItemAndSaysWhy)
{
    std::string expected = MENU_START + title_screen(0) + key_step(0, 1) + key_step(1, 1)
                           + "\033[2J" + title_screen(1) + NOBODY_WORD + WORD_CLEARED + key_step(1, 2)
                           + QUIT;
    EXPECT_PRED_FORMAT2(same_bytes, expected, run_menu("\n\r\n"));
}

TEST_F(TitleMenu, RegistrationIsNotOfferedAtTheLimit)
{
    person_count = REGISTER_LIMIT;
    std::string expected = MENU_START + title_screen(0) + key_step(0, 0) + "\033[2J"
                           + title_screen(0) + FULL_WORD + QUIT;
    EXPECT_PRED_FORMAT2(same_bytes, expected, run_menu("\r"));
}

TEST_F(TitleMenu, RegistrationOpensBelowTheLimit)
{
    person_count = REGISTER_LIMIT - 1;
    std::string output = run_menu("\r");
    std::string before_form = MENU_START + title_screen(0) + key_step(0, 0);
    // This stops the test on a short output, where the next compare would start past the end and
    // throw.
    ASSERT_EQ(output.compare(0, before_form.size(), before_form), 0);
    const std::string form_start = "\033[2J\033[>5l\n\n";
    EXPECT_EQ(output.compare(before_form.size(), form_start.size(), form_start), 0);
}

TEST_F(TitleMenu, QuitClearsAndShowsTheCursor)
{
    capture_reset();
    // Three line feeds reach item 3, and Enter chooses it.
    capture_keys("\n\n\n\r");
    try {
        run_main_menu("/nowhere/numeria.DAT");
        FAIL() << "the menu returned";
    } catch (const program_exit &end) {
        EXPECT_EQ(end.status, 0);
    }
    const std::string &output = captured_output();
    // Guards the unsigned subtraction below, which would wrap on a shorter output.
    ASSERT_GE(output.size(), QUIT.size());
    EXPECT_EQ(output.substr(output.size() - QUIT.size()), QUIT);
    EXPECT_EQ(capture_keys_left(), 0u);
}

// The title names the file in use, as start-up found it, until the first
// key: the start-up message itself is gone with the title's first write.
struct start_word_case {
    const char *name;
    start_up_finding found;
    std::string path;
    std::string word;  // with its place under the frame
    friend void PrintTo(const start_word_case &c, std::ostream *os) { *os << c.name; }
};

const start_word_case START_WORD_CASES[] = {
    {"read", {FILE_READ, 3}, "/nowhere/numeria.DAT",
     "\033[15;12HDATAFILE(/nowhere/numeria.DAT)を読み込みました（3 人）"},
    {"read_empty", {FILE_READ, 0}, "/nowhere/numeria.DAT",
     "\033[15;12HDATAFILE(/nowhere/numeria.DAT)を読み込みました（0 人）"},
    {"not_there_yet", {FILE_NOT_THERE, 0}, "/nowhere/numeria.DAT",
     "\033[15;16HDATAFILE(/nowhere/numeria.DAT)はまだありません"},
    // 78 bytes, the row's width: the whole path.
    {"a_path_that_just_fits_the_row", {FILE_READ, 3}, "/" + std::string(31, 'd') + "/numeria.DAT",
     "\033[15;2HDATAFILE(/" + std::string(31, 'd') + "/numeria.DAT)を読み込みました（3 人）"},
    {"a_path_too_long_for_the_row", {FILE_READ, 100}, "/" + std::string(60, 'd') + "/numeria.DAT",
     "\033[15;16HDATAFILE(numeria.DAT)を読み込みました（100 人）"},
    {"no_place_for_the_file", {FILE_NOT_THERE, 0}, "",
     "\033[15;11HDATAFILEの場所を決められません（HOMEがないか長すぎます）"},
};

class StartWord : public TitleMenu, public ::testing::WithParamInterface<start_word_case> {
protected:
    void TearDown() override { found_at_start = {}; }
};

TEST_P(StartWord, StandsUnderTheFrameUntilTheFirstKey)
{
    found_at_start = GetParam().found;
    capture_reset();
    capture_keys("\n");
    try {
        run_main_menu(GetParam().path.c_str());
    } catch (const program_exit &end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_PRED_FORMAT2(same_bytes,
                        MENU_START + title_screen(0) + "\033[37m" + GetParam().word + WORD_CLEARED
                            + key_step(0, 1) + QUIT,
                        captured_output());
}

INSTANTIATE_TEST_SUITE_P(Findings, StartWord, ::testing::ValuesIn(START_WORD_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MenuItemLabel, OutsideTheMenuWritesNothing)
{
    capture_reset();
    // Valid indexes are 0 to 3, so these are the nearest values outside.
    print_menu_item(-1);
    print_menu_item(4);
    EXPECT_EQ(captured_output(), "");
    print_menu_item(0);
    // Only the label is written, with no colour or cursor bytes: six spaces and five two-byte
    // Shift-JIS characters make 16.
    EXPECT_EQ(captured_output().size(), 16u);
}

} // namespace
