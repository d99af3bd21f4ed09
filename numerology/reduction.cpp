#include "numerology/reduction.h"

#include "numerology/step_log.h"

std::int32_t reduce_number(std::int32_t value)
{
    // Division truncates toward zero and the remainder keeps the sign of the
    // dividend, so a negative number yields negative digits and never needs
    // negating (which INT32_MIN would not survive). A digit sum of ten 32-bit
    // digits stays within -90 to 90.
    while (value / 10 != 0) {
        const std::int32_t before = value;
        std::int32_t sum = 0;
        while (value != 0) {
            sum += value % 10;
            value /= 10;
        }
        log_step(STEP_DIGIT_SUM, before, sum);
        if (is_master_number(sum))
            return sum;
        value = sum;
    }
    return value;
}
