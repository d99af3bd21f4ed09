/*
 * Runs a whole reading from the picker through its five screens and checks what is drawn, what
 * remains in the shared reading_state and how Escape ends it. The fixture refills the global
 * person table and sets today's date before each of its tests; read then queues the keys, calls
 * run_reading and returns the captured stream. screen_of cuts one screen out of that stream, to be
 * compared as bytes or played into a screen model. Other tests call single screens directly, to
 * see that they leave the state alone and that Escape works between pages.
 */
#include <cstring>
#include <iterator>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "reading/character_and_talent.h"
#include "reading/destiny_tendency.h"
#include "reading/life_cycle_and_vocation.h"
#include "reading/name_tendency.h"
#include "reading/personal_data_screen.h"
#include "reading/reading_screens.h"
#include "reading/reading_sequence.h"
#include "reading/screen_lines.h"
#include "reading_test_support.h"
#include "register/person_table.h"
#include "support/byte_streams.h"
#include "support/capture_stream.h"

namespace {

constexpr int YELLOW = 33;
constexpr int WHITE = 37;

// Overwrites one slot of the person table and leaves person_count alone. The strings are copied
// without a length check, so a name with its terminator must fit the table's field.
void set_person(int slot, const char *family_kanji, const char *given_kanji,
                const char *family_romaji, const char *given_romaji, std::int32_t year,
                std::int32_t month, std::int32_t day)
{
    std::strcpy(person_table.family_kanji[slot], family_kanji);
    std::strcpy(person_table.given_kanji[slot], given_kanji);
    std::strcpy(person_table.family_romaji[slot], family_romaji);
    std::strcpy(person_table.given_romaji[slot], given_romaji);
    person_table.birth_year[slot] = year;
    person_table.birth_month[slot] = month;
    person_table.birth_day[slot] = day;
}

// Slot 0 has a full name and slot 1 no romaji at all, so a test chooses between the ordinary and
// the empty case by the keys it gives the picker. A test may replace a slot before it calls read.
class reading_sequence : public testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&person_table, 0, sizeof person_table);
        set_person(0, "赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
        set_person(1, "空野", "無名", "", "", 1970, 1, 1);
        person_count = 2;
        // The ages in these tests hang on this date. In June 1995 a birthday of 18 December 1969
        // is still to come, so 1995 - 1969 - 1 = 25; one of 1 January 1970 has passed, which gives
        // 25 as well.
        today_year = 1995;
        today_month = 6;
        today_day = 1;
    }

    // Runs a whole reading on the keys and gives back its stream.
    static std::string read(std::string_view keys, int expected_result)
    {
        // The reset comes before the keys are queued, so that output and keys of an earlier run do
        // not mix with this one.
        capture_reset();
        capture_keys(keys);
        // A value no test expects. If the reading is left by the exception, the result stays 99
        // and the comparison below fails too.
        int result = 99;
        try {
            result = run_reading();
        } catch (const program_exit &) {
            ADD_FAILURE() << "the reading waited for more keys than were queued";
        }
        EXPECT_EQ(result, expected_result);
        // Together with the catch above this makes the number of keys exact: one too few throws,
        // and one too many is left over here.
        EXPECT_EQ(capture_keys_left(), 0u);
        return captured_output();
    }

    // The part of the stream from the clear before heading to the next clear.
    static std::string screen_of(const std::string &stream, const std::string &heading)
    {
        // Finds the heading first and then searches backwards for the clear that began its screen.
        // The heading must have a clear somewhere before it; a heading that is absent gives an
        // empty string, which fails the callers' comparisons.
        std::size_t found = stream.find(heading);
        if (found == std::string::npos)
            return "";
        std::size_t start = stream.rfind("\033[2J", found);
        std::size_t end = stream.find("\033[2J", found);
        return stream.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
};

// Follows one person from the picker to the last prompt: the first screen byte by byte, then the
// computed values, then the order of the screens.
TEST_F(reading_sequence, akauma_tarou_shows_personal_data_then_four_screens)
{
    // Enter in the picker, then one key for each of the five screens.
    std::string stream = read("\rabcde", 0);

    std::string expected = "\033[2J\033[37m" + at(32, 1) + "【 個人データ 】";
    expected += "\033[32m" + box_stream({3, 7, 9, 11, 15, 17}) + "\033[37m";
    expected += at(10, 4) + "名前       \033[33m赤馬 太郎 \033[37m（\033[33makauma tarou\033[37m）";
    expected += at(10, 5) + "生年月日   \033[33m1969 \033[37m年 \033[33m12 \033[37m月 "
                            "\033[33m18 \033[37m日 ";
    expected += at(10, 6) + "年齢       \033[33m25 \033[37m歳";
    expected += at(10, 8) + "  誕生数   \033[33m1 \033[37m";
    expected += at(10, 10) + "  姓名数   \033[33m8 \033[37m";
    expected += at(10, 12) + "  運命数";
    expected += at(10, 13) + "    頻出   \033[33m1 ";
    expected += at(10, 14) + "\033[37m    欠落   \033[33m3 5 8 ";
    expected += at(10, 16) + "\033[37m  年齢数   \033[33m8";
    expected += continue_prompt();
    EXPECT_PRED_FORMAT2(same_bytes, expected, screen_of(stream, "【 個人データ 】"));

    // The numbers can be followed by hand. The birth date reduces to 7, 3 and 9, whose sum 19
    // gives 10 and then 1. The age 25 reduces to 7 and the day 18 to 9, so the age number is 7 - 9
    // + 10 = 8. The letter counts below weigh 4 x 1 + 2 x 2 + 2 x 4 + 2 x 6 + 1 x 7 = 35, and 3 +
    // 5 = 8 is the name number.
    EXPECT_EQ(reading_state.age, 25);
    EXPECT_EQ(reading_state.birth_number, 1);
    EXPECT_EQ(reading_state.name_number, 8);
    EXPECT_EQ(reading_state.age_number, 8);
    const std::int16_t counts[] = {4, 2, 0, 2, 0, 2, 1, 0};
    for (int value = 1; value <= 8; ++value)
        EXPECT_EQ(reading_state.letter_counts[value], counts[value - 1]) << "value " << value;
    // Value 1 occurs four times, more often than the others, and 3, 5 and 8 do not occur. Both
    // lists are closed by a 0, so the entry after the last number is checked as well.
    EXPECT_EQ(reading_state.frequent_numbers[0], 1);
    EXPECT_EQ(reading_state.frequent_numbers[1], 0);
    EXPECT_EQ(reading_state.missing_numbers[0], 3);
    EXPECT_EQ(reading_state.missing_numbers[1], 5);
    EXPECT_EQ(reading_state.missing_numbers[2], 8);
    EXPECT_EQ(reading_state.missing_numbers[3], 0);

    // The result screens follow in their order, each from a cleared screen,
    // and the last prompt speaks of the title.
    const char *titles[] = {"【 個人データ 】", "【 誕生数で見る性格 】", "【 運命傾向 】",
                            "【 年齢数で見るライフサイクル 】", "【 姓名数による傾向 】"};
    // Each search starts at the title found before, so the titles have to appear in this order and
    // not merely somewhere in the stream.
    std::size_t previous = 0;
    for (const char *title : titles) {
        std::size_t found = stream.find(title, previous);
        ASSERT_NE(found, std::string::npos) << title;
        EXPECT_LT(stream.rfind("\033[2J", found), found);
        // A clear must lie between this title and the one before. For the first title previous is
        // 0, so its clear may not be the very start of the stream: the picker's output comes
        // first.
        EXPECT_GT(stream.rfind("\033[2J", found), previous) << title;
        previous = found;
    }
    EXPECT_EQ(stream.substr(stream.size() - title_prompt().size()), title_prompt());
    const pc98_screen &tendency = played(screen_of(stream, "【 姓名数による傾向 】"));
    EXPECT_TRUE(shows(tendency, 32, 4, "  2 男性的(Male)"));
}

// With no letters every count is 0. The highest count is then 0 too, so all eight values are both
// frequent and missing. The destiny screen takes the keys k, k and c, two for its pauses and one
// for its end.
TEST_F(reading_sequence, empty_romaji_names_give_name_number_0_and_every_value_missing)
{
    // Down and Enter in the picker; the destiny screen pauses twice.
    std::string stream = read("\n\rabkkcde", 0);
    const pc98_screen &screen = played(screen_of(stream, "【 個人データ 】"));

    EXPECT_TRUE(shows(screen, 10, 4, "名前       空野 無名 （ ）"));
    // The label and the name fill columns 10 to 30. The opening parenthesis takes 31 and 32, the
    // space between the two empty names is at 33 and the closing parenthesis starts at 34, so only
    // the space is yellow.
    EXPECT_EQ(screen_colour(screen, 32, 4), WHITE);
    EXPECT_EQ(screen_colour(screen, 33, 4), YELLOW);
    EXPECT_EQ(screen_colour(screen, 34, 4), WHITE);
    EXPECT_TRUE(shows(screen, 10, 10, "  姓名数   0 "));
    EXPECT_TRUE(shows(screen, 10, 13, "    頻出   1 2 3 4 5 6 7 8 "));
    EXPECT_TRUE(shows(screen, 10, 14, "    欠落   1 2 3 4 5 6 7 8 "));
    EXPECT_EQ(screen_colour(screen, 10, 14), WHITE);
    EXPECT_EQ(screen_colour(screen, 21, 14), YELLOW);
    EXPECT_EQ(reading_state.name_number, 0);
    EXPECT_EQ(reading_state.age, 25);
}

// A full reading comes first so that the state holds real values; with an empty state, a picker
// that wrongly cleared it would go unnoticed.
TEST_F(reading_sequence, escape_in_the_picker_clears_the_screen_and_keeps_the_reading_state)
{
    read("\rabcde", 0);
    reading_values before;
    // Copied as raw bytes, padding included, because memcmp compares the padding as well and a
    // member-wise copy need not preserve it.
    std::memcpy(&before, &reading_state, sizeof before);

    std::string stream = read("\033", -1);
    ASSERT_GE(stream.size(), 4u);
    EXPECT_EQ(stream.substr(stream.size() - 4), "\033[2J");
    EXPECT_EQ(stream.find("【 個人データ 】"), std::string::npos);
    EXPECT_EQ(std::memcmp(&before, &reading_state, sizeof before), 0);
}

// Born on 1 January 1998 and read in June 1995: that year's birthday has passed, so the age is
// 1995 - 1998 = -3 with nothing more taken off.
TEST_F(reading_sequence, a_negative_age_keeps_its_minus_sign)
{
    set_person(0, "未来", "人", "mirai", "hito", 1998, 1, 1);
    std::string stream = read("\rabcde", 0);
    const pc98_screen &screen = played(screen_of(stream, "【 個人データ 】"));
    EXPECT_TRUE(shows(screen, 10, 6, "年齢       -3 歳"));
    EXPECT_TRUE(shows(screen, 10, 5, "生年月日   1998 年 1 月 1 日 "));
}

TEST_F(reading_sequence, all_eight_values_present_leave_the_missing_row_with_its_label_alone)
{
    // a 1, b 2, c 3, d 4, e 5, u 6, o 7, f 8: every value occurs once, so
    // all eight are frequent and the destiny screen pauses once.
    set_person(0, "全部", "有", "abcde", "uof", 1969, 12, 18);
    std::string stream = read("\rabkcde", 0);
    const pc98_screen &screen = played(screen_of(stream, "【 個人データ 】"));
    EXPECT_TRUE(shows(screen, 10, 14, "    欠落   "));
    // The label ends at column 20, and the 51 columns from 21 to 71 reach to the end of the box.
    EXPECT_TRUE(screen_blank(screen, 21, 14, 51));
    EXPECT_EQ(reading_state.missing_numbers[0], 0);
}

// A screen's name for run_screen with exactly the keys it needs. With both lists full the destiny
// screen runs over three pages and so needs three keys, the others one.
struct untouched_case {
    const char *name;
    const char *keys;
    friend void PrintTo(const untouched_case &c, std::ostream *os) { *os << c.name; }
};

const untouched_case UNTOUCHED_CASES[] = {
    {"character_and_talent", "k"},
    {"destiny_tendency", "kkk"},
    {"life_cycle_and_vocation", "k"},
    {"name_tendency", "k"},
};

class result_screens : public testing::TestWithParam<untouched_case> {};

// Fills every list and gives each number a value of its own before a single screen runs, then
// compares the whole state byte by byte, so a change to any field shows.
TEST_P(result_screens, leave_the_reading_state_as_it_was)
{
    set_reading_state({0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8});
    reading_state.age = 25;
    reading_state.birth_number = 11;
    reading_state.name_number = 22;
    reading_state.age_number = 8;
    reading_values before;
    std::memcpy(&before, &reading_state, sizeof before);
    run_screen(GetParam().name, GetParam().keys);
    EXPECT_EQ(std::memcmp(&before, &reading_state, sizeof before), 0);
}

INSTANTIATE_TEST_SUITE_P(screens, result_screens, testing::ValuesIn(UNTOUCHED_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// In the order in which the reading shows them, as the Escape test uses the index of a title as
// the number of its screen.
const char *const READING_TITLES[] = {"【 個人データ 】", "【 誕生数で見る性格 】", "【 運命傾向 】",
                                      "【 年齢数で見るライフサイクル 】", "【 姓名数による傾向 】"};
static_assert(std::size(READING_TITLES) == READING_SCREENS, "a title for each screen of the reading");

// Takes the parameter interface alone, because the fixture already derives from testing::Test and
// TestWithParam would bring in a second copy of that base.
class escape_on_a_screen : public reading_sequence, public testing::WithParamInterface<int> {};

// The name line within the box: a romaji too long for it gives way to "…"
// before the closing parenthesis, which stays at the border; the printouts
// take the line whole.
struct name_line_case {
    const char *name;
    const char *family_kanji;
    const char *given_kanji;
    std::string family_romaji;
    std::string given_romaji;
    std::string romaji_shown;  // from the opening parenthesis on
    friend void PrintTo(const name_line_case &c, std::ostream *os) { *os << c.name; }
};

// Has to stand above the table below, which keeps pointers into it: objects of one source file are
// initialised in order, and these pointers must stay valid while the tests run. Seven kanji take
// 14 columns.
const std::string SEVEN_KANJI = "長谷川長谷川長";

// Of the 62 columns the label takes 11 and the two parentheses 4. The short name with its spaces
// takes 10, which leaves 37, just enough for 18 + 1 + 18 letters. Once the romaji is longer, "…"
// needs 2 columns and 35 remain: 18 + 1 + 16. The long name takes 30 and leaves 17, or 15 with the
// mark. In the last case 14 letters and the space use these up, so the space is dropped along with
// the given romaji.
const name_line_case NAME_LINE_CASES[] = {
    {"fits_to_the_border", "赤馬", "太郎", std::string(18, 'f'), std::string(18, 'g'),
     "\033[37m（\033[33m" + std::string(18, 'f') + " " + std::string(18, 'g') + "\033[37m）"},
    {"one_letter_over", "赤馬", "太郎", std::string(18, 'f'), std::string(19, 'g'),
     "\033[37m（\033[33m" + std::string(18, 'f') + " " + std::string(16, 'g') + "\033[37m…）"},
    {"thirty_one_and_thirty_one", "赤馬", "太郎", std::string(31, 'f'), std::string(31, 'g'),
     "\033[37m（\033[33m" + std::string(31, 'f') + " " + std::string(3, 'g') + "\033[37m…）"},
    {"the_family_romaji_cut", SEVEN_KANJI.c_str(), SEVEN_KANJI.c_str(), std::string(31, 'f'),
     "g", "\033[37m（\033[33m" + std::string(15, 'f') + "\033[37m…）"},
    {"no_room_for_a_letter_of_the_given_romaji", SEVEN_KANJI.c_str(), SEVEN_KANJI.c_str(),
     std::string(14, 'f'), "ggg", "\033[37m（\033[33m" + std::string(14, 'f') + "\033[37m…）"},
};

class name_line_in_the_box : public reading_sequence,
                             public testing::WithParamInterface<name_line_case> {};

// Compares two forms of the same name line, the one drawn in the box and the one built for the
// printouts, so that shortening the first cannot shorten the second.
TEST_P(name_line_in_the_box, ends_inside_the_frame)
{
    const name_line_case &c = GetParam();
    set_person(0, c.family_kanji, c.given_kanji, c.family_romaji.c_str(), c.given_romaji.c_str(),
               1969, 12, 18);
    const std::string stream = read("\r\033", 0);
    const std::size_t start = stream.find(at(10, 4));
    ASSERT_NE(start, std::string::npos);
    // The name line runs from its own cursor address to that of the row below, colour changes
    // included.
    const std::string line = stream.substr(start, stream.find(at(10, 5)) - start);
    EXPECT_EQ(line, at(10, 4) + "名前       \033[33m" + c.family_kanji + " " + c.given_kanji + " "
                        + c.romaji_shown);
    // Shift-JIS takes as many columns as bytes: the line stops at the border.
    const std::string text = std::regex_replace(line.substr(at(10, 4).size()), std::regex("\033\\[[0-9]+m"), "");
    // The colour sequences were removed first, since they take bytes in the stream but no columns
    // on the screen.
    EXPECT_LE(text.size(), 62u);

    // Starts empty, so the name line is the first one added and can be read from index 0. Its
    // pieces are joined without their colours.
    screen_lines printed{};
    personal_data_lines(printed, 0);
    std::string whole;
    for (int piece = 0; piece < printed.lines[0].piece_count; ++piece)
        whole.append(piece_text(printed.lines[0], printed.lines[0].pieces[piece]),
                     piece_length(printed.lines[0].pieces[piece]));
    EXPECT_EQ(whole, std::string("名前       ") + c.family_kanji + " " + c.given_kanji + " （"
                         + c.family_romaji + " " + c.given_romaji + "）");
}

INSTANTIATE_TEST_SUITE_P(romaji, name_line_in_the_box, testing::ValuesIn(NAME_LINE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Escape on screen n ends the reading there: no later screen is drawn, and
// the stream ends with that screen's prompt, as it does after any key.
TEST_P(escape_on_a_screen, ends_the_reading)
{
    const int escaped = GetParam();
    // The first key chooses the person, each k leaves one screen and Escape meets the screen under
    // test. For 2 the keys are Enter, k, k, Escape. One key per screen is enough because this
    // person's short lists do not make the destiny screen pause.
    std::string keys = "\r" + std::string(static_cast<std::size_t>(escaped), 'k') + "\033";
    std::string stream = read(keys, 0);
    for (int screen = 0; screen < READING_SCREENS; ++screen)
        EXPECT_EQ(stream.find(READING_TITLES[screen]) != std::string::npos, screen <= escaped)
            << READING_TITLES[screen];
    // The last screen closes with a different prompt from the others, so the expected ending
    // depends on where Escape was pressed.
    const std::string prompt = escaped == READING_SCREENS - 1 ? title_prompt() : continue_prompt();
    ASSERT_GE(stream.size(), prompt.size());
    EXPECT_EQ(stream.substr(stream.size() - prompt.size()), prompt);
}

// The end of the range is excluded, so the parameters run from the first screen to the last and
// follow READING_SCREENS when it changes.
INSTANTIATE_TEST_SUITE_P(screens, escape_on_a_screen, testing::Range(0, READING_SCREENS),
                         [](const auto &info) { return std::string("screen_") + std::to_string(info.param); });

// The pause between the pages of a long list takes Escape too: the next
// page is not drawn.
TEST(escape_between_pages, ends_the_destiny_screen)
{
    // Eight frequent and eight missing values fill three pages, so the first key is asked for at a
    // pause and not at the end of the screen.
    set_reading_state({0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8});
    const std::string all = run_screen("destiny_tendency", "kkk");
    const std::string escaped = run_screen("destiny_tendency", "\033");
    EXPECT_LT(escaped.size(), all.size());
    // What was drawn before Escape must be an unaltered beginning of the full stream. The size
    // check before it is needed, as two equal streams would pass this one.
    EXPECT_EQ(all.substr(0, escaped.size()), escaped);
}

} // namespace
