#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shell/start_up.h"
#include "support/capture_stream.h"

namespace {

struct path_case {
    const char *program;
    const char *person_file;
};

class PersonFilePath : public ::testing::TestWithParam<path_case> {};

TEST_P(PersonFilePath, LiesBesideTheProgram)
{
    char path[PATH_MAX];
    ASSERT_TRUE(person_file_path_for(GetParam().program, path, sizeof path));
    EXPECT_STREQ(path, GetParam().person_file);
}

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
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(person_file_path_for("/abc/defghij", path, sizeof path)); // no room for the zero byte
    EXPECT_TRUE(person_file_path_for("/abc/defghi", path, sizeof path));
    EXPECT_STREQ(path, "/abc/defghi.DAT");
}

TEST(ProgramPath, IsTheRunningExecutableWhateverArgumentZeroSays)
{
    char path[PATH_MAX];
    ASSERT_TRUE(find_program_path("elsewhere/bogus", path, sizeof path));
    char expected[PATH_MAX];
    ASSERT_NE(realpath("/proc/self/exe", expected), nullptr);
    EXPECT_STREQ(path, expected);
}

TEST(StartUpMessage, MissingFileIsReportedWithThePathInYellow)
{
    capture_reset();
    announce_and_load_person_file("/nowhere/numeria.DAT");
    EXPECT_EQ(captured_output(), "DATAFILE(\033[33m/nowhere/numeria.DAT\033[37m)が見つかりません\n");
}

TEST(StartUpMessage, NoPathAtAllIsAMissingFile)
{
    capture_reset();
    announce_and_load_person_file("");
    EXPECT_EQ(captured_output(), "DATAFILE(\033[33m\033[37m)が見つかりません\n");
}

} // namespace
