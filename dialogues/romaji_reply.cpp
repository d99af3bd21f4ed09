#include "dialogues/romaji_reply.h"

#include <cstring>

#include "console/sjis.h"
#include "dialogues/kana_romaji.h"

namespace {

// Full-width signs narrowed: Ａ 82 60 to Ｚ 82 79, ａ 82 81 to ｚ 82 9A,
// ０ 82 4F to ９ 82 58; the full-width space 81 40 is a blank.
constexpr unsigned char FULL_WIDTH_LEAD = 0x82;
constexpr unsigned char SIGN_LEAD = 0x81;
constexpr unsigned char FULL_WIDTH_SPACE = 0x40;

// A character Shift-JIS cannot hold that a romaji reply still reads: its
// spelling, or the spellings it may stand for when it has more than one.
struct unheld_letter {
    std::uint32_t code_point;
    const char *spellings[ROMAJI_CHOICES];
};

// Long vowels written with a macron or a circumflex. ā, ī, ū are doubled;
// ō and ē are おう or おお, えい or ええ (大野 oono, 太郎 tarou), which the
// mark does not tell. ゕ and ゖ read as ヵ and ヶ do.
constexpr unheld_letter UNHELD_LETTERS[] = {
    {0x0101, {"aa"}}, {0x0100, {"Aa"}}, {0x012B, {"ii"}}, {0x012A, {"Ii"}},
    {0x016B, {"uu"}}, {0x016A, {"Uu"}}, {0x00E2, {"aa"}}, {0x00C2, {"Aa"}},
    {0x00EE, {"ii"}}, {0x00CE, {"Ii"}}, {0x00FB, {"uu"}}, {0x00DB, {"Uu"}},
    {0x014D, {"ou", "oo"}}, {0x014C, {"Ou", "Oo"}}, {0x00F4, {"ou", "oo"}}, {0x00D4, {"Ou", "Oo"}},
    {0x0113, {"ei", "ee"}}, {0x0112, {"Ei", "Ee"}}, {0x00EA, {"ei", "ee"}}, {0x00CA, {"Ei", "Ee"}},
    {0x3095, {"ka", "ga", "ke"}}, {0x3096, {"ka", "ga", "ke"}},
};

// A vowel and the combining macron or circumflex typed after it, as the
// one character they make.
struct composed_vowel {
    char vowel;
    std::uint32_t mark;
    std::uint32_t code_point;
};
constexpr std::uint32_t COMBINING_MACRON = 0x0304;
constexpr std::uint32_t COMBINING_CIRCUMFLEX = 0x0302;
constexpr composed_vowel COMPOSED_VOWELS[] = {
    {'a', COMBINING_MACRON, 0x0101}, {'A', COMBINING_MACRON, 0x0100}, {'i', COMBINING_MACRON, 0x012B},
    {'I', COMBINING_MACRON, 0x012A}, {'u', COMBINING_MACRON, 0x016B}, {'U', COMBINING_MACRON, 0x016A},
    {'e', COMBINING_MACRON, 0x0113}, {'E', COMBINING_MACRON, 0x0112}, {'o', COMBINING_MACRON, 0x014D},
    {'O', COMBINING_MACRON, 0x014C}, {'a', COMBINING_CIRCUMFLEX, 0x00E2}, {'A', COMBINING_CIRCUMFLEX, 0x00C2},
    {'i', COMBINING_CIRCUMFLEX, 0x00EE}, {'I', COMBINING_CIRCUMFLEX, 0x00CE}, {'u', COMBINING_CIRCUMFLEX, 0x00FB},
    {'U', COMBINING_CIRCUMFLEX, 0x00DB}, {'e', COMBINING_CIRCUMFLEX, 0x00EA}, {'E', COMBINING_CIRCUMFLEX, 0x00CA},
    {'o', COMBINING_CIRCUMFLEX, 0x00F4}, {'O', COMBINING_CIRCUMFLEX, 0x00D4},
};

// Kana that Shift-JIS holds and that stand for more than one sound: ヶ is
// ga in 霞ヶ関, ka in 一ヶ月, and ke as the kana it is.
struct ambiguous_kana {
    const char *kana;
    const char *spellings[ROMAJI_CHOICES];
};
constexpr ambiguous_kana AMBIGUOUS_KANA[] = {
    {"ヵ", {"ka", "ga", "ke"}},
    {"ヶ", {"ka", "ga", "ke"}},
};

// ゔ, which Shift-JIS lacks, reads as ヴ: as its Shift-JIS bytes.
constexpr std::uint32_t HIRAGANA_VU = 0x3094;
constexpr char KATAKANA_VU[] = "ヴ";

bool is_vowel(char letter)
{
    // strchr also finds the closing zero of its string, so a zero letter would pass as a vowel
    // without the second test.
    return std::strchr("aiueoAIUEO", letter) != nullptr && letter != '\0';
}

bool is_blank(unsigned char byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// The romaji being made, refusing what does not fit.
struct romaji_text {
    char *text;
    std::size_t size;
    std::size_t length;
    bool too_long;
};

void append(romaji_text &made, const char *letters, std::size_t count)
{
    // An equal sum is refused too, since the zero byte needs a place: with size 8 and length 5,
    // two letters fit and three do not. A refused piece is not written in part.
    if (made.length + count >= made.size) {
        made.too_long = true;
        return;
    }
    std::memcpy(made.text + made.length, letters, count);
    made.length += count;
    made.text[made.length] = '\0';
}

void append(romaji_text &made, const char *letters)
{
    append(made, letters, std::strlen(letters));
}

const unheld_letter *unheld_letter_of(std::uint32_t code_point)
{
    for (const unheld_letter &letter : UNHELD_LETTERS)
        if (letter.code_point == code_point)
            return &letter;
    return nullptr;
}

// The character a vowel and a combining mark make, or 0.
std::uint32_t composed(char vowel, std::uint32_t mark)
{
    for (const composed_vowel &composed : COMPOSED_VOWELS)
        if (composed.vowel == vowel && composed.mark == mark)
            return composed.code_point;
    return 0;
}

const ambiguous_kana *ambiguous_kana_at(const char *reply, std::size_t length, std::size_t at)
{
    for (const ambiguous_kana &kana : AMBIGUOUS_KANA)
        if (at + 2 <= length && std::memcmp(reply + at, kana.kana, 2) == 0)
            return &kana;
    return nullptr;
}

// The kana at reply[at], where "〓" stands for ゔ: read as ヴ with the
// small kana after it (ゔぁ va), taking as many bytes of the reply.
kana_reading read_hiragana_vu(const char *reply, std::size_t length, std::size_t at)
{
    char window[4];
    std::memcpy(window, KATAKANA_VU, 2);
    std::size_t after = length - at - 2 < 2 ? length - at - 2 : 2;
    std::memcpy(window + 2, reply + at + 2, after);
    return read_kana(window, 2 + after, 0);
}

// How many characters bytes of the reply from at hold.
std::size_t characters_in(const char *reply, std::size_t at, std::size_t bytes)
{
    std::size_t count = 0;
    for (std::size_t end = at + bytes; at < end; ++count)
        at += sjis_is_lead_byte(static_cast<unsigned char>(reply[at])) && at + 1 < end ? std::size_t{2} : std::size_t{1};
    return count;
}

// A narrowed full-width letter or digit, or 0.
char narrowed(unsigned char lead, unsigned char trail)
{
    if (lead != FULL_WIDTH_LEAD)
        return 0;
    if (trail >= 0x60 && trail <= 0x79)
        return static_cast<char>('A' + (trail - 0x60));
    if (trail >= 0x81 && trail <= 0x9A)
        return static_cast<char>('a' + (trail - 0x81));
    if (trail >= 0x4F && trail <= 0x58)
        return static_cast<char>('0' + (trail - 0x4F));
    return 0;
}

romaji_result not_read(std::size_t at, std::size_t bytes)
{
    return {ROMAJI_NOT_READ, at, bytes, 0, nullptr};
}

romaji_result ambiguous(std::size_t at, std::size_t bytes, std::uint32_t code_point,
                        const char *const *spellings)
{
    return {ROMAJI_AMBIGUOUS, at, bytes, code_point, spellings};
}

} // namespace

romaji_result romaji_from_reply(const char *reply, std::size_t length, const std::uint32_t *unheld,
                                char *romaji, std::size_t size)
{
    romaji_text made{romaji, size, 0, false};
    if (size > 0)
        romaji[0] = '\0';
    // っ seen: where it stands, until the syllable it doubles.
    bool doubling = false;
    std::size_t doubling_at = 0;
    std::size_t doubling_bytes = 0;
    std::size_t character = 0;
    for (std::size_t at = 0, taken = 0; at < length; character += characters_in(reply, at, taken), at += taken) {
        const auto byte = static_cast<unsigned char>(reply[at]);
        const bool pair = sjis_is_lead_byte(byte) && at + 1 < length
                          && sjis_is_trail_byte(static_cast<unsigned char>(reply[at + 1]));
        const auto trail = static_cast<unsigned char>(pair ? reply[at + 1] : 0);
        const std::uint32_t code_point = pair ? unheld[character] : 0;
        if (const ambiguous_kana *kana = ambiguous_kana_at(reply, length, at))
            return ambiguous(at, 2, 0, kana->spellings);
        kana_reading kana = code_point == HIRAGANA_VU ? read_hiragana_vu(reply, length, at)
                                                      : read_kana(reply, length, at);
        taken = kana.bytes;
        if (doubling && kana.kind != KANA_SYLLABLE)
            return not_read(doubling_at, doubling_bytes);
        if (kana.kind == KANA_SYLLABLE) {
            const char *spelling = kana.romaji;
            if (doubling) {
                if (is_vowel(spelling[0]) || (spelling[0] == 'n' && spelling[1] == '\0'))
                    return not_read(doubling_at, at + kana.bytes - doubling_at);
                // っち tchi, っか kka.
                append(made, spelling[0] == 'c' ? "t" : spelling, 1);
                doubling = false;
            }
            append(made, spelling);
        } else if (kana.kind == KANA_DOUBLING) {
            doubling = true;
            doubling_at = at;
            doubling_bytes = kana.bytes;
        } else if (kana.kind == KANA_LONG) {
            // ー writes the vowel before it again: ター taa.
            if (made.length == 0 || !is_vowel(made.text[made.length - 1]))
                return not_read(at, kana.bytes);
            append(made, made.text + made.length - 1, 1);
        } else if (kana.kind == KANA_UNKNOWN) {
            return not_read(at, kana.bytes);
        } else if (!pair && byte < 0x80) {
            taken = 1;
            if (!is_blank(byte))
                append(made, reply + at, 1);
        } else if (pair && byte == SIGN_LEAD && trail == FULL_WIDTH_SPACE) {
            taken = 2;
        } else if (pair && narrowed(byte, trail) != 0) {
            char letter = narrowed(byte, trail);
            append(made, &letter, 1);
            taken = 2;
        } else if (code_point != 0) {
            // A mark typed after its vowel makes one letter with it.
            std::uint32_t letter_code = code_point;
            if (made.length > 0 && composed(made.text[made.length - 1], code_point) != 0) {
                letter_code = composed(made.text[made.length - 1], code_point);
                made.text[--made.length] = '\0';
            }
            const unheld_letter *letter = unheld_letter_of(letter_code);
            if (letter == nullptr)
                return {ROMAJI_UNHELD, at, 2, code_point, nullptr};
            if (letter->spellings[1] != nullptr)
                return ambiguous(at, 2, letter_code, letter->spellings);
            append(made, letter->spellings[0]);
            taken = 2;
        } else {
            return not_read(at, pair ? 2 : 1);
        }
        if (made.too_long)
            return {ROMAJI_TOO_LONG, 0, 0, 0, nullptr};
    }
    if (doubling)
        return not_read(doubling_at, doubling_bytes);
    return {ROMAJI_MADE, 0, 0, 0, nullptr};
}
