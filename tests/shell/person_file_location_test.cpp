/*
 * Checks where the person file is looked for and how its folder comes to exist. The first tests
 * cover the path beside the program and the program's own path; the rest use a fixture that points
 * HOME at a temporary folder and clears the variables, so a result depends on what the test sets.
 * There, find stores the path in the fixture and returns the source of the choice.
 * make_data_folder takes no argument and acts on the choice made by the find before it, so that
 * order matters.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "register/data_folder.h"
#include "shell/person_file_location.h"

namespace {

struct path_case {
    const char *program;
    const char *person_file;
    friend void PrintTo(const path_case &c, std::ostream *os) { *os << c.program; }
};

// A row gives a program path and the data file expected in the same folder.
class PersonFilePath : public ::testing::TestWithParam<path_case> {};

TEST_P(PersonFilePath, LiesBesideTheProgram)
{
    char path[PATH_MAX];
    ASSERT_TRUE(person_file_path_for(GetParam().program, path, sizeof path));
    EXPECT_STREQ(path, GetParam().person_file);
}

// An ending of three characters is replaced, as in "n.tar.gz1", which gives "n.tar.DAT". The two
// characters of ".v2" stay and ".DAT" is added after them. The dot in "/home/a.b/numeria" belongs
// to a folder, so it does not count as an ending.
INSTANTIATE_TEST_SUITE_P(Names, PersonFilePath,
                         ::testing::Values(path_case{"A:\\NUMERIA\\NUMERIA.EXE", "A:\\NUMERIA\\NUMERIA.DAT"},
                                           path_case{"/opt/numeria/numeria.exe", "/opt/numeria/numeria.DAT"},
                                           path_case{"/usr/local/bin/numeria", "/usr/local/bin/numeria.DAT"},
                                           path_case{"/home/a.b/numeria", "/home/a.b/numeria.DAT"},
                                           path_case{"/x/numeria.v2", "/x/numeria.v2.DAT"},
                                           path_case{"/x/n.tar.gz1", "/x/n.tar.DAT"}));

TEST(PersonFilePathLimits, TooLongForTheBufferIsNoPath)
{
    char path[16];
    EXPECT_FALSE(person_file_path_for("/abc/defghijkl", path, sizeof path)); // 14 + 4 bytes
    // The array was not initialised, so the empty string shows that a refusal still writes a
    // terminated result.
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(person_file_path_for("/abc/defghij", path, sizeof path)); // no room for the zero byte
    // The longest name that fits: 11 bytes, 4 for ".DAT" and the zero byte fill the 16 exactly.
    EXPECT_TRUE(person_file_path_for("/abc/defghi", path, sizeof path));
    EXPECT_STREQ(path, "/abc/defghi.DAT");
}

TEST(ProgramPath, IsTheRunningExecutableWhateverArgumentZeroSays)
{
    char path[PATH_MAX];
    ASSERT_TRUE(find_program_path("elsewhere/bogus", path, sizeof path));
    char expected[PATH_MAX];
    // realpath follows the /proc link to the executable's resolved name, which is what the
    // function must return in spite of the bogus argument.
    ASSERT_NE(realpath("/proc/self/exe", expected), nullptr);
    EXPECT_STREQ(path, expected);
}

// Each test gets a folder of its own as HOME, and the variables the rule
// reads start unset.
class person_file_rule : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique letters over the six X's, so this has to be an array that can
        // be changed, not a pointer to a literal.
        char pattern[] = "/tmp/numeria-location-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        setenv("HOME", folder.c_str(), 1);
        unsetenv("NUMERIA_FILE");
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        // The environment belongs to the whole process, so a value left here would reach the tests
        // that run after this one.
        unsetenv("NUMERIA_FILE");
        unsetenv("XDG_DATA_HOME");
    }
    person_file_source find(const char *file_option)
    {
        return find_person_file(file_option, "numeria", path, sizeof path);
    }
    std::string folder;
    char path[PATH_MAX];
};

struct data_home_case {
    const char *name;
    const char *xdg_data_home;  // null: unset; "@" stands for the test's folder
    const char *below_folder;
    friend void PrintTo(const data_home_case &c, std::ostream *os) { *os << c.name; }
};

const data_home_case DATA_HOME_CASES[] = {
    {"unset", nullptr, "/.local/share/numeria/numeria.DAT"},
    {"empty", "", "/.local/share/numeria/numeria.DAT"},
    {"relative_is_ignored", "data", "/.local/share/numeria/numeria.DAT"},
    {"absolute", "@/data", "/data/numeria/numeria.DAT"},
};

// Adds just the parameter to the fixture. TestWithParam would bring in a second testing::Test base
// beside the one from person_file_rule.
class data_folder_default : public person_file_rule,
                            public testing::WithParamInterface<data_home_case> {};

TEST_P(data_folder_default, follows_xdg_data_home_when_it_is_absolute)
{
    if (const char *value = GetParam().xdg_data_home) {
        std::string set = value;
        // The folder's name is not known until SetUp has run, so the table can't hold it: "@/data"
        // becomes the folder's path followed by "/data".
        if (set.rfind('@', 0) == 0)
            set = folder + set.substr(1);
        setenv("XDG_DATA_HOME", set.c_str(), 1);
    }
    ASSERT_EQ(find(nullptr), IN_DATA_FOLDER);
    EXPECT_EQ(path, folder + GetParam().below_folder);
}

INSTANTIATE_TEST_SUITE_P(person_file_location, data_folder_default,
                         testing::ValuesIn(DATA_HOME_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(person_file_rule, an_empty_numeria_file_is_as_if_unset)
{
    setenv("NUMERIA_FILE", "", 1);
    EXPECT_EQ(find(nullptr), IN_DATA_FOLDER);
}

TEST_F(person_file_rule, a_name_too_long_for_the_path_is_refused)
{
    // With the slash this is PATH_MAX + 1 characters, too long for the fixture's path even before
    // a zero byte.
    const std::string long_name = "/" + std::string(PATH_MAX, 'x');
    EXPECT_EQ(find(long_name.c_str()), NAMED_PATH_TOO_LONG);
    EXPECT_STREQ(path, "");
    setenv("NUMERIA_FILE", long_name.c_str(), 1);
    // A name from the variable is refused in the same way; it does not fall back to the data
    // folder.
    EXPECT_EQ(find(nullptr), NAMED_PATH_TOO_LONG);
}

mode_t mode_of(const std::string &path)
{
    struct stat status {};
    // ASSERT_EQ returns without a value and so can't be used in a function that returns one. When
    // stat fails, the zeroed status makes the result 0.
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    // Drops the file type and keeps the permission, set-id and sticky bits.
    return status.st_mode & 07777;
}

TEST_F(person_file_rule, the_data_folder_and_its_missing_parents_are_made_private)
{
    ASSERT_EQ(mkdir((folder + "/.local").c_str(), 0755), 0);
    // mkdir's mode is reduced by the umask; chmod sets exactly 0755, so the later comparison holds
    // under any umask.
    ASSERT_EQ(chmod((folder + "/.local").c_str(), 0755), 0);
    ASSERT_EQ(find(nullptr), IN_DATA_FOLDER);
    ASSERT_EQ(make_data_folder(), 0);
    EXPECT_EQ(mode_of(folder + "/.local"), 0755u) << "an existing folder keeps its mode";
    EXPECT_EQ(mode_of(folder + "/.local/share"), 0700u);
    EXPECT_EQ(mode_of(folder + "/.local/share/numeria"), 0700u);
    EXPECT_EQ(make_data_folder(), 0) << "a second save finds the folder made";
}

TEST_F(person_file_rule, no_folder_is_made_for_a_named_file)
{
    // The parent "new" does not exist. make_data_folder still reports success, and neither that
    // parent nor the default folder appears.
    const std::string named = folder + "/new/persons.DAT";
    ASSERT_EQ(find(named.c_str()), FROM_OPTION);
    EXPECT_EQ(make_data_folder(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "/new"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/.local"));
}

TEST_F(person_file_rule, a_folder_that_cannot_be_made_gives_its_reason)
{
    // A file where a parent folder should be stops even a user who may write anywhere.
    std::FILE *file = std::fopen((folder + "/data").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    setenv("XDG_DATA_HOME", (folder + "/data/deeper").c_str(), 1);
    // Choosing the location succeeds although "data" is a file; the obstacle shows up when the
    // folder is to be made.
    ASSERT_EQ(find(nullptr), IN_DATA_FOLDER);
    // The result is the error number itself, with 0 for success.
    EXPECT_EQ(make_data_folder(), ENOTDIR);
}

} // namespace
