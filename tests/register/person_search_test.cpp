#include <gtest/gtest.h>

#include "person_file_fixture.h"
#include "register/person_search.h"
#include "register/person_table.h"

namespace {

struct search_case {
    const char *name;
    const char *argument;  // Shift-JIS, as the program holds it
    int slot;              // -1: no person
    friend void PrintTo(const search_case &c, std::ostream *os) { *os << c.name; }
};

// Two persons share a given name; the first one found wins. "ａ@" holds
// the bytes 82 81 40, of which the last two look like a full-width space.
const search_case SEARCH_CASES[] = {
    {"first_by_number", "1", 0},
    {"last_by_number", "4", 3},
    {"number_zero", "0", -1},
    {"number_past_the_last", "5", -1},
    {"number_far_past_the_last", "99999999999999999999", -1},
    {"number_with_a_sign", "+1", -1},
    {"family_kanji", "髙橋", 1},
    {"given_kanji_first_of_two", "太郎", 0},
    {"both_kanji", "髙橋 由美", 1},
    {"both_kanji_full_width_space", "髙橋　由美", 1},
    {"both_kanji_blanks_around", "  髙橋\t由美 ", 1},
    {"romaji_family", "takahashi", 1},
    {"romaji_any_case", "TakaHashi Yumi", 1},
    {"romaji_given_first_of_two", "tarou", 0},
    {"both_romaji_second_pair", "sora tarou", 2},
    {"kanji_and_romaji_mixed", "髙橋 yumi", -1},
    {"given_then_family", "yumi takahashi", -1},
    {"three_words", "sora tarou x", -1},
    {"part_of_a_name", "taka", -1},
    {"empty", "", -1},
    {"blanks_only", "  ", -1},
    {"trail_byte_not_a_blank", "ａ@", 3},
    {"kanji_case_is_not_folded", "ＡＢ", -1},
    // ア and ヂ differ only in a trail byte that looks like "A" and "a".
    {"romaji_in_katakana", "ア", 3},
    {"romaji_trail_byte_not_folded", "ヂ", -1},
};

class person_search : public testing::TestWithParam<search_case> {};

TEST_P(person_search, finds_the_first_person_named)
{
    clear_person_table();
    store_person(0, {"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18});
    store_person(1, {"髙橋", "由美", "takahashi", "yumi", 1980, 2, 29});
    store_person(2, {"空野", "太郎", "sora", "tarou", 1970, 1, 1});
    store_person(3, {"ａｂ", "ａ@", "ア", "", 1970, 1, 1});
    person_count = 4;
    EXPECT_EQ(find_person(GetParam().argument), GetParam().slot);
}

INSTANTIATE_TEST_SUITE_P(arguments, person_search, testing::ValuesIn(SEARCH_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
