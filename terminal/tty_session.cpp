#include "terminal/tty_session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "console/exit_status.h"
#include "terminal/write_all.h"

namespace {

constexpr char CANCEL_SEQUENCE = '\030';

// Signals that end the program at once: the terminal is restored first.
constexpr int RESTORING_SIGNALS[] = {SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Every other signal whose default action ends the process ends it in the
// normal flow, so that unsaved persons can be written first: the handler
// notes the signal and the wait for a key returns. The real-time signals
// are added to these.
constexpr int EXIT_SIGNALS[] = {SIGHUP,  SIGTERM,   SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                                SIGALRM, SIGXCPU,   SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP,
                                SIGPWR,  SIGSTKFLT, SIGIO};
// Of those, the ones whose default action dumps core: the program ends
// with their status by exit instead, since nothing crashed.
constexpr int CORE_SIGNALS[] = {SIGQUIT, SIGXCPU, SIGSYS, SIGTRAP};
// A second break while the first signal is dealt with ends the program at
// once only when the normal flow has not ended it meanwhile: it is stuck.
constexpr long STUCK_AFTER_MS = 2000;
// How long the last picture and the restore may wait for a terminal that
// reads nothing, once the program ends.
constexpr int ENDING_WRITE_WAIT_MS = 50;
constexpr long NANOSECONDS_PER_MS = 1000000;

termios saved_modes;
termios raw_modes;
bool modes_changed;
bool screen_entered;
volatile std::sig_atomic_t restored;
volatile std::sig_atomic_t given_back;  // for a stop
volatile std::sig_atomic_t resize_pending;
volatile std::sig_atomic_t resume_pending;
volatile std::sig_atomic_t exit_signal;
volatile std::sig_atomic_t breaks_deferred;  // while the recovery file is written
timespec exit_signal_time;
// The terminal opened once more, non-blocking, for the screen's writes, so
// that a signal is never kept waiting behind them; standard output itself
// stays as the shell gave it. -1: standard output, blocking.
int screen_output = -1;
bool output_cut;  // a write was given up in the middle
// Written to by the handler, so that a wait in poll() wakes up even when the
// signal came just before it began.
int signal_pipe[2] = {-1, -1};
// CAN, normal attributes, cursor shown, the keypad's mode ended, the
// alternate screen left.
char restore_bytes[4 * SEQUENCE_BYTES + 2];
std::size_t restore_length;
// The alternate screen and the keypad's application mode.
char enter_bytes[2 * SEQUENCE_BYTES];
std::size_t enter_length;

// Async-signal-safe: tcsetattr and write of bytes prepared at start-up.
void give_terminal_back(bool from_signal)
{
    if (screen_entered) {
        // A signal may have cut a write short inside a sequence: CAN ends it.
        std::size_t skip = from_signal ? 0 : 1;
        write_all(STDOUT_FILENO, restore_bytes + skip, restore_length - skip);
    }
    if (modes_changed)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

// Async-signal-safe as well: raw mode and the alternate screen again.
void take_terminal_again()
{
    if (modes_changed)
        tcsetattr(STDIN_FILENO, TCSANOW, &raw_modes);
    if (screen_entered)
        write_all(STDOUT_FILENO, enter_bytes, enter_length);
}

void put_terminal_back(bool from_signal)
{
    if (restored)
        return;
    restored = 1;
    give_terminal_back(from_signal);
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

void handle(int signal_number, void (*handler)(int), int flags);

long milliseconds_since(const timespec &then)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - then.tv_sec) * 1000 + (now.tv_nsec - then.tv_nsec) / NANOSECONDS_PER_MS;
}

// A second break (Ctrl-C) while the first signal is being dealt with ends
// the program at once when the normal flow seems stuck; never while the
// recovery file is written, and never at once, since two breaks typed
// together are one wish. A hang-up or a termination that comes again is
// only the same news told twice: a closed window sends SIGHUP from the
// shell and again from the kernel.
void note_exit_signal(int signal_number)
{
    if (exit_signal != 0) {
        if (signal_number != SIGINT || breaks_deferred
            || milliseconds_since(exit_signal_time) < STUCK_AFTER_MS)
            return;
        handle(signal_number, SIG_DFL, 0);
        restore_and_reraise(signal_number);
        return;
    }
    clock_gettime(CLOCK_MONOTONIC, &exit_signal_time);
    exit_signal = signal_number;
    int saved_errno = errno;
    if (signal_pipe[1] >= 0)
        (void)!write(signal_pipe[1], "", 1);
    errno = saved_errno;
}

void take_again_after_stop()
{
    if (given_back && !restored) {
        given_back = 0;
        take_terminal_again();
    }
}

void stop_now(int);

void handle(int signal_number, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

// Ctrl-Z, or SIGTSTP from elsewhere: the terminal as on quitting, then
// the stop itself, by SIGTSTP's default action.
void stop_now(int)
{
    int saved_errno = errno;
    if (!restored) {
        given_back = 1;
        give_terminal_back(true);
    }
    handle(SIGTSTP, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Gone on (or never stopped: a process group without a shell to come
    // back to ignores the stop).
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    handle(SIGTSTP, stop_now, SA_RESTART);
    take_again_after_stop();
    resume_pending = 1;
    errno = saved_errno;
}

// After any stop, SIGSTOP's too: the terminal's modes may have been changed
// by the shell, and its screen written on.
void go_on(int)
{
    int saved_errno = errno;
    if (given_back)
        take_again_after_stop();
    else if (modes_changed && !restored)
        tcsetattr(STDIN_FILENO, TCSANOW, &raw_modes);
    resume_pending = 1;
    errno = saved_errno;
}

void install_signal_handlers(bool output_is_terminal)
{
    for (int signal_number : RESTORING_SIGNALS)
        handle(signal_number, restore_and_reraise, static_cast<int>(SA_RESETHAND));
    if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        signal_pipe[0] = signal_pipe[1] = -1;
    for (int signal_number : EXIT_SIGNALS)
        handle(signal_number, note_exit_signal, 0);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        handle(signal_number, note_exit_signal, 0);
    // A write past the file-size limit then fails with EFBIG, and the save
    // says so, instead of the process ending with a file half written.
    handle(SIGXFSZ, SIG_IGN, 0);
    handle(SIGTSTP, stop_now, SA_RESTART);
    handle(SIGCONT, go_on, SA_RESTART);
    if (output_is_terminal)
        handle(SIGWINCH, note_resize, SA_RESTART);
}

void prepare_restore_bytes(const terminal_sequences &sequences)
{
    restore_bytes[0] = CANCEL_SEQUENCE;
    restore_bytes[1] = '\0';
    std::strcat(restore_bytes, sequences.normal);
    std::strcat(restore_bytes, sequences.show_cursor);
    std::strcat(restore_bytes, sequences.keypad_off);
    std::strcat(restore_bytes, sequences.leave_full_screen);
    restore_length = std::strlen(restore_bytes);
    std::strcpy(enter_bytes, sequences.enter_full_screen);
    std::strcat(enter_bytes, sequences.keypad_on);
    enter_length = std::strlen(enter_bytes);
}

// No echo, no line buffering, no CR/LF translation, no flow control, no
// output processing. Ctrl-C still raises SIGINT (a break) and Ctrl-Z
// SIGTSTP (a suspend).
void enter_raw_mode()
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_modes) != 0)
        return;
    raw_modes = saved_modes;
    raw_modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR
                                                | ICRNL | IXON);
    raw_modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw_modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw_modes.c_cc[VMIN] = 1;
    raw_modes.c_cc[VTIME] = 0;
    modes_changed = true;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw_modes);
}

void restore_at_exit()
{
    put_terminal_back(false);
}

// A descriptor of its own for the terminal on standard output, so that
// making it non-blocking changes nothing for the shell.
void open_screen_output()
{
    char name[64];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", STDOUT_FILENO);
    int descriptor = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    struct stat output {};
    if (descriptor >= 0
        && (fstat(descriptor, &opened) != 0 || fstat(STDOUT_FILENO, &output) != 0
            || opened.st_rdev != output.st_rdev || !isatty(descriptor))) {
        close(descriptor);
        descriptor = -1;
    }
    screen_output = descriptor;
}

bool is_blocked(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

void tty_start(const terminal_sequences &sequences, bool output_is_terminal)
{
    prepare_restore_bytes(sequences);
    install_signal_handlers(output_is_terminal);
    std::atexit(restore_at_exit);
    enter_raw_mode();
    if (output_is_terminal)
        open_screen_output();
    // The alternate screen is entered by the first picture, in its write.
    screen_entered = output_is_terminal;
}

void tty_restore()
{
    put_terminal_back(false);
}

const char *tty_enter_sequence()
{
    return enter_bytes;
}

const char *tty_restore_sequence()
{
    return restore_bytes + 1;  // the CAN is for writes a signal cut short
}

void tty_restore_modes()
{
    if (restored)
        return;
    restored = 1;
    if (modes_changed)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

bool tty_output_processed()
{
    termios modes{};
    return tcgetattr(STDOUT_FILENO, &modes) != 0 || (modes.c_oflag & OPOST) != 0;
}

terminal_size tty_size()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return {0, 0};
    return {size.ws_col, size.ws_row};
}

bool tty_take_resize()
{
    if (!resize_pending)
        return false;
    resize_pending = 0;
    return true;
}

bool tty_take_resume()
{
    if (!resume_pending)
        return false;
    resume_pending = 0;
    return true;
}

bool tty_change_pending()
{
    return resize_pending || resume_pending;
}

bool tty_write_screen(const char *bytes, std::size_t length, bool ending)
{
    if (screen_output < 0) {
        write_all(STDOUT_FILENO, bytes, length);
        return true;
    }
    timespec started{};
    clock_gettime(CLOCK_MONOTONIC, &started);
    // A picture given up midway may have left a sequence open: CAN ends it.
    if (output_cut && write(screen_output, &CANCEL_SEQUENCE, 1) == 1)
        output_cut = false;
    while (length > 0) {
        if (!ending && exit_signal != 0)
            break;
        ssize_t written = write(screen_output, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0 || !is_blocked(errno))
            break;
        // The terminal reads nothing now: wait for it, or for a signal
        // that ends the program; an ending waits a moment only.
        int left = ending ? ENDING_WRITE_WAIT_MS - static_cast<int>(milliseconds_since(started)) : -1;
        if (ending && left <= 0)
            break;
        pollfd waits[] = {{screen_output, POLLOUT, 0}, {signal_pipe[0], POLLIN, 0}};
        poll(waits, ending || signal_pipe[0] < 0 ? 1 : 2, left);
    }
    if (length > 0)
        output_cut = true;
    return length == 0;
}

void tty_defer_breaks(bool deferred)
{
    breaks_deferred = deferred ? 1 : 0;
}

int tty_exit_signal()
{
    return exit_signal;
}

int tty_signal_descriptor()
{
    return signal_pipe[0];
}

void tty_end_on_exit_signal()
{
    int signal_number = exit_signal != 0 ? exit_signal : SIGTERM;
    put_terminal_back(false);
    for (int core_signal : CORE_SIGNALS)
        if (signal_number == core_signal)
            _exit(STATUS_SIGNAL_BASE + signal_number);
    handle(signal_number, SIG_DFL, 0);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    _exit(STATUS_SIGNAL_BASE + signal_number);
}
