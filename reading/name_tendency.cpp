#include "reading/name_tendency.h"

#include <cstdint>

#include "console/console.h"
#include "register/person_table.h"

namespace {

// The difference of a row is the tally of odd_value minus that of odd_value + 1.
struct tendency_row {
    std::int16_t row;
    std::int16_t odd_value;
    const char *heading;
    const char *above_label;
    const char *below_label;
};

constexpr tendency_row TENDENCY_TABLE[] = {
    {4, 1, "ＭＦ傾向", "男性的(Male)", "女性的(Female)"},
    {6, 3, "ＣＱ傾向", "快活(Cheerful)", "地味(Quiet)"},
    {8, 5, "ＤＳ傾向", "動的(Dynamic)", "静的(Static)"},
    {10, 7, "ＳＭ傾向", "精神的(Spiritual)", "物質的(Material)"},
};

constexpr const char NO_TENDENCY[] = "特になし";

constexpr std::int16_t GRID_COLUMN = 19;
constexpr std::int16_t GRID_FIRST_ROW = 3;
constexpr std::int16_t GRID_LAST_ROW = 11;
constexpr std::int16_t HEADING_COLUMN = 21;
constexpr std::int16_t VALUE_COLUMN = 32;
constexpr const char GRID_BORDER[] = "+----------+-------------------------------+";
constexpr const char GRID_SIDE[] = "|          |                               |";

static_assert(sizeof GRID_BORDER - 1 == 44 && sizeof GRID_SIDE - 1 == 44);

std::int16_t tally_difference(const tendency_row &tendency)
{
    return static_cast<std::int16_t>(reading_state.letter_counts[tendency.odd_value] -
                                     reading_state.letter_counts[tendency.odd_value + 1]);
}

void print_tendency(const tendency_row &tendency)
{
    std::int16_t difference = tally_difference(tendency);
    move_cursor(VALUE_COLUMN, tendency.row);
    print("\033[33m");
    print("%3d ", difference);
    print("\033[37m");
    if (difference < -1)
        print("\033[35m");
    if (difference > 1)
        print("\033[36m");
    if (difference >= -1 && difference <= 1)
        print("%s", NO_TENDENCY);
    else
        print("%s", difference > 1 ? tendency.above_label : tendency.below_label);
}

} // namespace

void draw_name_tendency_frame()
{
    print("\033[37m");
    move_cursor(29, 1);
    print("【 姓名数による傾向 】");
    print("\033[32m");
    for (std::int16_t row = GRID_FIRST_ROW; row <= GRID_LAST_ROW; ++row) {
        move_cursor(GRID_COLUMN, row);
        print("%s", row % 2 == 1 ? GRID_BORDER : GRID_SIDE);
    }
    print("\033[37m");
    for (const tendency_row &tendency : TENDENCY_TABLE) {
        move_cursor(HEADING_COLUMN, tendency.row);
        print("%s", tendency.heading);
    }
}

void show_name_tendency()
{
    print("\033[2J");
    draw_name_tendency_frame();
    for (const tendency_row &tendency : TENDENCY_TABLE)
        print_tendency(tendency);
    wait_key_title();
}
