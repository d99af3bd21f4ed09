#include "reading/reading_sequence.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "console/sequences.h"
#include "dialogues/person_picker.h"
#include "numerology/reading_numbers.h"
#include "reading/pair_sequence.h"
#include "reading/reading_screens.h"
#include "reading/timeline.h"
#include "reading/working_screen.h"
#include "register/person_table.h"

int run_reading()
{
    // The working, the timeline and a pair go back to the picker, on their
    // (first) person.
    key_action choice = ACTION_CHOOSE;
    std::int16_t index = pick_person(0, &choice);
    while (index >= 0 && index < PERSON_SLOTS && choice != ACTION_CHOOSE) {
        if (choice == ACTION_WORKING)
            show_working(index);
        else if (choice == ACTION_PAIR)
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

    compute_reading(index);
    // Escape on any screen ends the reading: the menu draws the title again.
    for (int screen = 0; screen < READING_SCREENS && show_reading_screen(screen, index); ++screen) {
    }
    return 0;
}
