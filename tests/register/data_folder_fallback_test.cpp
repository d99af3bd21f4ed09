// The user's data folder takes the recovery file that cannot go beside the
// person file, only when it is the user's own and nobody else may write it.
#include "register/recovery_file.h"

#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "register/data_folder.h"
#include "register/person_file_fixture.h"
#include "register/person_table.h"
#include "support/capture_stream.h"

namespace {

const person_record EXAMPLE{"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18};

struct data_folder_case {
    const char *name;
    mode_t mode;
    bool others_folder;
    bool written;
};

const data_folder_case DATA_FOLDER_CASES[] = {
    {"private_and_the_users", 0700, false, true},
    {"writable_by_anyone", 0777, false, false},
    {"writable_by_the_group", 0770, false, false},
    {"of_another_user", 0755, true, false},
};

class data_folder_fallback : public testing::TestWithParam<data_folder_case> {
protected:
    void SetUp() override
    {
        clear_person_table();
        capture_reset();
        recovery_file = {};
        data_folder[0] = '\0';
    }
    void TearDown() override
    {
        recovery_file = {};
        user_data_folder[0] = '\0';
    }
    scratch_directory directory;
};

// Where the recovery file cannot go beside the person file, the data folder
// takes it only when it is the user's and nobody else may write it.
TEST_P(data_folder_fallback, takes_the_persons_only_when_it_is_the_users_own)
{
    const data_folder_case &c = GetParam();
    if (c.others_folder && geteuid() != 0)
        GTEST_SKIP() << "needs root to make a folder of another user";
    const std::string data = directory.path("data");
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    ASSERT_EQ(chmod(data.c_str(), c.mode), 0);
    if (c.others_folder) {
        ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
    }
    std::snprintf(user_data_folder, sizeof user_data_folder, "%s", data.c_str());
    // A folder that is not there: nothing can be written beside the file.
    const std::string path = directory.path("missing/numeria.DAT");
    set_recovery_target(path.c_str());
    store_person(0, EXAMPLE);
    person_count = 1;
    person_table_changes |= CHANGED_BY_REGISTRATION;
    ASSERT_NE(keep_table_in_recovery_file(), nullptr);
    EXPECT_EQ(recovery_file_exists(), c.written);
    DIR *listing = opendir(data.c_str());
    ASSERT_NE(listing, nullptr);
    int entries = 0;
    while (const dirent *entry = readdir(listing))
        entries += entry->d_name[0] != '.';
    closedir(listing);
    EXPECT_EQ(entries, c.written ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(folders, data_folder_fallback, testing::ValuesIn(DATA_FOLDER_CASES),
                         [](const testing::TestParamInfo<data_folder_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
