// Start-up as a terminal shows it: the person file's message and the size check.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "screen_harness.h"
#include "title_screen_check.h"

namespace {

// Checks what the program does at start-up: the line naming the person file, the refusal of a
// terminal that is too small, and the refusal of a terminfo entry whose cursor address it cannot
// use. Three tables of cases each drive one parameterized test, which fills session_options,
// starts a screen_session from them and waits for the title screen or for the exit. Refusals are
// judged by exit status and standard error, the person file's line by replaying the raw output
// into a second emulated_screen.
struct person_file_case {
    const char *name;
    std::optional<std::string> person_file;
    // Starts with the ")" that closes the path, so the colour checks can expect white from its
    // first cell on.
    const char *ending;
    friend void PrintTo(const person_file_case &c, std::ostream *os) { *os << c.name; }
};

const person_file_case PERSON_FILE_CASES[] = {
    {"missing", std::nullopt, ")が見つかりません"},
    {"present", std::string(), ")を読み込みます"},
};

class person_file_message : public testing::TestWithParam<person_file_case> {};

// The menu clears the message at once: it is looked at in a screen built
// from the program's output up to the message's end.
TEST_P(person_file_message, names_the_path_in_yellow)
{
    session_options options;
    options.person_file = GetParam().person_file;
    screen_session app(options);
    // Once the title is up the message has been sent, so the raw output holds it.
    ASSERT_TRUE(wait_for_title_screen(app, 0));

    const std::string &raw = app.raw_output();
    const std::string ending = GetParam().ending;
    // Its last two characters: a row's end may come between the others.
    const std::string last = ending.substr(ending.size() - 6);
    const std::size_t found = raw.find(last);
    // Must stop here on a failed search: npos plus the 6 bytes of last wraps round to 5, and the
    // replay would get just five bytes.
    ASSERT_NE(found, std::string::npos) << testing::PrintToString(raw);
    emulated_screen message(80, 25);
    message.feed(std::string_view(raw).substr(0, found + last.size()));

    // A long path runs on into the next row, as on the console.
    const std::string path = app.person_file_path();
    // Turns a column counted along the unwrapped line into a cell: 85 becomes column 5 of row 1.
    const auto at = [](int column) { return screen_position{column % 80, column / 80}; };
    const int path_column = 9;
    // Counts bytes as columns, which holds for a path of single-byte characters: 30 bytes from
    // column 9 put the ")" at column 39.
    const int ending_column = path_column + static_cast<int>(path.size());
    std::string shown = message.contents();
    // Joins the rows again, so that a path cut at column 80 compares as one string.
    std::erase(shown, '\n');
    ASSERT_EQ(shown, "DATAFILE(" + path + ending) << message.describe();
    for (int column = 0; column < path_column; ++column)
        EXPECT_NE(message.foreground(column, 0), COLOUR_YELLOW) << "column " << column;
    for (int column = path_column; column < ending_column; ++column)
        EXPECT_EQ(message.foreground(at(column).column, at(column).row), COLOUR_YELLOW)
            << "column " << column;
    EXPECT_EQ(message.foreground(at(ending_column).column, at(ending_column).row), COLOUR_WHITE);
    const screen_position after = at(ending_column + 1);  // が
    EXPECT_EQ(message.foreground(after.column, after.row), COLOUR_WHITE);
}

// The case's name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(start_up_screen, person_file_message,
                         testing::ValuesIn(PERSON_FILE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

struct size_case {
    const char *name;
    int columns;
    int rows;
    bool enough;
    friend void PrintTo(const size_case &c, std::ostream *os) { *os << c.name; }
};

// At least 80 columns and 22 rows.
constexpr size_case SIZE_CASES[] = {
    {"narrow_and_short", 60, 20, false},
    {"one_column_short", 79, 25, false},
    {"one_row_short", 80, 21, false},
    {"smallest_enough", 80, 22, true},
    {"larger", 100, 30, true},
};

// Collects each run of digits as one number, sorted because std::includes needs sorted ranges.
// Repeats are kept: "80x22, 80x21" gives 21, 22, 80, 80.
std::vector<int> numbers_in(const std::string &text)
{
    std::vector<int> numbers;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        std::size_t end = text.find_first_not_of("0123456789", at);
        end = end == std::string::npos ? text.size() : end;
        numbers.push_back(std::stoi(text.substr(at, end - at)));
        at = end;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

class terminal_size : public testing::TestWithParam<size_case> {};

TEST_P(terminal_size, checked_before_drawing)
{
    const size_case &c = GetParam();
    session_options options;
    options.columns = c.columns;
    options.rows = c.rows;
    screen_session app(options);
    if (c.enough) {
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        return;
    }
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 1);
    EXPECT_EQ(app.raw_output(), "") << "the screen was touched";
    EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));

    const std::string &message = app.standard_error();
    // Needed before the newline check: for an empty message size() - 1 wraps to npos, which is
    // also what find returns, and the check would pass.
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "not one line: " << message;
    // std::includes counts repeats, so for an 80x21 terminal the message must name 80 twice;
    // further numbers in it do no harm.
    std::vector<int> sizes = {80, 22, c.columns, c.rows};
    std::sort(sizes.begin(), sizes.end());
    const std::vector<int> named = numbers_in(message);
    EXPECT_TRUE(std::includes(named.begin(), named.end(), sizes.begin(), sizes.end()))
        << "the sizes needed (80x22) and found (" << c.columns << "x" << c.rows
        << ") are not both named: " << message;
}

INSTANTIATE_TEST_SUITE_P(start_up_screen, terminal_size, testing::ValuesIn(SIZE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

struct terminfo_case {
    const char *name;
    const char *entry;  // the capabilities after the entry's name
    bool runs;
    const char *message;  // the line on standard error when it does not run
    friend void PrintTo(const terminfo_case &c, std::ostream *os) { *os << c.name; }
};

// The user's own entries (TERMINFO): a cursor address that takes a string
// crashed the program at its first move. Such a format counts as absent.
constexpr terminfo_case TERMINFO_CASES[] = {
    {"cursor_address_of_a_string", "cup=%p1%s, clear=\\E[H\\E[2J, cols#80, lines#25,", false,
     "numeria: needs a terminal with cursor addressing; TERM=hostile has none it can use\n"},
    {"cursor_address_of_a_third_number", "cup=\\E[%p1%d;%p3%dH, cols#80, lines#25,", false,
     "numeria: needs a terminal with cursor addressing; TERM=hostile has none it can use\n"},
    {"no_cursor_address", "clear=\\E[H\\E[2J, cols#80, lines#25,", false,
     "numeria: needs a terminal with cursor addressing; TERM=hostile has none\n"},
    {"movements_and_colours_of_strings",
     "use=xterm-256color, cuu=%p1%s, cud=%p1%s, cuf=%p1%l%d, setaf=%p1%s, setab=%p2%s,", true, ""},
    // The shortcuts have no sequence of the program's own to fall back on,
    // and were once sent to tiparm unchecked: the first run of blanks crashed.
    {"repeat_of_a_string", "use=xterm-256color, rep=%p1%s,", true, ""},
    {"erase_of_a_string", "use=xterm-256color, ech=%p1%s,", true, ""},
    {"repeat_of_a_string_then_a_character", "use=xterm-256color, rep=%p2%s%p1%c,", true, ""},
};

class terminfo_entry : public testing::TestWithParam<terminfo_case> {};

TEST_P(terminfo_entry, with_formats_of_other_parameters_never_crashes)
{
    const terminfo_case &c = GetParam();
    session_options options;
    // Must name the folder that before_start compiles into, or the program would not find the
    // entry.
    options.environment = {"TERM=hostile", std::string("TERMINFO=") + SESSION_DIRECTORY + "/terminfo"};
    // Set by the hook during the session's construction, so it is read only after that.
    bool compiled = false;
    options.before_start = [&](const std::string &directory) {
        const std::string source = directory + "/hostile.src";
        // The temporary stream is closed at the end of this statement, so the source is complete
        // on disk before tic reads it.
        std::ofstream(source) << "hostile|an entry of the user's own,\n\t" << c.entry << "\n";
        compiled = std::system(("tic -o " + directory + "/terminfo " + source + " 2>/dev/null").c_str()) == 0;
    };
    screen_session app(options);
    if (!compiled)
        GTEST_SKIP() << "tic cannot compile a terminfo entry here";
    if (c.runs) {
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        // Down and up again make the program redraw the highlight with the entry's odd movement
        // and colour formats in force.
        app.send(KEY_DOWN);
        ASSERT_TRUE(wait_for_title_screen(app, 1));
        app.send(KEY_UP);
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        return;
    }
    ASSERT_TRUE(app.wait_for_exit());
    // Tells a refusal from a crash, which would end the program by a signal.
    EXPECT_EQ(app.exit_signal(), 0);
    EXPECT_EQ(app.exit_status(), 1);
    EXPECT_EQ(app.standard_error(), c.message);
}

INSTANTIATE_TEST_SUITE_P(start_up_screen, terminfo_entry, testing::ValuesIn(TERMINFO_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

struct closed_descriptor_case {
    const char *name;
    int descriptor;
    friend void PrintTo(const closed_descriptor_case &c, std::ostream *os) { *os << c.name; }
};

constexpr closed_descriptor_case CLOSED_DESCRIPTOR_CASES[] = {
    {"input", 0},
    {"output", 1},
    {"error", 2},
};

class closed_descriptor : public testing::TestWithParam<closed_descriptor_case> {};

// Started with a standard descriptor closed, the program once took it for
// its own signal pipe and waited on it for ever: it ends as at the end of
// input (0), says why and fails (1), or runs as ever (2).
TEST_P(closed_descriptor, ends_or_runs_never_waits)
{
    const closed_descriptor_case &c = GetParam();
    session_options options;
    const std::string close_it = "exec \"$0\" \"$@\" " + std::to_string(c.descriptor) + ">&-";
    options.wrapper = {"/bin/sh", "-c", close_it};
    // libfaketime's constructor keeps a file open before main runs, which
    // would take the closed number first.
    options.faked_time = "";
    screen_session app(options);
    switch (c.descriptor) {
    case 0:
        ASSERT_TRUE(app.wait_for_exit());
        EXPECT_EQ(app.exit_signal(), 0);
        EXPECT_EQ(app.exit_status(), 0);
        EXPECT_EQ(app.standard_error(), "");
        break;
    case 1:
        ASSERT_TRUE(app.wait_for_exit());
        EXPECT_EQ(app.exit_signal(), 0);
        EXPECT_EQ(app.exit_status(), 1);
        EXPECT_EQ(app.standard_error(),
                  "numeria: standard output is closed: nothing could be shown\n");
        EXPECT_EQ(app.raw_output(), "");
        break;
    default:
        // The real clock: the title's date is today's.
        ASSERT_TRUE(app.wait_until(
            [&] { return app.screen().contents().find("終了") != std::string::npos; }, "the menu"));
        app.send(std::string(KEY_DOWN) + KEY_DOWN + KEY_DOWN + KEY_ENTER);
        ASSERT_TRUE(app.wait_for_exit());
        EXPECT_EQ(app.exit_status(), 0);
        break;
    }
    EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
}

INSTANTIATE_TEST_SUITE_P(start_up_screen, closed_descriptor, testing::ValuesIn(CLOSED_DESCRIPTOR_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
