/*
 * Works out one person's numbers into the shared reading_state. The tallies must be cleared before
 * the names are counted, and the frequent and missing lists can be drawn only once letter_counts
 * is filled.
 */
#include "numerology/reading_numbers.h"

#include "numerology/age_numbers.h"
#include "numerology/letter_values.h"
#include "numerology/personal_numbers.h"
#include "register/person_table.h"

void compute_reading(std::int16_t index)
{
    const std::int32_t year = person_table.birth_year[index];
    const std::int32_t month = person_table.birth_month[index];
    const std::int32_t day = person_table.birth_day[index];
    reset_tallies();
    reading_state.age = compute_age(year, month, day);
    reading_state.birth_number = compute_birth_number(year, month, day);
    reading_state.name_number =
        compute_name_number(person_table.family_romaji[index], person_table.given_romaji[index]);
    find_frequent_and_missing();
    reading_state.age_number = compute_age_number(day);
}
