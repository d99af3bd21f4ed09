// The benchmark: numeria, a curses program drawing the same title screen,
// and the floor (the title's bytes in one write), each run on a
// pseudo-terminal of 80 by 25 with scripted keys, its output read into a
// terminal emulator (libvterm) to tell when a screen is complete. Prints
// a table of figures in Markdown, each with its goal and whether it is met,
// and the load average at the start and at the end.
//
//     bench_run NUMERIA CURSES_PROGRAM FLOOR_PROGRAM [RUNS] [TERM]
//
// TERM is the terminal type the programs get (xterm-256color unless
// given); the goals are for xterm-256color.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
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
// others as the median of ratios taken within one round, in which the
// three start in turn, so that each ratio compares runs under one load.
struct start_up_figures {
    std::vector<start_up> medians;          // numeria, curses, floor
    double to_curses, to_floor;             // wall time
    double cpu_to_curses, cpu_to_floor;     // CPU time
};

start_up_figures measure_start_up(const std::vector<std::vector<std::string>> &programs, int runs)
{
    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<double>> cpu_times(programs.size());
    std::vector<double> to_curses, to_floor, cpu_to_curses, cpu_to_floor;
    start_up_figures figures{};
    figures.medians.resize(programs.size());
    for (int run = 0; run < runs; ++run) {
        std::vector<start_up> round;
        for (std::size_t index = 0; index < programs.size(); ++index) {
            round.push_back(start_once(programs[index]));
            times[index].push_back(round.back().milliseconds);
            cpu_times[index].push_back(round.back().cpu_milliseconds);
            figures.medians[index].bytes = round.back().bytes;
        }
        to_curses.push_back(round[0].milliseconds / round[1].milliseconds);
        to_floor.push_back(round[0].milliseconds / round[2].milliseconds);
        cpu_to_curses.push_back(round[0].cpu_milliseconds / round[1].cpu_milliseconds);
        cpu_to_floor.push_back(round[0].cpu_milliseconds / round[2].cpu_milliseconds);
    }
    for (std::size_t index = 0; index < programs.size(); ++index) {
        figures.medians[index].milliseconds = median(times[index]);
        figures.medians[index].cpu_milliseconds = median(cpu_times[index]);
    }
    figures.to_curses = median(to_curses);
    figures.to_floor = median(to_floor);
    figures.cpu_to_curses = median(cpu_to_curses);
    figures.cpu_to_floor = median(cpu_to_floor);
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

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_run NUMERIA CURSES_PROGRAM FLOOR_PROGRAM [RUNS] [TERM]\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/numeria-bench-XXXXXX";
    directory = mkdtemp(pattern);
    const int runs = argc > 4 ? std::atoi(argv[4]) : 51;
    if (argc > 5)
        terminal_variable = std::string("TERM=") + argv[5];
    const std::vector<std::string> numeria = {argv[1], "--file", person_file()};
    const std::vector<std::string> curses = {argv[2]};
    const std::vector<std::string> floor = {argv[3]};

    const double load_at_start = load_now();
    const start_up_figures starts = measure_start_up({numeria, curses, floor}, runs);
    const start_up &numeria_start = starts.medians[0];
    const start_up &curses_start = starts.medians[1];
    const start_up &floor_start = starts.medians[2];
    std::fprintf(stderr, "bench: start-up measured\n");
    std::vector<std::size_t> numeria_keys = menu_key_bytes(numeria);
    std::vector<std::size_t> curses_keys = menu_key_bytes(curses);
    numeria_run whole = measure_numeria(numeria);
    write_counts writes = count_writes(numeria);
    long curses_peak = peak_of(curses);
    long floor_peak = peak_of(floor);
    const double load_at_end = load_now();

    const double first_screen_ratio =
        static_cast<double>(numeria_start.bytes) / static_cast<double>(curses_start.bytes);
    std::printf("%s, load average %.2f at the start and %.2f at the end\n\n", terminal_variable.c_str(),
                load_at_start, load_at_end);
    std::printf("| figure | numeria | curses | floor | numeria's goal | |\n");
    std::printf("|---|---:|---:|---:|---|---|\n");
    std::printf("| start-up to the complete title, 100 persons, median of %d (ms) | %.2f | %.2f | %.2f | | |\n",
                runs, numeria_start.milliseconds, curses_start.milliseconds, floor_start.milliseconds);
    std::printf("| its CPU time, user and system, median (ms) | %.2f | %.2f | %.2f | | |\n",
                numeria_start.cpu_milliseconds, curses_start.cpu_milliseconds, floor_start.cpu_milliseconds);
    std::printf("| start-up, median of the paired ratios | | %.2f x | %.2f x | at most 0.7 x curses, 1.25 x floor "
                "| %s |\n",
                starts.to_curses, starts.to_floor, met(starts.to_curses <= 0.7 && starts.to_floor <= 1.25));
    std::printf("| its CPU time, median of the paired ratios | | %.2f x | %.2f x | | |\n", starts.cpu_to_curses,
                starts.cpu_to_floor);
    std::printf("| first screen (bytes) | %zu | %zu | %zu | at most 0.6 x curses (%.2f x) | %s |\n",
                numeria_start.bytes, curses_start.bytes, floor_start.bytes, first_screen_ratio,
                met(first_screen_ratio <= 0.6));
    std::printf("| a menu key, the first move (bytes) | %zu | %zu | | at most 63 | %s |\n", numeria_keys[0],
                curses_keys[0], met(numeria_keys[0] <= 63));
    std::printf("| a menu key, the later moves, the most (bytes) | %zu | %zu | | at most 64 | %s |\n",
                most_after_the_first(numeria_keys), most_after_the_first(curses_keys),
                met(most_after_the_first(numeria_keys) <= 64));
    std::printf("| a picker move within a page (bytes) | %zu | | | at most 100 | %s |\n", whole.picker_move,
                met(whole.picker_move <= 100));
    std::printf("| a whole reading, Enter on 占い開始 to the title, %d pause keys (bytes) | %zu | | | at most 5000 "
                "| %s |\n",
                whole.reading_keys, whole.reading, met(whole.reading <= 5000));
    std::printf("| write calls for one key, the most (%d writes for %d keys read) | %d | | | 1 | %s |\n",
                writes.writes, writes.waits, writes.most_per_key, met(writes.most_per_key <= 1));
    std::printf("| write calls before the first key (the start-up message and the title) | %d | | | 1 | %s |\n",
                writes.at_start, met(writes.at_start <= 1));
    std::printf("| peak resident memory, VmHWM (KiB) | %ld | %ld | %ld | under 2048 | %s |\n", whole.peak_kib,
                curses_peak, floor_peak, met(whole.peak_kib < 2048));
    if (!getenv("BENCH_KEEP"))
        std::filesystem::remove_all(directory);
}
