// The working of a reading: while enabled, the numerology functions append
// each step to this log as they compute it, so that whoever shows the steps
// shows the computation's own and never works a number out a second time.
// Off, a function's only cost is one test of the flag.
#pragma once

#include <cstdint>

enum step_kind : unsigned char {
    STEP_DIGIT_SUM,       // value, its digit sum (a reduction forms one)
    STEP_LETTER,          // the byte, or a double-byte sign as lead * 256 + trail; its value 0 to 8
    STEP_STRING_SUM,      // the sum of a string's values, its number
    STEP_AGE,             // today's year, the year of birth, 1 when the birthday is still to come, the age
    STEP_BIRTH_PART,      // year 0, month 1 or day 2; the value, its reduction
    STEP_BIRTH_NUMBER,    // the rule (step_rule), the number it reduced (or 0), the birth number
    STEP_NAME_NUMBER,     // the rule, the number it reduced (or 0), the name number
    STEP_CYCLE_DIGIT,     // age 0 or day 1; the value, its reduction, the digit 1 to 9 it counts as
    STEP_AGE_NUMBER,      // the rule, 0, the age number
};

// What decided a number.
enum step_rule : unsigned char {
    RULE_ELEVEN,          // an 11 among the parts
    RULE_TWENTY_TWO,      // a 22 among the parts, and no 11
    RULE_REDUCED,         // the parts put together and reduced
    RULE_COUNTED,         // the age number: counted from the day digit
    RULE_COUNTED_ROUND,   // the age number: counted past 9 round to 1
    RULE_NOT_REACHED,     // the age number: the count never reaches the age digit
};

struct step {
    step_kind kind;
    std::int32_t values[4];
};

// A reading of two names of 31 bytes each takes about 110 steps.
inline constexpr int STEP_LOG_STEPS = 192;

struct step_log {
    bool enabled;
    int count;
    step steps[STEP_LOG_STEPS];
};

extern step_log working_steps;

// Empties the log and starts recording.
void start_step_log();
// Stops recording; the steps stay for reading.
void stop_step_log();
// Appends one step while the log is enabled; past its end, steps are left out.
void log_step(step_kind kind, std::int32_t first, std::int32_t second = 0, std::int32_t third = 0,
              std::int32_t fourth = 0);
