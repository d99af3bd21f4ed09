// Keys from a pipe, where every byte arrives at once and no Alt key exists:
// an Escape among them is the Escape key.
#include <ostream>
#include <string>

#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

struct piped_case {
    const char *name;
    const char *keys;  // sent at once, after the title screen is shown
    int selected;      // the menu item at the end
    friend void PrintTo(const piped_case &c, std::ostream *os) { *os << c.name; }
};

// Down, Enter (the picker), Escape (back to the title, item 1) and a byte
// more, all in the same read: the byte after the Escape is a key of its own.
constexpr piped_case PIPED_CASES[] = {
    {"escape_then_a_letter", "\n\r\033x", 1},
    {"escape_then_line_feed", "\n\r\033\n", 2},
    {"escape_then_cursor_sequence", "\n\r\033\033[B", 2},
};

class piped_escape : public testing::TestWithParam<piped_case> {};

TEST_P(piped_escape, leaves_the_picker)
{
    session_options options;
    options.stdin_is_terminal = false;
    options.person_file = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    const std::size_t before = app.raw_output().size();
    app.send(GetParam().keys);
    ASSERT_TRUE(app.wait_until(
        [&] { return app.raw_output().find("誰を占うの？", before) != std::string::npos; },
        "the picker drawn"));
    ASSERT_TRUE(wait_for_title_screen(app, GetParam().selected));

    app.close_input();
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(piped_keys_screen, piped_escape, testing::ValuesIn(PIPED_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
