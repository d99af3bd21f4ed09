#include <string>

#include <gtest/gtest.h>

#include "terminal/formatted_motions.h"

namespace {

std::string direct(const char *format, int first, int second = 0)
{
    char text[SEQUENCE_BYTES];
    format_sequence(text, format, first, second);
    return text;
}

std::string kept(unsigned key, motion_format which, const char *format, int first, int second = 0)
{
    char text[SEQUENCE_BYTES];
    const std::size_t length = formatted_motion(text, key, which, format, first, second);
    EXPECT_EQ(length, std::string(text).size());
    return text;
}

constexpr char ADDRESS[] = "\033[%i%p1%d;%p2%dH";
// An address longer than a kept slot: formatted every time.
constexpr char PADDED_ADDRESS[] = "\033[%i%p1%03d;%p2%03d;0000000H";

// Every address of the screen, asked twice: the second answer is the
// format's, whatever was kept in between.
TEST(formatted_motions, give_what_the_format_gives_for_every_parameter_set)
{
    const unsigned key = formatted_motions_open();
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                ASSERT_EQ(kept(key, MOTION_ADDRESS, ADDRESS, row, column), direct(ADDRESS, row, column))
                    << row << ", " << column;
                ASSERT_EQ(kept(key, MOTION_REPEAT, "%p1%c\033[%p2%{1}%-%db", ' ' + row, column),
                          direct("%p1%c\033[%p2%{1}%-%db", ' ' + row, column));
            }
    EXPECT_EQ(kept(key, MOTION_ADDRESS, PADDED_ADDRESS, 3, 4), direct(PADDED_ADDRESS, 3, 4));
    EXPECT_EQ(kept(key, MOTION_ADDRESS, PADDED_ADDRESS, 3, 4), "\033[004;005;0000000H");
    // Parameters too large to keep.
    EXPECT_EQ(kept(key, MOTION_RIGHT, "\033[%p1%dC", 1000), "\033[1000C");
    EXPECT_EQ(kept(key, MOTION_RIGHT, "\033[%p1%dC", 1000 % 256), "\033[232C");
}

// One count, four directions: each is its own.
TEST(formatted_motions, keep_each_format_apart)
{
    const unsigned key = formatted_motions_open();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(kept(key, MOTION_UP, "\033[%p1%dA", 5), "\033[5A");
        EXPECT_EQ(kept(key, MOTION_DOWN, "\033[%p1%dB", 5), "\033[5B");
        EXPECT_EQ(kept(key, MOTION_RIGHT, "\033[%p1%dC", 5), "\033[5C");
        EXPECT_EQ(kept(key, MOTION_LEFT, "\033[%p1%dD", 5), "\033[5D");
        EXPECT_EQ(kept(key, MOTION_ERASE, "\033[%p1%dX", 5), "\033[5X");
    }
}

// Two renderers on terminals of other sequences, or one opened again on
// sequences changed in place: none is given the other's.
TEST(formatted_motions, are_never_taken_from_another_key)
{
    const unsigned first = formatted_motions_open();
    const unsigned second = formatted_motions_open();
    EXPECT_NE(first, second);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(kept(first, MOTION_ADDRESS, ADDRESS, 2, 7), "\033[3;8H");
        EXPECT_EQ(kept(second, MOTION_ADDRESS, "\033Y%p1%' '%+%c%p2%' '%+%c", 2, 7), "\033Y\"'");
    }
}

} // namespace
