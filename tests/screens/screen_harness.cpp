// The screen-test harness: a pseudo-terminal, a child process and libvterm.
#include "screen_harness.h"

#include <fcntl.h>
#include <grp.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <vterm.h>

namespace {

// The bytes a process has read so far, from /proc/PID/io ("rchar"), or -1
// where that cannot be read.
long long bytes_read_by(pid_t pid)
{
    // The file holds lines of a name and a number, so reading them in pairs walks it. A file that
    // cannot be opened fails the first read, and the loop is skipped.
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string field;
    long long value = -1;
    while (io >> field >> value) {
        if (field == "rchar:")
            return value;
    }
    return -1;
}

}  // namespace

namespace {

constexpr const char *FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
// The continuation cell of a wide character holds this in libvterm.
constexpr std::uint32_t WIDE_CONTINUATION = 0xFFFFFFFFu;
// Longest single wait for output: the waiting loops look at their condition and at the clock again
// at least this often, even when the program is silent.
constexpr int POLL_SLICE_MS = 20;

// Reads errno, so it has to be called straight after the call that failed.
[[noreturn]] void fail_setup(const std::string &what)
{
    throw std::runtime_error("screen harness: " + what + ": " + std::strerror(errno));
}

// Writes one code point as one to four bytes: U+8D64 takes the third branch and gives E8 B5 A4.
void append_utf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes one UTF-8 character at text[at], advancing at; malformed bytes come
// out one by one as themselves, so that a comparison with them fails.
std::uint32_t next_code_point(std::string_view text, std::size_t &at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte alone gives the length. A continuation byte (0x80 to 0xBF) standing first
    // counts as one byte, and so does a sequence the text's end cuts short, which keeps the loop
    // below inside the text.
    int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + length > text.size())
        length = 1;
    // The shift leaves only the lead byte's payload: for length 3 the mask is 0x0F, so E8 B5 A4
    // goes 0x8, 0x235, 0x8D64.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    at += length;
    return code;
}

// Columns a character takes on the PC-98 console: one for ASCII and
// half-width katakana, two for everything else.
int console_width(std::uint32_t code)
{
    // This is the width the program counts with, not libvterm's: a sign libvterm draws in one cell
    // may still count as two here, which shows() and text() allow for.
    return code < 0x80 || (code >= 0xFF61 && code <= 0xFF9F) ? 1 : 2;
}

// The default flag is tested first because libvterm keeps it beside the colour's type: a default
// colour also carries an index or an RGB value, and would otherwise be reported as that.
int colour_index(const VTermColor &colour, bool foreground)
{
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return COLOUR_DEFAULT;
    if (VTERM_COLOR_IS_INDEXED(&colour))
        return colour.indexed.idx;
    return COLOUR_RGB;
}

int on_damage(VTermRect, void *user)
{
    static_cast<emulated_screen *>(user)->on_damage();
    return 1;
}

// VTermValue is a union. Both properties let through here are booleans, so reading that member is
// valid; another property would need its own member.
int on_property(VTermProp property, VTermValue *value, void *user)
{
    if (property == VTERM_PROP_CURSORVISIBLE || property == VTERM_PROP_ALTSCREEN)
        static_cast<emulated_screen *>(user)->on_property(property, value->boolean != 0);
    return 1;
}

// Receives whatever the emulated terminal would send to the program: answers to its queries, and
// the bytes of a key pressed through libvterm.
void on_output(const char *bytes, std::size_t length, void *user)
{
    static_cast<emulated_screen *>(user)->on_reply(bytes, length);
}

// Set by name on a zeroed table: libvterm adds members (sb_clear in 0.3.3),
// and the ones this harness leaves out stay null on every version.
constexpr VTermScreenCallbacks screen_callbacks()
{
    VTermScreenCallbacks callbacks{};
    callbacks.damage = on_damage;
    callbacks.settermprop = on_property;
    return callbacks;
}

// libvterm keeps the pointer to this table, not a copy, so the table has to outlive every
// emulated_screen.
constexpr VTermScreenCallbacks SCREEN_CALLBACKS = screen_callbacks();

// The descriptors openpty returns are inherited across exec unless marked, and the program would
// then hold the test's side of its own terminal.
void set_cloexec_nonblocking(int fd, bool nonblocking)
{
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (nonblocking)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads everything available from a non-blocking descriptor; false at its end.
bool drain(int fd, std::string &into)
{
    // Appends to what the caller already holds and reads until the descriptor has no more, so one
    // call may take many buffers' worth.
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // EAGAIN: nothing more now. 0 or EIO: the other side is gone.
        return got < 0 && errno == EAGAIN;
    }
}

// A write may take only part of the bytes, so the rest is tried again. On a full queue
// while_blocked runs first: send() passes a pump there, since a program stuck writing output
// nobody reads would never get round to reading its keys.
void write_all(int fd, std::string_view bytes, const std::function<void()> &while_blocked)
{
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
        } else if (put < 0 && errno == EAGAIN) {
            while_blocked();
        } else if (put < 0 && errno != EINTR) {
            return;  // the program has gone; what it did is judged by the test
        }
    }
}

// Puts the session's directory where SESSION_DIRECTORY stands.
std::string in_session(std::string text, const std::string &directory)
{
    // The search goes on behind the inserted directory, so a directory whose own name held the
    // placeholder would not be replaced over and over.
    const std::string placeholder = SESSION_DIRECTORY;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + directory.size()))
        text.replace(at, placeholder.size(), directory);
    return text;
}

// Built from nothing rather than from the test's own environment, so a run does not depend on the
// settings of whoever starts it. The options' entries are applied last and win over the ones set
// here.
std::vector<std::string> session_environment(const session_options &options,
                                             const std::string &directory, const std::string &home)
{
    std::vector<std::string> environment = {
        "HOME=" + home,
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "TERM=xterm-256color",
        "LANG=C.UTF-8",
        "TZ=UTC",
        // libfaketime comes before the sanitizer runtime in the preload order.
        // A crash is the sanitizer's to report: the program's own handler
        // (which restores the terminal, tested in the plain build) may not
        // take its place.
        "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0:abort_on_error=0:allow_user_segv_handler=0",
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
    };
    if (!options.faked_time.empty()) {
        environment.push_back(std::string("LD_PRELOAD=") + FAKETIME_LIBRARY);
        environment.push_back("FAKETIME=" + options.faked_time);
        // The monotonic clock stays real, so a timeout measured on it keeps its true length while
        // the date is faked.
        environment.push_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
        // Files' times as the disk has them: faked, each process would see
        // them shifted by its own start, and a recovery file's base, which
        // one copy records and the next compares, would never match.
        environment.push_back("NO_FAKE_STAT=1");
    }
    // "TERM=dumb" replaces the entry held for TERM, while a bare "TERM" only removes it. The
    // comparison includes the equals sign, so "TZ" does not also remove an entry such as
    // "TZDIR=...".
    for (const std::string &given : options.environment) {
        const std::string entry = in_session(given, directory);
        const std::string name = entry.substr(0, entry.find('='));
        std::erase_if(environment, [&](const std::string &held) {
            return held.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (entry.find('=') != std::string::npos)
            environment.push_back(entry);
    }
    return environment;
}

// Converts the whole text or throws: a character the target encoding lacks is an error, not a
// substitute sign.
std::string convert(std::string_view text, const char *to, const char *from)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv_open ") + from + " to " + to);
    std::string in(text);
    // Four bytes out for each byte in is more than either direction needs, so the output cannot
    // run out of room. One three-byte kanji gets 16 bytes, uses 2 in CP932, and the resize below
    // cuts the 14 left over.
    std::string out(text.size() * 4 + 4, '\0');
    char *in_at = in.data();
    char *out_at = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        throw std::runtime_error(std::string("cannot convert to ") + to + ": " + in);
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace

// ---- emulated_screen ------------------------------------------------------

emulated_screen::emulated_screen(int columns, int rows)
    : columns_(columns), rows_(rows), terminal_(vterm_new(rows, columns))
{
    vterm_set_utf8(terminal_, 1);
    // The callbacks are handed this object's address, so it has to stay where it was built as long
    // as the terminal lives.
    vterm_output_set_callback(terminal_, on_output, this);
    screen_ = vterm_obtain_screen(terminal_);
    state_ = vterm_obtain_state(terminal_);
    vterm_screen_set_callbacks(screen_, &SCREEN_CALLBACKS, this);
    // Without this libvterm keeps no second buffer, and a program's switch to the alternate screen
    // would not take effect.
    vterm_screen_enable_altscreen(screen_, 1);
    // The reset puts the new screen in a defined state. It comes last so that the callbacks are in
    // place for whatever it reports.
    vterm_screen_reset(screen_, 1);
}

emulated_screen::~emulated_screen()
{
    // Frees the screen and state objects too: they belong to the terminal and are not freed on
    // their own.
    vterm_free(terminal_);
}

void emulated_screen::feed(std::string_view bytes)
{
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    // Makes libvterm report damage it may still hold back, so on_damage() has run for these bytes
    // by the time feed() returns.
    vterm_screen_flush_damage(screen_);
}

void emulated_screen::resize(int columns, int rows)
{
    // These two bound every cell read and have to change together with libvterm's own size. Note
    // that libvterm takes rows before columns.
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(terminal_, rows, columns);
    vterm_screen_flush_damage(screen_);
}

void emulated_screen::on_property(int property, bool value)
{
    if (property == VTERM_PROP_CURSORVISIBLE)
        cursor_visible_ = value;
    else if (property == VTERM_PROP_ALTSCREEN)
        alternate_screen_ = value;
}

// Gives the bytes the keypad's Enter sends at this moment, which depend on the keypad mode the
// program has set. The key is pressed in the emulator, and what it adds behind the waiting replies
// is cut off again, so those replies are neither lost nor mixed with it.
std::string emulated_screen::keypad_enter() const
{
    const std::size_t waiting = replies_.size();
    vterm_keyboard_key(terminal_, VTERM_KEY_KP_ENTER, VTERM_MOD_NONE);
    std::string sent = replies_.substr(waiting);
    replies_.resize(waiting);
    return sent;
}

std::string emulated_screen::take_replies()
{
    std::string replies;
    // The swap empties the store, so each reply is handed out once.
    replies.swap(replies_);
    return replies;
}

namespace {

bool read_cell(VTermScreen *screen, int columns, int rows, int column, int row,
               VTermScreenCell &cell)
{
    // A position off the screen is refused here and the caller's cell stays zeroed. The readers
    // then give an empty text, default colours and no attributes, so a misplaced check sees those
    // values rather than an error.
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return false;
    return vterm_screen_get_cell(screen, VTermPos{row, column}, &cell) != 0;
}

}  // namespace

std::string emulated_screen::cell(int column, int row) const
{
    VTermScreenCell cell{};
    if (!read_cell(screen_, columns_, rows_, column, row, cell))
        return "";
    // A wide character's second cell gives nothing, so joining a row's cells gives the character
    // once. An erased cell gives a space, the same as a written one.
    if (cell.chars[0] == WIDE_CONTINUATION)
        return "";
    if (cell.chars[0] == 0)
        return " ";
    std::string text;
    // A cell can hold a base character followed by combining marks; all of them are returned, so
    // its text may be several code points.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        append_utf8(text, cell.chars[i]);
    return text;
}

int emulated_screen::foreground(int column, int row) const
{
    VTermScreenCell cell{};
    return read_cell(screen_, columns_, rows_, column, row, cell) ? colour_index(cell.fg, true)
                                                                  : COLOUR_DEFAULT;
}

int emulated_screen::background(int column, int row) const
{
    VTermScreenCell cell{};
    return read_cell(screen_, columns_, rows_, column, row, cell) ? colour_index(cell.bg, false)
                                                                  : COLOUR_DEFAULT;
}

bool emulated_screen::reversed(int column, int row) const
{
    VTermScreenCell cell{};
    return read_cell(screen_, columns_, rows_, column, row, cell) && cell.attrs.reverse;
}

bool emulated_screen::bold(int column, int row) const
{
    VTermScreenCell cell{};
    return read_cell(screen_, columns_, rows_, column, row, cell) && cell.attrs.bold;
}

// Walks the text by console width, one code point to a cell. A kanji expected at column 5 needs an
// empty or blank column 6, and the next character is looked for at column 7. Text that runs over
// the right edge fails, and an empty text is always shown.
bool emulated_screen::shows(int column, int row, std::string_view text) const
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::uint32_t code = next_code_point(text, at);
        std::string expected;
        append_utf8(expected, code);
        const std::string held = cell(column, row);
        if (held != expected && !(code == ' ' && held == " "))
            return false;
        if (console_width(code) == 2) {
            // The second column: the emulator's continuation cell, or a
            // blank the program skipped after a one-cell-wide sign.
            const std::string second = cell(column + 1, row);
            if (!second.empty() && second != " ")
                return false;
        }
        column += console_width(code);
    }
    return true;
}

// Width counts columns, and a character belongs to the result if it starts within them. With width
// 3, two kanji at columns 0 and 2 are both returned, though the second one reaches column 3.
std::string emulated_screen::text(int column, int row, int width) const
{
    std::string result;
    const int end = column + width;
    while (column < end && column < columns_) {
        const std::string held = cell(column, row);
        if (held.empty()) {  // a continuation cell standing first
            ++column;
            continue;
        }
        result += held;
        std::size_t at = 0;
        // Steps by console width, so the blank column behind a sign that libvterm draws in one
        // cell is left out here, whereas row_text() keeps it.
        column += console_width(next_code_point(held, at));
    }
    return result;
}

std::string emulated_screen::row_text(int row) const
{
    std::string result;
    for (int column = 0; column < columns_; ++column)
        result += cell(column, row);
    // Trailing blanks are cut, so a test cannot tell written spaces at the row's end from cells
    // never written. In a blank row nothing is found, npos + 1 wraps to 0, and the result is
    // empty.
    return result.substr(0, result.find_last_not_of(' ') + 1);
}

std::string emulated_screen::contents() const
{
    std::string result;
    for (int row = 0; row < rows_; ++row) {
        result += row_text(row);
        result += '\n';
    }
    // Blank rows at the bottom vanish but those above text stay as empty lines. A single notice on
    // row 0 therefore compares equal to its bare text, which also proves the rest of the screen
    // blank.
    return result.substr(0, result.find_last_not_of('\n') + 1);
}

// The picture printed with a failed check. Rows are numbered from 0, as in the positions the tests
// use.
std::string emulated_screen::describe() const
{
    std::ostringstream out;
    const screen_position at = cursor();
    out << "screen " << columns_ << "x" << rows_ << ", cursor (" << at.column << ", " << at.row
        << ") " << (cursor_visible_ ? "shown" : "hidden") << ", "
        << (alternate_screen_ ? "alternate" : "main") << " screen\n";
    for (int row = 0; row < rows_; ++row)
        out << (row < 10 ? " " : "") << row << "|" << row_text(row) << "\n";
    return out.str();
}

screen_position emulated_screen::cursor() const
{
    VTermPos position{};
    vterm_state_get_cursorpos(state_, &position);
    return {position.col, position.row};
}

// The attributes the next written character would get, not those of a cell. They come from
// libvterm's state layer, and each value is copied out before the next query overwrites the union.
pen_attributes emulated_screen::pen() const
{
    VTermValue value{};
    pen_attributes pen{};
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
    pen.foreground = colour_index(value.color, true);
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
    pen.background = colour_index(value.color, false);
    vterm_state_get_penattr(state_, VTERM_ATTR_REVERSE, &value);
    pen.reversed = value.boolean != 0;
    vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &value);
    pen.bold = value.boolean != 0;
    vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &value);
    // Underline is a number in libvterm, since it has several styles; any of them counts as
    // underlined.
    pen.underlined = value.number != 0;
    vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &value);
    pen.blinking = value.boolean != 0;
    return pen;
}

// ---- screen_session --------------------------------------------------------

std::chrono::milliseconds screen_deadline()
{
#ifdef NUMERIA_SCREENS_SANITIZED
    return std::chrono::milliseconds(20000);
#else
    // A limit for one wait, not a delay: a wait ends as soon as its condition holds, so only a
    // failing one takes this long.
    return std::chrono::milliseconds(10000);
#endif
}

namespace {

// In the forked child, on the terminal: the program in a process group of
// its own, made the terminal's foreground as a shell does, and this process
// waiting for it and ending as it ended. Async-signal-safe calls only.
[[noreturn]] void run_as_a_job(const std::string &program, char *const *argv, char *const *envp,
                               int report_pid)
{
    // This pipe holds the job back until it is the terminal's foreground group. Started earlier,
    // the program could touch the terminal while still in the background and be stopped for it.
    int ready[2];
    if (pipe(ready) != 0)
        _exit(126);
    pid_t job = fork();
    if (job < 0)
        _exit(126);
    if (job == 0) {
        // Both sides set the group, here and after the fork in the parent, so it exists whichever
        // of them runs first.
        setpgid(0, 0);
        char go = 0;
        // The job closes its own copy of the write end, so that if the waiting process dies the
        // read below ends with 0 instead of blocking for good.
        close(ready[1]);
        if (read(ready[0], &go, 1) != 1)
            _exit(126);
        close(ready[0]);
        execve(program.c_str(), argv, envp);
        _exit(127);
    }
    setpgid(job, job);
    // Changing the foreground group from the background raises SIGTTOU, which would stop this
    // process. It is ignored only after the fork, because an ignored signal stays ignored across
    // exec and the program would inherit that.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDOUT_FILENO, job);
    close(ready[0]);
    // The job is released first, then its process number goes to the test, which waits for it in
    // the screen_session constructor.
    if (write(ready[1], "g", 1) != 1 || write(report_pid, &job, sizeof job) != static_cast<ssize_t>(sizeof job))
        _exit(126);
    // Only the job's end finishes this wait. A job that is merely stopped does not, so a test can
    // suspend and continue it.
    int status = 0;
    while (waitpid(job, &status, 0) < 0)
        if (errno != EINTR)
            _exit(126);
    // Dies of the same signal as the job, with the default action restored first, so the test's
    // waitpid() sees the program's own way of ending.
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

}  // namespace

screen_session::screen_session(session_options options)
    : screen_(options.columns, options.rows), stdin_is_terminal_(options.stdin_is_terminal)
{
    namespace fs = std::filesystem;
    // A write to a pipe the program has closed must not end the test.
    signal(SIGPIPE, SIG_IGN);

    // mkdtemp writes the unique name over the X's in place, so the pattern has to be a writable
    // string. The directory it makes is open to its owner alone.
    std::string pattern = (fs::temp_directory_path() / "numeria-screen-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        fail_setup("mkdtemp");
    directory_ = pattern;
    // The program is copied so that files beside it belong to this session only. It starts in
    // another directory, so a path relative to the working directory does not reach its data by
    // chance.
    const std::string program = directory_ + "/numeria";
    const std::string working = directory_ + "/elsewhere";
    fs::copy_file(options.program, program);
    if (options.with_catalogues)
        fs::copy(fs::path(options.program).parent_path() / "locale", directory_ + "/locale",
                 fs::copy_options::recursive);
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    fs::create_directory(working);
    fs::create_directory(home_directory());
    // Another user has to be let into the session's directory to run the program, but may write
    // only to the working and home directories given over here.
    if (options.user) {
        fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        if (chown(working.c_str(), *options.user, *options.user) != 0
            || chown(home_directory().c_str(), *options.user, *options.user) != 0)
            fail_setup("chown");
    }
    if (options.person_file) {
        std::ofstream file(directory_ + "/numeria.DAT", std::ios::binary);
        file << *options.person_file;
    }

    // Runs once the files are laid out and before the person file is looked for, so it may still
    // add, change or remove that file.
    if (options.before_start)
        options.before_start(directory_);
    std::error_code ignored;
    person_file_beside_ = fs::exists(directory_ + "/numeria.DAT", ignored);

    std::vector<std::string> arguments;
    for (const std::string &argument : options.wrapper)
        arguments.push_back(in_session(argument, directory_));
    arguments.push_back(program);
    for (const std::string &argument : options.arguments)
        arguments.push_back(in_session(argument, directory_));
    // The wrapper's first word if there is one, otherwise the program. It goes to execve, which
    // does not search PATH, so a wrapper has to be given with its path.
    const std::string started = arguments.front();
    const std::vector<std::string> environment = session_environment(options, directory_, home_directory());
    // These arrays point into the strings above, which must not change from here to the exec. They
    // are filled before the fork because the child may not allocate memory.
    std::vector<char *> argv;
    std::vector<char *> envp;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    // The size is set as the terminal is made, so the program finds it right the first time it
    // asks.
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        fail_setup("openpty");
    set_cloexec_nonblocking(master_, true);
    // The slave stays in blocking mode: the child's standard streams share its open file, so a
    // non-blocking flag set here would reach the program. The test keeps it open to read modes and
    // queues, and so that the master sees no end when the program exits.
    set_cloexec_nonblocking(slave_, false);
    if (tcgetattr(slave_, &modes_before_) != 0)
        fail_setup("tcgetattr");

    int input[2] = {-1, -1};
    int error[2] = {-1, -1};
    if (!options.stdin_is_terminal && pipe2(input, O_CLOEXEC) != 0)
        fail_setup("pipe");
    if (!options.stderr_is_terminal && pipe2(error, O_CLOEXEC) != 0)
        fail_setup("pipe");

    int program_pid_pipe[2] = {-1, -1};
    if (options.job_control && pipe2(program_pid_pipe, O_CLOEXEC) != 0)
        fail_setup("pipe");
    const bool job_control = options.job_control;
    const std::optional<uid_t> user = options.user;
    pid_ = fork();
    if (pid_ < 0)
        fail_setup("fork");
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to the exec.
        if (login_tty(slave_) != 0)
            _exit(126);
        // After login_tty, which puts the terminal on all three standard streams; done before it,
        // the pipes would be overwritten. A descriptor made by dup2 has no close-on-exec flag, so
        // it survives the exec.
        if (input[0] >= 0)
            dup2(input[0], 0);
        if (error[1] >= 0)
            dup2(error[1], 2);
        // Ignored signals and the signal mask pass through exec. This process ignores SIGPIPE, and
        // the shell or runner that started it may have changed others, so the program is given the
        // defaults.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (chdir(working.c_str()) != 0)
            _exit(126);
        // Groups, then group, then user: once the user is given up, the process no longer has the
        // right to change the other two.
        if (user && (setgroups(0, nullptr) != 0 || setresgid(*user, *user, *user) != 0
                     || setresuid(*user, *user, *user) != 0))
            _exit(126);
        if (job_control)
            run_as_a_job(started, argv.data(), envp.data(), program_pid_pipe[1]);
        execve(started.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    program_pid_ = pid_;
    if (job_control) {
        // Closed before the read, so that a child which fails before reporting makes the read
        // return 0 rather than wait for ever.
        close(program_pid_pipe[1]);
        if (read(program_pid_pipe[0], &program_pid_, sizeof program_pid_)
            != static_cast<ssize_t>(sizeof program_pid_))
            fail_setup("the job's process");
        close(program_pid_pipe[0]);
    }
    running_ = true;
    if (input[0] >= 0) {
        // The read end is kept to ask how many bytes the program has not read yet, see
        // unread_key_bytes().
        input_pipe_reader_ = input[0];
        input_pipe_ = input[1];
        set_cloexec_nonblocking(input_pipe_, true);
    }
    if (error[1] >= 0) {
        // With the test's copy of the write end closed, the pipe ends when the last process
        // holding it does, and drain() can report that.
        close(error[1]);
        error_pipe_ = error[0];
        set_cloexec_nonblocking(error_pipe_, true);
    }
}

screen_session::~screen_session()
{
    // Once the process has been reaped its number may belong to another one, so nothing is killed
    // then. Under job control the program goes first, since killing only the process that waits
    // for it would leave it running. The wait leaves no zombie, and the directory is removed after
    // the program is gone.
    if (running_) {
        if (program_pid_ != pid_)
            kill(program_pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, &wait_status_, 0);
    }
    for (int fd : {master_, slave_, input_pipe_, input_pipe_reader_, error_pipe_})
        if (fd >= 0)
            close(fd);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void screen_session::take_output(std::string_view arrived)
{
    if (arrived.empty())
        return;
    raw_output_ += arrived;
    screen_.feed(arrived);
    const std::string replies = screen_.take_replies();
    // A terminal answers queries on its input line, so replies go back the way keys do, but are
    // not counted as keys. With standard input on a pipe they are dropped.
    if (!replies.empty() && stdin_is_terminal_ && running_)
        write_all(master_, replies, [] {});
}

// One step of the session: waits up to timeout_ms for output, takes all there is, feeds the
// emulator and notices the program's end. The screen follows the program only while something
// calls this.
void screen_session::pump(int timeout_ms)
{
    if (!running_)
        return;
    pollfd watched[2] = {{master_, POLLIN, 0}, {error_pipe_, POLLIN, 0}};
    const nfds_t count = error_pipe_ >= 0 ? 2 : 1;
    // An interrupted poll is no failure: the descriptors are non-blocking, so reading them anyway
    // does no harm.
    if (poll(watched, count, timeout_ms) < 0 && errno != EINTR)
        fail_setup("poll");

    std::string arrived;
    drain(master_, arrived);
    take_output(arrived);
    if (error_pipe_ >= 0 && !drain(error_pipe_, standard_error_)) {
        close(error_pipe_);
        error_pipe_ = -1;
    }
    if (waitpid(pid_, &wait_status_, WNOHANG) == pid_) {
        // Cleared before the last output is taken, so that take_output() sends no replies to a
        // program that has ended.
        running_ = false;
        collect_last_output();
    }
}

void screen_session::collect_last_output()
{
    // The pseudo-terminal hands bytes on to the master side a little later
    // than the program's write returned; a marker written on the slave after
    // the program's end comes out behind everything the program wrote.
    constexpr std::string_view MARKER = "<numeria screen harness: end of output>";
    write_all(slave_, MARKER, [] {});
    std::string arrived;
    const auto deadline = std::chrono::steady_clock::now() + screen_deadline();
    // The marker is looked for in everything gathered so far, as it may arrive split over two
    // reads. If it never comes, find() gives npos and all of the output is kept.
    while (arrived.find(MARKER) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd watched = {master_, POLLIN, 0};
        poll(&watched, 1, POLL_SLICE_MS);
        drain(master_, arrived);
    }
    take_output(std::string_view(arrived).substr(0, arrived.find(MARKER)));
    // Every writer of the error pipe has gone: read it to its end.
    while (error_pipe_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd watched = {error_pipe_, POLLIN, 0};
        poll(&watched, 1, POLL_SLICE_MS);
        if (!drain(error_pipe_, standard_error_)) {
            close(error_pipe_);
            error_pipe_ = -1;
        }
    }
}

void screen_session::send(std::string_view keys)
{
    const int fd = stdin_is_terminal_ ? master_ : input_pipe_;
    // Keys sent after close_input() are dropped and not counted.
    if (fd < 0)
        return;
    key_bytes_sent_ += keys.size();
    if (stdin_is_terminal_) {
        // The count is taken before the write, since the program may read the keys at once.
        // Further sends only add to the debt: from 1000 bytes read, sends of 3 and 1 are settled
        // when the count reaches 1004.
        if (key_bytes_owed_ == 0)
            bytes_read_before_owed_ = bytes_read_by(program_pid_);
        key_bytes_owed_ += keys.size();
    }
    write_all(fd, keys, [this] { pump(POLL_SLICE_MS); });
}

void screen_session::close_input()
{
    // The program sees the end of its input once it has read what is still in the pipe. A second
    // call does nothing.
    if (input_pipe_ >= 0) {
        close(input_pipe_);
        input_pipe_ = -1;
    }
}

void screen_session::send_signal(int signal_number)
{
    // Goes to the program itself, not to the process waiting for it under job control.
    if (running_)
        kill(program_pid_, signal_number);
}

void screen_session::suspend_output()
{
    // Halts the terminal's output as Ctrl-S would, but without a key byte for the program to read.
    tcflow(slave_, TCOOFF);
}

void screen_session::resume_output()
{
    tcflow(slave_, TCOON);
}

void screen_session::resize(int columns, int rows)
{
    // Made shorter, xterm keeps the cursor's row in sight: the rows above go
    // up by as many as it would fall below the new bottom (libvterm alone
    // would cut the bottom rows off). The cursor is saved and restored
    // around each reset of the region, which homes it.
    const int excess = screen_.cursor().row - (rows - 1);
    // With the cursor on row 24 and 22 rows to come, excess is 3. Three newlines on the old bottom
    // row push everything up by 3, so the cursor's line stands on row 21, the new last one. The
    // bytes go straight to the emulator and stay out of raw_output_.
    if (excess > 0)
        screen_.feed("\0337\033[r\033[" + std::to_string(screen_.rows()) + ";1H" +
                     std::string(static_cast<std::size_t>(excess), '\n') + "\0338");
    screen_.resize(columns, rows);
    // Drops a scrolling region set for the old height: until the program sets one again, the whole
    // new height scrolls.
    screen_.feed("\0337\033[r\0338");
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // Comes last because it raises SIGWINCH in the foreground group: what the program draws in
    // answer has to find the emulator at its new size.
    if (ioctl(master_, TIOCSWINSZ, &size) != 0)
        fail_setup("TIOCSWINSZ");
}

testing::AssertionResult screen_session::wait_until(const std::function<bool()> &condition,
                                                    std::string_view what)
{
    const auto deadline = std::chrono::steady_clock::now() + screen_deadline();
    // Takes output already waiting, so the first look at the condition is not at an old screen.
    pump(0);
    for (;;) {
        // Tested before the program's end and the deadline, so a condition met by the very last
        // output still succeeds. It is called again and again and should have no side effects.
        if (condition())
            return testing::AssertionSuccess();
        if (!running_)  // everything it wrote has been read: nothing can change
            return testing::AssertionFailure() << failure_report(what);
        if (std::chrono::steady_clock::now() >= deadline)
            return testing::AssertionFailure()
                   << "timed out after " << screen_deadline().count() << " ms\n"
                   << failure_report(what);
        pump(POLL_SLICE_MS);
    }
}

testing::AssertionResult screen_session::wait_for_text(int column, int row, std::string_view text)
{
    std::ostringstream what;
    what << "\"" << text << "\" at (" << column << ", " << row << ")";
    return wait_until([&] { return screen_.shows(column, row, text); }, what.str());
}

testing::AssertionResult screen_session::wait_for_output(std::string_view bytes)
{
    // Searches everything since the start, so bytes written before this call satisfy it at once.
    return wait_until([&] { return raw_output_.find(bytes) != std::string::npos; },
                      "output bytes " + testing::PrintToString(std::string(bytes)));
}

int screen_session::unread_key_bytes() const
{
    // The unread bytes are counted at the program's end of the line: the terminal's slave side or
    // the pipe's read end. A failed query gives -1, which wait_for_keys_read() does not take for
    // an empty queue.
    const int queue = stdin_is_terminal_ ? slave_ : input_pipe_reader_;
    int unread = 0;
    return ioctl(queue, FIONREAD, &unread) == 0 ? unread : -1;
}

testing::AssertionResult screen_session::wait_for_keys_read()
{
    testing::AssertionResult result = wait_until(
        [this] {
            if (unread_key_bytes() != 0)
                return false;
            // Keys sent through a pipe are never owed, so the empty queue settles them. The same
            // holds where the read count could not be had.
            if (key_bytes_owed_ == 0 || bytes_read_before_owed_ < 0 || !running_)
                return true;
            // Gone from the queue may mean not there yet: the program
            // must have read at least as many bytes as were sent.
            long long now = bytes_read_by(program_pid_);
            return now < 0
                || now - bytes_read_before_owed_ >= static_cast<long long>(key_bytes_owed_);
        },
        "every key read");
    // Settled even after a failure, so that the next send starts from a fresh count.
    key_bytes_owed_ = 0;
    return result;
}

testing::AssertionResult screen_session::wait_for_exit()
{
    // pump() clears running_ and collects the last output in the same step, so after success the
    // screen is final.
    return wait_until([this] { return !running_; }, "the program's end");
}

bool screen_session::stopped() const
{
    std::ifstream status("/proc/" + std::to_string(program_pid_) + "/stat");
    std::string line;
    std::getline(status, line);
    // The state letter follows the program's name in parentheses. The name may itself hold spaces
    // and parentheses, so the last ") " is taken as its end.
    const std::size_t name_end = line.rfind(") ");
    return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'T';
}

int screen_session::exit_status() const
{
    if (running_)
        return -1;
    // Follows the shell's convention: ended by signal 15 gives 143. A program that itself exits
    // with 143 looks the same here; exit_signal() tells the two apart.
    if (WIFSIGNALED(wait_status_))
        return 128 + WTERMSIG(wait_status_);
    return WEXITSTATUS(wait_status_);
}

int screen_session::exit_signal() const
{
    return !running_ && WIFSIGNALED(wait_status_) ? WTERMSIG(wait_status_) : 0;
}

std::string screen_session::person_file_path() const
{
    // Decided by whether the file stood beside the program just before the start, not by where one
    // is now.
    return person_file_beside_ ? directory_ + "/numeria.DAT"
                               : home_directory() + "/.local/share/numeria/numeria.DAT";
}

std::optional<std::string> screen_session::read_person_file() const
{
    std::ifstream file(person_file_path(), std::ios::binary);
    // No file gives nullopt, an empty file an empty string.
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

termios screen_session::terminal_modes_now() const
{
    termios modes{};
    // Works after the program's end as well, since the test holds the slave open; that is when the
    // modes are worth comparing with those before the start.
    if (tcgetattr(slave_, &modes) != 0)
        fail_setup("tcgetattr");
    return modes;
}

std::string screen_session::failure_report(std::string_view what) const
{
    std::ostringstream out;
    out << "waiting for " << what << "\n";
    if (running_)
        out << "the program still runs\n";
    else if (WIFSIGNALED(wait_status_))
        out << "the program was killed by signal " << WTERMSIG(wait_status_) << "\n";
    else
        out << "the program exited with status " << WEXITSTATUS(wait_status_) << "\n";
    out << screen_.describe();
    if (!standard_error_.empty())
        out << "standard error:\n" << standard_error_;
    return out.str();
}

testing::AssertionResult same_terminal_modes(const termios &expected, const termios &actual)
{
    std::ostringstream differences;
    // Flags are printed in octal, as termios constants are usually listed. The stream is set back
    // to decimal for the indexes and characters that follow.
    const auto compare = [&](const char *name, unsigned long want, unsigned long got) {
        if (want != got)
            differences << " " << name << " 0" << std::oct << want << " became 0" << got
                        << std::dec << ";";
    };
    compare("c_iflag", expected.c_iflag, actual.c_iflag);
    compare("c_oflag", expected.c_oflag, actual.c_oflag);
    compare("c_cflag", expected.c_cflag, actual.c_cflag);
    compare("c_lflag", expected.c_lflag, actual.c_lflag);
    compare("input speed", cfgetispeed(&expected), cfgetispeed(&actual));
    compare("output speed", cfgetospeed(&expected), cfgetospeed(&actual));
    // Control characters are printed as numbers, since many of them are unprintable.
    for (int i = 0; i < NCCS; ++i)
        if (expected.c_cc[i] != actual.c_cc[i])
            differences << " c_cc[" << i << "] " << int{expected.c_cc[i]} << " became "
                        << int{actual.c_cc[i]} << ";";
    if (differences.str().empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "terminal modes differ:" << differences.str();
}

std::string to_sjis(std::string_view utf8)
{
    // CP932 is the Windows form of Shift_JIS, with characters plain Shift_JIS lacks. Text it
    // cannot hold throws.
    return convert(utf8, "CP932", "UTF-8");
}

std::string to_sjis(std::u8string_view utf8)
{
    // Lets tests pass u8 literals, whose char8_t is a type of its own since C++20; the bytes are
    // the same UTF-8.
    return to_sjis(std::string_view(reinterpret_cast<const char *>(utf8.data()), utf8.size()));
}

std::string from_sjis(std::string_view sjis)
{
    return convert(sjis, "UTF-8", "CP932");
}
