// Every way out of the program gives the terminal back as it was.
#include <csignal>
#include <functional>

#include "screen_harness.h"
#include "title_screen_check.h"

namespace {

struct ending_case {
    const char *name;
    std::function<testing::AssertionResult(screen_session &)> leave;
    int status;
};

testing::AssertionResult quit_from_the_menu(screen_session &app)
{
    app.send("\033[B\033[B\033[B");
    if (auto shown = wait_for_title_screen(app, 3); !shown)
        return shown;
    app.send(KEY_ENTER);
    return testing::AssertionSuccess();
}

testing::AssertionResult break_key(screen_session &app)
{
    // Leave the highlight on a middle item, so that attributes are in force.
    app.send(KEY_DOWN);
    if (auto shown = wait_for_title_screen(app, 1); !shown)
        return shown;
    app.send(KEY_CTRL_C);
    return testing::AssertionSuccess();
}

std::function<testing::AssertionResult(screen_session &)> signal_of(int signal_number)
{
    return [signal_number](screen_session &app) {
        app.send_signal(signal_number);
        return testing::AssertionSuccess();
    };
}

const ending_case ENDING_CASES[] = {
    {"quit", quit_from_the_menu, 0},
    {"ctrl_c", break_key, 130},
    {"sigterm", signal_of(SIGTERM), 128 + SIGTERM},
    {"sighup", signal_of(SIGHUP), 128 + SIGHUP},
};

class ending : public testing::TestWithParam<ending_case> {};

TEST_P(ending, restores_the_terminal)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(GetParam().leave(app));
    ASSERT_TRUE(app.wait_for_exit());

    EXPECT_EQ(app.exit_status(), GetParam().status) << "signal " << app.exit_signal();
    EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
    const emulated_screen &screen = app.screen();
    EXPECT_FALSE(screen.alternate_screen());
    EXPECT_TRUE(screen.cursor_visible());
    const pen_attributes pen = screen.pen();
    EXPECT_EQ(pen.foreground, COLOUR_DEFAULT);
    EXPECT_EQ(pen.background, COLOUR_DEFAULT);
    EXPECT_FALSE(pen.reversed);
    EXPECT_FALSE(pen.bold);
    // The user's own screen was never written on.
    EXPECT_EQ(screen.contents(), "") << screen.describe();
    EXPECT_EQ(app.standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(terminal_restore_screen, ending, testing::ValuesIn(ENDING_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// With keys from a pipe (as in CI), their end ends the program as quitting does.
TEST(terminal_restore_screen, end_of_piped_keys_quits)
{
    session_options options;
    options.stdin_is_terminal = false;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send("\n");  // 10: cursor down
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    app.close_input();
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 0);
    EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
    EXPECT_FALSE(app.screen().alternate_screen());
    EXPECT_TRUE(app.screen().cursor_visible());
    EXPECT_FALSE(app.screen().pen().reversed);
}

}  // namespace
