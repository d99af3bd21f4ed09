/*
 * Runs Shift-JIS replies through romaji_from_reply and checks the spelling written, or the outcome
 * that says why there is none. Four value-parameterised tests, each fed by tables of named rows,
 * reach the converter through made_from, which lays out the code points beside the reply. Each
 * test asserts the outcome before it looks at anything else, since the outcome decides which parts
 * of the result and whether the romaji buffer may be read. Positions in a result are byte offsets
 * into the reply, while code points are indexed by character.
 */
#include "dialogues/romaji_reply.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct romaji_case {
    // Also becomes the last part of the test's name through the lambda that ends each table, so it
    // must be unique within its INSTANTIATE block and hold only letters, digits and underscores.
    const char *name;
    std::string reply;  // Shift-JIS, as the form reads it
    std::string romaji;
    // googletest finds this by argument-dependent lookup and prints the row by its name; without
    // it a failure would dump the bytes of the struct.
    friend void PrintTo(const romaji_case &c, std::ostream *os) { *os << c.name; }
};

// What the form stores for reply, every character held by Shift-JIS.
romaji_result made_from(const std::string &reply, char (&romaji)[32],
                        const std::vector<std::uint32_t> &unheld = {})
{
    // One slot per byte is always enough, as a Shift-JIS character takes one or two bytes. The
    // extra slot keeps data() pointing at a real element when the reply is empty. Zero marks a
    // character that Shift-JIS holds.
    std::vector<std::uint32_t> code_points(reply.size() + 1, 0);
    // The index counts characters, not bytes: in "しゅ〓" the mark starts at byte 4 but its code
    // point goes in slot 2. A row must not list more than reply.size() + 1 entries, since nothing
    // here checks the bound.
    for (std::size_t index = 0; index < unheld.size(); ++index)
        code_points[index] = unheld[index];
    // romaji is a reference to an array, so sizeof gives 32 and not the size of a pointer. The
    // code points die on return, so callers use only the result, the buffer and their own reply.
    return romaji_from_reply(reply.data(), reply.size(), code_points.data(), romaji, sizeof romaji);
}

class romaji_replies : public testing::TestWithParam<romaji_case> {};

TEST_P(romaji_replies, give_the_romaji_stored)
{
    char romaji[32];
    romaji_result result = made_from(GetParam().reply, romaji);
    // ASSERT leaves the test on a mismatch, so the uninitialised buffer is compared only after a
    // conversion that reports success.
    ASSERT_EQ(result.outcome, ROMAJI_MADE);
    EXPECT_STREQ(romaji, GetParam().romaji.c_str());
}

// The \x rows are half-width katakana given as raw bytes, where a voiced mark is a byte of its
// own. In "half_width_voiced" BC DE is ji, AE turns it into jo, B0 repeats the o and BC DE is ji
// again, which gives "jooji".
INSTANTIATE_TEST_SUITE_P(
    kana, romaji_replies,
    testing::Values(
        // The kana that Hepburn spells apart from their row.
        romaji_case{"shi", "し", "shi"}, romaji_case{"chi", "ち", "chi"},
        romaji_case{"tsu", "つ", "tsu"}, romaji_case{"fu", "ふ", "fu"},
        romaji_case{"ji", "じ", "ji"}, romaji_case{"ji_of_chi", "ぢ", "ji"},
        romaji_case{"zu_of_tsu", "づ", "zu"}, romaji_case{"wo_is_o", "を", "o"},
        romaji_case{"wi_is_i", "ゐ", "i"}, romaji_case{"we_is_e", "ゑ", "e"},
        romaji_case{"vu", "ヴ", "vu"},
        // Small ya, yu, yo join the kana before them.
        romaji_case{"sha", "しゃ", "sha"}, romaji_case{"cho", "ちょ", "cho"},
        romaji_case{"ju", "じゅ", "ju"}, romaji_case{"kyo", "きょ", "kyo"},
        romaji_case{"ryu_in_katakana", "リュウ", "ryuu"}, romaji_case{"nya", "にゃ", "nya"},
        // Small vowels of loan words.
        romaji_case{"fa", "ファ", "fa"}, romaji_case{"ti", "ティ", "ti"},
        romaji_case{"wi", "ウィ", "wi"}, romaji_case{"she", "シェ", "she"},
        romaji_case{"je", "ジェ", "je"}, romaji_case{"che", "チェ", "che"},
        romaji_case{"di", "ディ", "di"}, romaji_case{"va", "ヴァ", "va"},
        romaji_case{"tu", "トゥ", "tu"},
        // ん is n before anything, no apostrophe.
        romaji_case{"n_before_a_vowel", "しんいち", "shinichi"},
        romaji_case{"n_before_b", "しんぶん", "shinbun"},
        romaji_case{"n_before_m", "さんま", "sanma"},
        romaji_case{"n_before_p", "てんぷら", "tenpura"},
        romaji_case{"n_before_y", "けんや", "kenya"},
        romaji_case{"n_at_the_end", "ほん", "hon"},
        // っ doubles the next consonant; before ch it is t.
        romaji_case{"small_tsu_k", "がっこう", "gakkou"},
        romaji_case{"small_tsu_ch", "はっち", "hatchi"},
        romaji_case{"small_tsu_sh", "いっしゃ", "issha"},
        romaji_case{"small_tsu_in_katakana", "ベッド", "beddo"},
        // Long vowels as the kana write them; ー repeats the vowel before.
        romaji_case{"ou", "おう", "ou"}, romaji_case{"oo", "おおの", "oono"},
        romaji_case{"ei", "えいこ", "eiko"}, romaji_case{"uu", "ゆうき", "yuuki"},
        romaji_case{"long_a", "ター", "taa"}, romaji_case{"long_i", "ビー", "bii"},
        romaji_case{"long_u", "スー", "suu"}, romaji_case{"long_e", "ケー", "kee"},
        romaji_case{"long_o", "ジョージ", "jooji"},
        // Whole names, in hiragana, katakana and half-width katakana.
        romaji_case{"hiragana_name", "あかうま", "akauma"},
        romaji_case{"katakana_name", "アカウマ", "akauma"},
        romaji_case{"half_width_name", "\xB1\xB6\xB3\xCF", "akauma"},
        romaji_case{"half_width_voiced", "\xBC\xDE\xAE\xB0\xBC\xDE", "jooji"},
        romaji_case{"half_width_semi_voiced", "\xC3\xDD\xCC\xDF\xD7", "tenpura"},
        romaji_case{"half_width_semi_voiced_ho", "\xCE\xDF\xDD", "pon"},
        romaji_case{"half_width_small_tsu", "\xCA\xAF\xC1", "hatchi"},
        romaji_case{"half_width_vu", "\xB3\xDE\xA7", "va"},
        // Kana and letters mixed, and what stays as typed.
        romaji_case{"kana_after_letters", "taろう", "tarou"},
        romaji_case{"ascii_as_typed", "O-Ka", "O-Ka"}),
    [](const testing::TestParamInfo<romaji_case> &info) { return std::string(info.param.name); });

// Typed romaji: ASCII of one word.
INSTANTIATE_TEST_SUITE_P(
    typed, romaji_replies,
    testing::Values(romaji_case{"full_width_lower", "ｔａｎａｋａ", "tanaka"},
                    romaji_case{"full_width_upper", "ＡＫＡＵＭＡ", "AKAUMA"},
                    romaji_case{"full_width_space_joined", "ＡＫＡＵＭＡ　ＴＡＲＯＵ", "AKAUMATAROU"},
                    romaji_case{"blanks_joined", "van der berg", "vanderberg"},
                    romaji_case{"blanks_around_left_out", " \tyamada  ", "yamada"},
                    romaji_case{"full_width_digits", "ａ１", "a1"},
                    romaji_case{"full_width_last_letters_and_digit", "ＺｚＹｙ９", "ZzYy9"}),
    [](const testing::TestParamInfo<romaji_case> &info) { return std::string(info.param.name); });

struct marked_case {
    const char *name;
    std::string reply;  // "〓" where the terminal had a character Shift-JIS cannot hold
    // Code points by character position, with 0 for each character before the mark that Shift-JIS
    // holds; trailing zeros may be left out because made_from fills them in.
    std::vector<std::uint32_t> unheld;
    std::string romaji;
    friend void PrintTo(const marked_case &c, std::ostream *os) { *os << c.name; }
};

class marked_vowels : public testing::TestWithParam<marked_case> {};

TEST_P(marked_vowels, become_doubled_vowels)
{
    char romaji[32];
    romaji_result result = made_from(GetParam().reply, romaji, GetParam().unheld);
    ASSERT_EQ(result.outcome, ROMAJI_MADE);
    EXPECT_STREQ(romaji, GetParam().romaji.c_str());
}

// A letter that carries its mark gives two vowels, the second always small: U+016A becomes "Uu". A
// combining mark follows a vowel already written and adds only one, so "yu" and U+0304 give "yuu".
// In "after_a_joined_kana" shu comes from two characters and U+016B adds uu, hence "shuuu". The
// prefix "table" can serve several suites because the suite's own name follows it in the full test
// name.
INSTANTIATE_TEST_SUITE_P(
    table, marked_vowels,
    testing::Values(marked_case{"u_macron", "y〓ki", {0, 0x016B}, "yuuki"},
                    marked_case{"capital_u_macron", "〓no", {0x016A}, "Uuno"},
                    marked_case{"a_macron", "s〓to", {0, 0x0101}, "saato"},
                    marked_case{"i_macron", "n〓", {0, 0x012B}, "nii"},
                    marked_case{"u_circumflex", "y〓ki", {0, 0x00FB}, "yuuki"},
                    marked_case{"i_circumflex", "n〓", {0, 0x00EE}, "nii"},
                    marked_case{"capital_a_circumflex", "〓ki", {0x00C2}, "Aaki"},
                    marked_case{"combining_macron_on_u", "yu〓ki", {0, 0, 0x0304}, "yuuki"},
                    marked_case{"combining_circumflex_on_capital_a", "A〓ki", {0, 0x0302}, "Aaki"},
                    // Each character of a joined kana has its own place among the code points.
                    marked_case{"after_a_joined_kana", "しゅ〓", {0, 0, 0x016B}, "shuuu"},
                    marked_case{"after_a_voiced_mark", "ｼﾞ〓", {0, 0, 0x016B}, "jiuu"},
                    // ゔ, which Shift-JIS lacks, reads as ヴ does, with the small kana after it.
                    marked_case{"hiragana_vu", "〓", {0x3094}, "vu"},
                    marked_case{"hiragana_vu_in_a_name", "〓ぃくとる", {0x3094}, "vikutoru"},
                    marked_case{"hiragana_va", "〓ぁ", {0x3094}, "va"},
                    marked_case{"hiragana_vi", "〓ぃ", {0x3094}, "vi"},
                    marked_case{"hiragana_ve", "〓ぇ", {0x3094}, "ve"},
                    marked_case{"hiragana_vo", "〓ぉ", {0x3094}, "vo"},
                    marked_case{"hiragana_vu_half_width_small_a", "〓\xA7", {0x3094}, "va"},
                    marked_case{"small_tsu_before_hiragana_vu", "っ〓", {0, 0x3094}, "vvu"}),
    [](const testing::TestParamInfo<marked_case> &info) { return std::string(info.param.name); });

struct ambiguous_case {
    const char *name;
    std::string reply;
    std::vector<std::uint32_t> unheld;
    std::uint32_t code_point;  // the character named, 0 where Shift-JIS holds it
    std::string named;         // else the character named
    // In the order the result offers them, since the vectors are compared element by element.
    std::vector<std::string> spellings;
    friend void PrintTo(const ambiguous_case &c, std::ostream *os) { *os << c.name; }
};

class ambiguous_letters : public testing::TestWithParam<ambiguous_case> {};

// A character with two or three spellings is not guessed: the reply names
// it and the spellings it may stand for.
TEST_P(ambiguous_letters, are_named_with_their_spellings)
{
    const ambiguous_case &c = GetParam();
    char romaji[32];
    romaji_result result = made_from(c.reply, romaji, c.unheld);
    ASSERT_EQ(result.outcome, ROMAJI_AMBIGUOUS);
    EXPECT_EQ(result.code_point, c.code_point);
    // A character held by Shift-JIS is named by its place in the reply: in "かすみヶせき" three two-byte
    // kana come first, so at is 6 and bytes is 2. One it lacks shows in the reply only as "〓", so
    // there the code point alone identifies it.
    if (c.code_point == 0) {
        EXPECT_EQ(c.reply.substr(result.at, result.bytes), c.named);
    }
    std::vector<std::string> spellings;
    // The bound is tested before the element, because a full set of choices has no null after it;
    // a shorter set ends at its first null.
    for (std::size_t choice = 0; choice < ROMAJI_CHOICES && result.choices[choice] != nullptr; ++choice)
        spellings.emplace_back(result.choices[choice]);
    EXPECT_EQ(spellings, c.spellings);
}

// For a vowel followed by a combining mark the expected code point is that of the single composed
// letter: "o" and U+0304 are named as U+014D. In "small_ka" the っ before ヵ is not part of what is
// named.
INSTANTIATE_TEST_SUITE_P(
    table, ambiguous_letters,
    testing::Values(
        ambiguous_case{"o_macron", "〓no", {0x014D}, 0x014D, "", {"ou", "oo"}},
        ambiguous_case{"capital_o_macron", "〓no", {0x014C}, 0x014C, "", {"Ou", "Oo"}},
        ambiguous_case{"o_circumflex", "t〓ky〓", {0, 0x00F4, 0, 0, 0x00F4}, 0x00F4, "", {"ou", "oo"}},
        ambiguous_case{"capital_o_circumflex_in_capitals", "〓NO", {0x00D4}, 0x00D4, "", {"Ou", "Oo"}},
        ambiguous_case{"e_macron", "n〓", {0, 0x0113}, 0x0113, "", {"ei", "ee"}},
        ambiguous_case{"capital_e_macron", "〓ko", {0x0112}, 0x0112, "", {"Ei", "Ee"}},
        ambiguous_case{"e_circumflex", "k〓ko", {0, 0x00EA}, 0x00EA, "", {"ei", "ee"}},
        ambiguous_case{"capital_e_circumflex", "〓ko", {0x00CA}, 0x00CA, "", {"Ei", "Ee"}},
        ambiguous_case{"combining_macron_on_o", "o〓no", {0, 0x0304}, 0x014D, "", {"ou", "oo"}},
        ambiguous_case{"combining_circumflex_on_capital_e", "E〓ko", {0, 0x0302}, 0x00CA, "", {"Ei", "Ee"}},
        ambiguous_case{"small_ke", "かすみヶせき", {}, 0, "ヶ", {"ka", "ga", "ke"}},
        ambiguous_case{"small_ka", "いっヵしょ", {}, 0, "ヵ", {"ka", "ga", "ke"}},
        ambiguous_case{"small_hiragana_ke", "〓", {0x3096}, 0x3096, "", {"ka", "ga", "ke"}}),
    [](const testing::TestParamInfo<ambiguous_case> &info) { return std::string(info.param.name); });

struct refused_case {
    const char *name;
    std::string reply;
    std::vector<std::uint32_t> unheld;
    // Also selects the further check: the bytes named for ROMAJI_NOT_READ, the code point for
    // ROMAJI_UNHELD, and nothing more for ROMAJI_TOO_LONG.
    romaji_outcome outcome;
    std::string named;  // the characters named, for ROMAJI_NOT_READ
    friend void PrintTo(const refused_case &c, std::ostream *os) { *os << c.name; }
};

class refused_romaji : public testing::TestWithParam<refused_case> {};

TEST_P(refused_romaji, names_what_cannot_be_romaji)
{
    const refused_case &c = GetParam();
    char romaji[32];
    romaji_result result = made_from(c.reply, romaji, c.unheld);
    ASSERT_EQ(result.outcome, c.outcome);
    if (c.outcome == ROMAJI_NOT_READ) {
        // The span can cover more than one character: "っあ" is named whole, as the small tsu fails
        // because of the vowel after it, whereas in "んー" only the long mark is named.
        EXPECT_EQ(c.reply.substr(result.at, result.bytes), c.named);
    }
    if (c.outcome == ROMAJI_UNHELD) {
        // A ROMAJI_UNHELD row must therefore list the refused character last and never leave
        // unheld empty, as back() on an empty vector is undefined. A combining mark that joins
        // nothing is named by its own code point.
        EXPECT_EQ(result.code_point, c.unheld.back());
    }
}

// The length limit applies to the spelling, not to the reply: eleven half-width shi are 11 bytes
// but spell 33 letters, and the 32-byte buffer takes 31 and the terminator. Ten of them, 30
// letters, would still fit, so a change to the buffer size needs a new count here.
INSTANTIATE_TEST_SUITE_P(
    table, refused_romaji,
    testing::Values(
        refused_case{"kanji", "田中", {}, ROMAJI_NOT_READ, "田"},
        refused_case{"iteration_mark", "あゝ", {}, ROMAJI_NOT_READ, "ゝ"},
        refused_case{"small_tsu_at_the_end", "あっ", {}, ROMAJI_NOT_READ, "っ"},
        refused_case{"small_tsu_before_a_vowel", "っあ", {}, ROMAJI_NOT_READ, "っあ"},
        refused_case{"long_mark_first", "ーた", {}, ROMAJI_NOT_READ, "ー"},
        refused_case{"long_mark_after_n", "んー", {}, ROMAJI_NOT_READ, "ー"},
        refused_case{"voiced_mark_on_a_vowel", "\xB1\xDE", {}, ROMAJI_NOT_READ, "\xB1\xDE"},
        refused_case{"half_width_sign", "\xA5", {}, ROMAJI_NOT_READ, "\xA5"},
        refused_case{"unheld_kanji", "〓田", {0x20BB7}, ROMAJI_UNHELD, ""},
        refused_case{"combining_macron_after_a_consonant", "k〓", {0, 0x0304}, ROMAJI_UNHELD, ""},
        refused_case{"combining_voiced_mark_left_alone", "か〓", {0, 0x3099}, ROMAJI_UNHELD, ""},
        refused_case{"too_long_once_spelt", std::string(11, '\xBC'), {}, ROMAJI_TOO_LONG, ""}),
    [](const testing::TestParamInfo<refused_case> &info) { return std::string(info.param.name); });

} // namespace
