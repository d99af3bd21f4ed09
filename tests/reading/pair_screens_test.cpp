#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reading/pair_reading.h"
#include "reading/pair_screens.h"
#include "reading/pair_sequence.h"
#include "reading_test_support.h"
#include "register/person_table.h"
#include "support/capture_stream.h"

namespace {

struct pair_person {
    const char *family_kanji;
    const char *given_kanji;
    const char *family_romaji;
    const char *given_romaji;
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};

// Slots 0 and 1, read on 2027-01-03.
void set_pair(const pair_person &first, const pair_person &second)
{
    std::memset(&person_table, 0, sizeof person_table);
    int slot = 0;
    for (const pair_person &person : {first, second}) {
        std::strcpy(person_table.family_kanji[slot], person.family_kanji);
        std::strcpy(person_table.given_kanji[slot], person.given_kanji);
        std::strcpy(person_table.family_romaji[slot], person.family_romaji);
        std::strcpy(person_table.given_romaji[slot], person.given_romaji);
        person_table.birth_year[slot] = person.year;
        person_table.birth_month[slot] = person.month;
        person_table.birth_day[slot] = person.day;
        ++slot;
    }
    person_count = 2;
    today_year = 2027;
    today_month = 1;
    today_day = 3;
}

std::string line_text(const screen_line &line)
{
    std::string text;
    for (int index = 0; index < line.piece_count; ++index)
        for (std::int32_t time = 0; time < line.pieces[index].repeat; ++time)
            text.append(piece_text(line, line.pieces[index]), piece_length(line.pieces[index]));
    return text;
}

// The text of the line that starts at (column, row) of page, or "(none)".
std::string text_at(const reading_screen_lines &screen, int column, int row, int page = 1)
{
    for (int index = 0; index < screen.lines.count; ++index) {
        const screen_line &line = screen.lines.lines[index];
        if (line.column == column && line.row == row && line.page == page)
            return line_text(line);
    }
    return "(none)";
}

pair_reading reading;
reading_screen_lines screen;

void collect(int number, bool within_box = false)
{
    compute_pair_reading(0, 1, reading);
    collect_pair_screen(number, reading, screen, within_box);
}

// 赤馬 太郎 (akauma tarou: tallies 4 2 0 2 0 2 1 0, frequent 1, missing
// 3 5 8) and 後藤 駿 (goto shun: tallies 0 0 2 1 2 1 2 0, frequent 3 5 7,
// missing 1 2 8); the birth numbers worked out as in the reading.
constexpr pair_person AKAUMA_1 = {"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18};   // 7 3 9: 739 -> 1
constexpr pair_person AKAUMA_4 = {"赤馬", "太郎", "akauma", "tarou", 1969, 2, 22};    // 7 2 4: 724 -> 4
constexpr pair_person AKAUMA_11 = {"赤馬", "太郎", "akauma", "tarou", 1969, 12, 29};  // the day 29 -> 11
constexpr pair_person AKAUMA_22 = {"赤馬", "太郎", "akauma", "tarou", 1975, 7, 4};    // the year 1975 -> 22
constexpr pair_person AOKI_1 = {"青木", "次郎", "akauma", "tarou", 1969, 12, 18};
constexpr pair_person HANAKO_1 = {"", "花子", "akauma", "tarou", 1969, 12, 18};   // no family name
constexpr pair_person GOTO_7 = {"後藤", "駿", "goto", "shun", 1969, 1, 8};            // 7 1 8: 718 -> 7
constexpr pair_person SATO_11 = {"佐藤", "美咲", "sato", "misaki", 2009, 1, 1};       // the year 2009 -> 11
constexpr pair_person NOBODY_0 = {"無", "名", "", "", 0, 0, 0};                       // 0 0 0: 0

struct character_case {
    const char *name;
    pair_person first;
    pair_person second;
    const char *number_line;
    const char *first_line;
    const char *second_line;
};

const character_case CHARACTERS[] = {
    {"one_and_seven", AKAUMA_1, GOTO_7, "  相性数  8  （誕生数 1 + 7 = 8）",
     "    情熱的　積極的　大胆　", "    現実的　自信家　支配的　横柄　"},
    {"a_sum_of_eleven_stays", AKAUMA_4, GOTO_7, "  相性数  11  （誕生数 4 + 7 = 11）",
     "    有能　卓越した才能　", "    豊かな霊感　理想主義的　自己中心　"},
    {"eleven_and_eleven_give_twenty_two", AKAUMA_11, SATO_11, "  相性数  22  （誕生数 11 + 11 = 22）",
     "    有能　力強い意志力　", "    理想主義　強い意志力　短気　"},
    {"twenty_two_and_seven_reduce_to_eleven", AKAUMA_22, GOTO_7, "  相性数  11  （誕生数 22 + 7 = 29 → 11）",
     "    有能　卓越した才能　", "    豊かな霊感　理想主義的　自己中心　"},
    {"a_number_without_a_text", NOBODY_0, NOBODY_0, "  相性数  0  （誕生数 0 + 0 = 0）",
     "**** Data Nothing ****", "(none)"},
};

class pair_character : public testing::TestWithParam<character_case> {};

TEST_P(pair_character, shows_the_compatibility_number_its_working_and_its_character_lines)
{
    set_pair(GetParam().first, GetParam().second);
    collect(1);
    EXPECT_EQ(text_at(screen, 29, 1), "【 二人の関係の性格 】");
    EXPECT_EQ(text_at(screen, 10, 4), GetParam().number_line);
    EXPECT_EQ(text_at(screen, 10, 6), GetParam().first_line);
    EXPECT_EQ(text_at(screen, 10, 8), GetParam().second_line);
}

INSTANTIATE_TEST_SUITE_P(pair_screens, pair_character, testing::ValuesIn(CHARACTERS),
                         [](const auto &info) { return std::string(info.param.name); });

// Each person's numbers in a column of their own, as the personal data
// screen shows one person's: ages on 2027-01-03 of 57 (1969-12-18, the
// birthday still to come) and 57 (1969-01-08), age numbers from the age
// digit 5 + 7 = 12 -> 3 and the day digits 9 and 8: 3 - 9 + 10 = 4 and
// 3 - 8 + 10 = 5.
TEST(pair_screens, side_by_side_show_each_persons_numbers_in_its_column)
{
    set_pair(AKAUMA_1, GOTO_7);
    collect(0);
    EXPECT_EQ(text_at(screen, 32, 1), "【 二人の相性 】");
    const std::vector<std::pair<int, std::vector<std::string>>> rows = {
        {4, {"名前       ", "赤馬 太郎", "後藤 駿"}},
        {5, {"ローマ字   ", "akauma tarou", "goto shun"}},
        {6, {"年齢       ", "57 歳", "57 歳"}},
        {8, {"  誕生数   ", "1", "7"}},
        {10, {"  姓名数   ", "8", "4"}},
        {13, {"    頻出   ", "1 ", "3 5 7 "}},
        {14, {"    欠落   ", "3 5 8 ", "1 2 8 "}},
        {16, {"  年齢数   ", "4", "5"}},
    };
    for (const auto &[row, texts] : rows) {
        EXPECT_EQ(text_at(screen, 10, row), texts[0]) << "row " << row;
        EXPECT_EQ(text_at(screen, 21, row), texts[1]) << "row " << row;
        EXPECT_EQ(text_at(screen, 47, row), texts[2]) << "row " << row;
    }
}

// On the screen a name longer than its column ends in "…" inside it; the
// printouts show it whole.
TEST(pair_screens, names_too_long_for_their_column_are_cut_only_on_the_screen)
{
    pair_person long_name = GOTO_7;
    long_name.family_romaji = "abcdefghijklmnopqrstuvwxyzabcde";
    set_pair(AKAUMA_1, long_name);
    collect(0, true);
    EXPECT_EQ(text_at(screen, 47, 5), "abcdefghijklmnopqrstuvw…");
    collect(0, false);
    EXPECT_EQ(text_at(screen, 47, 5), "abcdefghijklmnopqrstuvwxyzabcde shun");
}

struct complement_lines_case {
    const char *name;
    pair_person first;
    pair_person second;
    std::vector<std::pair<int, std::string>> lines;  // column and text, from row 4 on
};

const complement_lines_case COMPLEMENT_LINES[] = {
    {"both_ways",
     AKAUMA_1,
     GOTO_7,
     {{11, "赤馬さんの欠落 3 5 を後藤さんの頻出 3 5 が補います"},
      {14, "世俗的な楽しみに恵まれ社交性豊か。多彩な運命。"},
      {14, "多彩な経験をし、移動や旅行の多いダイナミックな運命。"},
      {11, "後藤さんの欠落 1 を赤馬さんの頻出 1 が補います"},
      {14, "願望達成。地位と名誉の獲得。独立と出世。新境地を開く"},
      {11, "二人とも頻出の数はありません"},
      {11, "二人とも欠落 8 "},
      {14, "野心達成に障害がある。"}}},
    {"called_by_the_given_name_without_a_family_name",
     HANAKO_1,
     GOTO_7,
     {{11, "花子さんの欠落 3 5 を後藤さんの頻出 3 5 が補います"},
      {14, "世俗的な楽しみに恵まれ社交性豊か。多彩な運命。"},
      {14, "多彩な経験をし、移動や旅行の多いダイナミックな運命。"},
      {11, "後藤さんの欠落 1 を花子さんの頻出 1 が補います"},
      {14, "願望達成。地位と名誉の獲得。独立と出世。新境地を開く"},
      {11, "二人とも頻出の数はありません"},
      {11, "二人とも欠落 8 "},
      {14, "野心達成に障害がある。"}}},
    {"nothing_to_complement",
     AKAUMA_1,
     AOKI_1,
     {{11, "赤馬さんの欠落を青木さんの頻出が補う数はありません"},
      {11, "青木さんの欠落を赤馬さんの頻出が補う数はありません"},
      {11, "二人とも頻出 1 "},
      {14, "願望達成。地位と名誉の獲得。独立と出世。新境地を開く"},
      {11, "二人とも欠落 3 5 8 "},
      {14, "質素で地味、堅実な運命。"},
      {14, "狭い世界、変動なき運命。"},
      {14, "野心達成に障害がある。"}}},
};

class pair_complement_lines : public testing::TestWithParam<complement_lines_case> {};

TEST_P(pair_complement_lines, tell_what_each_fills_in_the_other_and_what_both_share)
{
    set_pair(GetParam().first, GetParam().second);
    collect(2);
    EXPECT_EQ(text_at(screen, 32, 1), "【 補い合う数 】");
    int row = 4;
    for (const auto &[column, text] : GetParam().lines) {
        EXPECT_EQ(text_at(screen, column, row), text) << "row " << row;
        ++row;
    }
    EXPECT_EQ(screen.lines.count, 1 + row - 4) << "the title and the rows, and nothing more";
}

INSTANTIATE_TEST_SUITE_P(pair_screens, pair_complement_lines, testing::ValuesIn(COMPLEMENT_LINES),
                         [](const auto &info) { return std::string(info.param.name); });

// Two persons without letters have every value frequent and missing: four
// lists of eight, 36 rows, over three pages of 16.
TEST(pair_screens, complements_go_on_over_pages_of_sixteen_rows)
{
    set_pair(NOBODY_0, NOBODY_0);
    collect(2);
    EXPECT_EQ(text_at(screen, 11, 4, 1), "無さんの欠落 1 2 3 4 5 6 7 8 を無さんの頻出 1 2 3 4 5 6 7 8 が補います");
    EXPECT_EQ(text_at(screen, 14, 19, 1), "愛情や家庭に恵まれ、芸術に縁多く、物質的にも豊かな運命。");
    EXPECT_EQ(text_at(screen, 14, 4, 2), "学問に縁多く、精神的な事柄、宗教等に傾く運命。");
    EXPECT_EQ(text_at(screen, 11, 15, 2), "二人とも欠落 1 2 3 4 5 6 7 8 ");
    EXPECT_EQ(text_at(screen, 14, 7, 3), "野心達成に障害がある。");
    EXPECT_EQ(text_at(screen, 14, 8, 3), "(none)");
}

// akauma tarou: 4 - 2, 0 - 2, 0 - 2, 1 - 0; goto shun: 0 - 0, 2 - 1,
// 2 - 1, 2 - 0; the last column the first's minus the second's.
TEST(pair_screens, tendencies_of_both_and_their_difference)
{
    set_pair(AKAUMA_1, GOTO_7);
    collect(3);
    EXPECT_EQ(text_at(screen, 26, 1), "【 二人の姓名数による傾向 】");
    EXPECT_EQ(text_at(screen, 18, 4), "赤馬 太郎");
    EXPECT_EQ(text_at(screen, 43, 4), "後藤 駿");
    const std::vector<std::vector<std::string>> rows = {
        {"ＭＦ傾向", "  2 男性的(Male)", "  0 特になし", "  2"},
        {"ＣＱ傾向", " -2 地味(Quiet)", "  1 特になし", " -3"},
        {"ＤＳ傾向", " -2 静的(Static)", "  1 特になし", " -3"},
        {"ＳＭ傾向", "  1 特になし", "  2 精神的(Spiritual)", " -1"},
    };
    int row = 6;
    for (const auto &texts : rows) {
        EXPECT_EQ(text_at(screen, 7, row), texts[0]) << "row " << row;
        EXPECT_EQ(text_at(screen, 18, row), texts[1]) << "row " << row;
        EXPECT_EQ(text_at(screen, 43, row), texts[2]) << "row " << row;
        EXPECT_EQ(text_at(screen, 68, row), texts[3]) << "row " << row;
        row += 2;
    }
}

struct years_case {
    const char *name;
    pair_person first;
    pair_person second;
    std::vector<std::string> rows;  // the first three
};

// From 2027 on, each person's birthday that year, the age it starts and
// the age number of that age and the day of birth.
const years_case YEARS[] = {
    // 後藤 born on 29 February: 1 March in common years. 赤馬: age 58 ->
    // 13 -> 4, day 18 -> 9: 4 - 9 + 10 = 5; 後藤: 39 -> 12 -> 3, day 29 ->
    // 11 -> 2: 3 - 2 + 1 = 2.
    {"a_leap_day_birthday",
     AKAUMA_1,
     {"後藤", "駿", "goto", "shun", 1988, 2, 29},
     {"   2027年   12-18   58歳   5      03-01   39歳   2",
      "   2028年   12-18   59歳   6      02-29   40歳   3",
      "   2029年   12-18   60歳   7      03-01   41歳   4"}},
    // Nine years apart and born on the same day: the same age number in
    // every year, each marked.
    {"the_same_age_number",
     AKAUMA_1,
     {"後藤", "駿", "goto", "shun", 1978, 12, 18},
     {"＊ 2027年   12-18   58歳   5      12-18   49歳   5",
      "＊ 2028年   12-18   59歳   6      12-18   50歳   6",
      "＊ 2029年   12-18   60歳   7      12-18   51歳   7"}},
};

class pair_years : public testing::TestWithParam<years_case> {};

TEST_P(pair_years, show_both_ages_and_age_numbers_and_mark_the_equal_ones)
{
    set_pair(GetParam().first, GetParam().second);
    collect(4);
    EXPECT_EQ(text_at(screen, 32, 1), "【 二人の年表 】");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(text_at(screen, 1, 5 + row), GetParam().rows[row]) << "row " << row;
    EXPECT_NE(text_at(screen, 1, 5 + PAIR_YEARS - 1), "(none)");
    EXPECT_EQ(text_at(screen, 1, 5 + PAIR_YEARS), "(none)");
}

INSTANTIATE_TEST_SUITE_P(pair_screens, pair_years, testing::ValuesIn(YEARS),
                         [](const auto &info) { return std::string(info.param.name); });

// The colour of the first piece of the line at (column, row).
int colour_at(int column, int row)
{
    for (int index = 0; index < screen.lines.count; ++index)
        if (screen.lines.lines[index].row == row && screen.lines.lines[index].column == column)
            return screen.colours[index][0];
    return -1;
}

// The marked years are yellow, the others white.
TEST(pair_screens, marked_years_are_yellow)
{
    set_pair(AKAUMA_1, {"後藤", "駿", "goto", "shun", 1978, 12, 18});
    collect(4);
    EXPECT_EQ(colour_at(1, 5), COLOUR_YELLOW);
    set_pair(AKAUMA_1, GOTO_7);
    collect(4);
    EXPECT_EQ(colour_at(1, 5), COLOUR_WHITE);
}

// The screens one after the other, each after a key; Escape on one ends
// them, the pages of the complements included.
TEST(pair_sequence, any_key_goes_on_and_escape_ends_the_screens)
{
    set_pair(NOBODY_0, NOBODY_0);
    const std::vector<std::pair<std::string, int>> runs = {
        {"xxxxxxx", 7},  // five screens, the complements on three pages
        {"x\033", 2},
        {"xxx\033", 4},  // Escape on the complements' second page
    };
    for (const auto &[keys, clears] : runs) {
        capture_reset();
        capture_keys(keys);
        show_pair(0, 1);
        EXPECT_EQ(capture_keys_left(), 0u) << keys;
        const std::string out = captured_output();
        int count = 0;
        for (std::size_t at = out.find("\033[2J"); at != std::string::npos; at = out.find("\033[2J", at + 1))
            ++count;
        EXPECT_EQ(count, clears) << keys;
    }
}

// The help key shows the pair's keys in the box and is no key that goes on.
TEST(pair_sequence, the_help_key_shows_the_pairs_keys_and_goes_on_after_another_key)
{
    set_pair(AKAUMA_1, GOTO_7);
    capture_reset();
    capture_keys("?x\033");
    show_pair(0, 1);
    EXPECT_EQ(capture_keys_left(), 0u);
    const std::string out = captured_output();
    EXPECT_NE(out.find(":人物の選択に戻る"), std::string::npos);
    // The help box's key closed it; "\033" then left the first screen.
    EXPECT_EQ(out.find("【 二人の関係の性格 】"), std::string::npos);
}

} // namespace
