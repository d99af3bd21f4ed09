#include "reading/reading_sequence.h"

#include "console/console.h"
#include "dialogues/person_picker.h"
#include "numerology/personal_numbers.h"
#include "numerology/reduction.h"
#include "reading/character_and_talent.h"
#include "reading/destiny_tendency.h"
#include "reading/life_cycle_and_vocation.h"
#include "reading/name_tendency.h"
#include "reading/personal_data_screen.h"
#include "register/person_table.h"

int run_reading()
{
    std::int16_t index = pick_person();
    print("\033[2J");
    // The picker gives -1 on Escape; any other index outside the table would
    // read past it, so it ends the reading the same way.
    if (index < 0 || index >= PERSON_SLOTS)
        return -1;

    const std::int32_t year = person_table.birth_year[index];
    const std::int32_t month = person_table.birth_month[index];
    const std::int32_t day = person_table.birth_day[index];

    draw_personal_data_frame();
    reset_tallies();
    reading_state.age = compute_age(year, month, day);
    print_person_lines(index);
    reading_state.birth_number = compute_birth_number(year, month, day);
    print_birth_number_line();
    reading_state.name_number =
        compute_name_number(person_table.family_romaji[index], person_table.given_romaji[index]);
    print_name_number_line();
    find_frequent_and_missing();
    print_destiny_number_lines();
    reading_state.age_number = compute_age_number(day);
    print_age_number_line();
    wait_key_continue();

    show_character_and_talent();
    show_destiny_tendency();
    show_life_cycle_and_vocation();
    show_name_tendency();
    return 0;
}
