// Another local user who can write the person file's folder swaps its name
// with a symbolic link (renameat2 with RENAME_EXCHANGE) in a loop while the
// victim starts and saves again and again. However the swaps fall, the
// link's target is never written, nothing of the attacker's file (its ACL)
// reaches the victim's file, and every save either lands in a real file of
// the folder or says why it did not. Needs root, to take two unused ids.
//
// The folder is 0777 and not sticky: the kernel's protected_symlinks only
// guards sticky folders that anyone may write, so the attack is real here
// whatever that setting is.
#include "register/person_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/person_file_fixture.h"
#include "register/person_table.h"
#include "support/capture_stream.h"
#include "support/other_users.h"
#include "support/person_lines.h"

namespace {

constexpr long MOST_SAVES = 20000;

const std::string FAMILY_LINE = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
const std::string SECOND_LINE = person_line("仮名", "花子", "kamei", "hanako", 2001, 2, 3);
const std::string SHELL_LINE = "echo PWNED\n";
const std::string SHELL_FILE = "# the victim's shell start-up\nexport PATH\n";
const std::string ATTACKER_FILE = "the attacker's own file\n";

// The POSIX ACL as the kernel keeps it in system.posix_acl_access.
constexpr std::uint32_t ACL_VERSION = 2;
constexpr std::uint16_t ACL_USER_OBJ = 0x01;
constexpr std::uint16_t ACL_USER = 0x02;
constexpr std::uint16_t ACL_GROUP_OBJ = 0x04;
constexpr std::uint16_t ACL_MASK = 0x10;
constexpr std::uint16_t ACL_OTHER = 0x20;
constexpr std::uint32_t ACL_NO_ID = 0xFFFFFFFF;
constexpr char ACL_ATTRIBUTE[] = "system.posix_acl_access";

struct acl_entry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};

bool set_acl_with_user(const std::string &path, uid_t user)
{
    std::vector<unsigned char> bytes(sizeof ACL_VERSION);
    std::memcpy(bytes.data(), &ACL_VERSION, sizeof ACL_VERSION);
    const acl_entry entries[] = {{ACL_USER_OBJ, 6, ACL_NO_ID}, {ACL_USER, 6, user},
                                 {ACL_GROUP_OBJ, 4, ACL_NO_ID}, {ACL_MASK, 6, ACL_NO_ID},
                                 {ACL_OTHER, 6, ACL_NO_ID}};
    for (const acl_entry &entry : entries) {
        std::size_t at = bytes.size();
        bytes.resize(at + sizeof entry);
        std::memcpy(bytes.data() + at, &entry, sizeof entry);
    }
    return setxattr(path.c_str(), ACL_ATTRIBUTE, bytes.data(), bytes.size(), 0) == 0;
}

// True when the ACL of the file at path (not followed) names the user.
bool acl_names_user(const std::string &path, uid_t user)
{
    unsigned char bytes[4096];
    ssize_t length = lgetxattr(path.c_str(), ACL_ATTRIBUTE, bytes, sizeof bytes);
    for (ssize_t at = sizeof ACL_VERSION; length > 0 && at + static_cast<ssize_t>(sizeof(acl_entry)) <= length;
         at += sizeof(acl_entry)) {
        acl_entry entry{};
        std::memcpy(&entry, bytes + at, sizeof entry);
        if (entry.tag == ACL_USER && entry.id == user)
            return true;
    }
    return false;
}

void write_owned(const std::string &path, const std::string &bytes, uid_t owner, mode_t mode)
{
    write_file(path, bytes);
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// What the victim saw, counted in memory the victim's process shares.
struct race_counts {
    std::atomic<long> swaps;
    // The victim holds the attacker still while it looks at the folder, so
    // that no file dodges the look by changing names under it.
    std::atomic<bool> hold;
    std::atomic<bool> held;
    long saves_tried;
    long saves_landed;
    long saves_refused;
    long saves_found_changed;
    long starts_refused;
    long writes_through_link;
    long foreign_acls_copied;
    long saves_unaccounted;
};

struct race_case {
    const char *name;
    // The person file is the attacker's, 0666, with a second name; the link
    // leads to the victim's shell start-up file. Otherwise the person file
    // is the victim's own, 0600, one name, and the link leads to a file of
    // the attacker's that carries an ACL granting the attacker.
    bool foreign_file_of_two_names;
    // Both cases together stay inside CI's bound of 30 s. Before the saves
    // were made safe, the first case was caught within a second, the second
    // in some runs only after several seconds.
    time_t seconds;
};

const race_case RACE_CASES[] = {
    {"foreign_file_of_two_names_swapped_with_a_link_to_the_victims_file", true, 8},
    {"own_file_swapped_with_a_link_to_a_file_with_a_foreign_acl", false, 18},
};

std::string case_name(const testing::TestParamInfo<race_case> &info)
{
    return info.param.name;
}

// The regular file in the folder (never reached through a link) whose
// bytes hold the text; empty when there is none.
std::string real_file_holding(const std::string &folder, const std::string &text)
{
    DIR *listing = opendir(folder.c_str());
    if (listing == nullptr)
        return {};
    std::string found;
    while (const dirent *entry = readdir(listing)) {
        std::string path = folder + "/" + entry->d_name;
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)
            && read_file(path).find(text) != std::string::npos)
            found = path;
    }
    closedir(listing);
    return found;
}

time_t seconds_since(const timespec &start)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec - start.tv_sec;
}

// The victim: starts on the file, changes its first person, saves, and
// again, until the time is up. Each save's outcome is counted.
void victim_saves(const std::string &folder, const std::string &path, const std::string &target,
                  const two_users &users, time_t seconds, race_counts *counts)
{
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (long save = 0; save < MOST_SAVES && seconds_since(start) < seconds; ++save) {
        clear_person_table();
        capture_reset();
        try {
            load_person_file(path.c_str());
        } catch (const program_exit &) {
            // The name led somewhere the program will not read; it said why.
            ++counts->starts_refused;
            continue;
        }
        char mark[24];
        std::snprintf(mark, sizeof mark, "s%06ld", save);
        store_person(0, {"赤馬", "太郎", "akauma", mark, 1969, 12, 18});
        person_table_changes |= CHANGED_BY_REGISTRATION;
        std::string target_before = read_file(target);
        capture_reset();
        capture_keys("x");
        ++counts->saves_tried;
        std::int16_t result = save_person_file(path.c_str());
        counts->hold = true;
        while (!counts->held)
            sched_yield();
        if (read_file(target) != target_before)
            ++counts->writes_through_link;
        std::string written = real_file_holding(folder, mark);
        bool landed = !written.empty();
        if (landed && acl_names_user(written, users.attacker))
            ++counts->foreign_acls_copied;
        counts->hold = false;
        const std::string &shown = captured_output();
        // "File Open Error", the path, then the reason on a line of its own.
        std::size_t reason = shown.find(path + "\n");
        if (result == SAVE_DONE && landed)
            ++counts->saves_landed;
        else if (result == SAVE_FAILED && reason != std::string::npos
                 && shown.size() > reason + path.size() + 2)
            ++counts->saves_refused;
        else if (result == SAVE_FILE_CHANGED)
            ++counts->saves_found_changed;
        else
            ++counts->saves_unaccounted;
    }
}

bool is_link(const std::string &path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The attacker: swaps the person file's name with the link, for ever. A save
// that renames its new file onto the name while the link is there replaces
// the link: the attacker then makes another under a new name.
[[noreturn]] void attack(const std::string &path, std::string swap, const std::string &target,
                         race_counts *counts)
{
    constexpr long SWAPS_BETWEEN_LOOKS = 64;
    for (long links = 0;;) {
        if (counts->hold) {
            counts->held = true;
            while (counts->hold)
                sched_yield();
            counts->held = false;
        }
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) == 0
            && counts->swaps.fetch_add(1, std::memory_order_relaxed) % SWAPS_BETWEEN_LOOKS == 0
            && !is_link(path) && !is_link(swap)) {
            swap = path + ".link" + std::to_string(++links);
            symlink(target.c_str(), swap.c_str());
        }
    }
}

class person_file_race : public testing::TestWithParam<race_case> {};

TEST_P(person_file_race, never_writes_through_the_link_nor_copies_its_attributes)
{
    std::optional<two_users> users = two_unused_users(63000);
    if (!users)
        GTEST_SKIP() << "needs root to run as two unused users (setresuid)";
    const race_case &c = GetParam();
    scratch_directory directory;
    ASSERT_EQ(chmod(directory.root.c_str(), 0755), 0);
    const std::string home = directory.path("victim");
    const std::string folder = directory.path("shared");
    const std::string attackers = directory.path("attacker");
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(chown(home.c_str(), users->victim, users->victim), 0);
    ASSERT_EQ(mkdir(attackers.c_str(), 0755), 0);
    ASSERT_EQ(chown(attackers.c_str(), users->attacker, users->attacker), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const std::string path = folder + "/family.DAT";
    const std::string swap = folder + "/swap";
    std::string target;
    if (c.foreign_file_of_two_names) {
        target = home + "/.bashrc";
        write_owned(target, SHELL_FILE, users->victim, 0644);
        write_owned(path, FAMILY_LINE + SECOND_LINE + SHELL_LINE, users->attacker, 0666);
        ASSERT_EQ(link(path.c_str(), (folder + "/family.DAT.bak").c_str()), 0);
    } else {
        target = attackers + "/bait";
        write_owned(target, ATTACKER_FILE, users->attacker, 0644);
        ASSERT_TRUE(set_acl_with_user(target, users->attacker))
            << "the file system takes no ACL: " << std::strerror(errno);
        write_owned(path, FAMILY_LINE + SECOND_LINE, users->victim, 0600);
    }
    ASSERT_EQ(symlink(target.c_str(), swap.c_str()), 0);
    ASSERT_EQ(lchown(swap.c_str(), users->attacker, users->attacker), 0);
    const std::string target_at_start = read_file(target);

    void *shared = mmap(nullptr, sizeof(race_counts), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto *counts = new (shared) race_counts{};

    pid_t attacker = fork();
    if (attacker == 0) {
        if (!become_user(users->attacker))
            _exit(1);
        attack(path, swap, target, counts);
    }
    ASSERT_GT(attacker, 0);
    bool victim_ran = as_user(users->victim, [&] {
        victim_saves(folder, path, target, *users, c.seconds, counts);
        return true;
    });
    kill(attacker, SIGKILL);
    waitpid(attacker, nullptr, 0);

    std::ifstream protection("/proc/sys/fs/protected_symlinks");
    std::string protected_symlinks = "unknown";
    protection >> protected_symlinks;
    std::ostringstream figures;
    figures << "race " << c.name << ": protected_symlinks " << protected_symlinks << ", swaps "
            << counts->swaps.load() << ", starts refused " << counts->starts_refused
            << ", saves tried " << counts->saves_tried << ", landed " << counts->saves_landed
            << ", refused with a reason " << counts->saves_refused << ", found changed "
            << counts->saves_found_changed << ", unaccounted " << counts->saves_unaccounted
            << ", writes through a link " << counts->writes_through_link
            << ", foreign ACLs copied " << counts->foreign_acls_copied << "\n";
    std::cout << figures.str();
    // tools/test shows the figures of tests that pass, too.
    if (const char *kept = std::getenv("NUMERIA_TEST_FIGURES"); kept != nullptr && *kept != '\0')
        std::ofstream(kept, std::ios::app) << figures.str();

    EXPECT_TRUE(victim_ran) << "the victim's process could not be set up or crashed";
    EXPECT_GT(counts->swaps.load(), 0) << "the attacker never swapped";
    EXPECT_GT(counts->saves_tried, 0);
    EXPECT_EQ(counts->writes_through_link, 0);
    EXPECT_EQ(counts->foreign_acls_copied, 0);
    EXPECT_EQ(counts->saves_unaccounted, 0) << "a save said it was done but no file holds it";
    EXPECT_EQ(read_file(target), target_at_start);
    munmap(shared, sizeof(race_counts));
}

INSTANTIATE_TEST_SUITE_P(attacks, person_file_race, testing::ValuesIn(RACE_CASES), case_name);

} // namespace
