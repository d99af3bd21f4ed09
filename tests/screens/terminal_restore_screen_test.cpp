// Every way out of the program gives the terminal back as it was.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <regex>
#include <string>

#include "screen_harness.h"
#include "title_screen_check.h"

namespace {

struct ending_case {
    const char *name;
    std::function<testing::AssertionResult(screen_session &)> leave;
    int status;
    friend void PrintTo(const ending_case &c, std::ostream *os) { *os << c.name; }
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
    {"sigquit", signal_of(SIGQUIT), 128 + SIGQUIT},
#ifndef NUMERIA_SCREENS_SANITIZED
    // Under the sanitizer its own report of a crash comes first (below).
    {"crash_sigsegv", signal_of(SIGSEGV), 128 + SIGSEGV},
#endif
    {"crash_sigabrt", signal_of(SIGABRT), 128 + SIGABRT},
};

// The bytes after the program's last colour (each of its colours is normal
// attributes, black background and the colour): what the restore sent, and
// the program's text after that colour.
std::string after_last_colour(const std::string &output)
{
    static const std::regex COLOUR("\033\\[3[0-7]m");
    std::size_t end = std::string::npos;
    for (auto match = std::sregex_iterator(output.begin(), output.end(), COLOUR);
         match != std::sregex_iterator(); ++match)
        end = static_cast<std::size_t>(match->position() + match->length());
    return end == std::string::npos ? std::string() : output.substr(end);
}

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
    // The keypad's application mode ended: keypad Enter as before the start.
    EXPECT_EQ(screen.keypad_enter(), emulated_screen(80, 25).keypad_enter());
    const pen_attributes pen = screen.pen();
    EXPECT_EQ(pen.foreground, COLOUR_DEFAULT);
    EXPECT_EQ(pen.background, COLOUR_DEFAULT);
    EXPECT_FALSE(pen.reversed);
    EXPECT_FALSE(pen.bold);
    // Leaving the alternate screen gives back the pen saved on entering it,
    // on many terminals but not all: the restore resets the attributes itself.
    const std::string restore = after_last_colour(app.raw_output());
    EXPECT_TRUE(restore.find("\033[m") != std::string::npos
                || restore.find("\033[0m") != std::string::npos)
        << testing::PrintToString(restore);
    // The user's own screen was never written on.
    EXPECT_EQ(screen.contents(), "") << screen.describe();
    EXPECT_EQ(app.standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(terminal_restore_screen, ending, testing::ValuesIn(ENDING_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// A crash of the sanitized program is reported by the sanitizer, where it
// happened: the program's own handler, which restores the terminal, must
// not take its place.
TEST(terminal_restore_screen, a_crash_is_reported_by_the_sanitizer)
{
#ifndef NUMERIA_SCREENS_SANITIZED
    GTEST_SKIP() << "only the sanitized build reports crashes";
#endif
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    app.send_signal(SIGSEGV);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_NE(app.standard_error().find("AddressSanitizer: SEGV"), std::string::npos)
        << app.standard_error();
}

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

// The terminal as the program reads it: raw, but Ctrl-C still a break and
// Ctrl-Z still a suspend.
TEST(terminal_restore_screen, keyboard_modes_while_running)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    const termios before = app.terminal_modes_before();
    const termios now = app.terminal_modes_now();
    ASSERT_NE(before.c_cc[VSUSP], _POSIX_VDISABLE);
    EXPECT_EQ(now.c_cc[VSUSP], before.c_cc[VSUSP]);
    struct flag_case {
        const char *name;
        tcflag_t flags;
        tcflag_t flag;
        bool set;
    };
    const flag_case flags[] = {
        {"ECHO", now.c_lflag, ECHO, false},   {"ICANON", now.c_lflag, ICANON, false},
        {"ISIG", now.c_lflag, ISIG, true},    {"ICRNL", now.c_iflag, ICRNL, false},
        {"INLCR", now.c_iflag, INLCR, false}, {"IXON", now.c_iflag, IXON, false},
    };
    for (const flag_case &c : flags)
        EXPECT_EQ((c.flags & c.flag) != 0, c.set) << c.name;
    app.send(KEY_CTRL_C);
    ASSERT_TRUE(app.wait_for_exit());
}

// The person file cannot be read (it is a folder): the reason stays on the
// user's own screen once the program's screen is gone.
TEST(terminal_restore_screen, person_file_error_is_left_on_the_users_screen)
{
    session_options options;
    options.stderr_is_terminal = true;
    options.before_start = [](const std::string &directory) {
        ASSERT_EQ(mkdir((directory + "/numeria.DAT").c_str(), 0700), 0);
    };
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 255);
    EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
    const emulated_screen &screen = app.screen();
    EXPECT_FALSE(screen.alternate_screen());
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_EQ(screen.contents(), "File Open Error: " + app.person_file_path() + ": Is a directory")
        << screen.describe();
}

}  // namespace
