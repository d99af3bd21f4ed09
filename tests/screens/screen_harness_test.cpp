// The harness itself, proved on a shell script standing in for the program.
#include "screen_harness.h"

#include <csignal>

namespace {

// The shell's copy runs the script through -c. No argument follows the script, so $0 stays the
// copy's absolute path, which the test of the session's own directory relies on. The options come
// back by value, so a test can change them before it builds its session.
session_options stand_in(const std::string &script)
{
    session_options options;
    options.program = "/bin/sh";
    options.arguments = {"-c", script};
    return options;
}

// PrintTo makes a failing case print its name; without it the test library would dump the struct's
// bytes.
struct cell_case {
    const char *name;
    const char *script;
    int column;
    int row;
    const char *text;
    // The false cases matter as much as the true ones: a shows() that accepted anything would pass
    // without them.
    bool shown;
    friend void PrintTo(const cell_case &c, std::ostream *os) { *os << c.name; }
};

// Each script draws and ends; the last screen is what is checked.
constexpr cell_case CELL_CASES[] = {
    {"plain_text", "printf 'abc'", 0, 0, "abc", true},
    {"text_elsewhere_fails", "printf 'abc'", 1, 0, "abc", false},
    {"addressed_text", "printf '\\033[3;5Hxy'", 4, 2, "xy", true},
    {"wide_characters", "printf 'ヌメリア'", 0, 0, "ヌメリア", true},
    {"after_wide_characters", "printf 'ヌメX'", 4, 0, "X", true},
    {"blanks_match_blank_cells", "printf 'a  b'", 0, 0, "a  b", true},
    {"blank_does_not_match_text", "printf 'abc'", 0, 0, "a c", false},
    // A sign the emulator draws one cell wide, the next column skipped.
    {"narrow_sign_skipped_column", "printf '■\\033[CX'", 0, 0, "■X", true},
    {"narrow_sign_not_skipped", "printf '■X'", 0, 0, "■X", false},
};

class cells : public testing::TestWithParam<cell_case> {};

// Columns and rows count from 0 while the escape sequences count from 1, so "\033[3;5H" puts its
// text at column 4, row 2. ヌメ fills columns 0 to 3, which leaves the X after it at column 4.
TEST_P(cells, shows_text_at_its_console_columns)
{
    const cell_case &c = GetParam();
    screen_session app(stand_in(c.script));
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.screen().shows(c.column, c.row, c.text), c.shown) << app.screen().describe();
}

// The case name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(harness, cells, testing::ValuesIn(CELL_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(harness, reads_colours_reverse_and_wide_cells)
{
    // By column: ヌ at 0 and メ at 2 in green, V at 4 in red, R at 5 in reversed white, D at 6 after
    // the reset, B at 7 on a white background. The cursor is left at 8.
    screen_session app(stand_in(
        "printf '\\033[32mヌメ\\033[31mV\\033[37;7mR\\033[0mD\\033[47mB'"));
    ASSERT_TRUE(app.wait_for_exit());
    const emulated_screen &screen = app.screen();
    EXPECT_EQ(screen.cell(0, 0), "ヌ");
    EXPECT_EQ(screen.cell(1, 0), "");  // second half of ヌ
    EXPECT_EQ(screen.foreground(0, 0), COLOUR_GREEN);
    EXPECT_EQ(screen.foreground(2, 0), COLOUR_GREEN);
    EXPECT_EQ(screen.foreground(4, 0), COLOUR_RED);
    EXPECT_FALSE(screen.reversed(4, 0));
    // Reverse is a flag of its own: the foreground stays the colour that was set, not swapped with
    // the background.
    EXPECT_EQ(screen.foreground(5, 0), COLOUR_WHITE);
    EXPECT_TRUE(screen.reversed(5, 0));
    EXPECT_EQ(screen.foreground(6, 0), COLOUR_DEFAULT);
    EXPECT_FALSE(screen.reversed(6, 0));
    EXPECT_EQ(screen.background(7, 0), COLOUR_WHITE);
    EXPECT_EQ(screen.text(0, 0, 8), "ヌメVRDB");
    // The width counts columns, not characters: メ takes two and V one.
    EXPECT_EQ(screen.text(2, 0, 3), "メV");
    EXPECT_EQ(screen.row_text(0), "ヌメVRDB");
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(screen.cursor(), (screen_position{8, 0}));
}

TEST(harness, tracks_cursor_visibility_alternate_screen_and_pen)
{
    // The read holds the script between its two halves, so the modes can be checked while they are
    // set.
    screen_session app(stand_in("printf '\\033[?1049h\\033[?25l\\033[33;7mREADY'; read line;"
                                "printf '\\033[0m\\033[?25h\\033[?1049l'"));
    // READY is written after the mode changes, so once it shows they have reached the emulator
    // too.
    ASSERT_TRUE(app.wait_for_text(0, 0, "READY"));
    EXPECT_TRUE(app.screen().alternate_screen());
    EXPECT_FALSE(app.screen().cursor_visible());
    EXPECT_EQ(app.screen().pen().foreground, COLOUR_YELLOW);
    EXPECT_TRUE(app.screen().pen().reversed);
    // The script leaves the line discipline as it was, which turns this CR into the newline that
    // ends the read.
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_FALSE(app.screen().alternate_screen());
    EXPECT_TRUE(app.screen().cursor_visible());
    EXPECT_EQ(app.screen().pen().foreground, COLOUR_DEFAULT);
    EXPECT_FALSE(app.screen().pen().reversed);
    EXPECT_EQ(app.screen().contents(), "");  // the main screen was never written
}

struct end_case {
    const char *name;
    const char *script;
    // For a killed program this is 128 plus the signal number, so SIGTERM (15) gives 143.
    int status;
    int signal_number;
    friend void PrintTo(const end_case &c, std::ostream *os) { *os << c.name; }
};

// $$ is the shell's own process id, so the signal ends the program itself and not a child of it.
constexpr end_case END_CASES[] = {
    {"exit_zero", "true", 0, 0},
    {"exit_three", "exit 3", 3, 0},
    {"killed_by_sigterm", "kill -TERM $$", 128 + SIGTERM, SIGTERM},
    {"killed_by_sigint", "kill -INT $$", 128 + SIGINT, SIGINT},
};

class ends : public testing::TestWithParam<end_case> {};

TEST_P(ends, reports_exit_status_and_signal)
{
    const end_case &c = GetParam();
    screen_session app(stand_in(c.script));
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), c.status);
    EXPECT_EQ(app.exit_signal(), c.signal_number);
}

INSTANTIATE_TEST_SUITE_P(harness, ends, testing::ValuesIn(END_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(harness, signal_sent_to_a_running_program)
{
    screen_session app(stand_in("printf READY; read line"));
    // Waiting for READY makes sure the script is running before the signal is sent.
    ASSERT_TRUE(app.wait_for_text(0, 0, "READY"));
    app.send_signal(SIGTERM);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_signal(), SIGTERM);
}

TEST(harness, last_output_before_the_end_is_not_lost)
{
    // A screenful written just before exiting must all reach the emulator.
    screen_session app(stand_in("i=0; while [ $i -lt 24 ]; do printf '\\033[%d;1Hrow %d' "
                                "$((i+1)) $i; i=$((i+1)); done; printf '\\033[25;1Hlast'"));
    ASSERT_TRUE(app.wait_for_exit());
    // The loop's last turn has i = 23 and addresses row 24 counted from 1, which is row 23 here.
    // No newline is written, so nothing scrolls.
    EXPECT_TRUE(app.screen().shows(0, 23, "row 23"));
    EXPECT_TRUE(app.screen().shows(0, 24, "last"));
}

TEST(harness, standard_error_kept_apart_from_the_screen)
{
    screen_session app(stand_in("echo oops >&2; echo shown"));
    ASSERT_TRUE(app.wait_for_exit());
    // A pipe passes the newline through as it is, where a terminal would put a CR before it.
    EXPECT_EQ(app.standard_error(), "oops\n");
    EXPECT_EQ(app.screen().contents(), "shown");
}

TEST(harness, standard_error_on_the_terminal_when_asked)
{
    session_options options = stand_in("echo oops >&2");
    options.stderr_is_terminal = true;
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.standard_error(), "");
    EXPECT_EQ(app.screen().contents(), "oops");
}

struct modes_case {
    const char *name;
    const char *script;
    bool same;
    friend void PrintTo(const modes_case &c, std::ostream *os) { *os << c.name; }
};

// The stty commands act on standard input, which is the terminal here. The last case changes one
// control character and no flag, so comparing flags alone would miss it.
constexpr modes_case MODES_CASES[] = {
    {"untouched", "true", true},
    {"restored", "saved=$(stty -g); stty raw -echo; stty \"$saved\"", true},
    {"left_raw", "stty raw -echo", false},
    {"left_without_signals", "stty -isig", false},
    {"control_character_changed", "stty intr ^X", false},
};

class modes : public testing::TestWithParam<modes_case> {};

TEST_P(modes, compares_terminal_modes_before_and_after)
{
    const modes_case &c = GetParam();
    screen_session app(stand_in(c.script));
    ASSERT_TRUE(app.wait_for_exit());
    // A stty that failed could leave the modes untouched and let a case pass for the wrong reason.
    ASSERT_EQ(app.exit_status(), 0) << app.standard_error();
    // The cast turns the result into a plain bool, since some cases expect the modes to differ.
    EXPECT_EQ(static_cast<bool>(same_terminal_modes(app.terminal_modes_before(),
                                                    app.terminal_modes_now())),
              c.same);
}

INSTANTIATE_TEST_SUITE_P(harness, modes, testing::ValuesIn(MODES_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(harness, environment_of_the_program)
{
    // The first printf ends without a newline, so the date continues row 0. ${HOME-unset} tells a
    // missing variable from an empty one.
    session_options options = stand_in(
        "printf '%s|%s|%s|%s|' \"$LANG\" \"$TERM\" \"$TZ\" \"${HOME-unset}\"; date '+%F'; stty size");
    options.environment = {"HOME=/nowhere"};
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.screen().row_text(0), "C.UTF-8|xterm-256color|UTC|/nowhere|1995-06-01");
    // stty size prints rows before columns.
    EXPECT_EQ(app.screen().row_text(1), "25 80");
}

TEST(harness, environment_entries_replaced_and_removed)
{
    session_options options = stand_in("echo \"$LANG|${TERM-unset}\"; date '+%F %T'");
    options.environment = {"LANG=ja_JP.eucJP", "TERM"};
    options.faked_time = "@2001-02-03 04:05:06";
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.screen().row_text(0), "ja_JP.eucJP|unset");
    // The faked clock runs on from :06, so the last digit is left out and a start delayed by up to
    // three seconds still matches.
    EXPECT_TRUE(app.screen().shows(0, 1, "2001-02-03 04:05:0")) << app.screen().describe();
}

TEST(harness, terminal_size_chosen)
{
    session_options options = stand_in("stty size");
    options.columns = 60;
    options.rows = 20;
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.screen().columns(), 60);
    EXPECT_EQ(app.screen().rows(), 20);
    EXPECT_EQ(app.screen().row_text(0), "20 60");
}

TEST(harness, own_directory_with_the_person_file_beside_the_copy)
{
    // The working directory lies directly below the session's, so the parent of $PWD is where the
    // copy and its person file stand.
    session_options options = stand_in(
        "[ \"$0\" = \"$(dirname \"$PWD\")/numeria\" ] && echo beside;"
        "od -An -tx1 ../numeria.DAT; printf 'saved' > ../numeria.DAT");
    options.person_file = to_sjis(u8"赤馬");
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.screen().row_text(0), "beside");
    EXPECT_EQ(app.screen().row_text(1), " 90 d4 94 6e");
    // The script has overwritten the file, so this shows that it is read afresh and not remembered
    // from the options.
    EXPECT_EQ(app.read_person_file(), "saved");
    EXPECT_EQ(app.person_file_path(), app.directory() + "/numeria.DAT");
}

TEST(harness, no_person_file_unless_given)
{
    screen_session app(stand_in("true"));
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.read_person_file(), std::nullopt);
}

TEST(harness, piped_standard_input_and_its_end)
{
    // The second read fails only at the end of input, so without close_input() the script would
    // wait on and never exit.
    session_options options = stand_in(
        "[ -t 0 ] || echo piped; read a; echo \"got:$a\"; read b || echo end");
    options.stdin_is_terminal = false;
    screen_session app(options);
    // A pipe has no line discipline to translate CR, so the line must end in a real newline.
    app.send("hello\n");
    app.close_input();
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.screen().contents(), "piped\ngot:hello\nend");
}

TEST(harness, raw_output_keeps_what_was_cleared)
{
    screen_session app(stand_in("printf 'first\\033[2J\\033[Hsecond'"));
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.screen().contents(), "second");
    const std::string &raw = app.raw_output();
    ASSERT_NE(raw.find("first"), std::string::npos);
    emulated_screen before(80, 25);
    // The clear sequence starts at offset 5, so only "first" is fed to the new emulator.
    before.feed(std::string_view(raw).substr(0, raw.find("\033[2J")));
    EXPECT_EQ(before.contents(), "first");
}

TEST(harness, wait_gives_up_once_the_program_has_ended)
{
    screen_session app(stand_in("echo done"));
    // The result is kept instead of asserted, because here the failure and its message are what is
    // tested.
    const testing::AssertionResult waited = app.wait_for_text(0, 0, "never");
    EXPECT_FALSE(waited);
    EXPECT_NE(std::string(waited.message()).find("exited with status 0"), std::string::npos)
        << waited.message();
    EXPECT_FALSE(app.running());
}

TEST(harness, shift_jis_conversions)
{
    // The u8 literal picks the char8_t overload and the plain one below picks the other.
    EXPECT_EQ(to_sjis(u8"ヌ"), "\x83\x6b");
    EXPECT_EQ(to_sjis("abc"), "abc");
    EXPECT_EQ(from_sjis("\x90\xd4\x94\x6e"), "赤馬");
}

}  // namespace
