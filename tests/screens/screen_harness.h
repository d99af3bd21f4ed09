// End-to-end screen tests: the real numeria binary on a pseudo-terminal, its
// output fed into a terminal emulator (libvterm), assertions on what the
// emulated screen shows.
//
//     screen_session app;                        // 80x25, today is 1995-06-01
//     ASSERT_TRUE(app.wait_for_text(24, 2, "ヌメリア"));
//     EXPECT_EQ(app.screen().foreground(24, 2), COLOUR_GREEN);
//     app.send(KEY_DOWN);
//     ASSERT_TRUE(app.wait_until([&] { return app.screen().reversed(30, 9); },
//                                "item 1 highlighted"));
//     app.send(KEY_ENTER);
//     ASSERT_TRUE(app.wait_for_exit());
//     EXPECT_EQ(app.exit_status(), 0);
//     EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(),
//                                     app.terminal_modes_now()));
//
// Every session runs a fresh copy of the binary, named numeria, in a
// temporary directory of its own, so its person file belongs to the test
// alone: numeria.DAT beside the copy when the test puts one there, else the
// one in the data folder under the session's own HOME (home/ in that
// directory). The program's working directory is another directory below
// it. The environment is built from scratch: HOME, TERM, a UTF-8 locale
// (LANG=C.UTF-8), TZ=UTC, the faked clock (libfaketime), and the sanitizer
// options; session_options::environment adds or removes entries.
//
// Standard error is a pipe of its own by default (standard_error()), so that
// a message there never lands on the emulated screen and sanitizer reports are
// kept; standard output and (by default) standard input are the terminal.
//
// Waiting is always by condition with a deadline (screen_deadline()); a wait
// returns a testing::AssertionResult whose failure message holds what was
// awaited, the screen as it stands and the program's standard error. A wait
// gives up early once the program has ended and everything it wrote is read.
// Send keys only to a screen that is shown: keys sent before the program has
// set its terminal modes would meet the line discipline (echo, CR to LF).
//
// Positions are (column, row) from 0, as in the program. Columns are counted
// as on the PC-98 console: a character that is not ASCII takes two columns,
// whether the emulator draws it two cells wide (kanji, kana) or one cell wide
// (East Asian Ambiguous signs such as "■" and "☆", after which the program
// skips a column itself).
//
// The sources of screen tests are compiled with -fexec-charset=UTF-8: their
// plain literals are UTF-8, as the emulator reports (u8"" literals are
// char8_t in C++20: to_sjis takes them, the rest of the harness does not).
// Use to_sjis() for bytes the program holds, such as a person file's.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

struct VTerm;
struct VTermScreen;
struct VTermState;

// Keys as a terminal sends them.
inline constexpr const char *KEY_DOWN = "\033[B";
inline constexpr const char *KEY_UP = "\033[A";
inline constexpr const char *KEY_DOWN_SS3 = "\033OB";
inline constexpr const char *KEY_UP_SS3 = "\033OA";
inline constexpr const char *KEY_ENTER = "\r";
inline constexpr const char *KEY_ESCAPE = "\033";
inline constexpr const char *KEY_BACKSPACE = "\177";
inline constexpr const char *KEY_CTRL_C = "\003";
inline constexpr const char *KEY_F1 = "\033OP";
inline constexpr const char *KEY_F5 = "\033[15~";
inline constexpr const char *KEY_LEFT = "\033[D";
inline constexpr const char *KEY_RIGHT = "\033[C";
inline constexpr const char *KEY_HOME = "\033[H";
inline constexpr const char *KEY_END = "\033[F";
inline constexpr const char *KEY_DELETE = "\033[3~";
inline constexpr const char *KEY_PAGE_UP = "\033[5~";
inline constexpr const char *KEY_PAGE_DOWN = "\033[6~";

// Foreground and background colours as the emulator holds them: the palette
// index for an indexed colour, or one of the two values below.
inline constexpr int COLOUR_DEFAULT = -1;
inline constexpr int COLOUR_RGB = -2;
inline constexpr int COLOUR_BLACK = 0;
inline constexpr int COLOUR_RED = 1;
inline constexpr int COLOUR_GREEN = 2;
inline constexpr int COLOUR_YELLOW = 3;
inline constexpr int COLOUR_BLUE = 4;
inline constexpr int COLOUR_MAGENTA = 5;
inline constexpr int COLOUR_CYAN = 6;
inline constexpr int COLOUR_WHITE = 7;

struct screen_position {
    int column;
    int row;
    bool operator==(const screen_position &) const = default;
};

// The attributes a character written now would get.
struct pen_attributes {
    int foreground;
    int background;
    bool reversed;
    bool bold;
    bool underlined;
    bool blinking;
};

// A terminal emulator's screen. A screen_session owns one; a test can also
// build one from bytes of its own (for instance a prefix of raw_output(), to
// see a screen that the program cleared at once).
struct emulated_screen {
    emulated_screen(int columns, int rows);
    ~emulated_screen();
    emulated_screen(const emulated_screen &) = delete;
    emulated_screen &operator=(const emulated_screen &) = delete;

    void feed(std::string_view bytes);
    // A new size, the contents kept as libvterm keeps them.
    void resize(int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // The character at a cell as UTF-8: " " for a blank cell, "" for the
    // second cell of a wide character.
    std::string cell(int column, int row) const;
    int foreground(int column, int row) const;
    int background(int column, int row) const;
    bool reversed(int column, int row) const;
    bool bold(int column, int row) const;

    // True when text stands at (column, row), each character at its PC-98
    // column; a blank in text matches a blank cell.
    bool shows(int column, int row, std::string_view text) const;
    // The text of `width` PC-98 columns from (column, row), blanks included.
    std::string text(int column, int row, int width) const;
    // A whole row without its trailing blanks.
    std::string row_text(int row) const;
    // Every row without trailing blanks, joined by "\n", without the empty
    // rows at the end.
    std::string contents() const;
    // The screen with row numbers, the cursor and the modes, for messages.
    std::string describe() const;

    screen_position cursor() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_screen_; }
    pen_attributes pen() const;
    // Grows whenever the emulator reports a damaged region.
    long changes() const { return changes_; }

    // What the terminal sends for keypad Enter in the keypad mode the
    // program set: "\033OM" in the application mode, else what a fresh
    // emulator sends.
    std::string keypad_enter() const;

    // Replies of the emulator to queries (cursor position reports and the
    // like); a session writes them back to the program.
    std::string take_replies();

    // libvterm's callbacks land here.
    void on_damage() { ++changes_; }
    void on_property(int property, bool value);
    void on_reply(const char *bytes, std::size_t length) { replies_.append(bytes, length); }

private:
    int columns_;
    int rows_;
    VTerm *terminal_;
    VTermScreen *screen_;
    VTermState *state_;
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
    long changes_ = 0;
    mutable std::string replies_;  // keypad_enter asks the terminal, and takes its answer back
};

inline constexpr const char *SESSION_DIRECTORY = "{session}";

// How a session starts.
struct session_options {
    // The program to copy and run; its copy is always called numeria.
    std::string program = NUMERIA_BINARY;
    // Arguments after argument zero (the copy's absolute path). Here and in
    // environment, SESSION_DIRECTORY stands for the session's directory.
    std::vector<std::string> arguments;
    // FAKETIME for libfaketime (the clock starts there and runs on, in UTC);
    // empty: the real clock, no preload.
    std::string faked_time = "@1995-06-01 12:00:00";
    int columns = 80;
    int rows = 25;
    // Bytes of numeria.DAT before the start (Shift-JIS); none: no file.
    std::optional<std::string> person_file;
    // "NAME=value" sets or replaces a variable, "NAME" alone removes it.
    std::vector<std::string> environment;
    // True: the built message catalogues (the folder locale beside the
    // program) are copied beside the copy, where it looks for them first.
    bool with_catalogues = false;
    // False: standard input is a pipe fed by send() and ended by close_input().
    bool stdin_is_terminal = true;
    // True: standard error is the terminal too, and standard_error() is empty.
    bool stderr_is_terminal = false;
    // True: the program runs as a shell runs a job, in a process group of
    // its own in the terminal's foreground, below a parent that waits for
    // it, so that a stop (Ctrl-Z, SIGTSTP) stops it as at a shell; without
    // it the program leads its own session, where SIGTSTP's default action
    // does nothing.
    bool job_control = false;
    // A command the program runs under, such as a tracer: these arguments
    // come before the copy's path, the first of them the program started
    // (SESSION_DIRECTORY stands for the session's directory here too).
    std::vector<std::string> wrapper;
    // Runs the program as this user, and the group of the same number (the
    // test must run as root): the session's directory may then be entered by
    // anyone, and its home and working directory are the user's. None: as
    // the test runs.
    std::optional<uid_t> user;
    // Called with the session's directory once it is set up, just before the
    // program starts (to put something odd where its person file goes).
    std::function<void(const std::string &directory)> before_start;
};

// The time a wait may take: longer under the sanitizers.
std::chrono::milliseconds screen_deadline();

// The program running on a pseudo-terminal. The destructor kills it if it
// still runs and removes its directory.
struct screen_session {
    explicit screen_session(session_options options = {});
    ~screen_session();
    screen_session(const screen_session &) = delete;
    screen_session &operator=(const screen_session &) = delete;

    const emulated_screen &screen() const { return screen_; }

    // Writes key bytes to the program's input (the terminal or the pipe).
    void send(std::string_view keys);
    // How many key bytes send() has written so far.
    std::size_t key_bytes_sent() const { return key_bytes_sent_; }
    // Ends the piped standard input (only with stdin_is_terminal false).
    void close_input();
    void send_signal(int signal_number);
    // Stops the terminal's output, as a terminal that reads nothing does
    // (the program's writes then wait), and lets it go on again.
    void suspend_output();
    void resume_output();
    // Resizes the terminal while the program runs, as a user dragging the
    // window does: the emulator takes the new size and, as xterm and tmux
    // do, forgets its scroll region and (made shorter) scrolls the rows up
    // that the cursor's row would leave, the cursor staying on its text; then the
    // pseudo-terminal's size changes, which sends SIGWINCH to the program.
    void resize(int columns, int rows);
    // Writes bytes into the emulator only, as if the program had written them
    // (not kept in raw_output()): blank it with "\033[2J" before a key after
    // which the program must draw a whole screen again.
    void scribble(std::string_view bytes) { screen_.feed(bytes); }

    testing::AssertionResult wait_until(const std::function<bool()> &condition,
                                        std::string_view what);
    testing::AssertionResult wait_for_text(int column, int row, std::string_view text);
    // Until the bytes appear anywhere in raw_output().
    testing::AssertionResult wait_for_output(std::string_view bytes);
    testing::AssertionResult wait_for_exit();
    // Until the program has read every key byte sent (none is left in the
    // terminal's or the pipe's queue): for keys after which the picture
    // may stay as it was, since only what changes is drawn. The keys may
    // still be at work: wait for the picture they give after this. The
    // terminal hands written keys on a moment later, so an empty queue
    // alone proves nothing: the program's own count of bytes read must
    // also have grown by the bytes sent.
    testing::AssertionResult wait_for_keys_read();
    // The key bytes sent that the program has not read yet.
    int unread_key_bytes() const;

    bool running() const { return running_; }
    // The program's process (with job_control, not the parent waiting for it).
    pid_t pid() const { return program_pid_; }
    // True while the program is stopped (by a signal or Ctrl-Z).
    bool stopped() const;
    // After the end: the exit status, or 128 + the signal that killed it.
    int exit_status() const;
    // After the end: the signal that killed it, 0 when it exited.
    int exit_signal() const;

    // Every byte the program wrote to the terminal, in order.
    const std::string &raw_output() const { return raw_output_; }
    const std::string &standard_error() const { return standard_error_; }

    const std::string &directory() const { return directory_; }
    // The session's HOME, empty at the start.
    std::string home_directory() const { return directory_ + "/home"; }
    // numeria.DAT beside the copy when there was one at the start, else
    // numeria.DAT in the data folder under home_directory().
    std::string person_file_path() const;
    // The person file's bytes now; none when there is no such file.
    std::optional<std::string> read_person_file() const;

    // The terminal's modes as set up before the start, and as they are now.
    const termios &terminal_modes_before() const { return modes_before_; }
    termios terminal_modes_now() const;

    // Reads whatever has arrived, waiting at most timeout_ms for it.
    void pump(int timeout_ms);

private:
    void take_output(std::string_view arrived);
    void collect_last_output();
    std::string failure_report(std::string_view what) const;

    emulated_screen screen_;
    bool stdin_is_terminal_;
    std::string directory_;
    bool person_file_beside_ = false;
    pid_t pid_ = -1;          // the child waited for
    pid_t program_pid_ = -1;  // the program itself
    int master_ = -1;
    int slave_ = -1;
    int input_pipe_ = -1;
    int input_pipe_reader_ = -1;  // kept to see how much is unread
    int error_pipe_ = -1;
    bool running_ = false;
    int wait_status_ = 0;
    std::string raw_output_;
    std::string standard_error_;
    std::size_t key_bytes_sent_ = 0;
    // Key bytes sent since the last wait_for_keys_read, and the program's
    // count of bytes read when the first of them was sent.
    std::size_t key_bytes_owed_ = 0;
    long long bytes_read_before_owed_ = -1;
    termios modes_before_{};
};

// True when two terminal modes agree; the failure names the fields that differ.
testing::AssertionResult same_terminal_modes(const termios &expected, const termios &actual);

// UTF-8 to Shift-JIS (CP932) and back, for bytes the program holds.
std::string to_sjis(std::string_view utf8);
std::string to_sjis(std::u8string_view utf8);
std::string from_sjis(std::string_view sjis);
