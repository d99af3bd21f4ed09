#include <gtest/gtest.h>

#include "reading/screen_lines.h"

namespace {

// The printouts colour each piece by the sequences before it; only the six
// character colours count, so the highlight or an unknown colour leaves the
// colour the piece had.
struct colour_case {
    const char *name;
    const char *sequences;
    console_colour current;
    console_colour expected;
};

class colour_after_sequences : public testing::TestWithParam<colour_case> {};

TEST_P(colour_after_sequences, gives_the_last_character_colour)
{
    EXPECT_EQ(colour_after(GetParam().sequences, GetParam().current), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    colours, colour_after_sequences,
    testing::Values(colour_case{"none", nullptr, COLOUR_CYAN, COLOUR_CYAN},
                    colour_case{"one", "\033[33m", COLOUR_WHITE, COLOUR_YELLOW},
                    colour_case{"the_last_of_two", "\033[37m\033[35m", COLOUR_YELLOW, COLOUR_MAGENTA},
                    colour_case{"red", "\033[31m", COLOUR_WHITE, COLOUR_RED},
                    colour_case{"highlight_is_no_line_colour", "\033[47m", COLOUR_GREEN, COLOUR_GREEN},
                    colour_case{"white_then_highlight", "\033[37m\033[47m", COLOUR_RED, COLOUR_WHITE},
                    colour_case{"blue_is_not_a_console_colour", "\033[34m", COLOUR_WHITE, COLOUR_WHITE},
                    colour_case{"a_cursor_address_is_no_colour", "\033[5;10H", COLOUR_CYAN, COLOUR_CYAN}),
    [](const testing::TestParamInfo<colour_case> &info) { return std::string(info.param.name); });

} // namespace
