#include "reading/reading_sequence.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "console/sequences.h"
#include "dialogues/person_picker.h"
#include "numerology/reading_numbers.h"
#include "reading/character_and_talent.h"
#include "reading/destiny_tendency.h"
#include "reading/life_cycle_and_vocation.h"
#include "reading/name_tendency.h"
#include "reading/pair_sequence.h"
#include "reading/personal_data_screen.h"
#include "reading/screen_lines.h"
#include "reading/timeline.h"
#include "reading/working_screen.h"
#include "register/person_table.h"

int run_reading()
{
    // The working, the timeline and a pair go back to the picker, on their
    // (first) person.
    picker_choice choice = PICKED_READING;
    std::int16_t index = pick_person(0, &choice);
    while (index >= 0 && index < PERSON_SLOTS && choice != PICKED_READING) {
        if (choice == PICKED_WORKING)
            show_working(index);
        else if (choice == PICKED_PAIR)
            run_pair(index);
        else
            show_timeline(index);
        index = pick_person(index, &choice);
    }
    print(CONSOLE_CLEAR_SCREEN);
    // The picker gives -1 on Escape; any other index outside the table would
    // read past it, so it ends the reading the same way.
    if (index < 0 || index >= PERSON_SLOTS)
        return -1;

    draw_personal_data_frame();
    compute_reading(index);
    screen_lines lines{};
    personal_data_lines(lines, index, true);
    draw_screen_page(lines, 1);
    // Escape on any screen ends the reading: the menu draws the title again.
    if (wait_reading_continue() == PC_KEY_ESCAPE)
        return 0;
    if (show_character_and_talent() && show_destiny_tendency() && show_life_cycle_and_vocation())
        show_name_tendency();
    return 0;
}
