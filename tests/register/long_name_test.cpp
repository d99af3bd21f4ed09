// Person file names up to the folder's limit (NAME_MAX): the lock, the
// copy of a file of several names and the recovery files beside it get
// names that fit.
#include "register/fitting_name.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "register/data_folder.h"
#include "register/person_file.h"
#include "register/person_file_fixture.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "support/capture_stream.h"
#include "support/person_lines.h"

namespace {

const person_record EXAMPLE{"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18};
// "あ" in UTF-8, as a host file name holds it.
const std::string HIRAGANA_A = "\xE3\x81\x82";

std::string repeated(const std::string &piece, std::size_t times)
{
    std::string text;
    for (std::size_t index = 0; index < times; ++index)
        text += piece;
    return text;
}

bool is_whole_utf8(const std::string &text)
{
    for (std::size_t at = 0; at < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t next = 1; next < length; ++next)
            if ((static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

struct name_case {
    const char *name;
    std::string person_file_name;
    friend void PrintTo(const name_case &c, std::ostream *os) { *os << c.name; }
};

const name_case NAME_CASES[] = {
    {"short", "numeria.DAT"},
    {"of_254_bytes", repeated("n", 250) + ".DAT"},
    {"at_the_limit", repeated("n", NAME_MAX - 4) + ".DAT"},
    {"of_utf8_characters", repeated(HIRAGANA_A, 83) + ".DAT"},
};

std::string case_name(const testing::TestParamInfo<name_case> &info)
{
    return info.param.name;
}

class long_name : public testing::TestWithParam<name_case> {
protected:
    void SetUp() override
    {
        clear_person_table();
        capture_reset();
        recovery_file = {};
        data_folder[0] = '\0';
        user_data_folder[0] = '\0';
    }
    void TearDown() override { recovery_file = {}; }
    scratch_directory directory;
};

// A new person file of the name saves, and saves again over itself.
TEST_P(long_name, saves_a_new_file_and_over_it)
{
    const std::string path = directory.path(GetParam().person_file_name);
    store_person(0, EXAMPLE);
    person_count = 1;
    person_table_changes |= CHANGED_BY_REGISTRATION;
    ASSERT_EQ(save_person_file(path.c_str()), SAVE_DONE) << captured_output();
    EXPECT_EQ(read_file(path), person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
    store_person(1, EXAMPLE);
    person_count = 2;
    person_table_changes |= CHANGED_BY_REGISTRATION;
    ASSERT_EQ(save_person_file(path.c_str()), SAVE_DONE) << captured_output();
    EXPECT_EQ(directory.names(), std::vector<std::string>{GetParam().person_file_name});
}

// A file of two names is written in place, after a copy beside it.
TEST_P(long_name, writes_a_file_of_two_names_in_place)
{
    const std::string path = directory.path(GetParam().person_file_name);
    write_file(path, person_line("old", "person", "kept", "whole", 1, 2, 3));
    ASSERT_EQ(link(path.c_str(), directory.path("second").c_str()), 0);
    load_person_file(path.c_str());
    store_person(0, EXAMPLE);
    person_table_changes |= CHANGED_BY_REGISTRATION;
    ASSERT_EQ(save_person_file(path.c_str()), SAVE_DONE) << captured_output();
    EXPECT_EQ(read_file(directory.path("second")),
              person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
    std::vector<std::string> names{GetParam().person_file_name, "second"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(directory.names(), names);
}

// The unsaved persons go to a recovery file beside it, which the next start
// finds; its name fits and names the person file's start.
TEST_P(long_name, keeps_unsaved_persons_in_a_recovery_file_found_again)
{
    const std::string name = GetParam().person_file_name;
    const std::string path = directory.path(name);
    set_recovery_target(path.c_str());
    store_person(0, EXAMPLE);
    person_count = 1;
    person_table_changes |= CHANGED_BY_REGISTRATION;
    ASSERT_NE(keep_table_in_recovery_file(), nullptr);
    ASSERT_TRUE(recovery_file_exists());
    std::string found = recovery_file.path;
    ASSERT_EQ(found.rfind(directory.root + "/", 0), 0u) << found;
    std::string found_name = found.substr(directory.root.size() + 1);
    EXPECT_LE(found_name.size(), static_cast<std::size_t>(NAME_MAX));
    EXPECT_TRUE(is_whole_utf8(found_name)) << found_name;
    EXPECT_EQ(found_name.compare(0, 8, name, 0, 8), 0) << found_name;
    EXPECT_NE(read_file(found).find("akauma"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(names, long_name, testing::ValuesIn(NAME_CASES), case_name);

struct fitting_case {
    const char *name;
    std::string first;
    std::string second;  // differs from first only past where a cut falls
    const char *suffix;
    std::size_t room;
};

const fitting_case FITTING_CASES[] = {
    {"ascii_lock", repeated("n", 250) + "A.DAT", repeated("n", 250) + "B.DAT", ".lock", 0},
    {"utf8_copy", repeated(HIRAGANA_A, 83) + "A", repeated(HIRAGANA_A, 83) + "B", ".numeria-copy-", 8},
    {"utf8_recovery", repeated(HIRAGANA_A, 80) + "A.DAT", repeated(HIRAGANA_A, 80) + "B.DAT", "", 22},
};

class fitting : public testing::TestWithParam<fitting_case> {};

// A name too long keeps the suffix and room within the limit, is cut on a
// character's edge, and tells apart names that differ only past the cut.
TEST_P(fitting, keeps_names_apart_within_the_limit)
{
    const fitting_case &c = GetParam();
    char first[NAME_MAX + 1];
    char second[NAME_MAX + 1];
    fitting_name(c.first.c_str(), c.suffix, c.room, first, sizeof first);
    fitting_name(c.second.c_str(), c.suffix, c.room, second, sizeof second);
    std::string fitted = first;
    EXPECT_LE(fitted.size() + c.room, static_cast<std::size_t>(NAME_MAX));
    EXPECT_EQ(fitted.compare(fitted.size() - std::strlen(c.suffix), std::string::npos, c.suffix), 0);
    EXPECT_TRUE(is_whole_utf8(fitted)) << fitted;
    EXPECT_NE(fitted, std::string(second));
    EXPECT_EQ(fitted.compare(0, 16, c.first, 0, 16), 0);
}

INSTANTIATE_TEST_SUITE_P(names, fitting, testing::ValuesIn(FITTING_CASES),
                         [](const testing::TestParamInfo<fitting_case> &info) {
                             return std::string(info.param.name);
                         });

// A name that fits with its suffix stays as it is.
TEST(fitting_name, leaves_a_name_that_fits_as_it_is)
{
    char fitted[NAME_MAX + 1];
    fitting_name("numeria.DAT", ".lock", 0, fitted, sizeof fitted);
    EXPECT_STREQ(fitted, "numeria.DAT.lock");
    const std::string longest = repeated("n", NAME_MAX - 5);
    fitting_name(longest.c_str(), ".lock", 0, fitted, sizeof fitted);
    EXPECT_EQ(std::string(fitted), longest + ".lock");
}

} // namespace
