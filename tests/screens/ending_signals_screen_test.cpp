// Every signal that would end the program ends it as a hang-up does: the
// terminal given back, unsaved persons in the recovery file, the status
// 128 + the signal; a write past the file-size limit fails with its reason;
// breaks and a terminal that reads nothing cannot cut the recovery short.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu_steps.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

const std::string FIRST_LINE = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
const std::vector<std::string> SECOND = {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"};
const std::string SECOND_LINE = to_sjis(person_line("仮名", "花子", "kamei", "hanako", 1991, 2, 3));

std::string recovery_path(const screen_session &app)
{
    return app.person_file_path() + ".save";
}

// The program with one person registered and not saved.
struct unsaved_session {
    unsaved_session() : app(with_first_line()) {}
    static session_options with_first_line()
    {
        session_options options;
        options.person_file = FIRST_LINE;
        return options;
    }
    screen_session app;
};

void expect_ended_as_on_a_hang_up(screen_session &app, int signal_number)
{
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 128 + signal_number);
    EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
    EXPECT_FALSE(app.screen().alternate_screen());
    EXPECT_TRUE(app.screen().cursor_visible());
    EXPECT_EQ(recovery_persons(recovery_path(app)), FIRST_LINE + SECOND_LINE);
    EXPECT_EQ(app.read_person_file(), FIRST_LINE);
    EXPECT_EQ(app.standard_error(), "Saved the unsaved data: " + recovery_path(app) + "\n");
}

// True once the process has ended (a zombie not yet waited for, or gone).
bool has_ended(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/stat");
    std::string pid;
    std::string name;
    std::string state;
    if (!(status >> pid >> name >> state))
        return true;
    return state == "Z" || state == "X";
}

struct ending_signal {
    const char *name;
    int signal_number;
    friend void PrintTo(const ending_signal &c, std::ostream *os) { *os << c.name; }
};

const ending_signal ENDING_SIGNALS[] = {
    {"sigquit", SIGQUIT},     {"sigusr1", SIGUSR1}, {"sigusr2", SIGUSR2},
    {"sigalrm", SIGALRM},     {"sigxcpu", SIGXCPU}, {"sigvtalrm", SIGVTALRM},
    {"sigprof", SIGPROF},     {"sigsys", SIGSYS},   {"sigtrap", SIGTRAP},
    {"sigpwr", SIGPWR},
};

class ending_signals : public testing::TestWithParam<ending_signal> {};

TEST_P(ending_signals, end_the_program_as_a_hang_up_does)
{
    unsaved_session session;
    screen_session &app = session.app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    app.send_signal(GetParam().signal_number);
    expect_ended_as_on_a_hang_up(app, GetParam().signal_number);
}

INSTANTIATE_TEST_SUITE_P(ending_signals_screen, ending_signals, testing::ValuesIn(ENDING_SIGNALS),
                         [](const auto &info) { return std::string(info.param.name); });

// Breaks one after another (typed together, or from an impatient user):
// none after the first may end the program before the persons are in the
// recovery file.
TEST(ending_signals_screen, breaks_in_a_row_still_keep_unsaved_persons)
{
    unsaved_session session;
    screen_session &app = session.app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    app.send(std::string(KEY_CTRL_C) + KEY_CTRL_C);
    for (int again = 0; again < 100 && !has_ended(app.pid()); ++again) {
        app.send_signal(SIGINT);
        usleep(200);
    }
    expect_ended_as_on_a_hang_up(app, SIGINT);
}

// A save past the file-size limit: the write fails with its reason, the
// old file stays whole and no temporary file is left.
TEST(ending_signals_screen, a_save_past_the_file_size_limit_fails_with_its_reason)
{
    session_options options;
    options.person_file = FIRST_LINE;
    rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    options.before_start = [&](const std::string &) {
        rlimit limit{static_cast<rlim_t>(FIRST_LINE.size() + 4), before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    screen_session app(options);
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    ASSERT_TRUE(move_to_item(app, 0, 2));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_text(19, 21, "何かキーを押したらタイトルに戻るのだぁ！"));
    EXPECT_EQ(app.screen().row_text(2), "ファイルが大きすぎます");
    EXPECT_TRUE(app.running());
    EXPECT_EQ(app.read_person_file(), FIRST_LINE);
    app.send("x");
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(app.directory()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string &name) { return name.rfind(".numeria-", 0) == 0; }),
              0);
}

// The terminal stops reading (flow control): the program's next picture
// cannot be written, and a termination must still be acted on at once.
TEST(ending_signals_screen, a_termination_is_acted_on_while_the_terminal_reads_nothing)
{
    for (bool unsaved : {false, true}) {
        SCOPED_TRACE(unsaved ? "with unsaved persons" : "with nothing unsaved");
        unsaved_session session;
        screen_session &app = session.app;
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        if (unsaved) {
            ASSERT_TRUE(register_from_menu(app, SECOND));
        }
        app.suspend_output();
        // Pictures enough to fill the terminal's buffer: a key at a time,
        // each once the one before is read, as keys typed ahead on a
        // terminal are drawn once for all. Blocked on its output, the
        // program reads no more keys: the key left unread stays for a while.
        const auto waiting = std::chrono::steady_clock::now();
        for (int key = 0;; ++key) {
            app.send(key % 2 == 0 ? KEY_DOWN : KEY_UP);
            int unread = -1;
            auto since = std::chrono::steady_clock::now();
            while (unread != 0 && std::chrono::steady_clock::now() - since < std::chrono::milliseconds(200)) {
                ASSERT_LT(std::chrono::steady_clock::now() - waiting, screen_deadline());
                const int now = app.unread_key_bytes();
                if (now != unread)
                    since = std::chrono::steady_clock::now();
                unread = now;
                usleep(1000);
            }
            if (unread > 0)
                break;
        }
        const auto sent = std::chrono::steady_clock::now();
        app.send_signal(SIGTERM);
        // The harness reads the terminal while it waits: watch the process
        // alone until it has ended.
        while (!has_ended(app.pid()) && std::chrono::steady_clock::now() - sent < screen_deadline())
            usleep(1000);
        const auto took = std::chrono::steady_clock::now() - sent;
        // A program blocked on its output would never end until the terminal
        // reads again; acting at once takes a recovery write, whose fsync
        // alone can pass 100 ms on a busy disk, so the bound leaves room
        // for that and still tells the two apart.
        constexpr auto BOUND = std::chrono::milliseconds(500);
        EXPECT_LT(took, BOUND) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                               << " ms";
        app.resume_output();
        ASSERT_TRUE(app.wait_for_exit());
        EXPECT_EQ(app.exit_status(), 128 + SIGTERM);
        EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
        if (unsaved) {
            EXPECT_EQ(recovery_persons(recovery_path(app)), FIRST_LINE + SECOND_LINE);
        }
    }
}

} // namespace
