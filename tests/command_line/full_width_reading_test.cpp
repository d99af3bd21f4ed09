// A person whose romaji a file holds in full-width letters, as an input
// method types them, has the reading of the same person in ASCII.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(full_width_romaji, gives_the_numbers_of_the_ascii_person)
{
    test_folder folder;
    std::ofstream(folder.path / "persons.DAT", std::ios::binary)
        // Lower case, as the working shows each letter as the tally reads it.
        << from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                         + person_line("赤馬", "太郎", "ａｋａｕｍａ", "ｔａｒｏｕ", 1969, 12, 18),
                     "CP932");
    auto reading = [&](const char *number) {
        return run_program({"--file=" + (folder.path / "persons.DAT").string(), "--reading", number,
                            "--json", "--date=1995-06-01"},
                           {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder.path);
    };
    run_result ascii = reading("1");
    run_result full_width = reading("2");
    ASSERT_EQ(ascii.status, 0) << ascii.error;
    ASSERT_EQ(full_width.status, 0) << full_width.error;
    // The person's number and names as stored; every value, list and text the same.
    std::string as_ascii = replaced(full_width.output, "\"number\": 2", "\"number\": 1");
    as_ascii = replaced(replaced(as_ascii, "ａｋａｕｍａ", "akauma"), "ｔａｒｏｕ", "tarou");
    EXPECT_TRUE(as_ascii == ascii.output) << full_width.output;
    EXPECT_NE(ascii.output.find("\"name_number\": 8"), std::string::npos) << ascii.output;
}

// A double-byte sign in a romaji counts once, as no letter: the working
// names the sign itself beside its 0, not the byte it is counted as.
TEST(full_width_romaji, a_sign_in_the_working_is_shown_as_itself)
{
    test_folder folder;
    std::ofstream(folder.path / "persons.DAT", std::ios::binary)
        << from_utf8(person_line("赤馬", "太郎", "akaーma", "tarou", 1969, 12, 18), "CP932");
    run_result working = run_program({"--file=" + (folder.path / "persons.DAT").string(), "--explain",
                                      "1", "--date=1995-06-01"},
                                     {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, folder.path);
    ASSERT_EQ(working.status, 0) << working.error;
    EXPECT_NE(working.output.find("   a=1 k=2 a=1 ー=0 m=4 a=1\n"), std::string::npos) << working.output;
}

} // namespace
