// A failed byte-stream comparison must say where the streams part, not
// only dump both.
#include "support/byte_streams.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// EXPECT_FALSE rather than ASSERT_FALSE, because the fatal form returns without a value and cannot
// stand in a function that returns a string.
std::string message_of(std::string_view expected, std::string_view actual)
{
    testing::AssertionResult result = same_bytes("expected", "actual", expected, actual);
    EXPECT_FALSE(result);
    return result.message();
}

TEST(same_bytes, holds_for_equal_streams)
{
    EXPECT_TRUE(same_bytes("a", "b", "\033[1;1Hab", "\033[1;1Hab"));
}

TEST(same_bytes, names_the_first_differing_byte_and_the_cursor_move_before_it)
{
    // The offset counts from 0: the cursor move takes bytes 0 to 5, "ab" 6 and 7, \x82 is 8, so
    // the streams part at 9, inside a two-byte character.
    std::string message = message_of("\033[3;5Hab\x82\xA0x", "\033[3;5Hab\x82\xA2x");
    EXPECT_NE(message.find("first at byte 9 (after the cursor move ESC[3;5H)"), std::string::npos) << message;
    EXPECT_NE(message.find("expected: ESC[3;5Hab\\x82 | \\xA0x\n"), std::string::npos) << message;
    EXPECT_NE(message.find("     got: ESC[3;5Hab\\x82 | \\xA2x\n"), std::string::npos) << message;
}

TEST(same_bytes, says_where_the_shorter_stream_ends)
{
    std::string message = message_of("abc", "abcdef");
    EXPECT_NE(message.find("first at byte 3 (after the cursor move none)"), std::string::npos) << message;
    EXPECT_NE(message.find("expected: abc | (ends here)"), std::string::npos) << message;
    EXPECT_NE(message.find("lengths: expected 3, got 6"), std::string::npos) << message;
}

TEST(same_bytes, shows_the_difference_before_the_whole_streams)
{
    std::string message = message_of("xy", "xz");
    // A missing "first at byte 1" gives npos, the largest value, and fails here too.
    EXPECT_LT(message.find("first at byte 1"), message.find("whole expected"));
}

TEST(readable_bytes, writes_escape_and_other_bytes_readably)
{
    // The literal is split before "a" because a hex escape takes in every hex digit that follows,
    // and "\x5Ca" would be one escape. A backslash in the input comes out as \x5C, so it cannot be
    // mistaken for the start of an escape.
    EXPECT_EQ(readable_bytes("\033[2J\\\n\x95\x5C" "a"), "ESC[2J\\x5C\\x0A\\x95\\x5Ca");
}

} // namespace
