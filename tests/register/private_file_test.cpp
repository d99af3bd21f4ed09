// The files made and read beside the person file: an entry that stands at a
// name already, whatever it is and whoever put it there, is never written
// through, and only the user's own files are read.
#include "register/private_file.h"

#include <cerrno>
#include <fcntl.h>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "register/person_file_fixture.h"
#include "register/system_reason.h"
#include "support/person_lines.h"

namespace {

// Serves as both user and group id for entries given away with chown or lchown. Those cases are
// skipped unless the test runs as root, since an ordinary user cannot give files away.
constexpr uid_t OTHER_USER = 65534;

enum planted_kind { PLANT_NOTHING, PLANT_FILE, PLANT_LINK, PLANT_DANGLING_LINK, PLANT_FIFO, PLANT_FOLDER };

// Puts an entry of the kind at name in the directory; a link leads to
// "target" there, which exists only for PLANT_LINK.
void plant(const scratch_directory &directory, const std::string &name, planted_kind kind)
{
    const std::string path = directory.path(name);
    switch (kind) {
    case PLANT_NOTHING:
        break;
    case PLANT_FILE:
        write_file(path, "planted\n");
        break;
    case PLANT_LINK:
        write_file(directory.path("target"), "target\n");
        // The link text is relative, so it leads to the "target" beside the link. A failed ASSERT
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(symlink("target", path.c_str()), 0);
        break;
    case PLANT_DANGLING_LINK:
        ASSERT_EQ(symlink("target", path.c_str()), 0);
        break;
    case PLANT_FIFO:
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
        break;
    case PLANT_FOLDER:
        ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
        break;
    }
}

struct planted_case {
    const char *name;
    planted_kind kind;
    friend void PrintTo(const planted_case &c, std::ostream *os) { *os << c.name; }
};

const planted_case PLANTED_CASES[] = {
    {"file", PLANT_FILE},     {"link", PLANT_LINK},     {"dangling_link", PLANT_DANGLING_LINK},
    {"fifo", PLANT_FIFO},     {"folder", PLANT_FOLDER},
};

std::string case_name(const testing::TestParamInfo<planted_case> &info)
{
    return info.param.name;
}

class create_over_planted : public testing::TestWithParam<planted_case> {};

// A name is free only when creating it exclusively succeeds: nothing that
// stands there is opened, and a link's target is neither made nor changed.
TEST_P(create_over_planted, is_refused_and_leaves_every_entry_as_it_was)
{
    scratch_directory directory;
    plant(directory, "numeria.DAT.save", GetParam().kind);
    // The path is absolute, so AT_FDCWD has no effect on where the file is looked for.
    int descriptor = create_private_file(AT_FDCWD, directory.path("numeria.DAT.save").c_str());
    EXPECT_EQ(descriptor, -1);
    // All five kinds must give EEXIST, the dangling link included: exclusive creation does not
    // follow a link in the last part of the path.
    EXPECT_EQ(errno, EEXIST);
    if (descriptor >= 0)
        close(descriptor);
    if (GetParam().kind == PLANT_LINK) {
        EXPECT_EQ(read_file(directory.path("target")), "target\n");
    }
    // Creating without the exclusive flag would follow the link and make "target", which this
    // check would show.
    if (GetParam().kind == PLANT_DANGLING_LINK) {
        EXPECT_NE(access(directory.path("target").c_str(), F_OK), 0);
    }
    if (GetParam().kind == PLANT_FILE) {
        EXPECT_EQ(read_file(directory.path("numeria.DAT.save")), "planted\n");
    }
}

INSTANTIATE_TEST_SUITE_P(entries, create_over_planted, testing::ValuesIn(PLANTED_CASES), case_name);

TEST(private_file, is_made_0600_in_the_open_call_whatever_the_umask)
{
    scratch_directory directory;
    // A mask of 0 hides nothing: if the call asked for 0666, the file would show 0666. The mask is
    // restored before the assertions, which may end the test early.
    mode_t old_mask = umask(0);
    int descriptor = create_private_file(AT_FDCWD, directory.path("new").c_str());
    umask(old_mask);
    ASSERT_GE(descriptor, 0);
    struct stat status {};
    // The mode is read from the open descriptor, so it belongs to the file just created and not to
    // whatever stands at the path.
    ASSERT_EQ(fstat(descriptor, &status), 0);
    close(descriptor);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST(private_file, a_random_name_is_new_each_time_and_of_its_pattern)
{
    scratch_directory directory;
    int folder = open(directory.root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    std::set<std::string> names;
    for (int round = 0; round < 20; ++round) {
        // The name needs 11 characters for the prefix, 8 random ones, 4 for ".tmp" and the closing
        // zero, 24 bytes in all.
        char name[64];
        int descriptor = create_randomly_named_file(folder, nullptr, ".numeria-1-", ".tmp", name,
                                                    sizeof name);
        ASSERT_GE(descriptor, 0);
        // Only the descriptor is closed. The file stays, so names from earlier rounds remain taken
        // in the folder.
        close(descriptor);
        EXPECT_TRUE(std::regex_match(name, std::regex("\\.numeria-1-[A-Za-z0-9]{8}\\.tmp"))) << name;
        names.insert(name);
    }
    close(folder);
    // The set drops duplicates, so a size of 20 means that no name came twice.
    EXPECT_EQ(names.size(), 20u);
}

struct own_file_case {
    const char *name;
    planted_kind kind;
    mode_t mode;       // for PLANT_FILE
    bool other_owner;  // for PLANT_FILE; needs root
    // Holds either a system errno, such as ELOOP or ENOENT, or one of the program's own codes,
    // such as NOT_A_REGULAR_FILE.
    int reason;        // 0: opened
    friend void PrintTo(const own_file_case &c, std::ostream *os) { *os << c.name; }
};

// Others may read but not write: 0644 opens, while 0620 and 0602 are refused. The same 0644 is
// refused under another owner, so ownership is judged apart from the mode. A link fails with ELOOP
// even when it leads to the user's own file.
const own_file_case OWN_FILE_CASES[] = {
    {"own_private_file", PLANT_FILE, 0600, false, 0},
    {"own_file_others_read", PLANT_FILE, 0644, false, 0},
    {"group_writable", PLANT_FILE, 0620, false, WRITABLE_BY_OTHERS},
    {"world_writable", PLANT_FILE, 0602, false, WRITABLE_BY_OTHERS},
    {"other_users_file", PLANT_FILE, 0644, true, NOT_THE_USERS_FILE},
    {"link_to_own_file", PLANT_LINK, 0, false, ELOOP},
    {"fifo", PLANT_FIFO, 0, false, NOT_A_REGULAR_FILE},
    {"folder", PLANT_FOLDER, 0, false, EISDIR},
    {"nothing", PLANT_NOTHING, 0, false, ENOENT},
};

class open_own : public testing::TestWithParam<own_file_case> {};

// Checked on the descriptor that is read; a FIFO does not make it wait.
TEST_P(open_own, reads_only_a_regular_file_of_the_users_that_others_cannot_write)
{
    const own_file_case &c = GetParam();
    if (c.other_owner && geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    scratch_directory directory;
    plant(directory, "numeria.DAT.save", c.kind);
    const std::string path = directory.path("numeria.DAT.save");
    if (c.kind == PLANT_FILE) {
        // Set explicitly, because the mode of a newly written file depends on the umask.
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        if (c.other_owner) {
            ASSERT_EQ(chown(path.c_str(), OTHER_USER, OTHER_USER), 0);
        }
    }
    // A value that no case expects, so the test notices if the call leaves the reason unset.
    // Success must write 0 as well.
    int reason = -100;
    // Opening a FIFO for reading normally blocks until a writer appears; this one has no writer,
    // so a blocking open would hang the test here.
    int descriptor = open_own_file(AT_FDCWD, path.c_str(), &reason);
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(descriptor >= 0, c.reason == 0);
    if (descriptor >= 0)
        close(descriptor);
}

INSTANTIATE_TEST_SUITE_P(entries, open_own, testing::ValuesIn(OWN_FILE_CASES),
                         [](const testing::TestParamInfo<own_file_case> &info) {
                             return std::string(info.param.name);
                         });

struct link_rule_case {
    const char *name;
    mode_t folder_mode;
    bool others_link;
    bool followed;
    friend void PrintTo(const link_rule_case &c, std::ostream *os) { *os << c.name; }
};

// Two facts decide: who owns the link and who may write in its folder. The user's own link is
// followed even in a shared sticky folder. Another user's link is refused under 01777 and 0770,
// but followed under 0755, where only the folder's owner, here the user, can add entries.
const link_rule_case LINK_RULE_CASES[] = {
    {"own_link_in_private_folder", 0700, false, true},
    {"own_link_in_sticky_shared_folder", 01777, false, true},
    {"others_link_in_sticky_shared_folder", 01777, true, false},
    {"others_link_in_group_folder", 0770, true, false},
    {"others_link_in_folder_only_its_owner_writes", 0755, true, true},
};

class person_file_link : public testing::TestWithParam<link_rule_case> {};

// The user may keep the person file behind a link; where others may write,
// only a link of the user's own is followed, to read or to look at.
TEST_P(person_file_link, is_followed_only_where_nobody_else_could_have_put_it)
{
    const link_rule_case &c = GetParam();
    if (c.others_link && geteuid() != 0)
        GTEST_SKIP() << "needs root to make a link of another user";
    scratch_directory directory;
    ASSERT_EQ(mkdir(directory.path("shared").c_str(), 0700), 0);
    // The target is the user's own regular file in every case, so a refusal can come only from the
    // link and its folder.
    write_file(directory.path("secret"), person_line("secret", "lines", "of", "victim", 1, 2, 3));
    const std::string link = directory.path("shared/numeria.DAT");
    ASSERT_EQ(symlink(directory.path("secret").c_str(), link.c_str()), 0);
    if (c.others_link) {
        // lchown changes the owner of the link itself; chown would follow it and give away the
        // target.
        ASSERT_EQ(lchown(link.c_str(), OTHER_USER, OTHER_USER), 0);
    }
    // The final mode is set last and with chmod, because mkdir filters its mode through the umask,
    // which could strip the write bits the shared cases depend on.
    ASSERT_EQ(chmod(directory.path("shared").c_str(), c.folder_mode), 0);

    int reason = -100;
    int descriptor = open_person_file(link.c_str(), &reason);
    EXPECT_EQ(descriptor >= 0, c.followed);
    EXPECT_EQ(reason, c.followed ? 0 : FOREIGN_LINK);
    if (descriptor >= 0)
        close(descriptor);

    int folder = open(directory.path("shared").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    struct stat status {};
    // The status lookup must reach the same verdict as the open above, though it starts from a
    // folder descriptor and returns the reason directly.
    EXPECT_EQ(person_file_status(folder, "numeria.DAT", &status), c.followed ? 0 : FOREIGN_LINK);
    if (c.followed) {
        // A followed link must be described by its target: the link itself would not count as a
        // regular file.
        EXPECT_TRUE(S_ISREG(status.st_mode));
    }
    close(folder);
}

INSTANTIATE_TEST_SUITE_P(folders, person_file_link, testing::ValuesIn(LINK_RULE_CASES),
                         [](const testing::TestParamInfo<link_rule_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
