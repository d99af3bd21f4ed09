#include "reading/destiny_tendency.h"

#include <cstdint>

#include "console/colours.h"
#include "console/console.h"
#include "console/help_waits.h"
#include "console/key_codes.h"
#include "console/sequences.h"
#include "reading/result_box.h"
#include "reading/screen_lines.h"
#include "register/person_table.h"

namespace {

constexpr int LETTER_VALUES = 8;

// Indexed by letter value - 1. The frequent line of 1 has no full stop.
constexpr const char *FREQUENT_TEXTS[LETTER_VALUES] = {
    "願望達成。地位と名誉の獲得。独立と出世。新境地を開く",
    "豊かな交友関係。芸術に縁が多い。物に恵まれる。",
    "世俗的な楽しみに恵まれ社交性豊か。多彩な運命。",
    "安定し、確実な地位を築く。地味だが堅実な運命傾向。",
    "多彩な経験をし、移動や旅行の多いダイナミックな運命。",
    "愛情や家庭に恵まれ、芸術に縁多く、物質的にも豊かな運命。",
    "学問に縁多く、精神的な事柄、宗教等に傾く運命。",
    "社会的可能性が大きく、物質的繁栄を手に入れる運命。",
};

constexpr const char *MISSING_TEXTS[LETTER_VALUES] = {
    "地味で平凡な運命。",
    "おおざっぱでラフな生活。",
    "質素で地味、堅実な運命。",
    "不安定で落ち着かない運命。",
    "狭い世界、変動なき運命。",
    "人間関係に難のある運命。",
    "知的経験が少ない運命。",
    "野心達成に障害がある。",
};

constexpr const char MORE_PROMPT[] = "まだあるよ！ なんかキーを押すのだぁ！ ";

constexpr std::int16_t BOX_BORDER_ROWS[] = {2, 11, 20};
constexpr std::int16_t CHART_COLUMN = 12;
constexpr std::int16_t LIST_COLUMN = 12;
constexpr std::int16_t LIST_FIRST_ROW = 12;
constexpr std::int16_t LIST_LAST_ROW = 19;

// The tally of the first frequent value, the highest one. A first entry
// that is no tally index marks nothing as highest.
bool is_highest_tally(std::int16_t count)
{
    std::int16_t first = reading_state.frequent_numbers[0];
    if (first < 0 || first >= TALLY_SLOTS)
        return false;
    return count == reading_state.letter_counts[first];
}

// The colours before a chart label, by whether its tally is 0 (1) and the
// highest (2); magenta comes after red, so it wins when both hold, which
// happens only when every tally is 0.
constexpr const char *LABEL_SEQUENCES[] = {
    CONSOLE_WHITE,
    CONSOLE_WHITE CONSOLE_RED,
    CONSOLE_WHITE CONSOLE_MAGENTA,
    CONSOLE_WHITE CONSOLE_RED CONSOLE_MAGENTA,
};

void add_bar_chart(screen_lines &lines)
{
    for (std::int16_t value = 1; value <= LETTER_VALUES; ++value) {
        std::int16_t count = reading_state.letter_counts[value];
        int label = (count == 0 ? 1 : 0) + (is_highest_tally(count) ? 2 : 0);
        screen_line &line = add_line(lines, LABEL_SEQUENCES[label], CHART_COLUMN,
                                     static_cast<std::int16_t>(value + 2));
        add_number(line, nullptr, "%ld ", value);
        add_text(line, CONSOLE_WHITE, ":");
        add_text(line, CONSOLE_CYAN, "■", count);
    }
}

// One list's lines from row 12 on, seven to a page. The line counter carries
// over from one list to the next.
void add_list(screen_lines &lines, const std::int16_t (&list)[TALLY_SLOTS],
              const char *const (&texts)[LETTER_VALUES], const char *colour, int &line_counter)
{
    for (std::int16_t entry : list) {
        if (entry == 0)
            break;
        screen_line &line =
            add_line(lines, colour, LIST_COLUMN,
                     static_cast<std::int16_t>(LIST_FIRST_ROW + line_counter % LIST_PAGE_LINES));
        line.page = static_cast<std::int16_t>(1 + line_counter / LIST_PAGE_LINES);
        // An entry outside 1 to 8 has no text but still takes its row.
        add_text(line, nullptr, entry >= 1 && entry <= LETTER_VALUES ? texts[entry - 1] : "");
        ++line_counter;
    }
}

} // namespace

const char *frequent_text(std::int16_t value)
{
    return value >= 1 && value <= LETTER_VALUES ? FREQUENT_TEXTS[value - 1] : "";
}

const char *missing_text(std::int16_t value)
{
    return value >= 1 && value <= LETTER_VALUES ? MISSING_TEXTS[value - 1] : "";
}

void destiny_tendency_titles(screen_lines &lines)
{
    add_text(add_line(lines, CONSOLE_WHITE, 33, 1), nullptr, "【 運命傾向 】");
}

// The screen is the reading state's: the slot is not read.
void destiny_tendency_lines(screen_lines &lines, std::int16_t)
{
    add_bar_chart(lines);
    int line_counter = 0;
    add_list(lines, reading_state.frequent_numbers, FREQUENT_TEXTS, CONSOLE_YELLOW, line_counter);
    add_list(lines, reading_state.missing_numbers, MISSING_TEXTS, CONSOLE_RED, line_counter);
}

void draw_destiny_tendency_frame()
{
    screen_lines titles{};
    destiny_tendency_titles(titles);
    draw_screen_line(titles.lines[0]);
    print(CONSOLE_GREEN);
    draw_result_box(BOX_BORDER_ROWS);
    print(CONSOLE_WHITE);
}

bool wait_key_more()
{
    move_cursor(22, 19);
    print(CONSOLE_GREEN);
    print("%s", MORE_PROMPT);
    if (read_reading_key() == PC_KEY_ESCAPE)
        return false;
    for (std::int16_t row = LIST_FIRST_ROW; row <= LIST_LAST_ROW; ++row) {
        move_cursor(RESULT_BOX_INSIDE_COLUMN, row);
        print("%s", RESULT_BOX_INSIDE_BLANK);
    }
    print(CONSOLE_WHITE);
    return true;
}

bool show_destiny_tendency(std::int16_t index)
{
    print(CONSOLE_CLEAR_SCREEN);
    draw_destiny_tendency_frame();
    screen_lines lines{};
    destiny_tendency_lines(lines, index);
    // The pause comes only when a line is about to be shown on a full page.
    std::int16_t last_page = 1;
    for (int index = 0; index < lines.count; ++index)
        last_page = lines.lines[index].page > last_page ? lines.lines[index].page : last_page;
    for (std::int16_t page = 1; page <= last_page; ++page) {
        if (page > 1 && !wait_key_more())
            return false;
        draw_screen_page(lines, page);
    }
    return true;
}
