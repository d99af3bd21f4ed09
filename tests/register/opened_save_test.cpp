// A save works on the person file it opened: a name changed between the
// open and the rename or the write in place is refused, and another user's
// file of several names in a folder others may write is not guessed at.
#include "register/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/person_file_fixture.h"
#include "register/system_reason.h"
#include "support/person_lines.h"

namespace {

// Drives a save through open, replace and close on real files in a scratch directory, in two
// table-driven groups. In the first, the path is made to lead to something else between open and
// replace, and the replace must answer REPLACED_WHILE_CHECKED with the bytes of old file and
// newcomer unchanged. In the second nothing moves after the open: the file's owner and the
// folder's mode decide between SEVERAL_NAMES_OF_ANOTHER_USER and a write that both names show.
constexpr uid_t OTHER_USER = 65534;
const std::string OLD_BYTES = person_line("old", "person", "kept", "whole", 1, 2, 3);
const std::string NEW_BYTES = person_line("new", "person", "saved", "now", 4, 5, 6);
const std::string SWAPPED_IN = "the entry that took the name\n";

enum swap_kind { SWAP_FILE_RENAMED_OVER, SWAP_LINK_EXCHANGED };

struct swap_case {
    const char *name;
    // A second hard link to the file, so that the write in place is tried as well as the rename.
    bool two_names;
    swap_kind swap;
};

const swap_case SWAP_CASES[] = {
    {"one_name_file_renamed_over", false, SWAP_FILE_RENAMED_OVER},
    {"one_name_link_exchanged", false, SWAP_LINK_EXCHANGED},
    {"two_names_file_renamed_over", true, SWAP_FILE_RENAMED_OVER},
    {"two_names_link_exchanged", true, SWAP_LINK_EXCHANGED},
};

class swapped_after_open : public testing::TestWithParam<swap_case> {};

// The name is changed after the open: nothing is renamed onto it and
// nothing written, neither the old file nor what took its name, and no
// temporary or copy stays.
TEST_P(swapped_after_open, is_refused_and_leaves_both_as_they_were)
{
    const swap_case &c = GetParam();
    scratch_directory directory;
    const std::string path = directory.path("numeria.DAT");
    const std::string other = directory.path("other");
    write_file(path, OLD_BYTES);
    if (c.two_names) {
        ASSERT_EQ(link(path.c_str(), directory.path("second").c_str()), 0);
    }
    // Made in every row, though only the link swap points at it, so both swaps leave the same list
    // of names.
    write_file(directory.path("target"), SWAPPED_IN);
    opened_person_file file{};
    ASSERT_EQ(open_person_file_for_save(path.c_str(), &file), 0);
    ASSERT_GE(file.descriptor, 0);

    if (c.swap == SWAP_FILE_RENAMED_OVER) {
        // Moved aside rather than removed, so the old file's bytes can still be read under "other"
        // afterwards.
        ASSERT_EQ(rename(path.c_str(), other.c_str()), 0);
        write_file(path, SWAPPED_IN);
    } else {
        ASSERT_EQ(symlink(directory.path("target").c_str(), other.c_str()), 0);
        // One atomic step puts the link at the path and the old file at "other", the same layout
        // the rename leaves. A save that followed the link would now write into "target".
        ASSERT_EQ(renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0);
    }
    const file_part parts[] = {{NEW_BYTES.data(), NEW_BYTES.size()}};
    EXPECT_EQ(replace_opened_file(&file, parts, 1), REPLACED_WHILE_CHECKED);
    close_person_file_for_save(&file);

    struct stat named {};
    ASSERT_EQ(lstat(path.c_str(), &named), 0);
    // Reading the path follows a link, so the bytes alone could not show whether the entry is
    // still the link; lstat looks at the entry itself.
    EXPECT_EQ(S_ISLNK(named.st_mode), c.swap == SWAP_LINK_EXCHANGED);
    EXPECT_EQ(read_file(path), SWAPPED_IN);
    EXPECT_EQ(read_file(directory.path("target")), SWAPPED_IN);
    EXPECT_EQ(read_file(other), OLD_BYTES);
    std::vector<std::string> names{"numeria.DAT", "other", "target"};
    // Index 2 keeps the list in order: numeria.DAT, other, second, target. A temporary left behind
    // would be one name too many.
    if (c.two_names)
        names.insert(names.begin() + 2, "second");
    EXPECT_EQ(directory.names(), names);
}

INSTANTIATE_TEST_SUITE_P(names, swapped_after_open, testing::ValuesIn(SWAP_CASES),
                         [](const testing::TestParamInfo<swap_case> &info) {
                             return std::string(info.param.name);
                         });

struct several_names_case {
    const char *name;
    bool others_file;
    // Write permission for the group is enough to refuse another user's file: 0770 is refused as
    // 0777 is, while 0755 is not.
    mode_t folder_mode;
    int expected;
};

const several_names_case SEVERAL_NAMES_CASES[] = {
    {"others_file_in_a_folder_anyone_writes", true, 0777, SEVERAL_NAMES_OF_ANOTHER_USER},
    {"others_file_in_a_group_folder", true, 0770, SEVERAL_NAMES_OF_ANOTHER_USER},
    {"others_file_in_a_folder_only_its_owner_writes", true, 0755, 0},
    {"own_file_in_a_folder_anyone_writes", false, 0777, 0},
};

// Sorted because readdir promises no order. A folder that cannot be opened gives an empty list,
// which fails the comparison with the two expected names.
std::vector<std::string> names_in(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *listing = opendir(folder.c_str());
    if (listing == nullptr)
        return names;
    while (const dirent *entry = readdir(listing))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

class several_names : public testing::TestWithParam<several_names_case> {};

// Another user's file of several names where others may write is refused
// with its reason and stays as it was; elsewhere, or the user's own, it is
// written in place and keeps its names.
TEST_P(several_names, is_written_in_place_only_where_no_name_could_be_anybodys)
{
    const several_names_case &c = GetParam();
    // Only the rows that give the file away need root; the row with the user's own file runs for
    // anyone.
    if (c.others_file && geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    scratch_directory directory;
    const std::string folder = directory.path("shared");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/numeria.DAT";
    write_file(path, OLD_BYTES);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    // Both names share one inode, so the chown below, made through one name, changes the owner for
    // both.
    ASSERT_EQ(link(path.c_str(), (folder + "/backup").c_str()), 0);
    if (c.others_file) {
        ASSERT_EQ(chown(path.c_str(), OTHER_USER, OTHER_USER), 0);
    }
    // mkdir's mode is cut by the umask and chmod's is not, so the row's exact mode is set here.
    ASSERT_EQ(chmod(folder.c_str(), c.folder_mode), 0);

    opened_person_file file{};
    ASSERT_EQ(open_person_file_for_save(path.c_str(), &file), 0);
    const file_part parts[] = {{NEW_BYTES.data(), NEW_BYTES.size()}};
    EXPECT_EQ(replace_opened_file(&file, parts, 1), c.expected);
    close_person_file_for_save(&file);

    const std::string &kept = c.expected == 0 ? NEW_BYTES : OLD_BYTES;
    EXPECT_EQ(read_file(path), kept);
    EXPECT_EQ(read_file(folder + "/backup"), kept);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"backup", "numeria.DAT"}));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // Two separate files with equal bytes would pass the checks above; a count of 2 shows the
    // names still share one file.
    EXPECT_EQ(status.st_nlink, 2u);
}

INSTANTIATE_TEST_SUITE_P(folders, several_names, testing::ValuesIn(SEVERAL_NAMES_CASES),
                         [](const testing::TestParamInfo<several_names_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
