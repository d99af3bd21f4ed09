/*
 * Works out the birth and name numbers and lists the most frequent and the missing letter values.
 * For both numbers each part is reduced first; a master number among the parts is the answer at
 * once, otherwise the parts are joined as decimal digits and reduced again. The lists come from
 * reading_state.letter_counts, which string_number fills while the name number is made, so the
 * names must be valued first.
 */
#include "numerology/personal_numbers.h"

#include <initializer_list>

#include "numerology/letter_values.h"
#include "numerology/reduction.h"
#include "numerology/step_log.h"
#include "register/person_table.h"

namespace {

// The master number among the parts, or 0; an 11 wins over a 22.
std::int32_t master_number_among(std::initializer_list<std::int32_t> parts)
{
    std::int32_t master = 0;
    for (std::int32_t part : parts) {
        if (part == MASTER_ELEVEN)
            return part;
        // A 22 is only remembered, since an 11 may still follow: 22, 4, 11 gives 11.
        if (is_master_number(part))
            master = part;
    }
    return master;
}

step_rule master_rule(std::int32_t master)
{
    return master == MASTER_ELEVEN ? RULE_ELEVEN : RULE_TWENTY_TWO;
}

} // namespace

std::int32_t compute_birth_number(std::int32_t year, std::int32_t month, std::int32_t day)
{
    const std::int32_t reduced_year = reduce_number(year);
    log_step(STEP_BIRTH_PART, 0, year, reduced_year);
    const std::int32_t reduced_month = reduce_number(month);
    log_step(STEP_BIRTH_PART, 1, month, reduced_month);
    const std::int32_t reduced_day = reduce_number(day);
    log_step(STEP_BIRTH_PART, 2, day, reduced_day);
    const std::int32_t master = master_number_among({reduced_year, reduced_month, reduced_day});
    if (master != 0) {
        log_step(STEP_BIRTH_NUMBER, master_rule(master), 0, master);
        return master;
    }
    // Each reduced value now lies in -9 to 9, so this cannot overflow.
    const std::int32_t joined = 100 * reduced_year + 10 * reduced_month + reduced_day;
    // Parts 1, 5 and 4 are joined to 154. The step is logged as RULE_REDUCED even where the
    // outcome is a master number.
    const std::int32_t birth_number = reduce_number(joined);
    log_step(STEP_BIRTH_NUMBER, RULE_REDUCED, joined, birth_number);
    return birth_number;
}

std::int32_t compute_name_number(const char *family_romaji, const char *given_romaji)
{
    // Both names are valued before the test, so the tally holds the letters of both even when one
    // gives a master number. Another call without reset_tallies adds to the same counts.
    const std::int32_t family_number = string_number(family_romaji);
    const std::int32_t given_number = string_number(given_romaji);
    const std::int32_t master = master_number_among({family_number, given_number});
    if (master != 0) {
        log_step(STEP_NAME_NUMBER, master_rule(master), 0, master);
        return master;
    }
    // String numbers lie in 0 to 9 once 11 and 22 are out of the way.
    const std::int32_t joined = 10 * family_number + given_number;
    const std::int32_t name_number = reduce_number(joined);
    log_step(STEP_NAME_NUMBER, RULE_REDUCED, joined, name_number);
    return name_number;
}

namespace {

// Zeros every slot behind the entries, so that a list never keeps entries of
// an earlier call made without a reset.
void end_list(std::int16_t (&list)[TALLY_SLOTS], int length)
{
    for (int slot = length; slot < TALLY_SLOTS; ++slot)
        list[slot] = 0;
}

} // namespace

void find_frequent_and_missing()
{
    // 0 counts characters that are no letters and no letter is worth 9, so neither belongs in the
    // lists.
    constexpr int FIRST_VALUE = 1;
    constexpr int LAST_VALUE = 8;
    const std::int16_t *counts = reading_state.letter_counts;

    int missing = 0;
    for (int value = FIRST_VALUE; value <= LAST_VALUE; ++value)
        if (counts[value] == 0)
            reading_state.missing_numbers[missing++] = static_cast<std::int16_t>(value);
    end_list(reading_state.missing_numbers, missing);

    // With no letter counted, largest is 0 and all eight values end up in both lists.
    std::int16_t largest = counts[FIRST_VALUE];
    for (int value = FIRST_VALUE + 1; value <= LAST_VALUE; ++value)
        if (counts[value] > largest)
            largest = counts[value];

    // Ties are all kept, in rising order: if 1 and 5 share the largest count, the list is 1, 5 and
    // then zeros.
    int frequent = 0;
    for (int value = FIRST_VALUE; value <= LAST_VALUE; ++value)
        if (counts[value] == largest)
            reading_state.frequent_numbers[frequent++] = static_cast<std::int16_t>(value);
    end_list(reading_state.frequent_numbers, frequent);
}
