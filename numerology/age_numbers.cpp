#include "numerology/age_numbers.h"

#include "numerology/reduction.h"
#include "numerology/step_log.h"
#include "register/calendar.h"
#include "register/person_table.h"

namespace {

// Differences and keys are formed in 64 bits and then taken as 32-bit two's
// complement, as a 32-bit machine would, so that no stored value overflows.
std::int32_t wrap_to_32_bits(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

// Dates are compared as month * 100 + day.
std::int32_t month_day_key(std::int32_t month, std::int32_t day)
{
    return wrap_to_32_bits(static_cast<std::int64_t>(month) * 100 + day);
}

// One digit from 1 to 9 for positive input: the master numbers fold back.
std::int32_t cycle_digit(std::int32_t which, std::int32_t value)
{
    const std::int32_t reduced = reduce_number(value);
    // 11 counts as 2 and 22 as 4: their own digit sums.
    const std::int32_t digit = is_master_number(reduced) ? reduced / 10 + reduced % 10 : reduced;
    log_step(STEP_CYCLE_DIGIT, which, value, reduced, digit);
    return digit;
}

} // namespace

std::int32_t compute_age(std::int32_t year, std::int32_t month, std::int32_t day)
{
    std::int32_t age = wrap_to_32_bits(static_cast<std::int64_t>(today_year) - year);
    const bool before_birthday = month_day_key(today_month, today_day) < month_day_key(month, day);
    if (before_birthday)
        age = wrap_to_32_bits(static_cast<std::int64_t>(age) - 1);
    log_step(STEP_AGE, today_year, year, before_birthday ? 1 : 0, age);
    return age;
}

calendar_day birthday_in_year(std::int32_t year, std::int32_t month, std::int32_t day)
{
    const std::int32_t birth = month_day_key(month, day);
    for (std::int32_t at = 1; at <= 12; ++at) {
        const std::int32_t first = month_day_key(at, 1);
        if (birth <= first)
            return {year, at, 1};
        if (birth <= month_day_key(at, days_in_month(year, at)))
            return {year, at, birth - first + 1};
    }
    return {wrap_to_32_bits(static_cast<std::int64_t>(year) + 1), 1, 1};
}

std::int32_t compute_age_number(std::int32_t day)
{
    return age_number_of(reading_state.age, day);
}

std::int32_t age_number_of(std::int32_t age, std::int32_t day)
{
    // The count runs the day digit up to the age digit, wrapping from 9 to 1.
    // Both digits lie in -9 to 9, so its result has a closed form; an age
    // digit of 0 or less that lies below the day digit is never reached (the
    // wrap only comes back to 1), and that case gives 0.
    const std::int32_t age_digit = cycle_digit(0, age);
    const std::int32_t day_digit = cycle_digit(1, day);
    step_rule rule = RULE_NOT_REACHED;
    std::int32_t age_number = 0;
    if (day_digit <= age_digit) {
        rule = RULE_COUNTED;
        age_number = age_digit - day_digit + 1;
    } else if (age_digit >= 1) {
        rule = RULE_COUNTED_ROUND;
        age_number = age_digit - day_digit + 10;
    }
    log_step(STEP_AGE_NUMBER, rule, 0, age_number);
    return age_number;
}
