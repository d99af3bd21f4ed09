/*
 * Turns one kana of a Shift-JIS text into romaji by way of an index into KANA_ROMAJI that hiragana
 * and both widths of katakana share. read_kana gets the index from marked_kana, which takes the
 * bare character from plain_kana and folds in a voiced or semi-voiced mark after it. Negative
 * indices stand for what has no spelling and become the other kinds of reading. For a syllable,
 * read_kana looks one character further and lets join_small merge a small kana; failing that, it
 * copies the table's own spelling. Nothing is kept between calls: the caller steps on by the bytes
 * returned.
 */
#include "dialogues/kana_romaji.h"

#include <cstring>

#include "console/sjis.h"

namespace {

// The kana in hiragana order, ぁ (82 9F) to ん (82 F1), then ヴ ヵ ヶ, which
// only katakana has. Katakana ァ (83 40) to ヶ (83 96) follow the same
// order, with 83 7F left out.
constexpr int KANA_COUNT = 86;
// The order carries meaning: marked_kana adds 1 to reach a voiced kana and 2 to reach a
// semi-voiced one. An entry inserted before the end shifts those after it, so the constants below,
// HALF_WIDTH_INDEX and the numbers in voiceable would have to follow. The entry of っ is empty, as
// read_kana returns before it would be copied.
constexpr const char *KANA_ROMAJI[KANA_COUNT] = {
    "a",  "a",  "i",  "i",   "u",  "u",   "e",  "e",  "o",  "o",                // ぁ-お
    "ka", "ga", "ki", "gi",  "ku", "gu",  "ke", "ge", "ko", "go",               // か-ご
    "sa", "za", "shi", "ji", "su", "zu",  "se", "ze", "so", "zo",               // さ-ぞ
    "ta", "da", "chi", "ji", "",   "tsu", "zu", "te", "de", "to", "do",         // た-ど
    "na", "ni", "nu", "ne",  "no",                                              // な-の
    "ha", "ba", "pa", "hi",  "bi", "pi",  "fu", "bu", "pu", "he", "be", "pe",   // は-ぺ
    "ho", "bo", "po",                                                           // ほ-ぽ
    "ma", "mi", "mu", "me",  "mo",                                              // ま-も
    "ya", "ya", "yu", "yu",  "yo", "yo",                                        // ゃ-よ
    "ra", "ri", "ru", "re",  "ro",                                              // ら-ろ
    "wa", "wa", "i",  "e",   "o",  "n",                                         // ゎ-ん
    "vu", "ka", "ke",                                                           // ヴ ヵ ヶ
};

// The small vowels sit at even positions, so that half of one is its letter in SMALL_VOWELS: ぇ is
// 6, and 6 / 2 = 3 gives e.
constexpr int SMALL_A = 0, SMALL_I = 2, SMALL_U = 4, SMALL_E = 6, SMALL_O = 8;
constexpr int KANA_U = 5, KANA_I = 3;
constexpr int KANA_KU = 14, KANA_GU = 15, KANA_SU = 24, KANA_ZU = 25;
constexpr int KANA_SHI = 22, KANA_JI = 23, KANA_CHI = 32, KANA_DI = 33;
constexpr int SMALL_TSU = 34, KANA_TSU = 35, KANA_TE = 37, KANA_DE = 38, KANA_TO = 39, KANA_DO = 40;
constexpr int KANA_FU = 52;
constexpr int SMALL_YA = 66, SMALL_YU = 68, SMALL_YO = 70, SMALL_WA = 77;
constexpr int KANA_VU = 83;

// Half-width katakana ｦ (A6) to ﾝ (DD) as indices of the table; ｰ (B0)
// is the long mark.
constexpr int HALF_WIDTH_LONG = -1;
constexpr unsigned char HALF_WIDTH_FIRST = 0xA6;
constexpr unsigned char HALF_WIDTH_LAST = 0xDD;
// Half-width codes put ｦ and the small kana first and have no voiced kana, hence a lookup instead
// of a subtraction. ﾊ (CA) is entry 36, which holds 46, ha.
constexpr int HALF_WIDTH_INDEX[HALF_WIDTH_LAST - HALF_WIDTH_FIRST + 1] = {
    81, 0,  2,  4,  6,  8,  66, 68, 70, 34, HALF_WIDTH_LONG,  // ｦ ｧ-ｫ ｬ-ｮ ｯ ｰ
    1,  3,  5,  7,  9,                                        // ｱ-ｵ
    10, 12, 14, 16, 18, 20, 22, 24, 26, 28,                   // ｶ-ｿ
    30, 32, 35, 37, 39, 41, 42, 43, 44, 45,                   // ﾀ-ﾉ
    46, 49, 52, 55, 58, 61, 62, 63, 64, 65,                   // ﾊ-ﾓ
    67, 69, 71, 72, 73, 74, 75, 76, 78, 82,                   // ﾔ-ﾝ
};
constexpr unsigned char HALF_WIDTH_VOICED = 0xDE;       // ﾞ
constexpr unsigned char HALF_WIDTH_SEMI_VOICED = 0xDF;  // ﾟ

constexpr unsigned char HIRAGANA_LEAD = 0x82, HIRAGANA_FIRST = 0x9F, HIRAGANA_LAST = 0xF1;
constexpr unsigned char KATAKANA_LEAD = 0x83, KATAKANA_FIRST = 0x40, KATAKANA_LAST = 0x96;
constexpr unsigned char KATAKANA_GAP = 0x7F;
constexpr unsigned char SIGN_LEAD = 0x81;
constexpr unsigned char LONG_MARK = 0x5B;         // ー
constexpr unsigned char VOICED_MARK = 0x4A;       // ゛
constexpr unsigned char SEMI_VOICED_MARK = 0x4B;  // ゜

// All below zero, so that the one test index < 0 keeps them away from the table.
constexpr int NO_KANA = -2;
constexpr int LONG_KANA = -3;
constexpr int MARKED_WRONG = -4;

struct kana_character {
    int index;  // in the table, or NO_KANA, LONG_KANA, MARKED_WRONG
    std::size_t bytes;
    bool half_width;
};

// The kana at text[at] without its marks.
kana_character plain_kana(const unsigned char *text, std::size_t length, std::size_t at)
{
    unsigned char first = text[at];
    if (first >= HALF_WIDTH_FIRST && first <= HALF_WIDTH_LAST) {
        int index = HALF_WIDTH_INDEX[first - HALF_WIDTH_FIRST];
        return {index == HALF_WIDTH_LONG ? LONG_KANA : index, 1, true};
    }
    // marked_kana consumes the mark right after a base kana, so one met here stands alone or
    // follows something that takes none, such as a long mark.
    if (first == HALF_WIDTH_VOICED || first == HALF_WIDTH_SEMI_VOICED)
        return {MARKED_WRONG, 1, true};
    // A lead byte at the end of the text, or without a trail byte after it, counts as one byte:
    // the reader still moves on, and nothing past length is read.
    if (!sjis_is_lead_byte(first) || at + 1 >= length || !sjis_is_trail_byte(text[at + 1]))
        return {NO_KANA, 1, false};
    unsigned char second = text[at + 1];
    if (first == HIRAGANA_LEAD && second >= HIRAGANA_FIRST && second <= HIRAGANA_LAST)
        return {second - HIRAGANA_FIRST, 2, false};
    // 7F is no trail byte in Shift-JIS, so the codes after it lie one too high: ミ (7E) gives 62,
    // and ム (80) gives 64 - 1 = 63.
    if (first == KATAKANA_LEAD && second >= KATAKANA_FIRST && second <= KATAKANA_LAST)
        return {second - KATAKANA_FIRST - (second > KATAKANA_GAP ? 1 : 0), 2, false};
    if (first == SIGN_LEAD && second == LONG_MARK)
        return {LONG_KANA, 2, false};
    if (first == SIGN_LEAD && (second == VOICED_MARK || second == SEMI_VOICED_MARK))
        return {MARKED_WRONG, 2, false};
    return {NO_KANA, 2, false};
}

// True for the kana whose next table entry is their voiced form. The t row is listed singly
// because っ at 34 breaks its pairs; the h row goes in threes, as each kana there has a semi-voiced
// form too.
bool voiceable(int index)
{
    return (index >= 10 && index <= 28 && index % 2 == 0) || index == 30 || index == 32
        || index == KANA_TSU || index == KANA_TE || index == KANA_TO
        || (index >= 46 && index <= 58 && (index - 46) % 3 == 0);
}

// The kana at text[at] with the voiced mark that follows it, if any.
kana_character marked_kana(const unsigned char *text, std::size_t length, std::size_t at)
{
    kana_character kana = plain_kana(text, length, at);
    if (kana.index < 0)
        return kana;
    std::size_t next = at + kana.bytes;
    bool voiced = false, semi_voiced = false;
    std::size_t mark = 0;
    // A mark of either width is accepted after a kana of either width.
    if (next < length && (text[next] == HALF_WIDTH_VOICED || text[next] == HALF_WIDTH_SEMI_VOICED)) {
        voiced = text[next] == HALF_WIDTH_VOICED;
        semi_voiced = !voiced;
        mark = 1;
    } else if (next + 1 < length && text[next] == SIGN_LEAD
               && (text[next + 1] == VOICED_MARK || text[next + 1] == SEMI_VOICED_MARK)) {
        voiced = text[next + 1] == VOICED_MARK;
        semi_voiced = !voiced;
        mark = 2;
    }
    if (mark == 0)
        return kana;
    kana.bytes += mark;
    // ヴ stands at the end of the table, so adding 1 to ウ would not reach it. ﾊ with ﾟ gives 46 + 2
    // = 48, pa. A kana that does not take the mark becomes MARKED_WRONG with the mark's bytes
    // already counted, so both are passed over together.
    if (voiced && kana.index == KANA_U)
        kana.index = KANA_VU;
    else if (voiced && voiceable(kana.index))
        kana.index += 1;
    else if (semi_voiced && kana.index >= 46 && kana.index <= 58 && (kana.index - 46) % 3 == 0)
        kana.index += 2;
    else
        kana.index = MARKED_WRONG;
    return kana;
}

// Nothing checks the length: the spellings built here and in join_small reach three letters at
// most (kya, sha, tsa), which fits KANA_ROMAJI_BYTES with the zero byte. A longer one would need
// that constant raised.
void set_romaji(kana_reading &reading, const char *stem, const char *ending)
{
    std::size_t stem_length = std::strlen(stem);
    std::memcpy(reading.romaji, stem, stem_length);
    std::strcpy(reading.romaji + stem_length, ending);
}

constexpr const char *SMALL_Y_ENDINGS[3] = {"a", "u", "o"};
constexpr const char *SMALL_VOWELS = "aiueo";

// A base kana and the small kana after it as one syllable; false when they
// do not join.
bool join_small(int base, int small, kana_reading &reading)
{
    const char *spelling = KANA_ROMAJI[base];
    std::size_t spelling_length = std::strlen(spelling);
    if (small == SMALL_YA || small == SMALL_YU || small == SMALL_YO) {
        const char *ending = SMALL_Y_ENDINGS[(small - SMALL_YA) / 2];
        char stem[KANA_ROMAJI_BYTES] = {};
        // きゃ kya, しゃ sha, ちゃ cha, じゃ ja: the i goes, the y stays after one consonant.
        if (spelling_length >= 2 && spelling[spelling_length - 1] == 'i' && base != KANA_I) {
            std::memcpy(stem, spelling, spelling_length - 1);
            // The only three-letter spellings that end in i are shi and chi. They and ji take the
            // ending straight after their consonant: shi leaves sh and gives sha, where ki leaves
            // k and gives kya.
            bool palatal = spelling_length == 3 || spelling[0] == 'j';
            set_romaji(reading, stem, "");
            std::strcat(reading.romaji, palatal ? "" : "y");
            std::strcat(reading.romaji, ending);
            return true;
        }
        // フュ fyu, ヴュ vyu, テュ tyu, デュ dyu.
        if (base == KANA_FU || base == KANA_VU || base == KANA_TE || base == KANA_DE) {
            stem[0] = spelling[0];
            set_romaji(reading, stem, "y");
            std::strcat(reading.romaji, ending);
            return true;
        }
        // The small kana is then read by itself on the next call: あゃ comes out as a and ya.
        return false;
    }
    if (small == SMALL_WA && (base == KANA_KU || base == KANA_GU)) {
        set_romaji(reading, base == KANA_KU ? "k" : "g", "wa");
        return true;
    }
    // Full-size kana are turned away here too, since read_kana offers whatever kana comes next.
    if (small != SMALL_A && small != SMALL_I && small != SMALL_U && small != SMALL_E && small != SMALL_O)
        return false;
    char vowel[2] = {SMALL_VOWELS[small / 2], '\0'};
    const char *stem = nullptr;
    if (base == KANA_FU && small != SMALL_U)
        stem = "f";  // ファ fa
    else if (base == KANA_VU && small != SMALL_U)
        stem = "v";  // ヴァ va
    else if (base == KANA_TSU && small != SMALL_U)
        stem = "ts";  // ツァ tsa
    else if (base == KANA_U && small != SMALL_U)
        stem = "w";  // ウィ wi
    else if ((base == KANA_KU || base == KANA_GU) && small != SMALL_U)
        stem = base == KANA_KU ? "kw" : "gw";  // クァ kwa
    else if ((base == KANA_TE || base == KANA_DE) && small == SMALL_I)
        stem = base == KANA_TE ? "t" : "d";  // ティ ti
    else if ((base == KANA_TO || base == KANA_DO) && small == SMALL_U)
        stem = base == KANA_TO ? "t" : "d";  // トゥ tu
    else if ((base == KANA_SU || base == KANA_ZU) && small == SMALL_I)
        stem = base == KANA_SU ? "s" : "z";  // スィ si
    else if (small == SMALL_E && (base == KANA_SHI || base == KANA_CHI))
        stem = base == KANA_SHI ? "sh" : "ch";  // シェ she
    else if (small == SMALL_E && (base == KANA_JI || base == KANA_DI))
        stem = "j";  // ジェ je
    else if (small == SMALL_E && base == KANA_I)
        stem = "y";  // イェ ye
    // カァ ends here, for one: ka is written alone and ァ is read next as a.
    if (stem == nullptr)
        return false;
    set_romaji(reading, stem, vowel);
    return true;
}

} // namespace

kana_reading read_kana(const char *text, std::size_t length, std::size_t at)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    kana_character kana = marked_kana(bytes, length, at);
    kana_reading reading{NOT_KANA, kana.bytes, {}};
    if (kana.index == NO_KANA)
        return reading;
    if (kana.index == MARKED_WRONG) {
        reading.kind = KANA_UNKNOWN;
        return reading;
    }
    if (kana.index == LONG_KANA) {
        reading.kind = KANA_LONG;
        return reading;
    }
    // Told apart before a small kana is looked for. The doubling is left to the caller, as it
    // depends on the syllable that follows.
    if (kana.index == SMALL_TSU) {
        reading.kind = KANA_DOUBLING;
        return reading;
    }
    reading.kind = KANA_SYLLABLE;
    std::size_t next = at + kana.bytes;
    if (next < length) {
        kana_character small = plain_kana(bytes, length, next);
        // join_small writes romaji only when it returns true, so a pair that does not join falls
        // through to the plain spelling. A joined きゃ takes 2 + 2 = 4 bytes; a mark after the small
        // kana is left for the next read.
        if (small.index >= 0 && join_small(kana.index, small.index, reading)) {
            reading.bytes += small.bytes;
            return reading;
        }
    }
    std::strcpy(reading.romaji, KANA_ROMAJI[kana.index]);
    return reading;
}
