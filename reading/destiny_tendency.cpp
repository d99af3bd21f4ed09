#include "reading/destiny_tendency.h"

#include <cstdint>

#include "console/console.h"
#include "reading/result_box.h"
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

void draw_bar_chart()
{
    for (std::int16_t value = 1; value <= LETTER_VALUES; ++value) {
        std::int16_t count = reading_state.letter_counts[value];
        print("\033[37m");
        if (count == 0)
            print("\033[31m");
        // After the red test, so that magenta wins when every tally is 0.
        if (is_highest_tally(count))
            print("\033[35m");
        move_cursor(CHART_COLUMN, static_cast<std::int16_t>(value + 2));
        print("%d \033[37m:", value);
        print("\033[36m");
        for (std::int16_t mark = 0; mark < count; ++mark)
            print("■");
    }
}

// Shows one list's lines from row 12 on, pausing when a page is full. The
// line counter carries over from one list to the next.
void show_list(const std::int16_t (&list)[TALLY_SLOTS], const char *const (&texts)[LETTER_VALUES],
               const char *colour, std::int16_t &line_counter)
{
    for (std::int16_t entry : list) {
        if (entry == 0)
            break;
        if (line_counter == LIST_PAGE_LINES) {
            wait_key_more();
            line_counter = 0;
        }
        print("%s", colour);
        move_cursor(LIST_COLUMN, static_cast<std::int16_t>(LIST_FIRST_ROW + line_counter));
        // An entry outside 1 to 8 has no text but still takes its row.
        if (entry >= 1 && entry <= LETTER_VALUES)
            print("%s", texts[entry - 1]);
        ++line_counter;
    }
}

} // namespace

void draw_destiny_tendency_frame()
{
    print("\033[37m");
    move_cursor(33, 1);
    print("【 運命傾向 】");
    print("\033[32m");
    draw_result_box(BOX_BORDER_ROWS);
    print("\033[37m");
}

void wait_key_more()
{
    move_cursor(22, 19);
    print("\033[32m");
    print("%s", MORE_PROMPT);
    read_key();
    for (std::int16_t row = LIST_FIRST_ROW; row <= LIST_LAST_ROW; ++row) {
        move_cursor(RESULT_BOX_INSIDE_COLUMN, row);
        print("%s", RESULT_BOX_INSIDE_BLANK);
    }
    print("\033[37m");
}

void show_destiny_tendency()
{
    print("\033[2J");
    draw_destiny_tendency_frame();
    draw_bar_chart();

    std::int16_t line_counter = 0;
    show_list(reading_state.frequent_numbers, FREQUENT_TEXTS, "\033[33m", line_counter);
    show_list(reading_state.missing_numbers, MISSING_TEXTS, "\033[31m", line_counter);

    wait_key_continue();
}
