// Suspending and resuming: stopped, the terminal is the user's again (tty
// modes, the alternate screen left, the cursor shown); resumed, the program
// takes it back and draws its whole screen again where it was.
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "registration_form_check.h"
#include "screen_harness.h"
#include "screen_picture.h"
#include "title_screen_check.h"

namespace {

constexpr const char *KEY_CTRL_Z = "\032";

void stop_by_ctrl_z(screen_session &app)
{
    app.send(KEY_CTRL_Z);
}

void stop_by_sigtstp(screen_session &app)
{
    app.send_signal(SIGTSTP);
}

void stop_by_sigstop(screen_session &app)
{
    app.send_signal(SIGSTOP);
}

testing::AssertionResult on_the_title(screen_session &app)
{
    app.send(KEY_DOWN);
    return wait_for_title_screen(app, 1);
}

testing::AssertionResult typing_a_reply(screen_session &app)
{
    if (auto shown = wait_for_title_screen(app, 0); !shown)
        return shown;
    app.send(KEY_ENTER);
    if (auto prompt = wait_for_reply_prompt(app, 0); !prompt)
        return prompt;
    app.send("赤");
    return app.wait_until([&] { return app.screen().cursor() == screen_position{7, 3}; }, "赤 typed");
}

struct suspend_case {
    const char *name;
    void (*stop)(screen_session &);
    bool job_control;     // a shell's job: the stop really stops the program
    bool gives_back;      // while stopped, the terminal is the user's
    testing::AssertionResult (*reach)(screen_session &);
    friend void PrintTo(const suspend_case &c, std::ostream *os) { *os << c.name; }
};

const suspend_case SUSPEND_CASES[] = {
    {"ctrl_z_on_the_title", stop_by_ctrl_z, true, true, on_the_title},
    {"ctrl_z_while_typing_a_reply", stop_by_ctrl_z, true, true, typing_a_reply},
    {"sigtstp_from_elsewhere", stop_by_sigtstp, true, true, on_the_title},
    // SIGSTOP cannot be caught: the terminal stays as it is meanwhile.
    {"sigstop_and_sigcont", stop_by_sigstop, false, false, on_the_title},
    // Without a shell to come back to, SIGTSTP's default action does
    // nothing: the program takes the terminal back at once.
    {"sigtstp_without_a_shell", stop_by_sigtstp, false, false, on_the_title},
};

class suspend : public testing::TestWithParam<suspend_case> {};

TEST_P(suspend, gives_the_terminal_back_and_draws_the_screen_again)
{
    const suspend_case &c = GetParam();
    session_options options;
    options.job_control = c.job_control;
    screen_session app(options);
    ASSERT_TRUE(c.reach(app));
    ASSERT_TRUE(app.wait_for_keys_read());
    const std::vector<std::string> before = screen_picture(app.screen());

    c.stop(app);
    if (c.job_control || c.stop == stop_by_sigstop) {
        ASSERT_TRUE(app.wait_until([&] { return app.stopped(); }, "the program stopped"));
    }
    if (c.gives_back) {
        ASSERT_TRUE(app.wait_until([&] { return !app.screen().alternate_screen(); },
                                   "the alternate screen left"));
        EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
        EXPECT_TRUE(app.screen().cursor_visible());
        EXPECT_FALSE(app.screen().pen().reversed);
        EXPECT_EQ(app.screen().keypad_enter(), emulated_screen(80, 25).keypad_enter());
    }
    const std::size_t stopped_at = app.raw_output().size();
    if (app.stopped())
        app.send_signal(SIGCONT);
    // Drawn whole: what was sent after the stop alone makes the picture.
    ASSERT_TRUE(app.wait_until(
        [&] {
            emulated_screen resumed(80, 25);
            resumed.feed(std::string_view(app.raw_output()).substr(stopped_at));
            return screen_picture(resumed) == before;
        },
        "the whole screen drawn after the stop"));
    EXPECT_TRUE(screen_picture(app.screen()) == before) << app.screen().describe();
    EXPECT_TRUE(app.screen().alternate_screen());
    EXPECT_EQ(app.screen().keypad_enter(), "\033OM");
    EXPECT_FALSE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
    // And it goes on where it was.
    if (c.reach == on_the_title) {
        app.send(KEY_DOWN);
        EXPECT_TRUE(wait_for_title_screen(app, 2));
    } else {
        app.send("馬");
        EXPECT_TRUE(app.wait_for_text(5, 3, "赤馬"));
    }
}

INSTANTIATE_TEST_SUITE_P(suspend_screen, suspend, testing::ValuesIn(SUSPEND_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Keys from a pipe have no terminal to suspend: byte 26 is a key like any
// other, and the menu ignores it.
TEST(suspend_screen, byte_26_from_a_pipe_is_a_key)
{
    session_options options;
    options.stdin_is_terminal = false;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send(std::string(KEY_CTRL_Z) + "\n");
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    EXPECT_FALSE(app.stopped());
    EXPECT_TRUE(app.running());
}

}  // namespace
