/*
 * Joins a voiced or semi-voiced mark to a kana by searching tables of character literals.
 * kana_mark_of tells which mark a character is, and join_kana_mark takes that answer with the kana
 * before it. The literals must be compiled as Shift-JIS, since the searches count on two bytes a
 * character.
 */
#include "terminal/input_marks.h"

#include <cstring>

#include "terminal/encoding.h"

namespace {

constexpr std::uint32_t COMBINING_VOICED = 0x3099;
constexpr std::uint32_t COMBINING_SEMI_VOICED = 0x309A;
constexpr char SPACING_VOICED[] = "゛";
constexpr char SPACING_SEMI_VOICED[] = "゜";

// Each kana and the kana its mark makes, two Shift-JIS characters a pair.
constexpr char VOICED_PAIRS[] =
    "かがきぎくぐけげこごさざしじすずせぜそぞただちぢつづてでとどはばひびふぶへべほぼゝゞ"
    "カガキギクグケゲコゴサザシジスズセゼソゾタダチヂツヅテデトドハバヒビフブヘベホボヽヾウヴ";
constexpr char SEMI_VOICED_PAIRS[] = "はぱひぴふぷへぺほぽハパヒピフプヘペホポ";

// Voiced kana that Unicode has and Shift-JIS does not.
struct unheld_voiced {
    char kana[3];
    std::uint32_t code_point;
};
constexpr unheld_voiced UNHELD_VOICED[] = {
    {"う", 0x3094}, {"ワ", 0x30F7}, {"ヰ", 0x30F8}, {"ヱ", 0x30F9}, {"ヲ", 0x30FA},
};

constexpr std::size_t PAIR_BYTES = 4;

// The kana's partner in pairs, copied into joined; false when it has none.
bool partner(const char *pairs, std::size_t pairs_length, const unsigned char *kana, joined_kana &joined)
{
    // Steps a whole pair at a time, so only the unmarked kana is compared: か at 0 gives が from
    // bytes 2 and 3, while が itself finds nothing.
    for (std::size_t at = 0; at + PAIR_BYTES <= pairs_length; at += PAIR_BYTES)
        if (std::memcmp(pairs + at, kana, 2) == 0) {
            joined.bytes[0] = static_cast<unsigned char>(pairs[at + 2]);
            joined.bytes[1] = static_cast<unsigned char>(pairs[at + 3]);
            joined.unheld = 0;
            return true;
        }
    return false;
}

} // namespace

bool is_variation_selector(std::uint32_t code_point)
{
    return (code_point >= 0xFE00 && code_point <= 0xFE0F) || (code_point >= 0xE0100 && code_point <= 0xE01EF);
}

kana_mark kana_mark_of(const unsigned char *bytes, std::size_t length, std::uint32_t unheld)
{
    // Tested before the bytes, because keys.cpp gives a character it cannot convert the bytes of
    // "〓", which say nothing of the mark.
    if (unheld == COMBINING_VOICED)
        return KANA_MARK_VOICED;
    if (unheld == COMBINING_SEMI_VOICED)
        return KANA_MARK_SEMI_VOICED;
    // The comparisons below read two bytes.
    if (length != 2)
        return NO_KANA_MARK;
    if (std::memcmp(bytes, SPACING_VOICED, 2) == 0)
        return KANA_MARK_VOICED;
    if (std::memcmp(bytes, SPACING_SEMI_VOICED, 2) == 0)
        return KANA_MARK_SEMI_VOICED;
    return NO_KANA_MARK;
}

// When the result is false, joined is left as it was.
bool join_kana_mark(const unsigned char *kana, std::size_t length, kana_mark mark, joined_kana &joined)
{
    // A half-width kana keeps its own mark (ｶﾞ), and takes no other.
    if (length != 2 || mark == NO_KANA_MARK)
        return false;
    // は is in both tables, so the mark decides between ぱ and ば.
    if (mark == KANA_MARK_SEMI_VOICED)
        return partner(SEMI_VOICED_PAIRS, sizeof SEMI_VOICED_PAIRS - 1, kana, joined);
    // ウ is found here and becomes ヴ; う is not, and goes on to the list below, which gives "〓" with
    // U+3094.
    if (partner(VOICED_PAIRS, sizeof VOICED_PAIRS - 1, kana, joined))
        return true;
    for (const unheld_voiced &voiced : UNHELD_VOICED)
        if (std::memcmp(voiced.kana, kana, 2) == 0) {
            std::memcpy(joined.bytes, GETA_MARK, 2);
            joined.unheld = voiced.code_point;
            return true;
        }
    return false;
}
