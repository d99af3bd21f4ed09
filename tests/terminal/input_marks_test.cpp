// The joining of kana and marks as its callers rely on it; the line
// editor's tests show it on the line as typed and pasted.
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "terminal/input_marks.h"

namespace {

struct mark_case {
    const char *name;
    std::string character;  // Shift-JIS
    std::uint32_t unheld;
    kana_mark mark;
    friend void PrintTo(const mark_case &c, std::ostream *os) { *os << c.name; }
};

class marks : public testing::TestWithParam<mark_case> {};

TEST_P(marks, are_told_by_code_point_or_by_their_spacing_form)
{
    const mark_case &c = GetParam();
    const auto *bytes = reinterpret_cast<const unsigned char *>(c.character.data());
    EXPECT_EQ(kana_mark_of(bytes, c.character.size(), c.unheld), c.mark);
}

INSTANTIATE_TEST_SUITE_P(
    table, marks,
    testing::Values(mark_case{"combining_voiced", "〓", 0x3099, KANA_MARK_VOICED},
                    mark_case{"combining_semi_voiced", "〓", 0x309A, KANA_MARK_SEMI_VOICED},
                    mark_case{"spacing_voiced", "゛", 0, KANA_MARK_VOICED},
                    mark_case{"spacing_semi_voiced", "゜", 0, KANA_MARK_SEMI_VOICED},
                    mark_case{"half_width_voiced_is_the_half_width_kanas_own", "\xDE", 0, NO_KANA_MARK},
                    mark_case{"another_unheld_character", "〓", 0x3094, NO_KANA_MARK},
                    mark_case{"a_kana", "か", 0, NO_KANA_MARK}),
    [](const auto &info) { return std::string(info.param.name); });

// Only a whole two-byte kana is joined: the first byte of one, given as a
// character of one byte, is none.
TEST(kana_marks, join_only_a_whole_two_byte_kana)
{
    const auto *ka = reinterpret_cast<const unsigned char *>("か");
    joined_kana joined{};
    ASSERT_TRUE(join_kana_mark(ka, 2, KANA_MARK_VOICED, joined));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(joined.bytes), 2), "が");
    EXPECT_FALSE(join_kana_mark(ka, 1, KANA_MARK_VOICED, joined));
    EXPECT_FALSE(join_kana_mark(ka, 2, NO_KANA_MARK, joined));
}

} // namespace
