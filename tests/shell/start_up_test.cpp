#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "register/person_table.h"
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

TEST(StartUpMessage, ExistingFileIsAnnouncedAndLoaded)
{
    char directory[] = "/tmp/numeria-start-up-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    std::string path = std::string(directory) + "/numeria.DAT";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\r\n", file);
    std::fclose(file);
    person_count = 0;

    capture_reset();
    announce_and_load_person_file(path.c_str());
    EXPECT_EQ(captured_output(), "DATAFILE(\033[33m" + path + "\033[37m)を読み込みます\n");
    EXPECT_EQ(person_count, 1);
    EXPECT_STREQ(person_table.family_romaji[0], "akauma");

    unlink(path.c_str());
    rmdir(directory);
}

} // namespace
