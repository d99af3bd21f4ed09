// The benchmark: numeria, a curses program drawing the same title screen,
// the floor (the title's bytes in one write) and the fair floor (the floor
// with the locale and the terminal's entry, dynamically linked as numeria
// is), each run on a pseudo-terminal of 80 by 25 with scripted keys, its
// output read into a terminal emulator (libvterm) to tell when a screen is
// complete. Prints a table of figures in Markdown, each with its goal and
// whether it is met, and the load average at the start and at the end.
//
//     bench_run NUMERIA CURSES_PROGRAM FLOOR_PROGRAM FAIR_FLOOR_PROGRAM [RUNS] [TERM] [BEFORE]
//
// TERM is the terminal type the programs get (xterm-256color unless
// given); the goals are for xterm-256color. BEFORE, when given, is an older
// numeria run beside it for the figures compared with the program before.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <vterm.h>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr int QUIET_MS = 60;       // no output for this long: the program waits
constexpr int DEADLINE_MS = 10000;

std::string directory;
std::string terminal_variable = "TERM=xterm-256color";

// The program on a pseudo-terminal, its output kept and fed to libvterm.
struct session {
    pid_t pid = -1;
    int master = -1;
    VTerm *terminal = nullptr;
    std::string output;
    clock_type::time_point started;
    int status = 0;
    rusage usage{};
    bool ended = false;

    explicit session(const std::vector<std::string> &arguments)
    {
        terminal = vterm_new(ROWS, COLUMNS);
        vterm_set_utf8(terminal, 1);
        vterm_screen_reset(vterm_obtain_screen(terminal), 1);
        winsize size{};
        size.ws_col = COLUMNS;
        size.ws_row = ROWS;
        std::vector<char *> argv;
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        const std::string home = "HOME=" + directory;
        char *envp[] = {const_cast<char *>(terminal_variable.c_str()), const_cast<char *>("LANG=C.UTF-8"),
                        const_cast<char *>(home.c_str()), const_cast<char *>("PATH=/usr/bin:/bin"),
                        nullptr};
        started = clock_type::now();
        pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            execve(argv[0], argv.data(), envp);
            _exit(127);
        }
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }

    ~session()
    {
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        close(master);
        vterm_free(terminal);
    }

    // Reads what has come, waiting at most timeout_ms; false when nothing came.
    bool pump(int timeout_ms)
    {
        pollfd watched{master, POLLIN, 0};
        if (poll(&watched, 1, timeout_ms) <= 0)
            return false;
        char bytes[65536];
        bool any = false;
        for (;;) {
            ssize_t count = read(master, bytes, sizeof bytes);
            if (count <= 0)
                break;
            output.append(bytes, static_cast<std::size_t>(count));
            vterm_input_write(terminal, bytes, static_cast<std::size_t>(count));
            any = true;
        }
        return any;
    }

    bool wait_until(const std::function<bool()> &condition)
    {
        auto deadline = clock_type::now() + std::chrono::milliseconds(DEADLINE_MS);
        while (!condition()) {
            if (clock_type::now() > deadline)
                return false;
            pump(5);
        }
        return true;
    }

    // Until no byte has come for QUIET_MS: everything a key gave is in.
    void settle()
    {
        while (pump(QUIET_MS)) {
        }
    }

    void send(const std::string &keys) { (void)!write(master, keys.data(), keys.size()); }

    // Ends the program where it waits, and takes its resources: the CPU
    // time it took until then, in milliseconds.
    double kill_for_cpu_time()
    {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        ended = true;
        auto milliseconds = [](const timeval &time) {
            return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
        };
        return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    }

    void finish()
    {
        auto deadline = clock_type::now() + std::chrono::milliseconds(DEADLINE_MS);
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            pump(5);
            if (clock_type::now() > deadline) {
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                break;
            }
        }
        ended = true;
    }

    std::u32string text(int column, int row, int count) const
    {
        VTermScreen *screen = vterm_obtain_screen(terminal);
        std::u32string found;
        for (int at = column; at < column + count; ++at) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, at}, &cell);
            if (cell.chars[0] != static_cast<uint32_t>(-1) && cell.chars[0] != 0)
                found.push_back(cell.chars[0]);
            else if (cell.chars[0] == 0)
                found.push_back(U' ');
        }
        return found;
    }

    bool reversed(int column, int row) const
    {
        VTermScreenCell cell{};
        vterm_screen_get_cell(vterm_obtain_screen(terminal), VTermPos{row, column}, &cell);
        return cell.attrs.reverse;
    }
};

// The title complete: its last frame row, its name, and item `selected`
// the only one highlighted.
bool title_shown(const session &run, int selected)
{
    if (run.text(24, 12, 28) != U" _^-_+----------------+_-^_ " || run.text(24, 2, 8) != U"ヌメリア"
        || run.text(60, 0, 1) != U"【")
        return false;
    for (int item = 0; item < 4; ++item)
        if (run.reversed(31, 8 + item) != (item == selected))
            return false;
    return true;
}

bool picker_shown(const session &run, int highlighted)
{
    return run.text(30, 0, 15) == U"【 誰を占うの？" && run.reversed(16, 3 + highlighted)
        && run.text(14, 19, 1) == U"+";
}

std::string person_file()
{
    const std::string path = directory + "/persons.DAT";
    std::ofstream file(path, std::ios::binary);
    // 100 persons; the names in Shift-JIS: 赤馬 太郎.
    for (int index = 0; index < 100; ++index)
        file << "\x90\xd4\x94\x6e_ \x91\xbe\x98\x59_ akauma_ tarou_ " << 1950 + index % 50 << " "
             << index % 12 + 1 << " " << index % 28 + 1 << "\r\n";
    return path;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One start to the complete title.
struct start_up {
    double milliseconds;      // wall time from the fork
    double cpu_milliseconds;  // user and system time until then (wait4)
    std::size_t bytes;        // the first screen's
};

start_up start_once(const std::vector<std::string> &arguments)
{
    session program(arguments);
    if (!program.wait_until([&] { return title_shown(program, 0); })) {
        std::fprintf(stderr, "bench: %s never showed the title; it wrote:\n%s\n", arguments[0].c_str(),
                     program.output.c_str());
        std::exit(1);
    }
    double time = std::chrono::duration<double, std::milli>(clock_type::now() - program.started).count();
    program.settle();
    double cpu = program.kill_for_cpu_time();
    return {time, cpu, program.output.size()};
}

// The start-up figures: each program's median, and numeria's ratios to the
// others as the median of ratios taken within one round, in which all
// start in turn, so that each ratio compares runs under one load.
struct start_up_figures {
    std::vector<start_up> medians;    // in the order of the programs
    std::vector<double> to;           // numeria's wall time to each program's
    std::vector<double> cpu_to;       // and its CPU time
};

start_up_figures measure_start_up(const std::vector<std::vector<std::string>> &programs, int runs)
{
    const std::size_t count = programs.size();
    std::vector<std::vector<double>> times(count), cpu_times(count), ratios(count), cpu_ratios(count);
    start_up_figures figures{};
    figures.medians.resize(count);
    for (int run = 0; run < runs; ++run) {
        std::vector<start_up> round;
        for (std::size_t index = 0; index < count; ++index) {
            round.push_back(start_once(programs[index]));
            times[index].push_back(round.back().milliseconds);
            cpu_times[index].push_back(round.back().cpu_milliseconds);
            figures.medians[index].bytes = round.back().bytes;
        }
        for (std::size_t index = 0; index < count; ++index) {
            ratios[index].push_back(round[0].milliseconds / round[index].milliseconds);
            cpu_ratios[index].push_back(round[0].cpu_milliseconds / round[index].cpu_milliseconds);
        }
    }
    for (std::size_t index = 0; index < count; ++index) {
        figures.medians[index].milliseconds = median(times[index]);
        figures.medians[index].cpu_milliseconds = median(cpu_times[index]);
        figures.to.push_back(median(ratios[index]));
        figures.cpu_to.push_back(median(cpu_ratios[index]));
    }
    return figures;
}

// User-space instructions from the dynamic loader's first, counted by
// valgrind's callgrind: to the first wait for a key once the title is
// drawn (a dump before the first poll: the floors and curses wait in read,
// and are counted to their end after the SIGTERM that ends them); with
// cursor_keys, of the whole run with that many menu keys after the title
// (-1: none), as cursor_keys_cpu sends them, ended by SIGTERM. 0 without
// valgrind.
long long instructions_to_title(const std::vector<std::string> &arguments, int cursor_keys = 0)
{
    if (access("/usr/bin/valgrind", X_OK) != 0)
        return 0;
    const std::string counts = directory + "/callgrind.out";
    std::vector<std::string> counted = {"/usr/bin/valgrind", "--tool=callgrind", "-q",
                                        "--callgrind-out-file=" + counts};
    if (cursor_keys == 0)
        counted.push_back("--dump-before=poll");
    cursor_keys = std::max(cursor_keys, 0);
    counted.insert(counted.end(), arguments.begin(), arguments.end());
    {
        session program(counted);
        if (!program.wait_until([&] { return title_shown(program, 0); }))
            return 0;
        for (int key = 0; key < cursor_keys; ++key) {
            const int selected = key % 2 == 0 ? 1 : 0;
            program.send(selected == 1 ? "\033OB" : "\033OA");
            program.wait_until([&] { return title_shown(program, selected); });
        }
        program.settle();
        kill(program.pid, SIGTERM);
        program.finish();
    }
    // The first dump, where there is one, holds the count to the first wait.
    const std::string first_dump = counts + ".1";
    std::ifstream file(std::filesystem::exists(first_dump) ? first_dump : counts);
    std::string line;
    long long total = 0;
    while (std::getline(file, line))
        if (line.rfind("totals: ", 0) == 0)
            total = std::atoll(line.c_str() + 8);
    for (const auto &entry : std::filesystem::directory_iterator(directory))
        if (entry.path().filename().string().rfind("callgrind.out", 0) == 0)
            std::filesystem::remove(entry.path());
    return total;
}

// CPU time (user and system) of a run to the title and `keys` cursor
// keys on the menu, down and up in turn, each sent once the picture of the
// one before is complete, in milliseconds.
double cursor_keys_cpu(const std::vector<std::string> &arguments, int keys)
{
    session program(arguments);
    program.wait_until([&] { return title_shown(program, 0); });
    for (int key = 0; key < keys; ++key) {
        const int selected = key % 2 == 0 ? 1 : 0;
        program.send(selected == 1 ? "\033OB" : "\033OA");
        program.wait_until([&] { return title_shown(program, selected); });
    }
    program.settle();
    return program.kill_for_cpu_time();
}

// The bytes of keys typed ahead in the picker of 100 persons: a packet of
// 22 cursor keys and a flood of 401 in one write each, both ending on the
// last person, and what the End key sends for the same change (the final
// picture's difference).
struct typed_ahead {
    std::size_t packet;
    std::size_t packet_straight;
    std::size_t flood;
    std::size_t flood_straight;
    bool same_pictures;  // the keys and the End key left the same screen
};

// Person index of the 100 highlighted in the picker, on its page of 15.
bool picker_on(const session &run, int index)
{
    char number[16];
    std::snprintf(number, sizeof number, "%3d", index + 1);
    const std::u32string wanted(number, number + 3);
    return run.text(30, 0, 15) == U"【 誰を占うの？" && run.reversed(16, 3 + index % 15)
        && run.text(16, 3 + index % 15, 3) == wanted;
}

// The screen's text, row by row.
std::u32string screen_text(const session &run)
{
    std::u32string text;
    for (int row = 0; row < ROWS; ++row)
        text += run.text(0, row, COLUMNS) + U"\n";
    return text;
}

typed_ahead measure_typed_ahead(const std::vector<std::string> &arguments)
{
    typed_ahead figures{};
    session program(arguments);
    program.wait_until([&] { return title_shown(program, 0); });
    program.send("\033[B");
    program.wait_until([&] { return title_shown(program, 1); });
    program.send("\r");
    program.wait_until([&] { return picker_on(program, 0); });
    program.settle();
    const auto bytes_of = [&](const std::string &keys, int index) {
        const std::size_t before = program.output.size();
        program.send(keys);
        program.wait_until([&] { return picker_on(program, index); });
        program.settle();
        return program.output.size() - before;
    };
    // Person 79, the way there the same each time, a key at a time.
    const auto to_person_79 = [&] {
        bytes_of("\033[F", 99);
        for (int index = 98; index >= 78; --index)
            bytes_of("\033[A", index);
    };
    std::string packet, flood;
    for (int key = 0; key < 22; ++key)
        packet += "\033[B";
    for (int key = 0; key < 401; ++key)
        flood += "\033[B";
    to_person_79();
    figures.packet_straight = bytes_of("\033[F", 99);
    const std::u32string straight = screen_text(program);
    to_person_79();
    figures.packet = bytes_of(packet, 99);
    figures.same_pictures = screen_text(program) == straight;
    bytes_of("\033[H", 0);
    figures.flood_straight = bytes_of("\033[F", 99);
    bytes_of("\033[H", 0);
    figures.flood = bytes_of(flood, 99);
    figures.same_pictures = figures.same_pictures && screen_text(program) == straight;
    return figures;
}

// The bytes each menu key sends: cursor down on the title (as the terminal
// sends it in the keypad mode both programs set, "ESC O B") to the last
// item, and up to the first again. The first move, then the later ones.
std::vector<std::size_t> menu_key_bytes(const std::vector<std::string> &arguments)
{
    session program(arguments);
    program.wait_until([&] { return title_shown(program, 0); });
    program.settle();
    std::vector<std::size_t> moves;
    const std::pair<const char *, int> keys[] = {
        {"\033OB", 1}, {"\033OB", 2}, {"\033OB", 3}, {"\033OA", 2}, {"\033OA", 1}, {"\033OA", 0}};
    for (const auto &[key, selected] : keys) {
        std::size_t before = program.output.size();
        program.send(key);
        program.wait_until([&] { return title_shown(program, selected); });
        program.settle();
        if (getenv("BENCH_SHOW"))
            std::fprintf(stderr, "%s\n", program.output.substr(before).c_str());
        moves.push_back(program.output.size() - before);
    }
    return moves;
}

std::size_t most_after_the_first(const std::vector<std::size_t> &moves)
{
    return *std::max_element(moves.begin() + 1, moves.end());
}

struct numeria_run {
    std::size_t picker_move;
    std::size_t reading;
    long peak_kib;
    int reading_keys;
};

// A whole run of numeria: the title, the picker and a move in it, a
// reading of one person to the title again, and quitting.
numeria_run measure_numeria(const std::vector<std::string> &arguments)
{
    numeria_run figures{};
    session program(arguments);
    program.wait_until([&] { return title_shown(program, 0); });
    program.send("\033[B");
    program.wait_until([&] { return title_shown(program, 1); });
    program.settle();
    std::size_t reading_start = program.output.size();
    program.send("\r");
    program.wait_until([&] { return picker_shown(program, 0); });
    program.settle();
    std::size_t before = program.output.size();
    program.send("\033[B");
    program.wait_until([&] { return picker_shown(program, 1); });
    program.settle();
    figures.picker_move = program.output.size() - before;
    if (getenv("BENCH_SHOW"))
        std::fprintf(stderr, "%s\n", program.output.substr(before).c_str());
    // The move is not part of the reading's figure.
    std::size_t moved = figures.picker_move;
    program.send("\033[A");
    program.wait_until([&] { return picker_shown(program, 0); });
    program.settle();
    moved += program.output.size() - before - figures.picker_move;
    program.send("\r");
    for (int key = 0; key < 20 && !title_shown(program, 1); ++key) {
        program.settle();
        if (title_shown(program, 1))
            break;
        program.send("x");
        ++figures.reading_keys;
    }
    program.wait_until([&] { return title_shown(program, 1); });
    program.settle();
    figures.reading = program.output.size() - reading_start - moved;
    for (const char *key : {"\033[B", "\033[B", "\r"}) {
        program.send(key);
        program.settle();
    }
    program.finish();
    figures.peak_kib = program.usage.ru_maxrss;
    return figures;
}

// The same run under strace: write calls to the terminal between two reads
// of the keyboard, the most for one key.
struct write_counts {
    int at_start;      // before the first key is read: the start-up message and the title
    int most_per_key;  // between two reads of the keyboard, and after the last
    int waits;
    int writes;
};

write_counts count_writes(const std::vector<std::string> &arguments)
{
    const std::string log = directory + "/strace.log";
    std::vector<std::string> traced = {"/usr/bin/strace", "-f", "-qq", "-e", "trace=read,write,poll",
                                       "-e", "signal=none", "-o", log};
    traced.insert(traced.end(), arguments.begin(), arguments.end());
    measure_numeria(traced);
    std::ifstream file(log);
    std::string line;
    write_counts counts{};
    int since_read = 0;
    // The terminal's descriptor: the one the alternate screen is entered on
    // (standard output, or a copy of it).
    std::string terminal_write;
    while (std::getline(file, line)) {
        std::size_t call = line.find("write(");
        if (terminal_write.empty() && call != std::string::npos && line.find("\\33[?1049h") != std::string::npos)
            terminal_write = line.substr(call, line.find(',', call) + 1 - call);
        if (!terminal_write.empty() && line.find(terminal_write) != std::string::npos) {
            ++counts.writes;
            ++since_read;
        } else if (line.find("read(0,") != std::string::npos) {
            if (counts.waits == 0)
                counts.at_start = since_read;
            else
                counts.most_per_key = std::max(counts.most_per_key, since_read);
            since_read = 0;
            ++counts.waits;
        }
    }
    counts.most_per_key = std::max(counts.most_per_key, since_read);
    return counts;
}

long peak_of(const std::vector<std::string> &arguments)
{
    session program(arguments);
    program.wait_until([&] { return title_shown(program, 0); });
    program.send("\033OB");
    program.wait_until([&] { return title_shown(program, 1); });
    program.settle();
    program.send("q");
    program.finish();
    return program.usage.ru_maxrss;
}


// Big person files: the largest file read, its start, its save, a printout
// from it, and the memory and address space it takes.
constexpr std::size_t BIG_FILE_BYTES = 16 * 1024 * 1024 - 64 * 1024;  // a save's lines below the bound

// The 100 persons, then lines past them up to BIG_FILE_BYTES, as years of
// a register kept hold.
std::string big_person_file()
{
    const std::string path = directory + "/big.DAT";
    std::ifstream persons(person_file(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(persons)), std::istreambuf_iterator<char>());
    const std::string kept = "\x90\xd4\x94\x6e_ \x91\xbe\x98\x59_ akauma_ tarou_ 1970 1 1\r\n";
    while (bytes.size() + kept.size() <= BIG_FILE_BYTES)
        bytes += kept;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

bool shows_anywhere(const session &run, const std::u32string &text)
{
    for (int row = 0; row < ROWS; ++row)
        if (run.text(0, row, COLUMNS).find(text) != std::u32string::npos)
            return true;
    return false;
}

// Enter on データ記録 until the title says the file was saved (wall ms):
// "記録しました（N 人）", "保存しました（N 人）" in earlier versions.
double save_once(const std::vector<std::string> &arguments)
{
    session program(arguments);
    program.wait_until([&] { return title_shown(program, 0); });
    program.send("\033[B\033[B");
    program.wait_until([&] { return title_shown(program, 2); });
    program.settle();
    const auto started = clock_type::now();
    program.send("\r");
    if (!program.wait_until([&] { return shows_anywhere(program, U"しました（"); })) {
        std::fprintf(stderr, "bench: %s never saved\n", arguments[0].c_str());
        std::exit(1);
    }
    const double time = std::chrono::duration<double, std::milli>(clock_type::now() - started).count();
    program.kill_for_cpu_time();
    return time;
}

// A printout's run to its end, standard output into /dev/null (wall ms).
double printout_once(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string home = "HOME=" + directory;
    char *envp[] = {const_cast<char *>("LANG=C.UTF-8"), const_cast<char *>(home.c_str()), nullptr};
    const auto started = clock_type::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execve(argv[0], argv.data(), envp);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double, std::milli>(clock_type::now() - started).count();
}

// The paired ratio's median of first to second, and each one's median.
struct paired {
    double first;
    double second;
    double ratio;
};

// Each round runs both, which first in turn, so that neither always has
// the caches as the other left them.
paired pair_runs(const std::function<double()> &first, const std::function<double()> &second, int runs)
{
    std::vector<double> firsts, seconds, ratios;
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            firsts.push_back(first());
            seconds.push_back(second());
        } else {
            seconds.push_back(second());
            firsts.push_back(first());
        }
        ratios.push_back(firsts.back() / seconds.back());
    }
    return {median(firsts), median(seconds), median(ratios)};
}

// VmHWM once the title is shown and the program waits for a key (KiB).
long title_peak_of(const std::vector<std::string> &arguments)
{
    session program(arguments);
    program.wait_until([&] { return title_shown(program, 0); });
    program.settle();
    std::ifstream status("/proc/" + std::to_string(program.pid) + "/status");
    long peak = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            peak = std::atol(line.c_str() + 6);
    program.kill_for_cpu_time();
    return peak;
}

// The program under bash's ulimit -v (KiB): whether it shows the title.
bool title_under_limit(const std::vector<std::string> &arguments, long kib)
{
    std::vector<std::string> limited = {"/bin/bash", "-c",
                                        "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\""};
    limited.insert(limited.end(), arguments.begin(), arguments.end());
    session program(limited);
    // One that cannot start ends at once: no waiting out the deadline.
    program.wait_until([&] {
        if (title_shown(program, 0))
            return true;
        program.ended = waitpid(program.pid, &program.status, WNOHANG) == program.pid;
        return program.ended;
    });
    const bool shown = title_shown(program, 0);
    if (!program.ended)
        program.kill_for_cpu_time();
    return shown;
}

// The load average over the last minute.
double load_now()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

const char *met(bool goal)
{
    return goal ? "met" : "not met";
}



// A figure as a table cell: empty where it was not measured.
std::string cell(bool measured, const char *format, double value)
{
    if (!measured)
        return "";
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string bytes_cell(bool measured, std::size_t bytes)
{
    return cell(measured, "%.0f", static_cast<double>(bytes));
}

// One row: the figure, before, numeria, curses, floor, fair floor, the goal
// and whether it is met ("" where there is no goal).
void row(const std::string &figure, const std::string &before, const std::string &now, const std::string &curses,
         const std::string &floor, const std::string &fair_floor, const std::string &goal, const char *verdict)
{
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", figure.c_str(), before.c_str(), now.c_str(),
                curses.c_str(), floor.c_str(), fair_floor.c_str(), goal.c_str(), verdict);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_run NUMERIA CURSES_PROGRAM FLOOR_PROGRAM FAIR_FLOOR_PROGRAM [RUNS] "
                             "[TERM] [BEFORE]\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/numeria-bench-XXXXXX";
    directory = mkdtemp(pattern);
    const int runs = argc > 5 ? std::atoi(argv[5]) : 51;
    if (argc > 6 && argv[6][0] != '\0')
        terminal_variable = std::string("TERM=") + argv[6];
    const bool with_before = argc > 7 && argv[7][0] != '\0';
    const std::string file = person_file();
    const std::vector<std::string> numeria = {argv[1], "--file", file};
    const std::vector<std::string> curses = {argv[2]};
    const std::vector<std::string> floor = {argv[3]};
    const std::vector<std::string> fair_floor = {argv[4]};
    const std::vector<std::string> before = {with_before ? argv[7] : argv[1], "--file", file};
    constexpr int CURSOR_KEYS = 1000;
    const int key_runs = std::max(3, runs / 10) | 1;

    const double load_at_start = load_now();
    std::vector<std::vector<std::string>> programs = {numeria, curses, floor, fair_floor};
    if (with_before)
        programs.push_back(before);
    const start_up_figures starts = measure_start_up(programs, runs);
    enum { NOW, CURSES, FLOOR, FAIR_FLOOR, BEFORE };
    const auto start_of = [&](int index) { return starts.medians[static_cast<std::size_t>(index)]; };
    std::fprintf(stderr, "bench: start-up measured\n");
    const long long numeria_instructions = instructions_to_title(numeria);
    const long long curses_instructions = instructions_to_title(curses);
    const long long floor_instructions = instructions_to_title(floor);
    const long long fair_floor_instructions = instructions_to_title(fair_floor);
    const long long before_instructions = with_before ? instructions_to_title(before) : 0;
    // Both counted to the end: the keys' share is what the run with them adds.
    const long long keys_instructions =
        instructions_to_title(numeria, CURSOR_KEYS) - instructions_to_title(numeria, -1);
    const long long before_keys_instructions =
        with_before ? instructions_to_title(before, CURSOR_KEYS) - instructions_to_title(before, -1) : 0;
    std::fprintf(stderr, "bench: instructions counted\n");
    // The cursor keys' CPU time, in rounds of numeria and the program before
    // in turn, the paired ratio's median.
    std::vector<double> keys_cpu, before_keys_cpu, keys_ratio;
    for (int run = 0; run < key_runs; ++run) {
        keys_cpu.push_back(cursor_keys_cpu(numeria, CURSOR_KEYS));
        if (with_before) {
            before_keys_cpu.push_back(cursor_keys_cpu(before, CURSOR_KEYS));
            keys_ratio.push_back(keys_cpu.back() / before_keys_cpu.back());
        }
    }
    std::fprintf(stderr, "bench: cursor keys measured\n");
    const typed_ahead typed = measure_typed_ahead(numeria);
    const typed_ahead before_typed = with_before ? measure_typed_ahead(before) : typed_ahead{};
    std::vector<std::size_t> numeria_keys = menu_key_bytes(numeria);
    std::vector<std::size_t> curses_keys = menu_key_bytes(curses);
    std::vector<std::size_t> before_keys = with_before ? menu_key_bytes(before) : numeria_keys;
    numeria_run whole = measure_numeria(numeria);
    numeria_run before_whole = with_before ? measure_numeria(before) : whole;
    write_counts writes = count_writes(numeria);
    long curses_peak = peak_of(curses);
    long floor_peak = peak_of(floor);
    long fair_floor_peak = peak_of(fair_floor);
    const double load_at_end = load_now();

    const bool b = with_before;
    const double first_screen_ratio =
        static_cast<double>(start_of(NOW).bytes) / static_cast<double>(start_of(CURSES).bytes);
    std::printf("%s, load average %.2f at the start and %.2f at the end\n\n", terminal_variable.c_str(),
                load_at_start, load_at_end);
    std::printf("| figure | before | numeria | curses | floor | fair floor | numeria's goal | |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---|---|\n");
    const auto ms = [&](int index, bool cpu) {
        return cell(index != BEFORE || b, "%.2f",
                    index == BEFORE && !b ? 0
                    : cpu                 ? start_of(index).cpu_milliseconds
                                          : start_of(index).milliseconds);
    };
    row("start-up to the complete title, 100 persons, median of " + std::to_string(runs) + " (ms)", ms(BEFORE, false),
        ms(NOW, false), ms(CURSES, false), ms(FLOOR, false), ms(FAIR_FLOOR, false), "", "");
    row("its CPU time, user and system, median (ms)", ms(BEFORE, true), ms(NOW, true), ms(CURSES, true),
        ms(FLOOR, true), ms(FAIR_FLOOR, true), "", "");
    const auto ratio = [&](int index, bool cpu) {
        if (index == BEFORE && !b)
            return std::string();
        const std::size_t at = static_cast<std::size_t>(index);
        return cell(true, "%.2f x", cpu ? starts.cpu_to[at] : starts.to[at]);
    };
    row("start-up, numeria's paired ratios to each, median", ratio(BEFORE, false), "", ratio(CURSES, false),
        ratio(FLOOR, false), ratio(FAIR_FLOOR, false), "at most 1.12 x the fair floor",
        met(starts.to[FAIR_FLOOR] <= 1.12));
    row("its CPU time, numeria's paired ratios to each, median", ratio(BEFORE, true), "", ratio(CURSES, true),
        ratio(FLOOR, true), ratio(FAIR_FLOOR, true), "", "");
    const auto millions = [](bool measured, long long count) {
        return cell(measured && count > 0, "%.2f M", static_cast<double>(count) / 1e6);
    };
    row("user instructions to the title, numeria's to its first wait for a key (callgrind)", millions(b, before_instructions),
        millions(true, numeria_instructions), millions(true, curses_instructions), millions(true, floor_instructions),
        millions(true, fair_floor_instructions), "at most 1.4 M",
        numeria_instructions > 0 ? met(numeria_instructions <= 1400000) : "not measured");
    const double keys_ratio_median = b ? median(keys_ratio) : 0;
    row("CPU time of a run to the title and " + std::to_string(CURSOR_KEYS) + " menu keys, median of " +
            std::to_string(key_runs) + " (ms)",
        cell(b, "%.1f", b ? median(before_keys_cpu) : 0), cell(true, "%.1f", median(keys_cpu)), "", "", "",
        "at most 0.85 x before" + cell(b, " (%.2f x)", keys_ratio_median), b ? met(keys_ratio_median <= 0.85) : "");
    row("user instructions of the " + std::to_string(CURSOR_KEYS) + " menu keys (callgrind)",
        millions(b, before_keys_instructions), millions(true, keys_instructions), "", "", "",
        cell(b, "%.2f x before", b ? static_cast<double>(keys_instructions) / static_cast<double>(before_keys_instructions) : 0),
        "");
    const auto typed_goal = [](std::size_t bytes, std::size_t straight) {
        return static_cast<double>(bytes) <= 1.1 * static_cast<double>(straight);
    };
    row("22 cursor keys in one packet in the picker (bytes)", bytes_cell(b, before_typed.packet),
        bytes_cell(true, typed.packet), "", "", "",
        "at most 1.1 x the End key's " + std::to_string(typed.packet_straight) + " to the same screen",
        typed.same_pictures ? met(typed_goal(typed.packet, typed.packet_straight)) : "not the same screen");
    row("the same at 9600 baud, 10 bits a byte (s)", cell(b, "%.2f", static_cast<double>(before_typed.packet) / 960),
        cell(true, "%.2f", static_cast<double>(typed.packet) / 960), "", "", "",
        cell(true, "the End key's %.2f", static_cast<double>(typed.packet_straight) / 960), "");
    row("a flood of 401 cursor keys in one write (bytes)", bytes_cell(b, before_typed.flood),
        bytes_cell(true, typed.flood), "", "", "",
        "at most 1.1 x the End key's " + std::to_string(typed.flood_straight) + " to the same screen",
        typed.same_pictures ? met(typed_goal(typed.flood, typed.flood_straight)) : "not the same screen");
    row("first screen (bytes)", b ? bytes_cell(true, start_of(BEFORE).bytes) : "", bytes_cell(true, start_of(NOW).bytes),
        bytes_cell(true, start_of(CURSES).bytes), bytes_cell(true, start_of(FLOOR).bytes),
        bytes_cell(true, start_of(FAIR_FLOOR).bytes), cell(true, "at most 0.6 x curses (%.2f x)", first_screen_ratio),
        met(first_screen_ratio <= 0.6));
    row("a menu key, the first move (bytes)", bytes_cell(b, before_keys[0]), bytes_cell(true, numeria_keys[0]),
        bytes_cell(true, curses_keys[0]), "", "", "at most 63", met(numeria_keys[0] <= 63));
    row("a menu key, the later moves, the most (bytes)", bytes_cell(b, most_after_the_first(before_keys)),
        bytes_cell(true, most_after_the_first(numeria_keys)), bytes_cell(true, most_after_the_first(curses_keys)), "",
        "", "at most 64", met(most_after_the_first(numeria_keys) <= 64));
    row("a picker move within a page (bytes)", bytes_cell(b, before_whole.picker_move),
        bytes_cell(true, whole.picker_move), "", "", "", "at most 100", met(whole.picker_move <= 100));
    row("a whole reading, Enter on 占い開始 to the title, " + std::to_string(whole.reading_keys) + " pause keys (bytes)",
        bytes_cell(b, before_whole.reading), bytes_cell(true, whole.reading), "", "", "", "at most 5000",
        met(whole.reading <= 5000));
    row("write calls for one key, the most (" + std::to_string(writes.writes) + " writes for " +
            std::to_string(writes.waits) + " keys read)",
        "", std::to_string(writes.most_per_key), "", "", "", "1", met(writes.most_per_key <= 1));
    row("write calls before the first key (the start-up message and the title)", "", std::to_string(writes.at_start),
        "", "", "", "1", met(writes.at_start <= 1));
    row("peak resident memory, VmHWM (KiB)", cell(b, "%.0f", static_cast<double>(before_whole.peak_kib)),
        cell(true, "%.0f", static_cast<double>(whole.peak_kib)), cell(true, "%.0f", static_cast<double>(curses_peak)),
        cell(true, "%.0f", static_cast<double>(floor_peak)), cell(true, "%.0f", static_cast<double>(fair_floor_peak)),
        "under 2048", met(whole.peak_kib < 2048));
    // Big files; the goals compare with the program before (3c9e2e7).
    const std::string big = big_person_file();
    const std::vector<std::string> numeria_big = {argv[1], "--file", big};
    const std::vector<std::string> before_big = {before[0], "--file", big};
    const int big_runs = std::max(11, runs / 5) | 1;
    const auto start_ms = [](const std::vector<std::string> &arguments) {
        return [&arguments] { return start_once(arguments).milliseconds; };
    };
    const paired big_start = pair_runs(start_ms(numeria_big), start_ms(before_big), big_runs);
    const paired big_save = pair_runs([&] { return save_once(numeria_big); }, [&] { return save_once(before_big); },
                                      big_runs);
    const auto reading_of = [](const std::vector<std::string> &arguments) {
        std::vector<std::string> printout = arguments;
        printout.insert(printout.end(), {"--reading", "50"});
        return [printout] { return printout_once(printout); };
    };
    const paired big_reading = pair_runs(reading_of(numeria_big), reading_of(numeria), big_runs);
    // Peaks move by some 200 KiB from run to run (the libraries' pages
    // mapped): medians of runs in turn.
    std::vector<double> big_peaks, small_peaks, before_small_peaks;
    for (int run = 0; run < big_runs; ++run) {
        big_peaks.push_back(static_cast<double>(title_peak_of(numeria_big)));
        small_peaks.push_back(static_cast<double>(title_peak_of(numeria)));
        if (b)
            before_small_peaks.push_back(static_cast<double>(title_peak_of(before)));
    }
    const long big_peak = static_cast<long>(median(big_peaks));
    const long small_peak = static_cast<long>(median(small_peaks));
    const long before_small_peak = b ? static_cast<long>(median(before_small_peaks)) : 0;
    const long big_kib = static_cast<long>(std::filesystem::file_size(big) / 1024);
    const long big_limit = 40 * 1024 + 2 * (big_kib + 1);
    std::fprintf(stderr, "bench: big files measured\n");
    row("16 MiB file: start-up to the title, median of " + std::to_string(big_runs) + " (ms)",
        cell(b, "%.2f", big_start.second), cell(true, "%.2f", big_start.first), "", "", "",
        "at most 0.45 x before" + cell(b, " (%.2f x)", big_start.ratio), b ? met(big_start.ratio <= 0.45) : "");
    row("16 MiB file: a save, Enter on データ記録 to the word saying so, median (ms)", cell(b, "%.2f", big_save.second),
        cell(true, "%.2f", big_save.first), "", "", "", "at most 0.45 x before" + cell(b, " (%.2f x)", big_save.ratio),
        b ? met(big_save.ratio <= 0.45) : "");
    row("--reading 50 of the 16 MiB file, median (ms)", "", cell(true, "%.2f", big_reading.first), "", "", "",
        cell(true, "at most 1.5 x the 100 persons' %.2f ms", big_reading.second) +
            cell(true, " (%.2f x)", big_reading.ratio),
        met(big_reading.ratio <= 1.5));
    row("peak resident memory at the title, 100 persons, VmHWM, median of " + std::to_string(big_runs) + " (KiB)", cell(b, "%.0f", static_cast<double>(before_small_peak)),
        cell(true, "%.0f", static_cast<double>(small_peak)), "", "", "", "no higher than before",
        b ? met(small_peak <= before_small_peak) : "");
    row("peak resident memory at the title, 16 MiB file, VmHWM, median (KiB)", "", cell(true, "%.0f", static_cast<double>(big_peak)),
        "", "", "", "at most the 100 persons' and the file's " + std::to_string(big_kib),
        met(big_peak <= small_peak + big_kib));
    const auto shown_cell = [](bool shown) { return std::string(shown ? "title" : "no title"); };
    const bool small_limited = title_under_limit(numeria, 40000);
    const bool big_limited = title_under_limit(numeria_big, big_limit);
    row("the title under ulimit -v 40000, 100 persons", b ? shown_cell(title_under_limit(before, 40000)) : "",
        shown_cell(small_limited), "", "", "", "shows the title", met(small_limited));
    row("the title under ulimit -v " + std::to_string(big_limit) + " (40 MiB and twice the file), 16 MiB file",
        b ? shown_cell(title_under_limit(before_big, big_limit)) : "", shown_cell(big_limited), "", "", "",
        "shows the title", met(big_limited));
    if (!getenv("BENCH_KEEP"))
        std::filesystem::remove_all(directory);
}
