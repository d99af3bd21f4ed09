/*
 * Gathers what a comparison of two persons needs, running the same computation for each in turn
 * and then combining the two results.
 */
#include "reading/pair_reading.h"

#include "numerology/reading_numbers.h"

void compute_pair_reading(std::int16_t first, std::int16_t second, pair_reading &out)
{
    out.persons[0] = first;
    out.persons[1] = second;
    for (int person = 0; person < 2; ++person) {
        const std::int16_t index = out.persons[person];
        compute_reading(index);
        // Copied at once, since the next round overwrites reading_state.
        out.numbers[person] = reading_state;
        // The age each reaches on a birthday in today's year.
        const std::int32_t from_age = static_cast<std::int32_t>(
            static_cast<std::int64_t>(today_year) - person_table.birth_year[index]);
        collect_timeline(index, from_age, PAIR_YEARS, out.years[person]);
    }
    // Runs after the loop because it needs both persons' numbers.
    compute_pair_numbers(out.numbers[0], out.numbers[1], out.pair);
}

bool same_age_number(const pair_reading &reading, int year)
{
    return reading.years[0].years[year].age_number == reading.years[1].years[year].age_number;
}
