/*
 * Shows the steps behind one person's reading, a page at a time. show_working has collect_working
 * fill shown_lines, puts reading_state back, then alternates between drawing a page and waiting
 * for a key.
 */
#include "reading/working_screen.h"

#include "console/colours.h"
#include "console/console.h"
#include "console/help_waits.h"
#include "console/key_codes.h"
#include "console/sequences.h"
#include "reading/result_box.h"
#include "reading/working_lines.h"
#include "register/person_table.h"

namespace {

constexpr std::int16_t TITLE_COLUMN = 32;
// The borders leave rows 3 to 19 free, which are exactly the 17 rows of WORKING_PAGE_LINES.
constexpr std::int16_t BOX_BORDER_ROWS[] = {2, 20};
constexpr std::int16_t FIRST_ROW = 3;

working_lines shown_lines;

void draw_working_page(const working_lines &lines, std::int16_t page)
{
    print(CONSOLE_CLEAR_SCREEN);
    print(CONSOLE_WHITE);
    move_cursor(TITLE_COLUMN, 1);
    print("%s", WORKING_TITLE);
    print(CONSOLE_GREEN);
    draw_result_box(BOX_BORDER_ROWS);
    std::int16_t row = FIRST_ROW;
    for (int at = 0; at < lines.count; ++at) {
        const working_line &line = lines.lines[at];
        if (line.page != page)
            continue;
        print("%s", COLOUR_CODES[line.colour].sequence);
        // The row moves on only for lines that are printed, so every page starts at FIRST_ROW.
        move_cursor(RESULT_BOX_INSIDE_COLUMN, row++);
        print("%s", line.text);
    }
    print(CONSOLE_WHITE);
}

} // namespace

void show_working(std::int16_t index)
{
    // The working computes a reading of its own; what the last reading
    // left stays for whoever reads it next.
    const reading_values kept = reading_state;
    collect_working(index, shown_lines);
    reading_state = kept;
    // Taking the last line's page as the page count relies on the lines being in page order. With
    // no lines, one empty box is still shown.
    std::int16_t last_page = shown_lines.count > 0 ? shown_lines.lines[shown_lines.count - 1].page : 1;
    for (std::int16_t page = 1; page <= last_page; ++page) {
        draw_working_page(shown_lines, page);
        if (wait_reading_continue() == PC_KEY_ESCAPE)
            return;
    }
}
