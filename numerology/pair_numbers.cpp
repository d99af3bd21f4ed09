#include "numerology/pair_numbers.h"

#include "numerology/reduction.h"

namespace {

bool listed(const std::int16_t (&list)[TALLY_SLOTS], std::int16_t value)
{
    for (std::int16_t entry : list) {
        if (entry == 0)
            return false;
        if (entry == value)
            return true;
    }
    return false;
}

// The entries of one list that the other holds too, in the first's order.
void common_values(const std::int16_t (&one)[TALLY_SLOTS], const std::int16_t (&other)[TALLY_SLOTS],
                   std::int16_t (&out)[TALLY_SLOTS])
{
    int count = 0;
    for (std::int16_t entry : one) {
        if (entry == 0)
            break;
        if (listed(other, entry) && count < TALLY_SLOTS - 1)
            out[count++] = entry;
    }
    for (; count < TALLY_SLOTS; ++count)
        out[count] = 0;
}

} // namespace

void compute_pair_numbers(const reading_values &first, const reading_values &second, pair_numbers &out)
{
    // Birth numbers lie far inside 32 bits unless a file holds odd dates;
    // the sum wraps as the timeline's ages do rather than overflow.
    out.birth_sum = static_cast<std::int32_t>(static_cast<std::int64_t>(first.birth_number)
                                              + second.birth_number);
    out.compatibility_number =
        is_master_number(out.birth_sum) ? out.birth_sum : reduce_number(out.birth_sum);
    common_values(first.missing_numbers, second.frequent_numbers, out.complements[0]);
    common_values(second.missing_numbers, first.frequent_numbers, out.complements[1]);
    common_values(first.frequent_numbers, second.frequent_numbers, out.both_frequent);
    common_values(first.missing_numbers, second.missing_numbers, out.both_missing);
}
