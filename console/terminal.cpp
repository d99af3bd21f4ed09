#include "console/terminal.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/encoding.h"
#include "console/escape_sequences.h"
#include "console/terminal_io.h"
#include "console/terminfo.h"
#include "console/translate.h"

namespace {

constexpr int NEEDED_COLUMNS = 80;
constexpr int NEEDED_ROWS = 22;  // no screen uses a row below 21
constexpr char CANCEL_SEQUENCE = '\030';

// Signals that end the program at once: the terminal is restored first.
constexpr int RESTORING_SIGNALS[] = {SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals that end it in the normal flow, so that unsaved persons can be
// written first: the handler notes the signal and the wait for a key returns.
constexpr int EXIT_SIGNALS[] = {SIGHUP, SIGTERM, SIGINT};

terminal_sequences sequences;
bool opened;
termios saved_modes;
bool modes_changed;
bool screen_entered;
volatile std::sig_atomic_t restored;
volatile std::sig_atomic_t resize_pending;
volatile std::sig_atomic_t exit_signal;
// Written to by the handler, so that a wait in poll() wakes up even when the
// signal came just before it began.
int signal_pipe[2] = {-1, -1};
// The scroll region of the program's rows, and of the whole terminal.
char program_region[SEQUENCE_BYTES];
char whole_region[SEQUENCE_BYTES];
// The whole terminal's region without parameters: right for whatever size
// the terminal has by the time the program ends.
constexpr char WHOLE_REGION_NOW[] = "\033[r";
// CAN, normal attributes, cursor shown, the whole terminal's scroll region,
// the alternate screen left.
char restore_bytes[4 * SEQUENCE_BYTES + 2];
std::size_t restore_length;

// Async-signal-safe: tcsetattr and write of bytes prepared at start-up.
void put_terminal_back(bool from_signal)
{
    if (restored)
        return;
    restored = 1;
    if (screen_entered) {
        // A signal may have cut a write short inside a sequence: CAN ends it.
        std::size_t skip = from_signal ? 0 : 1;
        write_all(STDOUT_FILENO, restore_bytes + skip, restore_length - skip);
    }
    if (modes_changed)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

void restore_and_reraise(int signal_number)
{
    put_terminal_back(true);
    // The handler was reset to the default action: once it returns, the
    // signal ends the process and the exit status says which one it was
    // (130 after Ctrl-C).
    raise(signal_number);
}

void note_resize(int)
{
    resize_pending = 1;
}

// A second one while the first is being dealt with ends the program at once,
// in case the normal flow is stuck.
void note_exit_signal(int signal_number)
{
    if (exit_signal != 0) {
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        sigaction(signal_number, &default_action, nullptr);
        restore_and_reraise(signal_number);
        return;
    }
    exit_signal = signal_number;
    int saved_errno = errno;
    if (signal_pipe[1] >= 0)
        (void)!write(signal_pipe[1], "", 1);
    errno = saved_errno;
}

void install_signal_handlers(bool output_is_terminal)
{
    struct sigaction action {};
    action.sa_handler = restore_and_reraise;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal_number : RESTORING_SIGNALS)
        sigaction(signal_number, &action, nullptr);
    if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        signal_pipe[0] = signal_pipe[1] = -1;
    struct sigaction noted {};
    noted.sa_handler = note_exit_signal;
    sigfillset(&noted.sa_mask);
    for (int signal_number : EXIT_SIGNALS)
        sigaction(signal_number, &noted, nullptr);
    // Ctrl-Z is a key here; a stop sent from elsewhere would leave the
    // terminal raw under the user's shell, with no screen to come back to.
    std::signal(SIGTSTP, SIG_IGN);
    if (output_is_terminal) {
        struct sigaction resized {};
        resized.sa_handler = note_resize;
        sigemptyset(&resized.sa_mask);
        resized.sa_flags = SA_RESTART;
        sigaction(SIGWINCH, &resized, nullptr);
    }
}

void prepare_restore_bytes()
{
    restore_bytes[0] = CANCEL_SEQUENCE;
    restore_bytes[1] = '\0';
    std::strcat(restore_bytes, sequences.normal);
    std::strcat(restore_bytes, sequences.show_cursor);
    std::strcat(restore_bytes, whole_region);
    std::strcat(restore_bytes, sequences.leave_full_screen);
    restore_length = std::strlen(restore_bytes);
}

// No echo, no line buffering, no CR/LF translation, no flow control, no
// output processing. Ctrl-C still raises SIGINT (a break); Ctrl-Z is an
// ordinary key, since no screen could be drawn again after a suspend.
void enter_raw_mode()
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_modes) != 0)
        return;
    termios raw = saved_modes;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL
                                          | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes_changed = true;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

[[noreturn]] void refuse(const char *reason)
{
    std::fprintf(stderr, "numeria: %s\n", reason);
    std::exit(1);
}

// The terminal on standard output: big enough and able to address the
// cursor. A size nobody reports is taken from terminfo, else trusted.
// Returns its rows, 0 when unknown.
int check_terminal(bool have_terminfo)
{
    char reason[160];
    if (have_terminfo) {
        if (!terminfo_string("cup")) {
            const char *type = std::getenv("TERM");
            std::snprintf(reason, sizeof reason,
                          "needs a terminal with cursor addressing; TERM=%s has none",
                          type ? type : "");
            refuse(reason);
        }
    }
    int columns = 0;
    int rows = 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
        columns = size.ws_col;
        rows = size.ws_row;
    }
    if ((columns <= 0 || rows <= 0) && have_terminfo) {
        columns = terminfo_number("cols");
        rows = terminfo_number("lines");
    }
    if (columns <= 0 || rows <= 0)
        return 0;
    if (columns < NEEDED_COLUMNS || rows < NEEDED_ROWS) {
        std::snprintf(reason, sizeof reason,
                      "needs a terminal of at least %d columns and %d rows; this one has %d "
                      "columns and %d rows",
                      NEEDED_COLUMNS, NEEDED_ROWS, columns, rows);
        refuse(reason);
    }
    return rows;
}

// The terminal's rows now; 0 when it does not say.
int rows_now()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_row;
}

// The scroll region from row 0 to last_row, delays removed; empty when the
// format gives nothing.
void format_region(char (&target)[SEQUENCE_BYTES], int last_row)
{
    target[0] = '\0';
    const char *text = terminfo_format(sequences.scroll_region, 0, last_row);
    if (text && std::strlen(text) < sizeof target)
        std::strcpy(target, text);
    strip_terminfo_delays(target);
}

// A csr of the ECMA-48 form (DECSTBM) resets to the whole terminal without
// parameters.
bool region_resets_without_rows()
{
    const char *format = sequences.scroll_region;
    std::size_t length = std::strlen(format);
    return std::strncmp(format, "\033[", 2) == 0 && length > 2 && format[length - 1] == 'r';
}

// The program's screen is the console's 25 rows, or the terminal's own when
// it has fewer; in a taller terminal the rows below take no part, not even
// in scrolling. Returns the screen's rows.
int size_screen(int terminal_rows)
{
    int rows = terminal_rows > 0 && terminal_rows < SCREEN_ROWS ? terminal_rows : SCREEN_ROWS;
    if (terminal_rows <= 0)
        return rows;
    format_region(program_region, rows - 1);
    if (region_resets_without_rows())
        std::strcpy(whole_region, WHOLE_REGION_NOW);
    else
        format_region(whole_region, terminal_rows - 1);
    return rows;
}

void restore_at_exit()
{
    put_terminal_back(false);
}

} // namespace

void open_terminal()
{
    if (opened)
        return;
    opened = true;
    std::setlocale(LC_ALL, "");
    terminal_charset charset = charset_from_codeset(nl_langinfo(CODESET));
    bool have_terminfo = terminfo_setup();
    load_terminal_sequences(sequences, have_terminfo);
    // A codeset iconv does not know is taken as UTF-8, as today's terminals are.
    key_source keys_from = isatty(STDIN_FILENO) ? KEYS_FROM_TERMINAL : KEYS_FROM_PIPE;
    if (!start_terminal_io(&sequences, charset, keys_from)
        && !start_terminal_io(&sequences, charset_from_codeset("UTF-8"), keys_from))
        refuse("iconv cannot convert from CP932 to UTF-8");

    bool output_is_terminal = isatty(STDOUT_FILENO);
    if (output_is_terminal)
        set_screen_rows(size_screen(check_terminal(have_terminfo)));
    prepare_restore_bytes();
    install_signal_handlers(output_is_terminal);
    std::atexit(restore_at_exit);
    enter_raw_mode();
    if (output_is_terminal) {
        screen_entered = true;
        write_all(STDOUT_FILENO, sequences.enter_full_screen, std::strlen(sequences.enter_full_screen));
        // Also puts the cursor at (0, 0), where the translator has it.
        write_all(STDOUT_FILENO, program_region, std::strlen(program_region));
    }
}

void restore_terminal()
{
    put_terminal_back(false);
}

bool take_terminal_resize(int *rows, const char **region)
{
    if (!resize_pending)
        return false;
    resize_pending = 0;
    int terminal_rows = rows_now();
    if (terminal_rows <= 0)
        return false;
    // A terminal made smaller than the program needs keeps it going on the
    // rows there are.
    *rows = size_screen(terminal_rows);
    *region = program_region;
    if (!region_resets_without_rows()) {
        // The restoring bytes change: no signal may find them half written.
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before);
        prepare_restore_bytes();
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    return true;
}

int terminal_exit_signal()
{
    return exit_signal;
}

int terminal_signal_descriptor()
{
    return signal_pipe[0];
}

void end_on_exit_signal()
{
    int signal_number = exit_signal != 0 ? exit_signal : SIGTERM;
    put_terminal_back(false);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal_number, &default_action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}
