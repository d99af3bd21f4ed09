/*
 * Records steps in one fixed global array, working_steps, from start_step_log until stop_step_log.
 */
#include "numerology/step_log.h"

step_log working_steps;

void start_step_log()
{
    working_steps.count = 0;
    working_steps.enabled = true;
}

void stop_step_log()
{
    working_steps.enabled = false;
}

void log_step(step_kind kind, std::int32_t first, std::int32_t second, std::int32_t third,
              std::int32_t fourth)
{
    // The bound is tested before the write, so steps[191] is the last slot filled.
    if (!working_steps.enabled || working_steps.count >= STEP_LOG_STEPS)
        return;
    working_steps.steps[working_steps.count++] = step{kind, {first, second, third, fourth}};
}
