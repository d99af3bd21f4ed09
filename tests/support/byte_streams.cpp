/*
 * Builds the failure report for two byte streams that should be equal. same_bytes finds the first
 * index where they part, cuts a stretch of both around it and names the cursor move that came
 * before it in the expected stream. readable_bytes turns the control bytes of each piece into
 * visible text.
 */
#include "support/byte_streams.h"

#include <cstdio>
#include <string>

namespace {

// Bytes of each stream shown from the first difference on.
constexpr std::size_t SHOWN_AFTER = 24;
// And before it, for the context.
constexpr std::size_t SHOWN_BEFORE = 16;

// The last cursor address ("ESC[row;columnH") that starts before position,
// or "none".
std::string last_cursor_move(std::string_view stream, std::size_t position)
{
    std::size_t search = position;
    while (search > 0) {
        // Starting at search - 1 makes each turn find an earlier sequence, so the loop ends.
        std::size_t start = stream.rfind("\033[", search - 1);
        if (start == std::string_view::npos)
            break;
        std::size_t end = stream.find_first_not_of("0123456789;", start + 2);
        // The H must lie before position: with "ESC[5;10H" at 0 it is byte 6, so the move counts
        // from position 7 on.
        if (end != std::string_view::npos && stream[end] == 'H' && end < position)
            return readable_bytes(stream.substr(start, end + 1 - start));
        search = start;
    }
    return "none";
}

} // namespace

std::string readable_bytes(std::string_view bytes)
{
    std::string text;
    for (char byte : bytes) {
        // Where char is signed, 0x82 would be negative and print as more than two hex digits.
        auto value = static_cast<unsigned char>(byte);
        if (value == 0x1B) {
            text += "ESC";
        } else if (value >= 0x20 && value < 0x7F && value != '\\') {
            text += byte;
        } else {
            // Room for the backslash, the x, two digits and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
            text += escaped;
        }
    }
    return text;
}

testing::AssertionResult same_bytes(const char *expected_expression, const char *actual_expression,
                                    std::string_view expected, std::string_view actual)
{
    if (expected == actual)
        return testing::AssertionSuccess();
    std::size_t position = 0;
    while (position < expected.size() && position < actual.size() && expected[position] == actual[position])
        ++position;
    // Compared first because the unsigned difference would wrap: position 40 gives 24, position 10
    // gives 0.
    std::size_t from = position > SHOWN_BEFORE ? position - SHOWN_BEFORE : 0;
    auto stretch = [&](std::string_view stream) {
        std::string shown = readable_bytes(stream.substr(from, position - from)) + " | ";
        // True when this stream is a prefix of the other.
        if (position >= stream.size())
            return shown + "(ends here)";
        return shown + readable_bytes(stream.substr(position, SHOWN_AFTER));
    };
    return testing::AssertionFailure()
        << actual_expression << " differs from " << expected_expression << " first at byte " << position
        << " (after the cursor move " << last_cursor_move(expected, position) << ")\n"
        << "  expected: " << stretch(expected) << "\n"
        << "       got: " << stretch(actual) << "\n"
        << "  lengths: expected " << expected.size() << ", got " << actual.size() << "\n"
        << "whole expected: " << readable_bytes(expected) << "\n"
        << "whole got:      " << readable_bytes(actual);
}
