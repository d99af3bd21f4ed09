/*
 * Runs reductions with the step log switched on, off and full, and reads the shared working_steps
 * afterwards. start_step_log empties the log and stop_step_log keeps what was recorded, so a test
 * starts, computes, stops and then reads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "numerology/age_numbers.h"
#include "numerology/letter_values.h"
#include "numerology/personal_numbers.h"
#include "numerology/reduction.h"
#include "numerology/step_log.h"

namespace {

// The digit sums a reduction reports, as "value>sum" each.
std::string digit_sums_of(std::int32_t value)
{
    start_step_log();
    reduce_number(value);
    stop_step_log();
    std::string sums;
    for (int at = 0; at < working_steps.count; ++at) {
        const step &entry = working_steps.steps[at];
        EXPECT_EQ(entry.kind, STEP_DIGIT_SUM);
        sums += (sums.empty() ? "" : " ") + std::to_string(entry.values[0]) + ">"
            + std::to_string(entry.values[1]);
    }
    return sums;
}

struct digit_sum_case {
    std::int32_t value;
    const char *sums;
};

const digit_sum_case DIGIT_SUMS[] = {
    {7, ""}, {739, "739>19 19>10 10>1"}, {29, "29>11"}, {1957, "1957>22"}, {-29, "-29>-11 -11>-2"},
};

TEST(step_log, a_reduction_reports_each_digit_sum_it_forms)
{
    for (const digit_sum_case &c : DIGIT_SUMS)
        EXPECT_EQ(digit_sums_of(c.value), c.sums) << c.value;
}

TEST(step_log, records_nothing_while_off)
{
    // Starting first clears steps an earlier test may have left, as stopping alone keeps them.
    start_step_log();
    stop_step_log();
    compute_birth_number(1969, 12, 18);
    string_number("akauma");
    age_number_of(25, 18);
    EXPECT_EQ(working_steps.count, 0);
}

// A log that is full leaves the rest out and goes on computing.
TEST(step_log, leaves_out_the_steps_past_its_end)
{
    start_step_log();
    // Reducing 10 forms one sum, 10 to 1, so this many calls fill the log to its last entry.
    for (int time = 0; time < STEP_LOG_STEPS; ++time)
        reduce_number(10);
    EXPECT_EQ(working_steps.count, STEP_LOG_STEPS);
    // 739 would add three more steps; its result must not depend on there being room for them.
    EXPECT_EQ(reduce_number(739), 1);
    stop_step_log();
    EXPECT_EQ(working_steps.count, STEP_LOG_STEPS);
    EXPECT_EQ(working_steps.steps[STEP_LOG_STEPS - 1].values[0], 10);
}

} // namespace
