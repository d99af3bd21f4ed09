/*
 * Takes words and numbers out of a byte range bounded by its length, so no ending zero is needed.
 * The caller owns the position, and each scan resumes where the last one stopped, which lets
 * repeated calls walk along the fields of a line.
 */
#include "register/field_scan.h"

namespace {

constexpr std::int64_t NUMBER_MIN = INT32_MIN;
constexpr std::int64_t NUMBER_MAX = INT32_MAX;

bool is_digit_byte(char byte)
{
    return byte >= '0' && byte <= '9';
}

void skip_blanks(const char *text, std::size_t length, std::size_t *position)
{
    while (*position < length && is_blank_byte(text[*position]))
        ++*position;
}

} // namespace

bool is_blank_byte(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f'
        || byte == '\r';
}

bool scan_word(const char *text, std::size_t length, std::size_t *position,
               std::size_t *word_start, std::size_t *word_length)
{
    skip_blanks(text, length, position);
    std::size_t start = *position;
    while (*position < length && !is_blank_byte(text[*position]))
        ++*position;
    if (*position == start)
        return false;
    *word_start = start;
    *word_length = *position - start;
    return true;
}

bool scan_number(const char *text, std::size_t length, std::size_t *position,
                 std::int32_t *value)
{
    skip_blanks(text, length, position);
    bool negative = false;
    if (*position < length && (text[*position] == '+' || text[*position] == '-')) {
        negative = text[*position] == '-';
        ++*position;
    }
    // On this failure the position has already passed the blanks and a sign; a caller that wants
    // to read the same field as a word must keep its own start.
    if (*position >= length || !is_digit_byte(text[*position]))
        return false;
    // Magnitude saturates just past the 32-bit range, so long digit runs
    // neither overflow nor lose their clamp.
    std::int64_t magnitude = 0;
    while (*position < length && is_digit_byte(text[*position])) {
        // 2147483648 still takes one more digit, giving at most 21474836489, and then growth
        // stops. Later digits are still consumed, so the position ends behind the whole number.
        if (magnitude <= NUMBER_MAX + 1)
            magnitude = magnitude * 10 + (text[*position] - '0');
        ++*position;
    }
    std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value < NUMBER_MIN)
        signed_value = NUMBER_MIN;
    if (signed_value > NUMBER_MAX)
        signed_value = NUMBER_MAX;
    *value = static_cast<std::int32_t>(signed_value);
    return true;
}
