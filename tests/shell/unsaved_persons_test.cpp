// A hang-up, a termination or a break during any wait of the program: the
// persons not yet saved go to the recovery file, the person file stays.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <vector>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>

#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "shell/recovery_question.h"
#include "shell/title_menu.h"
#include "support/capture_stream.h"
#include "support/form_keys.h"
#include "support/person_lines.h"

namespace {

const std::string FIRST_LINE = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
const std::string SECOND_LINE = person_line("仮名", "花子", "kamei", "hanako", 1991, 2, 3);
// The registration form from the menu, up to its confirmation answered Y.
const std::string REGISTER_SECOND = "\r"
    + form_keys({{FIELD_FAMILY_KANJI, "仮名"}, {FIELD_FAMILY_ROMAJI, "kamei"}, {FIELD_GIVEN_KANJI, "花子"},
                 {FIELD_GIVEN_ROMAJI, "hanako"}, {FIELD_BIRTH_YEAR, "1991"}, {FIELD_BIRTH_MONTH, "2"},
                 {FIELD_BIRTH_DAY, "3"}})
    + "Y";

std::optional<std::string> read_bytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A recovery file's person lines, without the first line that says what
// its table was made from (it begins with a zero byte).
std::optional<std::string> recovery_persons(const std::string &path)
{
    std::optional<std::string> bytes = read_bytes(path);
    if (bytes && !bytes->empty() && (*bytes)[0] == '\0')
        *bytes = bytes->substr(bytes->find('\n') + 1);
    return bytes;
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
        loaded_file.length = 0;
        loaded_file.lines = 0;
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
    EXPECT_EQ(end.farewell, "Saved the unsaved data: " + person_file + ".save\n");
    EXPECT_EQ(recovery_persons(person_file + ".save"), FIRST_LINE + SECOND_LINE);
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
    EXPECT_EQ(recovery_persons(person_file + ".save"), FIRST_LINE + SECOND_LINE);
}

// The recovery file cannot be written: the farewell says so and why.
TEST_F(signal_flow, a_recovery_file_that_cannot_be_written_is_reported)
{
    std::filesystem::remove_all(directory);
    capture_keys(REGISTER_SECOND);
    capture_signal(SIGHUP);
    program_exit end = run();
    EXPECT_EQ(end.status, 128 + SIGHUP);
    EXPECT_EQ(end.farewell, "Could not save the unsaved data: " + person_file
                                + ".save: No such file or directory\n");
}

// The recovery files beside the person file, sorted.
std::vector<std::string> recovery_files(const std::string &person_file)
{
    std::vector<std::string> found;
    const std::filesystem::path path(person_file);
    for (const auto &entry : std::filesystem::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().rfind(path.filename().string() + ".save", 0) == 0)
            found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

// A recovery file that stands already (another copy's, or one declined at
// start-up) is never replaced: the next goes beside it under a name of its
// own, and the next start offers them one after the other.
TEST_F(signal_flow, a_recovery_file_that_stands_is_kept_and_the_next_goes_beside_it)
{
    std::ofstream(person_file + ".save", std::ios::binary) << SECOND_LINE;
    capture_keys(REGISTER_SECOND);
    capture_signal(SIGTERM);
    program_exit end = run();
    EXPECT_EQ(end.status, 128 + SIGTERM);
    std::vector<std::string> files = recovery_files(person_file);
    ASSERT_EQ(files.size(), 2u);
    const std::string next = files[1];
    EXPECT_TRUE(std::regex_match(next, std::regex(".*/numeria\\.DAT\\.save\\.[A-Za-z0-9]{8}")))
        << next;
    EXPECT_EQ(end.farewell, "Saved the unsaved data: " + next + "\n");
    EXPECT_EQ(read_bytes(person_file + ".save"), SECOND_LINE);
    EXPECT_EQ(recovery_persons(next), FIRST_LINE + SECOND_LINE);

    for (const std::string &offered : {person_file + ".save", next}) {
        SCOPED_TRACE(offered);
        capture_reset();
        capture_keys("Y");
        ask_about_recovery_file(person_file.c_str());
        EXPECT_NE(captured_output().find(offered + "\033[37m)"), std::string::npos);
        // Its table's base is not the person file as it is now, or not
        // known: the save asks before it overwrites.
        EXPECT_EQ(save_person_file(person_file.c_str()), SAVE_FILE_CHANGED);
        EXPECT_EQ(save_person_file(person_file.c_str(), true), SAVE_DONE);
        EXPECT_FALSE(std::filesystem::exists(offered));
    }
    EXPECT_EQ(read_bytes(person_file), FIRST_LINE + SECOND_LINE);
}

// Start-up offers ".save" first, then the oldest of the others; names that
// only look like recovery files are not offered.
TEST_F(signal_flow, the_recovery_file_offered_is_save_then_the_oldest)
{
    const std::vector<std::pair<const char *, long>> files = {
        {".save.newer", 2000}, {".save.7", 1000}, {".save.older", 500}, {".saved", 1},
        {".save.", 1}, {".save.x-y", 1}, {".save.abcdefghijklmnopq", 1}, {".save", 3000}};
    for (const auto &[suffix, seconds] : files) {
        std::ofstream(person_file + suffix, std::ios::binary) << SECOND_LINE;
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (person_file + suffix).c_str(), times, 0), 0);
    }
    set_recovery_target(person_file.c_str());
    for (const char *offered : {".save", ".save.older", ".save.7", ".save.newer"}) {
        ASSERT_TRUE(recovery_file_exists());
        EXPECT_EQ(std::string(recovery_file.path), person_file + offered);
        std::filesystem::remove(person_file + offered);
    }
    EXPECT_FALSE(recovery_file_exists());
    EXPECT_EQ(recovery_file.passed_over_count, 0);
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
        EXPECT_EQ(table_has_changes(), *answer == 'Y');
        person_table_changes |= CHANGED_BY_REGISTRATION;
        // Taken, a recovery file of an older version has no base to tell
        // the person file by: the save asks before it overwrites.
        if (*answer == 'Y') {
            EXPECT_EQ(save_person_file(person_file.c_str()), SAVE_FILE_CHANGED);
        }
        EXPECT_EQ(save_person_file(person_file.c_str(), *answer == 'Y'), SAVE_DONE);
        EXPECT_EQ(std::filesystem::exists(person_file + ".save"), *answer == 'N');
    }
    EXPECT_EQ(read_bytes(person_file), SECOND_LINE);
}

// A ".save" planted as a link to a file of the user's: the recovery write
// goes to a new private file of its own, and the link's target stays.
TEST_F(signal_flow, a_planted_recovery_link_is_never_written_through)
{
    const std::string profile = directory + "/profile";
    std::ofstream(profile, std::ios::binary) << "export PATH\n";
    ASSERT_EQ(symlink(profile.c_str(), (person_file + ".save").c_str()), 0);
    capture_keys(REGISTER_SECOND);
    capture_signal(SIGHUP);
    program_exit end = run();
    EXPECT_EQ(end.status, 128 + SIGHUP);
    EXPECT_EQ(read_bytes(profile), "export PATH\n");
    std::vector<std::string> files = recovery_files(person_file);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(end.farewell, "Saved the unsaved data: " + files[1] + "\n");
    EXPECT_EQ(recovery_persons(files[1]), FIRST_LINE + SECOND_LINE);
    struct stat status {};
    ASSERT_EQ(stat(files[1].c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

struct mode_case {
    const char *name;
    mode_t person_file;
    mode_t recovery_file;
    friend void PrintTo(const mode_case &c, std::ostream *os) { *os << c.name; }
};

const mode_case MODE_CASES[] = {
    {"private", 0600, 0600},          {"readable_by_all", 0644, 0600},
    {"group_writable", 0660, 0600},   {"read_only", 0400, 0400},
    {"no_bits_at_all", 0000, 0400},
};

class recovery_mode : public signal_flow, public testing::WithParamInterface<mode_case> {};

// Set in the open call: never wider than the person file's, and readable by
// the user who is to be offered it.
TEST_P(recovery_mode, is_never_wider_than_the_person_files)
{
    ASSERT_EQ(chmod(person_file.c_str(), GetParam().person_file), 0);
    mode_t old_mask = umask(0);
    capture_keys(REGISTER_SECOND);
    capture_signal(SIGHUP);
    program_exit end = run();
    umask(old_mask);
    struct stat status {};
    ASSERT_EQ(stat((person_file + ".save").c_str(), &status), 0) << end.farewell;
    EXPECT_EQ(status.st_mode & 07777, GetParam().recovery_file);
}

INSTANTIATE_TEST_SUITE_P(modes, recovery_mode, testing::ValuesIn(MODE_CASES),
                         [](const testing::TestParamInfo<mode_case> &info) {
                             return std::string(info.param.name);
                         });

struct passed_over_case {
    const char *name;
    const char *suffix;
    const char *reason;
    friend void PrintTo(const passed_over_case &c, std::ostream *os) { *os << c.name; }
};

const passed_over_case PASSED_OVER_CASES[] = {
    {"link", ".save", "シンボリックリンクです"},
    {"fifo", ".save.fifo", "通常のファイルではありません"},
    {"folder", ".save.folder", "フォルダです"},
    {"writable_by_others", ".save.shared", "ほかのユーザーも書き込めるファイルです"},
    {"another_users", ".save.other", "ほかのユーザーのファイルです"},
};

class passed_over : public signal_flow, public testing::WithParamInterface<passed_over_case> {};

// Only a regular file of the user's that nobody else may write is offered;
// anything else is not read, and one line names it and says why, which
// stays on the screen until a key.
TEST_P(passed_over, a_recovery_name_that_is_not_the_users_own_file_is_named_and_not_read)
{
    const passed_over_case &c = GetParam();
    const std::string path = person_file + c.suffix;
    const std::string secret = directory + "/secret";
    std::ofstream(secret, std::ios::binary) << SECOND_LINE;
    if (std::string(c.name) == "link") {
        ASSERT_EQ(symlink(secret.c_str(), path.c_str()), 0);
    } else if (std::string(c.name) == "fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    } else if (std::string(c.name) == "folder") {
        ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
    } else {
        std::ofstream(path, std::ios::binary) << SECOND_LINE;
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        if (std::string(c.name) == "another_users") {
            if (geteuid() != 0)
                GTEST_SKIP() << "needs root to make a file of another user";
            ASSERT_EQ(chmod(path.c_str(), 0644), 0);
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        }
    }
    capture_reset();
    capture_keys("xY");
    ask_about_recovery_file(person_file.c_str());
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_NE(captured_output().find("\033[33m" + name + "\033[37m は読み込みません: " + c.reason
                                     + "\n"),
              std::string::npos)
        << captured_output();
    EXPECT_EQ(captured_output().find("が残っています"), std::string::npos);
    EXPECT_EQ(capture_keys_left(), 1u) << "one key after the lines";
    EXPECT_FALSE(table_has_changes());
    EXPECT_EQ(person_count, 1);
}

INSTANTIATE_TEST_SUITE_P(entries, passed_over, testing::ValuesIn(PASSED_OVER_CASES),
                         [](const testing::TestParamInfo<passed_over_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
