// The person picker as a terminal shows it: frame, rows, highlight, pages.
#include <iconv.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "registration_form_check.h"
#include "screen_harness.h"
#include "support/japanese_locales.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

constexpr int LIST_COLUMN = 15;
constexpr int LIST_FIRST_ROW = 3;
constexpr int PAGE_ROWS = 15;
constexpr int ROW_WIDTH = 51;
const char HEADING[] = "【 誰を占うの？ 】";

// Person i is 姓i 名i, born (1950 + i)/(i % 12 + 1)/(i % 28 + 1).
std::string family_of(int index)
{
    return "姓" + std::to_string(index);
}

std::string given_of(int index)
{
    return "名" + std::to_string(index);
}

std::string person_file_of(int count)
{
    std::string lines;
    for (int index = 0; index < count; ++index)
        lines += person_line(family_of(index), given_of(index), "sei", "mei", 1950 + index,
                             index % 12 + 1, index % 28 + 1);
    return to_sjis(lines);
}

std::string padded_left(const std::string &text, int width)
{
    int length = static_cast<int>(to_sjis(text).size());
    return length < width ? std::string(width - length, ' ') + text : text;
}

std::string padded_right(const std::string &text, int width)
{
    int length = static_cast<int>(to_sjis(text).size());
    return length < width ? text + std::string(width - length, ' ') : text;
}

// A list row as the console shows it: " %3d %-16s %-16s  %4ld/%2ld/%2ld ",
// in row `index` for the person numbered `person` in the file.
std::string person_row(int index, int person)
{
    return " " + padded_left(std::to_string(index + 1), 3) + " "
        + padded_right(family_of(person), 16) + " " + padded_right(given_of(person), 16) + "  "
        + padded_left(std::to_string(1950 + person), 4) + "/"
        + padded_left(std::to_string(person % 12 + 1), 2) + "/"
        + padded_left(std::to_string(person % 28 + 1), 2) + " ";
}

std::vector<int> first_persons(int count)
{
    std::vector<int> persons;
    for (int index = 0; index < count; ++index)
        persons.push_back(index);
    return persons;
}

// The key help under the frame, in two rows centred on it: the keys green,
// what they do white.
struct help_row {
    int row;
    int column;
    std::vector<std::pair<std::string, int>> pieces;
};
const std::vector<help_row> KEY_HELP = {
    {20, 2, {{"Enter", COLOUR_GREEN}, {":占う", COLOUR_WHITE}, {"  E", COLOUR_GREEN}, {":修正", COLOUR_WHITE},
             {"  Del/D", COLOUR_GREEN}, {":削除", COLOUR_WHITE}, {"  /", COLOUR_GREEN}, {":検索", COLOUR_WHITE},
             {"  n", COLOUR_GREEN}, {":次を検索", COLOUR_WHITE}, {"  K", COLOUR_GREEN}, {":内訳", COLOUR_WHITE},
             {"  T", COLOUR_GREEN}, {":年表", COLOUR_WHITE}, {"  Esc", COLOUR_GREEN}, {":戻る", COLOUR_WHITE}}},
    {21, 13, {{"↑↓", COLOUR_GREEN}, {":選ぶ", COLOUR_WHITE}, {"  PgUp/PgDn", COLOUR_GREEN}, {":ページ", COLOUR_WHITE},
              {"  Home/End", COLOUR_GREEN}, {":最初/最後", COLOUR_WHITE}, {"  A", COLOUR_GREEN}, {":相性", COLOUR_WHITE}}},
};
const std::vector<help_row> SEARCH_KEY_HELP = {
    {21, 28, {{"Enter", COLOUR_GREEN}, {":決める", COLOUR_WHITE}, {"  Esc", COLOUR_GREEN}, {":やめる", COLOUR_WHITE}}},
};
constexpr int HELP_ROW = 20;
constexpr int QUESTION_COLUMN = 22;
// The deletion question names the person by the names of its list row.
std::string delete_question(const std::string &family, const std::string &given)
{
    return "この人（" + family + " " + given + "）を削除しますか？(Y/N):";
}

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

testing::AssertionResult help_rows_shown(const emulated_screen &screen, const std::vector<help_row> &rows)
{
    for (const help_row &shown : rows) {
        int column = shown.column;
        for (const auto &[text, colour] : shown.pieces) {
            if (!screen.shows(column, shown.row, text))
                return testing::AssertionFailure() << "\"" << text << "\" at column " << column;
            for (int at = column; at < column + static_cast<int>(to_sjis(text).size()); ++at)
                // The right half of a wide character has no colour of its own.
                if (screen.cell(at, shown.row) != " " && !screen.cell(at, shown.row).empty()
                    && (screen.foreground(at, shown.row) != colour || screen.reversed(at, shown.row)))
                    return testing::AssertionFailure() << "\"" << text << "\" in colour " << colour;
            column += static_cast<int>(to_sjis(text).size());
        }
        for (int at = column; at < screen.columns(); ++at)
            if (screen.cell(at, shown.row) != " " && !screen.cell(at, shown.row).empty())
                return testing::AssertionFailure() << "something after the key help on row " << shown.row;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult key_help_shown(const emulated_screen &screen)
{
    return help_rows_shown(screen, KEY_HELP);
}

// The bottom edge with the page and the count on it, in white.
testing::AssertionResult page_indicator_shown(const emulated_screen &screen, int page, int pages,
                                              int persons)
{
    const std::string indicator = " " + std::to_string(page) + "/" + std::to_string(pages) + "ページ  "
        + std::to_string(persons) + "人 ";
    const int width = static_cast<int>(to_sjis(indicator).size());
    const int column = 65 - width;
    const std::string edge = "+" + std::string(column - 15, '-') + indicator + "-+";
    if (!screen.shows(14, 19, edge))
        return testing::AssertionFailure() << "the bottom edge \"" << edge << "\"";
    for (int at = column + 1; at < column + width - 1; ++at)
        if (screen.cell(at, 19) != " " && screen.foreground(at, 19) != COLOUR_WHITE)
            return testing::AssertionFailure() << "the indicator white at column " << at;
    return testing::AssertionSuccess();
}

// The picker as it should stand: the heading, the green frame, the key help,
// the page from page_top of the persons listed (their numbers in the file
// that person_file_of writes) with row `highlighted` reversed (-1: none) and
// the others white.
testing::AssertionResult picker_shown(const emulated_screen &screen, const std::vector<int> &listed,
                                      int page_top, int highlighted, bool with_key_help = true)
{
    const int persons = static_cast<int>(listed.size());
    auto failure = [&](const std::string &what) {
        return testing::AssertionFailure() << what << "\n" << screen.describe();
    };
    if (!screen.shows(30, 0, HEADING) || screen.foreground(30, 0) != COLOUR_WHITE)
        return failure("the white heading at (30, 0)");
    const std::string border = "+" + std::string(51, '-') + "+";
    if (!screen.shows(14, 2, border))
        return failure("the border on row 2");
    if (testing::AssertionResult edge =
            page_indicator_shown(screen, page_top / PAGE_ROWS + 1, (persons + PAGE_ROWS - 1) / PAGE_ROWS, persons);
        !edge)
        return failure(edge.message());
    for (int row = 2; row <= 19; ++row) {
        for (int column : {14, 66}) {
            if (screen.foreground(column, row) != COLOUR_GREEN || screen.reversed(column, row))
                return failure("green frame at (" + std::to_string(column) + ", "
                               + std::to_string(row) + ")");
        }
        if (row >= 3 && row <= 18 && (screen.cell(14, row) != "|" || screen.cell(66, row) != "|"))
            return failure("the sides on row " + std::to_string(row));
    }
    if (screen.text(LIST_COLUMN, 18, ROW_WIDTH) != std::string(ROW_WIDTH, ' '))
        return failure("row 18 empty");
    for (int row = 0; row < PAGE_ROWS; ++row) {
        int index = page_top + row;
        int screen_row = LIST_FIRST_ROW + row;
        std::string expected = index < persons ? person_row(index, listed[index]) : std::string(ROW_WIDTH, ' ');
        if (screen.text(LIST_COLUMN, screen_row, ROW_WIDTH) != expected)
            return failure("row " + std::to_string(row) + " shows \"" + expected + "\"");
        bool reversed = row == highlighted;
        int last = LIST_COLUMN + (index < persons ? ROW_WIDTH : ROW_WIDTH - 1) - 1;
        for (int column : {LIST_COLUMN, LIST_COLUMN + 5, last}) {
            if (screen.reversed(column, screen_row) != reversed
                || (!reversed && screen.foreground(column, screen_row) != COLOUR_WHITE))
                return failure("row " + std::to_string(row) + (reversed ? " reversed" : " plain white")
                               + " at column " + std::to_string(column));
        }
    }
    if (screen.cursor_visible())
        return failure("the cursor hidden");
    if (!with_key_help)
        return testing::AssertionSuccess();
    if (testing::AssertionResult help = key_help_shown(screen); !help)
        return failure("the key help: " + std::string(help.message()));
    return testing::AssertionSuccess();
}

// The search line in the key help's rows: the green label, the text typed
// in yellow, the white word when no one matches, the line's keys under it.
testing::AssertionResult search_line_shown(const emulated_screen &screen, const std::string &text,
                                           bool no_match)
{
    const std::string line = "検索:" + text + (no_match ? "  見つかりません" : "");
    if (screen.row_text(HELP_ROW) != std::string(14, ' ') + line)
        return testing::AssertionFailure() << "the search line \"" << line << "\"";
    if (screen.foreground(14, HELP_ROW) != COLOUR_GREEN
        || (!text.empty() && screen.foreground(19, HELP_ROW) != COLOUR_YELLOW))
        return testing::AssertionFailure() << "the search line's colours";
    if (no_match && screen.foreground(19 + static_cast<int>(to_sjis(text).size()) + 2, HELP_ROW) != COLOUR_WHITE)
        return testing::AssertionFailure() << "見つかりません in white";
    return help_rows_shown(screen, SEARCH_KEY_HELP);
}

testing::AssertionResult wait_for_picker(screen_session &app, const std::vector<int> &listed,
                                         int page_top, int highlighted)
{
    testing::AssertionResult last = testing::AssertionFailure();
    testing::AssertionResult waited = app.wait_until(
        [&] {
            last = picker_shown(app.screen(), listed, page_top, highlighted);
            return static_cast<bool>(last);
        },
        "the picker on page " + std::to_string(page_top) + " with row "
            + std::to_string(highlighted) + " highlighted");
    if (!waited)
        return waited << "\nlast difference: " << last.message();
    return waited;
}

// The highlight on person index of the hundred, the search line open.
testing::AssertionResult wait_for_search(screen_session &app, int index, const std::string &text,
                                         bool no_match = false)
{
    testing::AssertionResult last = testing::AssertionFailure();
    return app.wait_until(
        [&] {
            last = picker_shown(app.screen(), first_persons(100), index / PAGE_ROWS * PAGE_ROWS,
                                index % PAGE_ROWS, false);
            if (last)
                last = search_line_shown(app.screen(), text, no_match);
            return static_cast<bool>(last);
        },
        "the search line \"" + text + "\" and person " + std::to_string(index + 1) + " highlighted")
        << "\nlast difference: " << last.message();
}

testing::AssertionResult wait_for_picker(screen_session &app, int persons, int page_top,
                                         int highlighted)
{
    return wait_for_picker(app, first_persons(persons), page_top, highlighted);
}

// Starts the program with `persons` in its file and opens the picker.
testing::AssertionResult open_picker(screen_session &app, int persons)
{
    if (testing::AssertionResult chosen = choose_reading_item(app); !chosen)
        return chosen;
    return wait_for_picker(app, persons, 0, 0);
}

session_options with_persons(int persons)
{
    session_options options;
    options.person_file = person_file_of(persons);
    return options;
}

std::string repeated(const char *key, int count)
{
    std::string keys;
    for (int index = 0; index < count; ++index)
        keys += key;
    return keys;
}

// Keys sent together, then the page and row they lead to.
struct picker_step {
    std::string keys;
    int page_top;
    int highlighted;
};

struct paging_case {
    const char *name;
    int persons;
    std::vector<picker_step> steps;
    friend void PrintTo(const paging_case &c, std::ostream *os) { *os << c.name; }
};

const paging_case PAGING_CASES[] = {
    {"one_person", 1, {{std::string(KEY_DOWN) + KEY_UP + KEY_UP + KEY_DOWN, 0, 0}}},
    {"fifteen_persons_have_one_page", 15,
     {{repeated(KEY_DOWN, 14), 0, 14}, {repeated(KEY_DOWN, 3), 0, 14}, {KEY_UP, 0, 13}}},
    {"sixteen_persons_page_down_and_up", 16,
     {{repeated(KEY_DOWN, 14), 0, 14},
      {KEY_DOWN, 15, 0},
      {KEY_DOWN, 15, 0},
      {KEY_UP, 0, 14}}},
    {"hundred_persons_in_seven_pages", 100,
     {{repeated(KEY_DOWN, 15), 15, 0},
      {repeated(KEY_DOWN, 84), 90, 9},
      {KEY_DOWN, 90, 9},
      {repeated(KEY_UP, 10), 75, 14},
      {repeated(KEY_UP, 75 + 14), 0, 0}}},
    {"paging_keys", 40,
     {{KEY_PAGE_DOWN, 15, 0},
      {std::string(KEY_DOWN) + KEY_PAGE_DOWN, 30, 1},
      {KEY_PAGE_DOWN, 30, 9},
      {KEY_PAGE_UP, 15, 9},
      {KEY_HOME, 0, 0},
      {KEY_PAGE_UP, 0, 0},
      {KEY_END, 30, 9}}},
};

class picker_paging : public testing::TestWithParam<paging_case> {};

TEST_P(picker_paging, frame_rows_and_highlight_follow_the_keys)
{
    const paging_case &c = GetParam();
    screen_session app(with_persons(c.persons));
    ASSERT_TRUE(open_picker(app, c.persons));
    for (const picker_step &step : c.steps) {
        // Some keys leave the picture as it was: nothing is drawn for them.
        app.send(step.keys);
        ASSERT_TRUE(app.wait_for_keys_read());
        ASSERT_TRUE(wait_for_picker(app, c.persons, step.page_top, step.highlighted))
            << "after " << step.keys.size() << " key bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(picker_screen, picker_paging, testing::ValuesIn(PAGING_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The search line on the real program: each key narrows, Enter keeps the
// highlight, n goes on, Escape goes back, no match says so.
TEST(picker_screen, the_search_line_finds_persons_as_they_are_typed)
{
    screen_session app(with_persons(100));
    ASSERT_TRUE(open_picker(app, 100));
    app.send(std::string(KEY_DOWN) + "/");
    ASSERT_TRUE(wait_for_search(app, 1, ""));
    app.send("姓2");
    ASSERT_TRUE(wait_for_search(app, 2, "姓2"));
    app.send("5");
    ASSERT_TRUE(wait_for_search(app, 25, "姓25"));
    app.send("\r");
    ASSERT_TRUE(wait_for_picker(app, 100, 15, 10));
    // 姓2 then 姓20 to 姓29: n goes on from 姓25.
    app.send("/姓2\r");
    ASSERT_TRUE(wait_for_picker(app, 100, 15, 10));
    app.send("n");
    ASSERT_TRUE(wait_for_picker(app, 100, 15, 11));
    app.send(repeated("n", 4));
    ASSERT_TRUE(wait_for_picker(app, 100, 0, 2));
    // Escape puts the highlight back where the line was opened.
    app.send("/姓99");
    ASSERT_TRUE(wait_for_search(app, 99, "姓99"));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_picker(app, 100, 0, 2));
    app.send("/x");
    ASSERT_TRUE(wait_for_search(app, 2, "x", true));
    app.send("\x7f");
    ASSERT_TRUE(wait_for_search(app, 2, ""));
}

// Kana as an input method sends them, the whole text in one write, and as
// a kana keyboard types them, one at a time: either way the highlight goes
// where the whole text finds from the person the line opened on, though
// the romaji of し, ち, き, じ is no start of that of しょ, ちゃ, きょ, じゅ.
TEST(picker_screen, kana_sent_at_once_or_one_by_one_land_on_one_person)
{
    const std::pair<const char *, const char *> NAMES[] = {
        {"akauma", "tarou"}, {"chaya", "hajime"}, {"chihiro", "ai"},  {"chaki", "hana"},
        {"ueda", "kyouko"},  {"mori", "kiyoshi"}, {"oka", "kyouhei"}, {"hara", "junko"},
        {"watanabe", "shou"}, {"tani", "jirou"},  {"noguchi", "jun"}, {"tanaka", "nao"},
        {"morita", "aya"},   {"hirota", "shizuka"}, {"sakurai", "shouta"}};
    std::string persons;
    for (const auto &[family, given] : NAMES)
        persons += person_line("姓", "名", family, given, 1990, 1, 1);
    session_options options;
    options.person_file = to_sjis(persons);
    screen_session app(options);
    ASSERT_TRUE(choose_reading_item(app));
    // Person (from 1) highlighted, and the search line showing text.
    auto wait_for = [&](int person, const std::string &text) {
        return app.wait_until(
            [&] {
                return app.screen().reversed(LIST_COLUMN, LIST_FIRST_ROW + person - 1)
                       && app.screen().row_text(HELP_ROW) == std::string(14, ' ') + "検索:" + text;
            },
            "person " + std::to_string(person) + " highlighted, the search line \"" + text + "\"");
    };
    // Each run opens the search line on person 1; each write's keys, and the
    // person highlighted after them.
    struct kana_write {
        std::string keys;
        int person;
    };
    const std::vector<std::vector<kana_write>> RUNS = {
        {{"しょう", 9}},
        {{"し", 14}, {"ょ", 9}, {"う", 9}},
        {{"ショウ", 9}},
        {{"ｼ", 14}, {"ｮ", 9}, {"ｳ", 9}},
        {{"ちゃ", 2}},
        {{"ち", 3}, {"ゃ", 2}},
        {{"きょ", 5}},
        {{"き", 6}, {"ょ", 5}},
        {{"じゅ", 8}},
        {{"じ", 10}, {"ゅ", 8}},
        {{"しょうた", 15}},
    };
    for (const std::vector<kana_write> &run : RUNS) {
        app.send("/");
        ASSERT_TRUE(wait_for(1, ""));
        std::string text;
        for (const kana_write &write : run) {
            text += write.keys;
            app.send(write.keys);
            ASSERT_TRUE(wait_for(write.person, text));
        }
        app.send(KEY_ESCAPE);
        ASSERT_TRUE(app.wait_until(
            [&] {
                return app.screen().reversed(LIST_COLUMN, LIST_FIRST_ROW)
                       && app.screen().row_text(HELP_ROW).find("検索:") == std::string::npos;
            },
            "the search line closed on person 1"));
    }
}

// What an input method or a paste sends beside the characters, in one write
// on the search line: a combining voiced mark joins the kana before it and
// a variation selector is left out, as on the form's lines; a mark behind
// anything else stays a character of its own.
struct sent_search {
    const char *name;
    const char *keys;
    int person;  // highlighted after them, from 1
    const char *shown;
    bool no_match;
    friend void PrintTo(const sent_search &sent, std::ostream *os) { *os << sent.name; }
};

const sent_search SENT_SEARCHES[] = {
    {"decomposed_hiragana", "か\u3099", 3, "が", false},
    {"decomposed_semi_voiced_katakana", "ハ\u309Aル", 6, "パル", false},
    {"decomposed_inside_the_text", "つし\u3099", 5, "つじ", false},
    {"decomposed_then_more_kana", "は\u3099ん", 7, "ばん", false},
    {"spacing_mark", "か゛つま", 3, "がつま", false},
    {"ideographic_variation_selector", "葛\U000E0100西", 4, "葛西", false},
    {"standard_variation_selector", "辻\uFE00", 5, "辻", false},
    {"mark_behind_a_letter", "a\u3099", 1, "a〓", true},
    {"mark_alone", "\u3099", 1, "〓", true},
    {"half_width_kana_keeps_its_own_mark", "ｶ\u3099", 2, "ｶ〓", true},
};

class sent_to_search : public testing::TestWithParam<sent_search> {};

TEST_P(sent_to_search, lands_as_the_composed_text_does)
{
    const sent_search &sent = GetParam();
    session_options options;
    options.person_file = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                                  + person_line("加藤", "健", "katou", "ken", 1970, 1, 2)
                                  + person_line("我妻", "学", "gatsuma", "manabu", 1971, 2, 3)
                                  + person_line("葛西", "花", "kasai", "hana", 1972, 3, 4)
                                  + person_line("辻", "光", "tsuji", "hikaru", 1973, 4, 5)
                                  + person_line("原", "晴", "hara", "paru", 1974, 5, 6)
                                  + person_line("伴", "文", "ban", "fumi", 1975, 6, 7));
    screen_session app(options);
    ASSERT_TRUE(choose_reading_item(app));
    app.send("/");
    ASSERT_TRUE(app.wait_until([&] { return search_line_shown(app.screen(), "", false); }, "the search line"));
    app.send(sent.keys);
    testing::AssertionResult last = testing::AssertionFailure();
    ASSERT_TRUE(app.wait_until(
        [&] {
            last = search_line_shown(app.screen(), sent.shown, sent.no_match);
            if (last && !app.screen().reversed(LIST_COLUMN, LIST_FIRST_ROW + sent.person - 1))
                last = testing::AssertionFailure() << "person " << sent.person << " highlighted";
            return static_cast<bool>(last);
        },
        std::string("the search line \"") + sent.shown + "\", person " + std::to_string(sent.person)))
        << "\nlast difference: " << last.message();
}

INSTANTIATE_TEST_SUITE_P(picker_screen, sent_to_search, testing::ValuesIn(SENT_SEARCHES),
                         [](const auto &info) { return std::string(info.param.name); });

// The picture the picker leaves before the next screen clears it never
// reaches the terminal, which is drawn only before a key is awaited: the
// picker's own unit tests check that it takes the highlight off.
bool any_cell_reversed(const emulated_screen &screen)
{
    for (int row = 0; row < screen.rows(); ++row)
        for (int column = 0; column < screen.columns(); ++column)
            if (screen.reversed(column, row))
                return true;
    return false;
}

TEST(picker_screen, escape_returns_to_the_menu)
{
    screen_session app(with_persons(20));
    ASSERT_TRUE(open_picker(app, 20));
    app.send(repeated(KEY_DOWN, 17));
    ASSERT_TRUE(wait_for_picker(app, 20, 15, 2));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
}

TEST(picker_screen, enter_goes_on_to_a_reading_without_a_highlight)
{
    screen_session app(with_persons(3));
    ASSERT_TRUE(open_picker(app, 3));
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_picker(app, 3, 0, 1));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until([&] { return !app.screen().shows(30, 0, HEADING); },
                               "the next screen"));
    EXPECT_FALSE(any_cell_reversed(app.screen())) << app.screen().describe();
    EXPECT_TRUE(app.running());
}

// From the picker back to the title, then the save item: the person file as
// it then is, with the persons the picker left.
testing::AssertionResult save_after_picker(screen_session &app, int persons)
{
    app.send(KEY_ESCAPE);
    if (testing::AssertionResult shown = wait_for_title_screen(app, 1); !shown)
        return shown;
    app.send(KEY_DOWN);
    if (testing::AssertionResult moved = wait_for_title_screen(app, 2); !moved)
        return moved;
    // The title drawn again over itself changes nothing on the terminal: the
    // save is done when the file has been replaced.
    auto file_identity = [&] {
        struct stat status {};
        return stat(app.person_file_path().c_str(), &status) == 0 ? status.st_ino : ino_t{0};
    };
    const ino_t before = file_identity();
    app.send(KEY_ENTER);
    if (testing::AssertionResult saved =
            app.wait_until([&] { return file_identity() != before; }, "the save done");
        !saved)
        return saved;
    return wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(persons, app.person_file_path()));
}

std::string lines_of(const std::vector<int> &persons)
{
    std::string lines;
    for (int person : persons)
        lines += person_file_of(person + 1).substr(person_file_of(person).size());
    return lines;
}

// The question on the help line, naming the highlighted person.
testing::AssertionResult wait_for_question(screen_session &app)
{
    return app.wait_until(
        [&] {
            const emulated_screen &screen = app.screen();
            int highlighted = -1;
            for (int row = LIST_FIRST_ROW; row < LIST_FIRST_ROW + 15; ++row)
                if (screen.reversed(LIST_COLUMN, row))
                    highlighted = row;
            if (highlighted < 0)
                return false;
            // " %3d %-16s %-16s": the names at columns 5 and 22 of the row.
            const std::string question =
                delete_question(trimmed(screen.text(LIST_COLUMN + 5, highlighted, 16)),
                                trimmed(screen.text(LIST_COLUMN + 22, highlighted, 16)));
            return screen.shows(QUESTION_COLUMN, HELP_ROW, question)
                && screen.foreground(QUESTION_COLUMN, HELP_ROW) == COLOUR_WHITE
                && to_sjis(screen.row_text(HELP_ROW)).size() == QUESTION_COLUMN + to_sjis(question).size();
        },
        "the deletion question on the help line");
}

// Delete the first, a middle and the last person, each with another of the
// keys and answers that delete: the file then holds the others in order.
TEST(picker_screen, deleted_persons_are_gone_from_the_list_and_the_saved_file)
{
    screen_session app(with_persons(6));
    ASSERT_TRUE(open_picker(app, 6));
    app.send("D");
    ASSERT_TRUE(wait_for_question(app));
    EXPECT_TRUE(app.screen().reversed(LIST_COLUMN, LIST_FIRST_ROW));  // the person asked about
    app.send("Y");
    ASSERT_TRUE(wait_for_picker(app, {1, 2, 3, 4, 5}, 0, 0));

    app.send(std::string(KEY_DOWN) + KEY_DOWN);
    ASSERT_TRUE(wait_for_picker(app, {1, 2, 3, 4, 5}, 0, 2));
    app.send(KEY_DELETE);
    ASSERT_TRUE(wait_for_question(app));
    app.send("y");
    ASSERT_TRUE(wait_for_picker(app, {1, 2, 4, 5}, 0, 2));

    app.send(KEY_END);
    ASSERT_TRUE(wait_for_picker(app, {1, 2, 4, 5}, 0, 3));
    app.send("d");
    ASSERT_TRUE(wait_for_question(app));
    app.send("Y");
    ASSERT_TRUE(wait_for_picker(app, {1, 2, 4}, 0, 2));

    ASSERT_TRUE(save_after_picker(app, 3));
    EXPECT_EQ(app.read_person_file(), lines_of({1, 2, 4}));
}

// The cells of the frame's inside on a list row that are reversed.
std::vector<int> reversed_columns(const emulated_screen &screen, int screen_row)
{
    std::vector<int> reversed;
    for (int column = LIST_COLUMN; column < LIST_COLUMN + ROW_WIDTH; ++column)
        if (screen.reversed(column, screen_row))
            reversed.push_back(column);
    return reversed;
}

// Deleting the last person leaves its row empty: none of the row's 51 cells
// keeps the highlight, also after the highlight moves on.
TEST(picker_screen, deleting_the_last_person_leaves_no_reversed_cell)
{
    screen_session app(with_persons(3));
    ASSERT_TRUE(open_picker(app, 3));
    app.send(KEY_END);
    ASSERT_TRUE(wait_for_picker(app, 3, 0, 2));
    app.send("D");
    ASSERT_TRUE(wait_for_question(app));
    app.send("Y");
    ASSERT_TRUE(wait_for_picker(app, 2, 0, 1));
    EXPECT_EQ(reversed_columns(app.screen(), LIST_FIRST_ROW + 2), std::vector<int>{})
        << app.screen().describe();
    app.send(KEY_UP);
    ASSERT_TRUE(wait_for_picker(app, 2, 0, 0));
    EXPECT_EQ(reversed_columns(app.screen(), LIST_FIRST_ROW + 2), std::vector<int>{})
        << app.screen().describe();
}

// A file of 120 lines: the picker holds its first 100 persons; after one of
// them is deleted and the table saved, the file holds the other 99 and then
// the 20 lines past the hundredth, unchanged.
TEST(picker_screen, a_deletion_keeps_the_lines_past_the_hundredth)
{
    constexpr int TABLE_SLOTS = 100;
    screen_session app(with_persons(120));
    ASSERT_TRUE(open_picker(app, TABLE_SLOTS));
    app.send(std::string(KEY_DOWN) + KEY_DOWN);
    ASSERT_TRUE(wait_for_picker(app, TABLE_SLOTS, 0, 2));
    app.send("D");
    ASSERT_TRUE(wait_for_question(app));
    app.send("Y");
    std::vector<int> left;
    for (int person = 0; person < TABLE_SLOTS; ++person)
        if (person != 2)
            left.push_back(person);
    ASSERT_TRUE(wait_for_picker(app, left, 0, 2));
    ASSERT_TRUE(save_after_picker(app, TABLE_SLOTS - 1));
    std::vector<int> kept;
    for (int person = TABLE_SLOTS; person < 120; ++person)
        kept.push_back(person);
    EXPECT_EQ(app.read_person_file(), lines_of(left) + lines_of(kept));
}

TEST(picker_screen, a_deletion_answered_n_or_escape_keeps_everyone)
{
    screen_session app(with_persons(3));
    ASSERT_TRUE(open_picker(app, 3));
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_picker(app, 3, 0, 1));
    for (const char *answer : {"N", KEY_ESCAPE}) {
        app.send(KEY_DELETE);
        ASSERT_TRUE(wait_for_question(app));
        app.send(std::string("x") + answer);
        ASSERT_TRUE(wait_for_picker(app, 3, 0, 1));
    }
    ASSERT_TRUE(save_after_picker(app, 3));
    EXPECT_EQ(app.read_person_file(), person_file_of(3));
}

// With a Japanese input method still on the keys come full width: Ｄ, ｙ,
// Ｎ and ／ act as D, Y, N and /.
TEST(picker_screen, full_width_keys_act_as_the_ascii_ones)
{
    screen_session app(with_persons(3));
    ASSERT_TRUE(open_picker(app, 3));
    app.send("Ｄ");
    ASSERT_TRUE(wait_for_question(app));
    app.send("Ｎ");
    ASSERT_TRUE(wait_for_picker(app, 3, 0, 0));
    app.send("ｄ");
    ASSERT_TRUE(wait_for_question(app));
    app.send("ｙ");
    ASSERT_TRUE(wait_for_picker(app, {1, 2}, 0, 0));
    app.send("／");
    ASSERT_TRUE(app.wait_for_text(14, HELP_ROW, "検索:"));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_picker(app, {1, 2}, 0, 0));
    ASSERT_TRUE(save_after_picker(app, 2));
    EXPECT_EQ(app.read_person_file(), lines_of({1, 2}));
}

TEST(picker_screen, deleting_the_only_person_goes_back_to_the_title)
{
    screen_session app(with_persons(1));
    ASSERT_TRUE(open_picker(app, 1));
    app.send("D");
    ASSERT_TRUE(wait_for_question(app));
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    // No one is left to read: the reading item draws the title again and
    // says so, until the next key.
    app.send(KEY_ENTER);
    ASSERT_TRUE(wait_for_title_screen(app, 1, TITLE_DATE_1995_06_01, NOBODY_WORD));
    // Saving the empty table empties the file: the person must not return.
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until([&] { return app.read_person_file() == std::string(); },
                               "an empty person file saved"));
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(0, app.person_file_path())));
}

// E opens the form on the highlighted person; every reply left empty but
// the month: after Y the picker is back on the same row, and the saved file
// differs in that field alone.
TEST(picker_screen, an_edit_changes_only_the_field_retyped)
{
    screen_session app(with_persons(20));
    ASSERT_TRUE(open_picker(app, 20));
    app.send(repeated(KEY_DOWN, 16));
    ASSERT_TRUE(wait_for_picker(app, 20, 15, 1));
    app.send("E");
    // Each reply starts with the person's value; Enter keeps it.
    const std::vector<std::string> kept = {"姓16", "sei", "名16", "mei", "1966", "5", "17"};
    for (int field = 0; field < FORM_FIELD_COUNT; ++field) {
        ASSERT_TRUE(wait_for_reply_prompt(app, field, kept.at(static_cast<std::size_t>(field))));
        std::size_t rows = app.screen().cursor().row;
        app.send(form_reply_keys({{FIELD_BIRTH_MONTH, "１０"}}, field, field + 1));
        ASSERT_TRUE(app.wait_until([&] { return app.screen().cursor().row > static_cast<int>(rows); },
                                   "reply read"));
    }
    // Person 16 is 姓16 名16, born 1966-5-17: the confirmation shows the
    // new month, and the age it gives on 1995-06-01.
    ASSERT_TRUE(app.wait_for_text(0, 20, "間違いありませんか？(Y/N):"));
    EXPECT_TRUE(app.screen().shows(0, 17, "あなたは 1966 年 10 月 17 日 生まれの"));
    EXPECT_TRUE(app.screen().shows(0, 18, "          姓16 名16 （sei mei） さん 28歳 ですね"));
    app.send("Y");
    ASSERT_TRUE(app.wait_until(
        [&] {
            return app.screen().reversed(LIST_COLUMN, LIST_FIRST_ROW + 1)
                && app.screen().text(LIST_COLUMN, LIST_FIRST_ROW + 1, ROW_WIDTH)
                == "  17 姓16             名16              1966/10/17 ";
        },
        "the picker again on the edited person"));
    ASSERT_TRUE(key_help_shown(app.screen()));
    EXPECT_FALSE(app.screen().cursor_visible());

    ASSERT_TRUE(save_after_picker(app, 20));
    std::string expected = person_file_of(20);
    const std::string line = to_sjis(person_line("姓16", "名16", "sei", "mei", 1966, 5, 17));
    expected.replace(expected.find(line), line.size(),
                     to_sjis(person_line("姓16", "名16", "sei", "mei", 1966, 10, 17)));
    EXPECT_EQ(app.read_person_file(), expected);
}

TEST(picker_screen, an_edit_left_with_escape_or_n_changes_nothing)
{
    screen_session app(with_persons(2));
    ASSERT_TRUE(open_picker(app, 2));
    // Ctrl-U clears the kept year before the new one.
    for (const std::string &end : {std::string("1990") + KEY_ESCAPE,
                                   form_reply_keys({{FIELD_BIRTH_YEAR, "1990"}}) + "N"}) {
        app.send("E");
        ASSERT_TRUE(wait_for_reply_prompt(app, 0, "姓0"));
        app.send(end);
        ASSERT_TRUE(wait_for_picker(app, 2, 0, 0));
    }
    ASSERT_TRUE(save_after_picker(app, 2));
    EXPECT_EQ(app.read_person_file(), person_file_of(2));
}

// The picker as a model of its own: the persons left (their numbers in the
// file and the month an edit gave them), the page and the highlight. The
// keys are the picker's, in an order a seed chooses; after every key the
// terminal must show every cell of the frame's inside as the model has it.
struct picker_model {
    struct listed_person {
        int person;
        int month;
    };
    std::vector<listed_person> persons;
    int page_top = 0;
    int row = 0;

    int index() const { return page_top + row; }
    int count() const { return static_cast<int>(persons.size()); }
    void place(int at)
    {
        page_top = at / PAGE_ROWS * PAGE_ROWS;
        row = at % PAGE_ROWS;
    }
    void down()
    {
        if (index() + 1 < count())
            place(index() + 1);
    }
    void up()
    {
        if (index() > 0)
            place(index() - 1);
    }
};

std::string model_row_text(const picker_model &model, int at)
{
    if (at >= model.count())
        return std::string(ROW_WIDTH, ' ');
    const picker_model::listed_person &listed = model.persons[at];
    std::string row = person_row(at, listed.person);
    // The month stands at columns 45 and 46 of the row.
    row.replace(row.size() - 6, 2, padded_left(std::to_string(listed.month), 2));
    return row;
}

testing::AssertionResult picker_as_modelled(const emulated_screen &screen, const picker_model &model)
{
    for (int row = 0; row < PAGE_ROWS + 1; ++row) {
        int at = model.page_top + row;
        int screen_row = LIST_FIRST_ROW + row;
        std::string expected = row < PAGE_ROWS ? model_row_text(model, at) : std::string(ROW_WIDTH, ' ');
        if (screen.text(LIST_COLUMN, screen_row, ROW_WIDTH) != expected)
            return testing::AssertionFailure() << "row " << row << " shows \"" << expected << "\"";
        bool reversed = row == model.row;
        for (int column = LIST_COLUMN; column < LIST_COLUMN + ROW_WIDTH; ++column) {
            if (screen.cell(column, screen_row).empty())
                continue;  // a wide character's second cell
            // Row 18 is the frame's, green; the list's rows are white.
            bool white = row < PAGE_ROWS;
            if (screen.reversed(column, screen_row) != reversed
                || (!reversed && white && screen.foreground(column, screen_row) != COLOUR_WHITE))
                return testing::AssertionFailure()
                       << "row " << row << (reversed ? " reversed" : " plain") << " at column "
                       << column;
        }
    }
    if (testing::AssertionResult help = key_help_shown(screen); !help)
        return help;
    return testing::AssertionSuccess();
}

enum picker_action { MOVE_DOWN, MOVE_UP, PAGE_DOWN, PAGE_UP, FIRST, LAST, DELETE_YES, DELETE_NO,
                     EDIT_MONTH, EDIT_LEFT, ACTION_COUNT };

class picker_property : public testing::TestWithParam<unsigned> {};

TEST_P(picker_property, the_terminal_shows_the_model_after_every_key)
{
    constexpr int PERSONS = 33;
    constexpr int STEPS = 45;
    std::mt19937 random(GetParam());
    screen_session app(with_persons(PERSONS));
    ASSERT_TRUE(open_picker(app, PERSONS));
    picker_model model;
    for (int person = 0; person < PERSONS; ++person)
        model.persons.push_back({person, person % 12 + 1});
    std::string done;
    for (int step = 0; step < STEPS; ++step) {
        auto action = static_cast<picker_action>(random() % ACTION_COUNT);
        // The last person stays: without one the picker goes back to the title.
        if (action == DELETE_YES && model.count() == 1)
            action = DELETE_NO;
        switch (action) {
        case MOVE_DOWN:
            app.send(KEY_DOWN);
            model.down();
            done += " down";
            break;
        case MOVE_UP:
            app.send(KEY_UP);
            model.up();
            done += " up";
            break;
        case PAGE_DOWN:
            app.send(KEY_PAGE_DOWN);
            model.place(std::min(model.index() + PAGE_ROWS, model.count() - 1));
            done += " pagedown";
            break;
        case PAGE_UP:
            app.send(KEY_PAGE_UP);
            model.place(std::max(model.index() - PAGE_ROWS, 0));
            done += " pageup";
            break;
        case FIRST:
            app.send(KEY_HOME);
            model.place(0);
            done += " home";
            break;
        case LAST:
            app.send(KEY_END);
            model.place(model.count() - 1);
            done += " end";
            break;
        case DELETE_YES:
        case DELETE_NO:
            app.send(KEY_DELETE);
            ASSERT_TRUE(wait_for_question(app)) << done;
            app.send(action == DELETE_YES ? "Y" : "N");
            if (action == DELETE_YES) {
                model.persons.erase(model.persons.begin() + model.index());
                model.place(std::min(model.index(), model.count() - 1));
            }
            done += action == DELETE_YES ? " delete" : " keep";
            break;
        case EDIT_MONTH:
        case EDIT_LEFT: {
            app.send("E");
            ASSERT_TRUE(wait_for_reply_prompt(app, 0, family_of(model.persons[model.index()].person)))
                << done;
            int month = static_cast<int>(random() % 12) + 1;
            if (action == EDIT_MONTH) {
                // Enter keeps a reply; Ctrl-U clears the month kept.
                app.send(form_reply_keys({{FIELD_BIRTH_MONTH, std::to_string(month)}}) + "Y");
                model.persons[model.index()].month = month;
            } else {
                app.send(KEY_ESCAPE);
            }
            done += action == EDIT_MONTH ? " edit" : " leave";
            break;
        }
        case ACTION_COUNT:
            break;
        }
        ASSERT_TRUE(app.wait_for_keys_read()) << done;
        testing::AssertionResult last = testing::AssertionFailure();
        ASSERT_TRUE(app.wait_until(
            [&] {
                last = picker_as_modelled(app.screen(), model);
                return static_cast<bool>(last);
            },
            "the picker as modelled"))
            << "seed " << GetParam() << ", keys:" << done << "\nlast difference: " << last.message();
    }
}

INSTANTIATE_TEST_SUITE_P(picker_screen, picker_property, testing::Values(1u, 2u, 3u));

// The program's output in an EUC-JP locale drawn on a terminal of its own,
// the bytes converted to UTF-8 for the emulator; an unfinished character at
// the end waits for the next look.
std::unique_ptr<emulated_screen> euc_jp_terminal(const std::string &output)
{
    iconv_t converter = iconv_open("UTF-8", "EUC-JP-MS");
    std::string in = output;
    std::string converted(in.size() * 3 + 4, '\0');
    char *in_at = in.data();
    char *out_at = converted.data();
    std::size_t in_left = in.size();
    std::size_t out_left = converted.size();
    while (in_left > 0 && iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)
           && errno == EILSEQ) {
        *out_at++ = '?';
        --out_left;
        ++in_at;
        --in_left;
    }
    iconv_close(converter);
    converted.resize(converted.size() - out_left);
    auto screen = std::make_unique<emulated_screen>(80, 25);
    screen->feed(converted);
    return screen;
}

// 髙 has no JIS X 0208 code: in ja_JP.eucJP the picker shows 〓 in its two
// cells, and every other cell of the row where it stands in UTF-8.
TEST(picker_screen, a_kanji_beyond_jis_x_0208_shows_as_geta_in_euc_jp)
{
    const std::string file = to_sjis(person_line("髙橋", "太郎", "takahashi", "tarou", 1969, 12, 18));
    const std::filesystem::path locales = japanese_locales();
    ASSERT_TRUE(locale_ready(locales, "ja_JP.EUC-JP"));

    session_options utf8_options;
    utf8_options.person_file = file;
    screen_session utf8_app(utf8_options);
    ASSERT_TRUE(choose_reading_item(utf8_app));
    ASSERT_TRUE(utf8_app.wait_for_text(LIST_COLUMN, LIST_FIRST_ROW, "   1 髙橋"));
    const emulated_screen &utf8_screen = utf8_app.screen();

    session_options euc_options;
    euc_options.person_file = file;
    euc_options.environment = {"LANG=ja_JP.EUC-JP", "LOCPATH=" + locales.string()};
    screen_session euc_app(euc_options);
    std::unique_ptr<emulated_screen> euc_screen;
    auto shows = [&](const std::function<bool(const emulated_screen &)> &condition) {
        return euc_app.wait_until(
            [&] {
                euc_screen = euc_jp_terminal(euc_app.raw_output());
                return condition(*euc_screen);
            },
            "the EUC-JP terminal");
    };
    const std::string start_word = start_up_word(euc_app.person_file_path(), 1);
    ASSERT_TRUE(shows([&](const emulated_screen &screen) {
        return title_screen_shown(screen, 0, TITLE_DATE_1995_06_01, start_word);
    }));
    euc_app.send(KEY_DOWN);
    ASSERT_TRUE(shows([](const emulated_screen &screen) { return title_screen_shown(screen, 1); }));
    euc_app.send(KEY_ENTER);
    ASSERT_TRUE(shows([](const emulated_screen &screen) {
        return screen.shows(LIST_COLUMN, LIST_FIRST_ROW, "   1 〓橋");
    })) << euc_screen->describe();

    constexpr int FAMILY_COLUMN = LIST_COLUMN + 5;
    EXPECT_EQ(euc_screen->cell(FAMILY_COLUMN, LIST_FIRST_ROW), "〓");
    EXPECT_EQ(euc_screen->cell(FAMILY_COLUMN + 1, LIST_FIRST_ROW), "");
    EXPECT_EQ(utf8_screen.cell(FAMILY_COLUMN, LIST_FIRST_ROW), "髙");
    for (int column = 0; column < 80; ++column) {
        if (column == FAMILY_COLUMN || column == FAMILY_COLUMN + 1)
            continue;
        EXPECT_EQ(euc_screen->cell(column, LIST_FIRST_ROW), utf8_screen.cell(column, LIST_FIRST_ROW))
            << "column " << column;
        EXPECT_EQ(euc_screen->reversed(column, LIST_FIRST_ROW), utf8_screen.reversed(column, LIST_FIRST_ROW))
            << "column " << column;
    }
    EXPECT_EQ(euc_screen->contents().size(), utf8_screen.contents().size() - std::string("髙").size()
                                                 + std::string("〓").size());
}

struct typed_ahead_case {
    const char *name;
    int start;  // the person highlighted, from 0
    int keys;   // cursor down, in one write; the last ones find the last person
    // An Escape ends the write: alone, it is awaited a moment, and the
    // picture is drawn meanwhile, before the menu comes back.
    bool then_escape;
    friend void PrintTo(const typed_ahead_case &c, std::ostream *os) { *os << c.name; }
};

constexpr typed_ahead_case TYPED_AHEAD_CASES[] = {
    {"a_packet_of_22", 78, 22, false},
    // 300 bytes: more than one read of the keyboard takes.
    {"a_flood_of_100", 0, 100, false},
    {"a_packet_then_a_lone_escape", 78, 22, true},
};

class typed_ahead : public testing::TestWithParam<typed_ahead_case> {};

// Keys typed ahead on a terminal (a paste, a held key, a slow link) are
// acted on before the picture is drawn again: a burst of cursor keys
// sends what one key going straight to the same picture sends, and no
// picture in between. (They once sent every picture on the way.)
TEST_P(typed_ahead, keys_are_drawn_once)
{
    const typed_ahead_case &c = GetParam();
    screen_session app(with_persons(100));
    ASSERT_TRUE(open_picker(app, 100));
    // The start, the way there the same each time: from the last person,
    // a key at a time.
    const auto to_start = [&] {
        app.send(KEY_END);
        ASSERT_TRUE(wait_for_picker(app, 100, 90, 9));
        if (c.start == 0) {
            app.send(KEY_HOME);
            ASSERT_TRUE(wait_for_picker(app, 100, 0, 0));
        }
        for (int index = 98; index >= c.start && c.start > 0; --index) {
            app.send(KEY_UP);
            ASSERT_TRUE(wait_for_picker(app, 100, index / PAGE_ROWS * PAGE_ROWS, index % PAGE_ROWS));
        }
        ASSERT_TRUE(app.wait_for_keys_read());
    };
    to_start();
    std::size_t before = app.raw_output().size();
    app.send(KEY_END);
    ASSERT_TRUE(wait_for_picker(app, 100, 90, 9));
    ASSERT_TRUE(app.wait_for_keys_read());
    const std::string straight = app.raw_output().substr(before);

    to_start();
    before = app.raw_output().size();
    if (c.then_escape) {
        app.send(repeated(KEY_DOWN, c.keys) + KEY_ESCAPE);
        ASSERT_TRUE(wait_for_title_screen(app, 1));
        const std::string sent = app.raw_output().substr(before);
        EXPECT_EQ(testing::PrintToString(sent.substr(0, straight.size())), testing::PrintToString(straight));
        return;
    }
    app.send(repeated(KEY_DOWN, c.keys));
    ASSERT_TRUE(wait_for_picker(app, 100, 90, 9));
    ASSERT_TRUE(app.wait_for_keys_read());
    EXPECT_EQ(testing::PrintToString(app.raw_output().substr(before)), testing::PrintToString(straight));
}

INSTANTIATE_TEST_SUITE_P(picker_screen, typed_ahead, testing::ValuesIn(TYPED_AHEAD_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
