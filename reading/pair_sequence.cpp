/*
 * Takes a pair from the second picker to its last page. show_pair computes the pair once into
 * shown_pair, and show_pair_screen collects each screen in turn into shown_lines and pages through
 * it. Both buffers are shared by the whole file, so the pair must be computed before a screen is
 * collected. Escape on a page ends the remaining screens too.
 */
#include "reading/pair_sequence.h"

#include "console/console.h"
#include "console/key_help_box.h"
#include "console/key_codes.h"
#include "console/sequences.h"
#include "dialogues/person_picker.h"
#include "reading/pair_reading.h"
#include "reading/pair_screens.h"
#include "reading/screen_lines.h"
#include "register/person_table.h"

namespace {

pair_reading shown_pair;
screen_lines shown_lines;

// Every page on a screen of its own, with its frame; false on Escape.
bool show_pair_screen(int screen)
{
    shown_lines.count = 0;
    pair_screen_lines(screen, shown_pair, shown_lines, true);
    // Starting at 1 means a screen without lines still shows its frame once and waits for a key.
    std::int16_t last_page = 1;
    for (int index = 0; index < shown_lines.count; ++index)
        last_page = shown_lines.lines[index].page > last_page ? shown_lines.lines[index].page : last_page;
    for (std::int16_t page = 1; page <= last_page; ++page) {
        print(CONSOLE_CLEAR_SCREEN);
        draw_pair_frame(screen);
        draw_screen_page(shown_lines, page);
        std::int16_t key = wait_key_continue();
        // The key read after the help is judged like the first: help again, Escape, or on.
        while (is_help_key(KEYS_ON_PAIR, key)) {
            show_key_help(KEYS_ON_PAIR);
            key = read_key();
        }
        if (key == PC_KEY_ESCAPE)
            return false;
    }
    return true;
}

} // namespace

void show_pair(std::int16_t first, std::int16_t second)
{
    compute_pair_reading(first, second, shown_pair);
    for (int screen = 0; screen < PAIR_SCREENS; ++screen)
        if (!show_pair_screen(screen))
            return;
}

void run_pair(std::int16_t first)
{
    std::int16_t second = pick_partner(first);
    if (second >= 0 && second < person_count)
        show_pair(first, second);
}
