#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/capture_stream.h"

namespace {

struct cursor_case {
    std::int16_t column;
    std::int16_t row;
    const char *expected;
};

class cursor_addressing : public testing::TestWithParam<cursor_case> {};

TEST_P(cursor_addressing, writes_row_then_column_from_one)
{
    capture_reset();
    move_cursor(GetParam().column, GetParam().row);
    EXPECT_EQ(captured_output(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(positions, cursor_addressing,
                         testing::Values(cursor_case{0, 0, "\033[1;1H"}, cursor_case{60, 0, "\033[1;61H"},
                                         cursor_case{23, 21, "\033[22;24H"},
                                         cursor_case{79, 24, "\033[25;80H"}));

struct prompt_case {
    const char *name;
    void (*wait)();
    const char *expected;
};

const prompt_case PROMPTS[] = {
    {"continue", wait_key_continue,
     "\033[36m\033[22;24H何かキーを押したら先に進むのだぁ！\033[33m☆\033[37m"},
    {"title", wait_key_title,
     "\033[36m\033[22;20H何かキーを押したらタイトルに戻るのだぁ！\033[33m☆\033[37m"},
};

// Any key ends the wait, and only that key is taken.
const char *const ANY_KEYS[] = {"x", "\r", "\x1b", "\n", "\v", "誕"};

TEST(key_waits, write_the_prompt_and_take_one_key)
{
    for (const prompt_case &prompt : PROMPTS) {
        for (const char *key : ANY_KEYS) {
            capture_reset();
            capture_keys(std::string(key) + "z");
            prompt.wait();
            EXPECT_EQ(captured_output(), prompt.expected) << prompt.name;
            EXPECT_EQ(capture_keys_left(), 1u) << prompt.name << " with key " << key;
        }
    }
}

TEST(key_waits, the_end_of_input_quits_as_the_menu_does)
{
    capture_reset();
    try {
        wait_key_continue();
        FAIL() << "the wait returned without a key";
    } catch (const program_exit &exit) {
        EXPECT_EQ(exit.status, 0);
    }
    EXPECT_EQ(captured_output(), std::string(PROMPTS[0].expected) + "\033[2J\033[>5l");
}

// A line, Escape after some typing, the end of input: only a line fills
// the buffer.
TEST(line_input, tells_a_line_from_escape_and_the_end_of_input)
{
    struct {
        const char *keys;
        line_result result;
        const char *buffer;
    } const cases[] = {
        {"typed\r", LINE_READ, "typed"},
        {"ty\033ped\r", LINE_ESCAPED, "kept"},
        {"", LINE_ENDED, "kept"},
    };
    for (const auto &c : cases) {
        capture_reset();
        capture_keys(c.keys);
        char buffer[8] = "kept";
        EXPECT_EQ(read_line(buffer, sizeof buffer), c.result) << c.keys;
        EXPECT_STREQ(buffer, c.buffer) << c.keys;
    }
}

} // namespace
