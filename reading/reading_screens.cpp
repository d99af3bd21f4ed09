/*
 * Drives the reading's screens from one table, whose row order is the order shown, both for
 * showing them and for collecting their lines. Collecting gathers titles, then lines;
 * finish_screen_lines resolves the colours in drawing order and then builds a sorted index,
 * leaving the lines where they are. same_row_end walks that index to group the lines of one row.
 * Screen numbers index the table directly, so callers must keep them within 0 to READING_SCREENS -
 * 1.
 */
#include "reading/reading_screens.h"

#include "console/colours.h"
#include "console/help_waits.h"
#include "console/key_codes.h"
#include "reading/character_and_talent.h"
#include "reading/destiny_tendency.h"
#include "reading/life_cycle_and_vocation.h"
#include "reading/name_tendency.h"
#include "reading/personal_data_screen.h"

namespace {

// One row per screen, in the order a reading shows them.
struct reading_screen {
    const char *name;
    void (*titles)(screen_lines &lines);
    void (*lines)(screen_lines &lines, std::int16_t index);
    bool (*show)(std::int16_t index);
};

constexpr reading_screen READING_SCREEN_TABLE[] = {
    {"personal_data", personal_data_titles, personal_data_lines, show_personal_data},
    {"character_and_talent", character_and_talent_titles, character_and_talent_lines,
     show_character_and_talent},
    {"destiny_tendency", destiny_tendency_titles, destiny_tendency_lines, show_destiny_tendency},
    {"life_cycle_and_vocation", life_cycle_and_vocation_titles, life_cycle_and_vocation_lines,
     show_life_cycle_and_vocation},
    {"name_tendency", name_tendency_titles, name_tendency_lines, show_name_tendency},
};
static_assert(sizeof READING_SCREEN_TABLE / sizeof READING_SCREEN_TABLE[0] == READING_SCREENS,
              "READING_SCREENS counts the rows of READING_SCREEN_TABLE");

// Follows the colour sequences of lines first to last, from colour.
void resolve_colours(reading_screen_lines &out, int first, int last, console_colour colour)
{
    // The colour carries over from piece to piece and from line to line, so this must follow the
    // drawing order, not the sorted one. colours is therefore indexed by line, not by position in
    // order.
    for (int index = first; index < last; ++index) {
        const screen_line &line = out.lines.lines[index];
        colour = colour_after(line.sequence, colour);
        for (int piece = 0; piece < line.piece_count; ++piece) {
            colour = colour_after(line.pieces[piece].sequence, colour);
            out.colours[index][piece] = colour;
        }
    }
}

bool comes_before(const screen_line &one, const screen_line &other)
{
    if (one.page != other.page)
        return one.page < other.page;
    if (one.row != other.row)
        return one.row < other.row;
    return one.column < other.column;
}

} // namespace

void collect_reading_screen(int screen, std::int16_t index, reading_screen_lines &out)
{
    const reading_screen &entry = READING_SCREEN_TABLE[screen];
    out.name = entry.name;
    out.lines.count = 0;
    entry.titles(out.lines);
    // The count at this point divides titles from lines, as the two start from different colours.
    int title_count = out.lines.count;
    entry.lines(out.lines, index);
    finish_screen_lines(out, title_count);
}

const char *reading_screen_name(int screen)
{
    return READING_SCREEN_TABLE[screen].name;
}

bool show_reading_screen(int screen, std::int16_t index)
{
    // A show that returns false ends the reading without waiting for a key.
    if (!READING_SCREEN_TABLE[screen].show(index))
        return false;
    // The last screen's prompt leads back to the title, every other one on:
    // a screen's place in the table decides its prompt.
    std::int16_t key = screen == READING_SCREENS - 1 ? wait_reading_title() : wait_reading_continue();
    return key != PC_KEY_ESCAPE;
}

void finish_screen_lines(reading_screen_lines &out, int title_count)
{
    // The titles start a screen in white; the lines follow the frame.
    resolve_colours(out, 0, title_count, COLOUR_WHITE);
    resolve_colours(out, title_count, out.lines.count, FRAME_END_COLOUR);

    // Insertion sort: lines of the same place keep the order they are drawn in.
    for (int position = 0; position < out.lines.count; ++position) {
        int moving = position;
        int at = position;
        while (at > 0 && comes_before(out.lines.lines[moving], out.lines.lines[out.order[at - 1]])) {
            out.order[at] = out.order[at - 1];
            --at;
        }
        out.order[at] = moving;
    }
}

int same_row_end(const reading_screen_lines &screen, int position)
{
    const screen_lines &lines = screen.lines;
    const screen_line &first = lines.lines[screen.order[position]];
    // position must be below lines.count. Its own line matches, so the result is at least position
    // + 1 and a caller stepping by it moves on. With sorted rows 4, 6, 6 on one page, position 1
    // gives 3.
    int next = position;
    while (next < lines.count && lines.lines[screen.order[next]].page == first.page
           && lines.lines[screen.order[next]].row == first.row)
        ++next;
    return next;
}
