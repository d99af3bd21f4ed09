// A hang-up, a termination or a break during any wait of the program: the
// persons not yet saved go to the recovery file, the person file stays.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "register/kept_lines.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "shell/recovery_question.h"
#include "shell/title_menu.h"
#include "support/capture_stream.h"

namespace {

const std::string FIRST_LINE = "赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\r\n";
const std::string SECOND_LINE = "仮名_ 花子_ kamei_ hanako_ 1991 2 3\r\n";
// The registration form from the menu, up to its confirmation answered Y.
const std::string REGISTER_SECOND = "\r仮名\rkamei\r花子\rhanako\r1991\r2\r3\rY";

std::optional<std::string> read_bytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class signal_flow : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/numeria-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        person_file = directory + "/numeria.DAT";
        std::ofstream(person_file, std::ios::binary) << FIRST_LINE;
        std::memset(&person_table, 0, sizeof person_table);
        person_count = 0;
        kept_lines.length = 0;
        person_file_seen = {};
        recovery_file = {};
        today_year = 1995;
        today_month = 6;
        today_day = 1;
        capture_reset();
        load_person_file(person_file.c_str());
        ask_about_recovery_file(person_file.c_str());
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Runs the menu on the queued keys and signals; the exit it ends in.
    program_exit run()
    {
        try {
            run_main_menu(person_file.c_str());
        } catch (const program_exit &end) {
            return end;
        }
        ADD_FAILURE() << "the menu returned";
        return {};
    }

    std::string directory;
    std::string person_file;
};

class each_signal : public signal_flow, public testing::WithParamInterface<int> {};

TEST_P(each_signal, after_a_registration_puts_the_table_in_the_recovery_file)
{
    capture_keys(REGISTER_SECOND);
    capture_signal(GetParam());
    program_exit end = run();
    EXPECT_EQ(end.status, 128 + GetParam());
    EXPECT_EQ(end.farewell, "記録していないデータを保存しました: " + person_file + ".save\n");
    EXPECT_EQ(read_bytes(person_file + ".save"), FIRST_LINE + SECOND_LINE);
    EXPECT_EQ(read_bytes(person_file), FIRST_LINE);
}

INSTANTIATE_TEST_SUITE_P(hangup_termination_break, each_signal,
                         testing::Values(SIGHUP, SIGTERM, SIGINT));

TEST_F(signal_flow, without_changes_nothing_is_written)
{
    capture_keys("\n\v");
    capture_signal(SIGHUP);
    program_exit end = run();
    EXPECT_EQ(end.status, 128 + SIGHUP);
    EXPECT_EQ(end.farewell, "");
    EXPECT_FALSE(std::filesystem::exists(person_file + ".save"));
}

// A signal while a reply is typed: the person being typed is not counted,
// the one registered before is kept.
TEST_F(signal_flow, during_the_registration_form_keeps_the_persons_counted)
{
    capture_keys(REGISTER_SECOND + "\r山田\ryama");
    capture_signal(SIGTERM);
    program_exit end = run();
    EXPECT_EQ(end.status, 128 + SIGTERM);
    EXPECT_EQ(read_bytes(person_file + ".save"), FIRST_LINE + SECOND_LINE);
}

// The recovery file cannot be written: the farewell says so and why.
TEST_F(signal_flow, a_recovery_file_that_cannot_be_written_is_reported)
{
    std::filesystem::remove_all(directory);
    capture_keys(REGISTER_SECOND);
    capture_signal(SIGHUP);
    program_exit end = run();
    EXPECT_EQ(end.status, 128 + SIGHUP);
    EXPECT_EQ(end.farewell, "記録していないデータを保存できませんでした: " + person_file
                                + ".save: ファイルまたはディレクトリがありません\n");
}

// A recovery file that stands already (another copy's, or one declined at
// start-up) is never replaced: the next goes beside it, and the next start
// offers them one after the other.
TEST_F(signal_flow, a_recovery_file_that_stands_is_kept_and_the_next_goes_beside_it)
{
    std::ofstream(person_file + ".save", std::ios::binary) << SECOND_LINE;
    capture_keys(REGISTER_SECOND);
    capture_signal(SIGTERM);
    program_exit end = run();
    EXPECT_EQ(end.status, 128 + SIGTERM);
    EXPECT_EQ(end.farewell, "記録していないデータを保存しました: " + person_file + ".save.1\n");
    EXPECT_EQ(read_bytes(person_file + ".save"), SECOND_LINE);
    EXPECT_EQ(read_bytes(person_file + ".save.1"), FIRST_LINE + SECOND_LINE);

    for (const char *offered : {".save", ".save.1"}) {
        SCOPED_TRACE(offered);
        capture_reset();
        capture_keys("Y");
        ask_about_recovery_file(person_file.c_str());
        EXPECT_NE(captured_output().find(person_file + offered + "\033[37m)"), std::string::npos);
        EXPECT_EQ(save_person_file(person_file.c_str()), SAVE_DONE);
        EXPECT_FALSE(std::filesystem::exists(person_file + offered));
    }
    EXPECT_EQ(read_bytes(person_file), FIRST_LINE + SECOND_LINE);
}

// Start-up offers the lowest number, counted as a number; names that only
// look like recovery files are not offered.
TEST_F(signal_flow, the_recovery_file_offered_is_the_lowest_numbered)
{
    for (const char *suffix : {".save.10", ".save.2", ".save.02", ".save.x", ".save.100", ".saved"})
        std::ofstream(person_file + suffix, std::ios::binary) << SECOND_LINE;
    set_recovery_target(person_file.c_str());
    ASSERT_TRUE(recovery_file_exists());
    EXPECT_EQ(std::string(recovery_file.path), person_file + ".save.2");
    std::filesystem::remove(person_file + ".save.2");
    std::filesystem::remove(person_file + ".save.10");
    EXPECT_FALSE(recovery_file_exists());
}

// Declined at start-up, the recovery file stays through a save of the person
// file; taken, it goes once the person file is saved.
TEST_F(signal_flow, the_recovery_file_goes_only_once_its_persons_are_saved)
{
    std::ofstream(person_file + ".save", std::ios::binary) << SECOND_LINE;
    for (const char *answer : {"N", "Y"}) {
        SCOPED_TRACE(answer);
        capture_reset();
        capture_keys(answer);
        ask_about_recovery_file(person_file.c_str());
        EXPECT_EQ(person_table_changed, *answer == 'Y');
        person_table_changed = true;
        EXPECT_EQ(save_person_file(person_file.c_str()), SAVE_DONE);
        EXPECT_EQ(std::filesystem::exists(person_file + ".save"), *answer == 'N');
    }
    EXPECT_EQ(read_bytes(person_file), SECOND_LINE);
}

} // namespace
