/*
 * Checks which persons a typed text names, and in what order, against small tables that each test
 * stores afresh. The text, with its kana spelled out where the caller has that, goes through
 * prepare_search into a person_search_text. person_match judges one slot with it,
 * first_matching_person and next_matching_person walk round the table, and find_persons does a
 * whole-name search in one call. Matches of the spelling as typed come before those found only by
 * folding long vowels, m and n, or name marks. The table and person_count are global, so both are
 * set before a search.
 */
#include <gtest/gtest.h>

#include <vector>

#include "person_file_fixture.h"
#include "register/person_search.h"
#include "register/person_table.h"

namespace {

// One search and its answer, shared by the parameterised suites here; the slot numbers refer to
// the table that the suite's own test stores.
struct search_case {
    const char *name;
    const char *argument;  // Shift-JIS, as the program holds it
    name_match how;
    std::vector<int> slots;  // every person it names, in order
    // Left null where the text is romaji, kanji or a number. Some kana cases leave it null too,
    // and these can match only names held in kana.
    const char *romaji = nullptr;  // the argument's kana spelled, as the callers give it
    friend void PrintTo(const search_case &c, std::ostream *os) { *os << c.name; }
};

// 髙 is held in NEC's code EE E0 in slot 1; typed, it comes as IBM's FB FC.
// "ａ@" holds the bytes 82 81 40, of which the last two look like a
// full-width space.
const search_case SEARCH_CASES[] = {
    {"first_by_number", "1", WHOLE_NAME, {0}},
    {"last_by_number", "9", WHOLE_NAME, {8}},
    {"number_zero", "0", WHOLE_NAME, {}},
    {"number_past_the_last", "10", WHOLE_NAME, {}},
    {"number_far_past_the_last", "99999999999999999999", WHOLE_NAME, {}},
    {"number_with_a_sign", "+1", WHOLE_NAME, {}},
    {"family_kanji_as_held", "\xEE\xE0橋", WHOLE_NAME, {1}},
    {"family_kanji_in_ibms_code", "\xFB\xFC橋", WHOLE_NAME, {1}},
    {"family_kanji_in_its_common_form", "高橋", WHOLE_NAME, {1}},
    {"given_kanji_of_two", "太郎", WHOLE_NAME, {0, 2}},
    {"both_kanji", "高橋 由美", WHOLE_NAME, {1}},
    {"both_kanji_without_a_blank", "髙橋由美", WHOLE_NAME, {1}},
    {"both_kanji_given_first", "由美 高橋", WHOLE_NAME, {1}},
    {"both_kanji_full_width_space", "髙橋　由美", WHOLE_NAME, {1}},
    {"both_kanji_blanks_around", "  髙橋\t由美 ", WHOLE_NAME, {1}},
    {"variant_of_the_second_kanji", "渡邉", WHOLE_NAME, {7}},
    {"common_form_of_a_variant", "渡辺 健", WHOLE_NAME, {7}},
    {"variant_of_a_variant", "齊藤", WHOLE_NAME, {6}},
    {"simplified_variant", "斉藤", WHOLE_NAME, {6}},
    {"romaji_family", "takahashi", WHOLE_NAME, {1}},
    {"romaji_any_case", "TakaHashi Yumi", WHOLE_NAME, {1}},
    {"romaji_given_first", "yumi takahashi", WHOLE_NAME, {1}},
    {"romaji_full_width", "ＳＵＺＵＫＩ　ｈａｎａｋｏ", WHOLE_NAME, {4}},
    {"romaji_given_of_two", "tarou", WHOLE_NAME, {0, 2}},
    {"hiragana_for_half_width_katakana", "すずき", WHOLE_NAME, {4}},
    {"katakana_for_half_width_katakana", "スズキ", WHOLE_NAME, {4}},
    {"half_width_katakana_as_held", "ｽｽﾞｷ花子", WHOLE_NAME, {4}},
    {"voiced_mark_apart_is_another_name", "スス゛キ", WHOLE_NAME, {}},
    {"long_vowel_ou_for_o", "sato hana", WHOLE_NAME, {5}},
    {"long_vowel_oh_for_ou", "satoh", WHOLE_NAME, {5}},
    {"long_vowel_oo_for_ou", "hana satoo", WHOLE_NAME, {5}},
    {"long_vowel_ou_for_oh", "saitou", WHOLE_NAME, {6}},
    {"long_vowel_uu_for_u", "yu", WHOLE_NAME, {8}},
    {"u_before_a_vowel_is_no_long_vowel", "inoe", WHOLE_NAME, {}},
    {"kanji_and_romaji_mixed", "髙橋 yumi", WHOLE_NAME, {}},
    {"three_words", "sora tarou x", WHOLE_NAME, {}},
    {"part_of_a_name", "taka", WHOLE_NAME, {}},
    {"empty", "", WHOLE_NAME, {}},
    {"blanks_only", "  ", WHOLE_NAME, {}},
    {"no_such_name", "suzuka", WHOLE_NAME, {}},
    {"trail_byte_not_a_blank", "ａ@", WHOLE_NAME, {3}},
    {"full_width_case_folded", "ＡＢ", WHOLE_NAME, {3}},
    // ア and ヂ differ only in a trail byte that looks like "A" and "a".
    {"romaji_in_katakana", "ア", WHOLE_NAME, {3}},
    {"romaji_trail_byte_not_folded", "ヂ", WHOLE_NAME, {}},
    {"start_of_a_family_name", "taka", NAME_START, {1}},
    {"start_of_a_given_name", "ta", NAME_START, {0, 1, 2}},
    {"start_of_both", "高橋由", NAME_START, {1}},
    {"start_in_kana", "ｽｽﾞ", NAME_START, {4}},
    {"start_with_a_long_vowel", "satou", NAME_START, {5}},
    {"start_past_the_end", "takahashiyumiko", NAME_START, {}},
    {"kana_spelled_find_the_romaji", "いのうえ", WHOLE_NAME, {8}, "inoue"},
    {"kana_spelled_find_the_kana_too", "すずき", WHOLE_NAME, {4}, "suzuki"},
    {"kana_spelled_start", "たか", NAME_START, {1}, "taka"},
    {"kana_spelled_and_a_long_vowel", "さとう はな", WHOLE_NAME, {5}, "satou hana"},
};

class person_search : public testing::TestWithParam<search_case> {};

TEST_P(person_search, finds_every_person_named)
{
    clear_person_table();
    store_person(0, {"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18});
    store_person(1, {"\xEE\xE0橋", "由美", "takahashi", "yumi", 1980, 2, 29});
    store_person(2, {"空野", "太郎", "sora", "tarou", 1970, 1, 1});
    // The given name in romaji is empty, yet the empty text must find nobody, this person
    // included.
    store_person(3, {"ａｂ", "ａ@", "ア", "", 1970, 1, 1});
    // In half-width katakana the voiced mark is a character of its own: ズ is one character when
    // typed in full width and two here, yet すずき and スズキ must both find this person.
    store_person(4, {"ｽｽﾞｷ", "花子", "suzuki", "hanako", 1990, 5, 5});
    store_person(5, {"佐藤", "花", "satou", "hana", 1990, 5, 5});
    store_person(6, {"齋藤", "一", "saitoh", "hajime", 1960, 3, 3});
    store_person(7, {"渡邊", "健", "watanabe", "ken", 1975, 7, 7});
    // The u in inoue stands before a vowel and is no long vowel, so "inoe" must not find this
    // person, while "yu" does find yuu.
    store_person(8, {"井上", "優", "inoue", "yuu", 1985, 8, 8});
    // An argument of digits counts persons from 1: "9" names slot 8, the last one, while "0" and
    // "10" name nobody.
    person_count = 9;
    const search_case &c = GetParam();
    std::vector<int> found;
    if (c.how == WHOLE_NAME) {
        std::int16_t slots[PERSON_SLOTS];
        int count = find_persons(c.argument, c.romaji, slots, PERSON_SLOTS);
        found.assign(slots, slots + count);
    } else {
        // find_persons takes no name_match, so starts of names are tried here on each slot in
        // turn. The result is in slot order, with no exact matches put first.
        person_search_text search{};
        ASSERT_TRUE(prepare_search(c.argument, c.romaji, search));
        for (int slot = 0; slot < person_count; ++slot)
            if (person_match(slot, search, NAME_START) != NO_MATCH)
                found.push_back(slot);
    }
    EXPECT_EQ(found, c.slots);
}

INSTANTIATE_TEST_SUITE_P(arguments, person_search, testing::ValuesIn(SEARCH_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The picker goes on from the highlighted person, and round past the last.
TEST(person_search_order, goes_round_from_the_person_given)
{
    clear_person_table();
    store_person(0, {"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18});
    store_person(1, {"空野", "無名", "sora", "mumei", 1970, 1, 1});
    store_person(2, {"空野", "太郎", "sora", "tarou", 1970, 1, 1});
    person_count = 3;
    person_search_text search{};
    ASSERT_TRUE(prepare_search("tarou", nullptr, search));
    // The slot given counts for first_matching_person, but next_matching_person begins behind it:
    // from 0 the one gives 0 and the other 2.
    EXPECT_EQ(first_matching_person(search, 0, NAME_START), 0);
    EXPECT_EQ(first_matching_person(search, 1, NAME_START), 2);
    EXPECT_EQ(first_matching_person(search, 3 % person_count, NAME_START), 0);
    EXPECT_EQ(next_matching_person(search, 0, NAME_START), 2);
    EXPECT_EQ(next_matching_person(search, 2, NAME_START), 0);
    EXPECT_EQ(next_matching_person(search, 1, NAME_START), 2);
    ASSERT_TRUE(prepare_search("mumei", nullptr, search));
    EXPECT_EQ(first_matching_person(search, 2, WHOLE_NAME), 1);
    // With a single match the round ends where it began, so the same slot comes back; -1 is only
    // for a text that matches nobody.
    EXPECT_EQ(next_matching_person(search, 1, WHOLE_NAME), 1);
    ASSERT_TRUE(prepare_search("x", nullptr, search));
    EXPECT_EQ(first_matching_person(search, 0, NAME_START), -1);
    EXPECT_EQ(next_matching_person(search, 0, NAME_START), -1);
}

// Every person the search names, in the order the picker's search line
// and n go through them from the first slot; for a whole name, what
// --reading finds too, in the same order.
std::vector<int> persons_named(const search_case &c)
{
    person_search_text search{};
    std::vector<int> order;
    // A text that cannot be searched for names nobody, so an empty list is the answer here and not
    // a failure.
    if (!prepare_search(c.argument, c.romaji, search))
        return order;
    // next_matching_person goes round without end, so the walk stops when the first slot comes
    // back: for "ono" it gives 1, 0 and then 1 again. Should that never happen, the size limit
    // ends the loop with one entry more than the table has slots, and the comparison with the
    // wanted slots fails.
    for (int slot = first_matching_person(search, 0, c.how); slot >= 0 && order.size() <= PERSON_SLOTS;
         slot = next_matching_person(search, slot, c.how)) {
        if (!order.empty() && slot == order.front())
            break;
        order.push_back(slot);
    }
    if (c.how == WHOLE_NAME) {
        std::int16_t slots[PERSON_SLOTS];
        int count = find_persons(c.argument, c.romaji, slots, PERSON_SLOTS);
        EXPECT_EQ(std::vector<int>(slots, slots + count), order) << "--reading's order";
    }
    return order;
}

// Slots 0 to 7: 大野 oono, 小野 ono, 太田 oota, 尾田 ota, 本間 homma, 本間 honma,
// 真一 shin'ichi, 信一 shinichi.
void store_spelling_persons()
{
    // Slots 0 and 1, 2 and 3, and so on hold romaji that become the same once folded. oono stands
    // before ono, so a search for "ono" that went by slot order alone would give 0, 1 instead of
    // 1, 0.
    clear_person_table();
    store_person(0, {"大野", "太郎", "oono", "tarou", 1969, 12, 18});
    store_person(1, {"小野", "花", "ono", "hana", 1970, 1, 1});
    store_person(2, {"太田", "一", "oota", "hajime", 1970, 1, 1});
    store_person(3, {"尾田", "二郎", "ota", "jirou", 1970, 1, 1});
    store_person(4, {"本間", "優", "homma", "yuu", 1970, 1, 1});
    store_person(5, {"本間", "光", "honma", "hikaru", 1970, 1, 1});
    store_person(6, {"佐野", "真一", "sano", "shin'ichi", 1970, 1, 1});
    store_person(7, {"新井", "信一", "arai", "shinichi", 1970, 1, 1});
    person_count = 8;
}

// The slots of a case are in the order of finding here, so {1, 0} and {0, 1} are different
// answers.
class exact_before_folded : public testing::TestWithParam<search_case> {};

// Every person a text names, those it names without folding the spellings
// first, each group in slot order.
TEST_P(exact_before_folded, names_the_exact_matches_first)
{
    store_spelling_persons();
    EXPECT_EQ(persons_named(GetParam()), GetParam().slots);
}

// The search line lands on the one exact match from wherever it starts.
TEST(exact_before_folded_from, any_slot_lands_on_the_exact_match)
{
    store_spelling_persons();
    person_search_text search{};
    ASSERT_TRUE(prepare_search("おの", "ono", search));
    // From slot 0 the search must pass over oono, which matches only when folded, and go on to the
    // exact match in 1.
    for (int from = 0; from < person_count; ++from)
        EXPECT_EQ(first_matching_person(search, from, NAME_START), 1) << "from " << from;
    ASSERT_TRUE(prepare_search("ohta", nullptr, search));
    // No name is spelled ohta, so oota and ota are both folded matches and the start decides: from
    // 3 it is 3 itself, from 4 the search goes round past the end to 2.
    EXPECT_EQ(first_matching_person(search, 3, NAME_START), 3);
    EXPECT_EQ(first_matching_person(search, 4, NAME_START), 2);
}

// n from a person the highlight was moved to, who does not match: the
// next exact match after it, and past the last of them the folded ones.
TEST(exact_before_folded_from, n_from_a_person_who_does_not_match)
{
    store_spelling_persons();
    person_search_text search{};
    ASSERT_TRUE(prepare_search("ono", nullptr, search));
    // The only exact match, slot 1, lies before slot 2. No exact one follows, so the folded ones
    // begin, with slot 0.
    EXPECT_EQ(next_matching_person(search, 2, NAME_START), 0);
    ASSERT_TRUE(prepare_search("honma", nullptr, search));
    // Slot 4, homma, is nearer but matches only when folded, so the exact honma in 5 comes first.
    // From 6 no exact match follows, and the folded 4 is next.
    EXPECT_EQ(next_matching_person(search, 2, NAME_START), 5);
    EXPECT_EQ(next_matching_person(search, 6, NAME_START), 4);
}

// "oon" starts oono as it stands and, folded to "on", also starts ono, hence {0, 1}. Case and
// width do not make a match a folded one: full-width capitals still put ono first. A second word
// narrows the result: "ota jirou" leaves out slot 2, whose given name is hajime.
INSTANTIATE_TEST_SUITE_P(
    arguments, exact_before_folded,
    testing::Values(search_case{"short_o_exact_long_folded", "ono", WHOLE_NAME, {1, 0}},
                    search_case{"long_o_exact_short_folded", "oono", WHOLE_NAME, {0, 1}},
                    search_case{"kana_short_o", "おの", WHOLE_NAME, {1, 0}, "ono"},
                    search_case{"kana_long_o", "おおの", WHOLE_NAME, {0, 1}, "oono"},
                    search_case{"half_width_kana_short_o", "ｵﾉ", WHOLE_NAME, {1, 0}, "ono"},
                    search_case{"case_and_width_stay_exact", "ＯＮＯ", WHOLE_NAME, {1, 0}},
                    search_case{"with_the_given_name", "ota jirou", WHOLE_NAME, {3}},
                    search_case{"oh_only_folded_in_slot_order", "ohta", WHOLE_NAME, {2, 3}},
                    search_case{"mm_exact_nm_folded", "homma", WHOLE_NAME, {4, 5}},
                    search_case{"nm_exact_mm_folded", "honma", WHOLE_NAME, {5, 4}},
                    search_case{"no_mark_exact_mark_folded", "shinichi", WHOLE_NAME, {7, 6}},
                    search_case{"mark_exact_no_mark_folded", "shin'ichi", WHOLE_NAME, {6, 7}},
                    search_case{"start_exact_before_folded", "on", NAME_START, {1, 0}},
                    search_case{"start_of_the_long_o", "oon", NAME_START, {0, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

// Slots 0 to 4: 辺見 hemmi, 難波 namba, 新堀 shimpei, 桃子 momoko, 本間 homma.
class m_before_b_m_p : public testing::TestWithParam<search_case> {};

// Only an m before b, m or p is treated as n, so hemmi and henmi meet in slot 0: its first m
// stands before an m and changes, its second stands before a vowel and stays.
TEST_P(m_before_b_m_p, is_searched_as_n)
{
    clear_person_table();
    store_person(0, {"辺見", "花", "hemmi", "hana", 1970, 1, 1});
    store_person(1, {"難波", "一", "namba", "hajime", 1970, 1, 1});
    store_person(2, {"新堀", "晋平", "shimbori", "shimpei", 1970, 1, 1});
    // Each m of momoko stands before a vowel and must stay m, so "nonoko" finds nobody.
    store_person(3, {"森", "桃子", "mori", "momoko", 1970, 1, 1});
    store_person(4, {"本間", "優", "homma", "yuu", 1970, 1, 1});
    person_count = 5;
    EXPECT_EQ(persons_named(GetParam()), GetParam().slots);
}

INSTANTIATE_TEST_SUITE_P(
    arguments, m_before_b_m_p,
    testing::Values(search_case{"n_for_m_before_m", "henmi", WHOLE_NAME, {0}},
                    search_case{"kana_for_m_before_m", "へんみ", WHOLE_NAME, {0}, "henmi"},
                    search_case{"kana_for_homma", "ほんま", WHOLE_NAME, {4}, "honma"},
                    search_case{"honma_for_homma", "honma yuu", WHOLE_NAME, {4}},
                    search_case{"n_for_m_before_b", "nanba", WHOLE_NAME, {1}},
                    search_case{"n_for_m_before_p", "shinpei", WHOLE_NAME, {2}},
                    search_case{"both_names", "shinbori shinpei", WHOLE_NAME, {2}},
                    search_case{"m_as_held", "hemmi hana", WHOLE_NAME, {0}},
                    search_case{"capital_m", "HEMMI", WHOLE_NAME, {0}},
                    search_case{"m_before_a_vowel_stays", "nonoko", WHOLE_NAME, {}},
                    search_case{"n_before_a_vowel_stays", "hemi", WHOLE_NAME, {}},
                    search_case{"m_last_stays", "hom", WHOLE_NAME, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Slots 0 to 2: 真一 shin'ichi, 健一 Ken-ichi, 純一 jun'ichi in full width.
class name_marks : public testing::TestWithParam<search_case> {};

// The three persons hold different marks: an apostrophe, a hyphen and a full-width right quote.
// One rule must cover them all, whichever mark is typed or left out.
TEST_P(name_marks, are_passed_over)
{
    clear_person_table();
    store_person(0, {"佐野", "真一", "sano", "shin'ichi", 1970, 1, 1});
    store_person(1, {"上野", "健一", "ueno", "Ken-ichi", 1970, 1, 1});
    // The letters are full width as well, so "junichi" finds this slot only if the width is folded
    // and the mark passed over.
    store_person(2, {"原", "純一", "hara", "ｊｕｎ’ｉｃｈｉ", 1970, 1, 1});
    person_count = 3;
    EXPECT_EQ(persons_named(GetParam()), GetParam().slots);
}

// Marks count on neither side, so a typed hyphen finds a held apostrophe: shin-ichi and shin'ichi
// both come down to shinichi. Letters still count: "shinchi" lacks an i and finds nobody. The
// start "shini" has to reach across the mark in the held name.
INSTANTIATE_TEST_SUITE_P(
    arguments, name_marks,
    testing::Values(search_case{"apostrophe_left_out", "shinichi", WHOLE_NAME, {0}},
                    search_case{"kana_for_an_apostrophe", "しんいち", WHOLE_NAME, {0}, "shinichi"},
                    search_case{"apostrophe_as_held", "sano shin'ichi", WHOLE_NAME, {0}},
                    search_case{"hyphen_for_an_apostrophe", "shin-ichi", WHOLE_NAME, {0}},
                    search_case{"full_width_apostrophe", "ｓｈｉｎ＇ｉｃｈｉ", WHOLE_NAME, {0}},
                    search_case{"hyphen_left_out", "kenichi", WHOLE_NAME, {1}},
                    search_case{"kana_for_a_hyphen", "けんいち うえの", WHOLE_NAME, {1}, "kenichi ueno"},
                    search_case{"hyphen_as_held", "Ken-ichi", WHOLE_NAME, {1}},
                    search_case{"full_width_hyphen", "ken－ichi", WHOLE_NAME, {1}},
                    search_case{"hyphen_sign", "ken‐ichi", WHOLE_NAME, {1}},
                    search_case{"right_quote_as_held", "jun’ichi", WHOLE_NAME, {2}},
                    search_case{"right_quote_left_out", "junichi", WHOLE_NAME, {2}},
                    search_case{"start_across_a_mark", "shini", NAME_START, {0}},
                    search_case{"a_letter_still_counts", "shinchi", WHOLE_NAME, {}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
