// Comparing byte streams so that a failure says where they part: the first
// differing byte's position, the cursor address last sent before it, and a
// stretch of each stream from there in readable text, before both whole.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

// For EXPECT_PRED_FORMAT2(same_bytes, expected, actual).
testing::AssertionResult same_bytes(const char *expected_expression, const char *actual_expression,
                                    std::string_view expected, std::string_view actual);

// The bytes as text: printable ASCII as itself, ESC as "ESC", every other
// byte as "\xNN".
std::string readable_bytes(std::string_view bytes);
