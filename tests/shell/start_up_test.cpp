/*
 * Compares, byte for byte, the one line announce_and_load_person_file writes for a missing, an
 * empty and an existing path, and for the existing one checks that the person reaches the global
 * table. The capture is shared state, so each test resets it first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "register/person_table.h"
#include "shell/start_up.h"
#include "support/capture_stream.h"
#include "support/person_lines.h"

namespace {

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
    // mkdtemp writes the final name over the X characters, so the template must be a writable
    // array.
    ASSERT_NE(mkdtemp(directory), nullptr);
    std::string path = std::string(directory) + "/numeria.DAT";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18).c_str(), file);
    // Closing flushes the buffered line, which the loader could otherwise miss.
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
