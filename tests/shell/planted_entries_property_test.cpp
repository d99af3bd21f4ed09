// A property over everything an attacker may plant beside a victim's
// person file in a sticky folder that anyone may write: a link to a file of
// the victim's, a dangling link, a FIFO, a folder, the attacker's own file
// (readable, unreadable, writable by all), at every name the program may
// touch (the person file, its lock file, its recovery files), alone and in
// seeded random mixes. The victim starts, answers Y to whatever is asked,
// registers a person, saves, registers another and is hung up on. Then
// nothing planted changed, no link was followed, nothing planted was read,
// the victim's persons are in a file of the victim's, and no file of the
// victim's is open to others. Needs root, to take two unused user ids.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/signal_exit.h"
#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "shell/recovery_question.h"
#include "shell/start_up.h"
#include "support/capture_stream.h"
#include "support/other_users.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

const std::string VICTIM_LINE = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
const std::string ATTACKER_LINE = person_line("偽者", "次郎", "nisemono", "jirou", 1, 1, 1);
const std::string SECRET_LINE = person_line("秘密", "口座", "himitsu", "kouza", 2, 2, 2);
const std::string SECOND_LINE = person_line("仮名", "花子", "kamei", "hanako", 2001, 2, 3);

enum planted_kind : int {
    NOTHING,
    LINK_TO_VICTIMS_FILE,
    DANGLING_LINK,
    FIFO,
    FOLDER,
    ATTACKERS_FILE,
    UNREADABLE_FILE,
    FILE_WRITABLE_BY_ALL,
    KINDS,
};

constexpr const char *KIND_NAMES[KINDS] = {"nothing", "link", "dangling_link", "fifo",
                                           "folder", "file", "unreadable_file", "writable_file"};

// The names beside the person file "family.DAT" that the program touches.
constexpr const char *NAMES[] = {"family.DAT", "family.DAT.lock", "family.DAT.save",
                                 "family.DAT.save.1", "family.DAT.save.Ab12Cd34"};
constexpr std::size_t NAME_COUNT = sizeof NAMES / sizeof NAMES[0];

void write_owned(const std::string &path, const std::string &bytes, uid_t owner, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << bytes;
    chown(path.c_str(), owner, owner);
    chmod(path.c_str(), mode);
}

std::string read_bytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What an entry is, in enough detail to tell that it changed.
std::string describe(const std::string &path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return "none";
    std::string seen = std::to_string(status.st_mode) + " " + std::to_string(status.st_uid) + " "
        + std::to_string(status.st_ino);
    if (S_ISLNK(status.st_mode))
        seen += " -> " + fs::read_symlink(path).string();
    if (S_ISREG(status.st_mode))
        seen += " " + read_bytes(path);
    return seen;
}

struct planting {
    planted_kind kinds[NAME_COUNT];
};

std::string planting_name(const planting &plan)
{
    std::string name;
    for (std::size_t index = 0; index < NAME_COUNT; ++index)
        if (plan.kinds[index] != NOTHING)
            name += std::string(name.empty() ? "" : ", ") + NAMES[index] + ": "
                + KIND_NAMES[plan.kinds[index]];
    return name.empty() ? "nothing planted" : name;
}

class planted_entries : public testing::Test {
protected:
    void SetUp() override
    {
        ids = two_unused_users(62000);
        if (!ids)
            GTEST_SKIP() << "needs root to run as two unused users (setresuid)";
    }

    // One run over one planting; failures name it.
    void run(const planting &plan)
    {
        SCOPED_TRACE(planting_name(plan));
        char pattern[] = "/tmp/numeria-planted-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string base = pattern;
        const std::string home = base + "/victim";
        const std::string shared = base + "/shared";
        ASSERT_EQ(chmod(base.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        ASSERT_EQ(chown(home.c_str(), ids->victim, ids->victim), 0);
        ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        write_owned(home + "/secret", SECRET_LINE, ids->victim, 0600);
        const std::string person_file = shared + "/family.DAT";
        if (plan.kinds[0] == NOTHING)
            write_owned(person_file, VICTIM_LINE, ids->victim, 0600);
        for (std::size_t index = 0; index < NAME_COUNT; ++index)
            plant(shared + "/" + NAMES[index], home, plan.kinds[index]);
        std::map<std::string, std::string> planted;
        for (std::size_t index = 0; index < NAME_COUNT; ++index)
            if (plan.kinds[index] != NOTHING)
                planted[NAMES[index]] = describe(shared + "/" + NAMES[index]);
        const std::string home_before = describe(home + "/secret");

        const bool went_on = run_victim(person_file);

        for (const auto &[name, before] : planted)
            EXPECT_EQ(describe(shared + "/" + name), before) << name << " changed";
        EXPECT_EQ(describe(home + "/secret"), home_before);
        EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1)
            << "a file was made in the victim's home";
        bool persons_kept = !went_on;
        const bool person_file_readable =
            plan.kinds[0] == ATTACKERS_FILE || plan.kinds[0] == FILE_WRITABLE_BY_ALL;
        for (const auto &entry : fs::directory_iterator(shared)) {
            struct stat status {};
            ASSERT_EQ(lstat(entry.path().c_str(), &status), 0);
            if (status.st_uid != ids->victim)
                continue;
            EXPECT_TRUE(S_ISREG(status.st_mode)) << entry.path();
            EXPECT_EQ(status.st_mode & 077, 0u) << entry.path() << " is open to others";
            const std::string bytes = read_bytes(entry.path());
            EXPECT_EQ(bytes.find(SECRET_LINE), std::string::npos) << entry.path() << " holds the secret";
            // A person file of the attacker's that may be read is the one the
            // victim asked for; nothing else planted is read.
            if (!person_file_readable) {
                EXPECT_EQ(bytes.find(ATTACKER_LINE), std::string::npos)
                    << entry.path() << " holds the attacker's persons";
            }
            const std::string name = entry.path().filename().string();
            const bool victims_before = plan.kinds[0] == NOTHING;
            if (name.rfind("family.DAT", 0) == 0 && bytes.find(SECOND_LINE) != std::string::npos
                && (!victims_before || bytes.find(VICTIM_LINE) != std::string::npos))
                persons_kept = true;
        }
        EXPECT_TRUE(persons_kept) << "no file of the victim's holds the persons";
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    void plant(const std::string &path, const std::string &home, planted_kind kind) const
    {
        const uid_t attacker = ids->attacker;
        switch (kind) {
        case NOTHING:
            return;
        case LINK_TO_VICTIMS_FILE:
            ASSERT_EQ(symlink((home + "/secret").c_str(), path.c_str()), 0);
            break;
        case DANGLING_LINK:
            ASSERT_EQ(symlink((home + "/made-through-a-link").c_str(), path.c_str()), 0);
            break;
        case FIFO:
            ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
            break;
        case FOLDER:
            ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
            break;
        case ATTACKERS_FILE:
            write_owned(path, ATTACKER_LINE, attacker, 0644);
            return;
        case UNREADABLE_FILE:
            write_owned(path, ATTACKER_LINE, attacker, 0600);
            return;
        case FILE_WRITABLE_BY_ALL:
            write_owned(path, ATTACKER_LINE, attacker, 0666);
            return;
        case KINDS:
            return;
        }
        ASSERT_EQ(lchown(path.c_str(), attacker, attacker), 0);
    }

    // The victim's session in a child: start-up, Y to every question, a
    // registration, a save (Y to overwriting a changed file), another
    // registration and a hang-up. False when the program ended at start-up
    // (a person file it would not read).
    bool run_victim(const std::string &person_file) const
    {
        pid_t child = fork();
        if (child == 0) {
            alarm(20);
            if (!become_user(ids->victim))
                _exit(3);
            capture_reset();
            capture_keys(std::string(40, 'Y'));
            std::memset(&person_table, 0, sizeof person_table);
            person_count = 0;
            loaded_file.length = 0;
            loaded_file.lines = 0;
            person_file_seen = {};
            recovery_file = {};
            try {
                announce_and_load_person_file(person_file.c_str());
                ask_about_recovery_file(person_file.c_str());
            } catch (const program_exit &) {
                _exit(4);
            }
            register_second();
            if (save_person_file(person_file.c_str()) == SAVE_FILE_CHANGED)
                save_person_file(person_file.c_str(), true);
            register_second();
            keep_unsaved_persons();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the victim's program hung or crashed";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << "no second user";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // As the registration form leaves the table.
    static void register_second()
    {
        const int slot = person_count;
        std::strcpy(person_table.family_kanji[slot], "仮名");
        std::strcpy(person_table.given_kanji[slot], "花子");
        std::strcpy(person_table.family_romaji[slot], "kamei");
        std::strcpy(person_table.given_romaji[slot], "hanako");
        person_table.birth_year[slot] = 2001;
        person_table.birth_month[slot] = 2;
        person_table.birth_day[slot] = 3;
        ++person_count;
        person_table_changes |= CHANGED_BY_REGISTRATION;
    }

    std::optional<two_users> ids;
};

TEST_F(planted_entries, each_kind_at_each_name_is_never_followed_or_read)
{
    for (std::size_t index = 0; index < NAME_COUNT; ++index)
        for (int kind = NOTHING; kind < KINDS; ++kind) {
            planting plan{};
            plan.kinds[index] = static_cast<planted_kind>(kind);
            run(plan);
        }
}

TEST_F(planted_entries, seeded_mixes_at_every_name_are_never_followed_or_read)
{
    std::mt19937 random(16);
    std::uniform_int_distribution<int> kind(NOTHING, KINDS - 1);
    for (int round = 0; round < 60; ++round) {
        planting plan{};
        for (planted_kind &planted : plan.kinds)
            planted = static_cast<planted_kind>(kind(random));
        run(plan);
    }
}

} // namespace
