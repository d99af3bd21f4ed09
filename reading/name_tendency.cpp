/*
 * Weighs neighbouring letter values against each other and shows the outcome in a grid.
 * TENDENCY_TABLE ties each row to its pair of values, its heading and its two labels, and the
 * functions refer to it by an index from 0 to 3. The difference is taken from the tallies and
 * turned into a number and a label by add_tendency_pieces, which the pair screens also use, so
 * both places keep the same thresholds.
 */
#include "reading/name_tendency.h"

#include <cstdint>

#include "console/colours.h"
#include "console/console.h"
#include "console/sequences.h"
#include "reading/screen_lines.h"
#include "register/person_table.h"

namespace {

// The difference of a row is the tally of odd_value minus that of odd_value + 1.
struct tendency_row {
    const char *name;
    std::int16_t row;
    std::int16_t odd_value;
    const char *heading;
    // Used for a difference above 1, where the odd value's tally leads; below_label is for one
    // under -1.
    const char *above_label;
    const char *below_label;
};

constexpr tendency_row TENDENCY_TABLE[NAME_TENDENCIES] = {
    {"MF", 4, 1, "ＭＦ傾向", "男性的(Male)", "女性的(Female)"},
    {"CQ", 6, 3, "ＣＱ傾向", "快活(Cheerful)", "地味(Quiet)"},
    {"DS", 8, 5, "ＤＳ傾向", "動的(Dynamic)", "静的(Static)"},
    {"SM", 10, 7, "ＳＭ傾向", "精神的(Spiritual)", "物質的(Material)"},
};

constexpr const char NO_TENDENCY[] = "特になし";

constexpr std::int16_t GRID_COLUMN = 19;
constexpr std::int16_t GRID_FIRST_ROW = 3;
constexpr std::int16_t GRID_LAST_ROW = 11;
constexpr std::int16_t HEADING_COLUMN = 21;
constexpr std::int16_t VALUE_COLUMN = 32;
constexpr const char GRID_BORDER[] = "+----------+-------------------------------+";
constexpr const char GRID_SIDE[] = "|          |                               |";

// Equal widths make the right edge of the side rows meet that of the borders.
static_assert(sizeof GRID_BORDER - 1 == 44 && sizeof GRID_SIDE - 1 == 44);

} // namespace

const char *tendency_heading(int tendency)
{
    return TENDENCY_TABLE[tendency].heading;
}

const char *tendency_name(int tendency)
{
    return TENDENCY_TABLE[tendency].name;
}

// With a tally of 4 for value 3 and of 1 for value 4, tendency 1 gives 4 - 1 = 3 and so the label
// above. The tendency must be 0 to 3, as it indexes the table directly.
std::int16_t tendency_difference(int tendency, const std::int16_t (&letter_counts)[TALLY_SLOTS])
{
    const std::int16_t odd_value = TENDENCY_TABLE[tendency].odd_value;
    return static_cast<std::int16_t>(letter_counts[odd_value] - letter_counts[odd_value + 1]);
}

// The label's colour follows white: magenta below -1, cyan above 1.
void add_tendency_pieces(screen_line &line, int tendency, std::int16_t difference)
{
    add_number(line, CONSOLE_YELLOW, "%3ld ", difference);
    if (difference < -1)
        add_text(line, CONSOLE_WHITE CONSOLE_MAGENTA, TENDENCY_TABLE[tendency].below_label);
    else if (difference > 1)
        add_text(line, CONSOLE_WHITE CONSOLE_CYAN, TENDENCY_TABLE[tendency].above_label);
    else
        add_text(line, CONSOLE_WHITE, NO_TENDENCY);
}

void name_tendency_titles(screen_lines &lines)
{
    // The title comes first because the frame draws it before the grid and the headings after it.
    add_text(add_line(lines, CONSOLE_WHITE, 29, 1), nullptr, "【 姓名数による傾向 】");
    for (const tendency_row &tendency : TENDENCY_TABLE)
        add_text(add_line(lines, nullptr, HEADING_COLUMN, tendency.row), nullptr, tendency.heading);
}

// The screen is the reading state's: the slot is not read.
void name_tendency_lines(screen_lines &lines, std::int16_t)
{
    for (int tendency = 0; tendency < NAME_TENDENCIES; ++tendency)
        add_tendency_pieces(add_line(lines, nullptr, VALUE_COLUMN, TENDENCY_TABLE[tendency].row), tendency,
                            tendency_difference(tendency, reading_state.letter_counts));
}

void draw_name_tendency_frame()
{
    screen_lines titles{};
    name_tendency_titles(titles);
    draw_screen_line(titles.lines[0]);
    print(CONSOLE_GREEN);
    for (std::int16_t row = GRID_FIRST_ROW; row <= GRID_LAST_ROW; ++row) {
        move_cursor(GRID_COLUMN, row);
        // Odd rows from 3 to 11 are borders, which leaves the even rows 4 to 10 for the
        // tendencies.
        print("%s", row % 2 == 1 ? GRID_BORDER : GRID_SIDE);
    }
    print(CONSOLE_WHITE);
    // The blanks in the side rows would wipe out headings drawn earlier, so these follow the grid.
    for (int index = 1; index < titles.count; ++index)
        draw_screen_line(titles.lines[index]);
}

bool show_name_tendency(std::int16_t index)
{
    print(CONSOLE_CLEAR_SCREEN);
    draw_name_tendency_frame();
    screen_lines lines{};
    name_tendency_lines(lines, index);
    draw_screen_page(lines, 1);
    return true;
}
