// The longest person the writer can be given must still fit its line
// buffer whole: a line cut short loses its CR LF, and the next person's
// line then runs into it in the file.
#include "register/person_line.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "register/person_table.h"

namespace {

// Every name full to its last byte and every number at its widest.
person widest_person(std::int32_t number)
{
    person who{};
    std::memset(who.family_kanji, 'a', KANJI_NAME_BYTES - 1);
    std::memset(who.given_kanji, 'b', KANJI_NAME_BYTES - 1);
    std::memset(who.family_romaji, 'c', ROMAJI_NAME_BYTES - 1);
    std::memset(who.given_romaji, 'd', ROMAJI_NAME_BYTES - 1);
    who.birth_year = number;
    who.birth_month = number;
    who.birth_day = number;
    return who;
}

class widest_line : public testing::TestWithParam<std::int32_t> {};

TEST_P(widest_line, fits_whole_with_its_line_end_and_reads_back)
{
    person who = widest_person(GetParam());
    char line[PERSON_LINE_MAX_BYTES + 1];
    std::size_t length = format_person_line(who, line, sizeof line);
    ASSERT_GE(length, 2U);
    EXPECT_EQ(std::strlen(line), length);
    EXPECT_EQ(std::string(line + length - 2), "\r\n");

    person back;
    parse_person_line(line, length - 2, back);
    EXPECT_EQ(std::memcmp(&back, &who, sizeof who), 0) << line;
}

INSTANTIATE_TEST_SUITE_P(numbers, widest_line,
                         testing::Values(std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), 0));

} // namespace
