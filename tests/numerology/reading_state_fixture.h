// A clean reading state for every test, and the tallies and lists as vectors
// so that a failure prints the whole array.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "register/person_table.h"
#include "support/capture_stream.h"

inline std::vector<int> as_vector(const std::int16_t (&slots)[TALLY_SLOTS])
{
    return std::vector<int>(slots, slots + TALLY_SLOTS);
}

// A list of values padded with the zeros that end it.
inline std::vector<int> as_list(std::vector<int> values)
{
    values.resize(TALLY_SLOTS, 0);
    return values;
}

class reading_state_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reading_state = {};
        capture_reset();
    }

    // Nothing in the numerology draws or reads keys.
    void TearDown() override { EXPECT_EQ(captured_output(), ""); }
};
