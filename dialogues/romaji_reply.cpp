/*
 * Turns a typed Shift-JIS reply into ASCII romaji in one pass from left to right. At each position
 * read_kana is asked first; ASCII, full-width signs and marked vowels are tried only when it finds
 * no kana. What is made goes through append into one romaji_text, whose last letter the long sign
 * and the combining marks look back at. The first character that cannot be used ends the pass, and
 * romaji keeps what was made before it.
 */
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

struct marked_vowel {
    std::uint32_t code_point;
    const char *romaji;
};

// Long vowels written with a macron or a circumflex; ō and ô are written
// ou, as the kana おう are.
constexpr marked_vowel MARKED_VOWELS[] = {
    {0x0101, "aa"}, {0x0100, "Aa"}, {0x012B, "ii"}, {0x012A, "Ii"}, {0x016B, "uu"},
    {0x016A, "Uu"}, {0x0113, "ee"}, {0x0112, "Ee"}, {0x014D, "ou"}, {0x014C, "Ou"},
    {0x00E2, "aa"}, {0x00C2, "Aa"}, {0x00EE, "ii"}, {0x00CE, "Ii"}, {0x00FB, "uu"},
    {0x00DB, "Uu"}, {0x00EA, "ee"}, {0x00CA, "Ee"}, {0x00F4, "ou"}, {0x00D4, "Ou"},
};
// The combining macron and circumflex, typed after the vowel.
constexpr std::uint32_t COMBINING_MACRON = 0x0304;
constexpr std::uint32_t COMBINING_CIRCUMFLEX = 0x0302;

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

// The spelling of a long vowel typed with its mark, or null.
const char *marked_vowel_romaji(std::uint32_t code_point)
{
    for (const marked_vowel &vowel : MARKED_VOWELS)
        if (vowel.code_point == code_point)
            return vowel.romaji;
    return nullptr;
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
    return {ROMAJI_NOT_READ, at, bytes, 0};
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
    for (std::size_t at = 0; at < length; ++character) {
        const auto byte = static_cast<unsigned char>(reply[at]);
        // A lead byte that ends the reply is no pair, so nothing is read past length.
        const bool pair = sjis_is_lead_byte(byte) && at + 1 < length
                          && sjis_is_trail_byte(static_cast<unsigned char>(reply[at + 1]));
        const auto trail = static_cast<unsigned char>(pair ? reply[at + 1] : 0);
        kana_reading kana = read_kana(reply, length, at);
        // Only a syllable can be doubled: a blank, a letter or a second っ here gives up at the
        // place of the first one.
        if (doubling && kana.kind != KANA_SYLLABLE)
            return not_read(doubling_at, doubling_bytes);
        if (kana.kind == KANA_SYLLABLE) {
            const char *spelling = kana.romaji;
            if (doubling) {
                // A vowel has no consonant to double, nor is a syllable that is n alone doubled,
                // while na passes and becomes nna. The refused stretch covers both kana: っ at 4
                // and a two-byte syllable at 6 give 6 + 2 - 4 = 4 bytes.
                if (is_vowel(spelling[0]) || (spelling[0] == 'n' && spelling[1] == '\0'))
                    return not_read(doubling_at, at + kana.bytes - doubling_at);
                // っち tchi, っか kka.
                append(made, spelling[0] == 'c' ? "t" : spelling, 1);
                doubling = false;
            }
            append(made, spelling);
            at += kana.bytes;
        } else if (kana.kind == KANA_DOUBLING) {
            doubling = true;
            doubling_at = at;
            doubling_bytes = kana.bytes;
            at += kana.bytes;
        } else if (kana.kind == KANA_LONG) {
            // ー writes the vowel before it again: ター taa.
            if (made.length == 0 || !is_vowel(made.text[made.length - 1]))
                return not_read(at, kana.bytes);
            // The vowel comes from the romaji made so far, so the sign also works after a vowel
            // typed as a letter. Here o gives oo, not the ou of a marked ō.
            append(made, made.text + made.length - 1, 1);
            at += kana.bytes;
        } else if (kana.kind == KANA_UNKNOWN) {
            return not_read(at, kana.bytes);
        } else if (!pair && byte < 0x80) {
            if (!is_blank(byte))
                append(made, reply + at, 1);
            ++at;
        } else if (pair && byte == SIGN_LEAD && trail == FULL_WIDTH_SPACE) {
            at += 2;
        } else if (pair && narrowed(byte, trail) != 0) {
            char letter = narrowed(byte, trail);
            append(made, &letter, 1);
            at += 2;
        } else if (pair && unheld[character] != 0) {
            std::uint32_t code_point = unheld[character];
            const char *vowel = marked_vowel_romaji(code_point);
            bool combining = code_point == COMBINING_MACRON || code_point == COMBINING_CIRCUMFLEX;
            if (vowel != nullptr) {
                append(made, vowel);
            } else if (combining && made.length > 0 && is_vowel(made.text[made.length - 1])) {
                char last = made.text[made.length - 1];
                // The vowel before the mark is already written, so one letter is added: to becomes
                // tou, ka becomes kaa.
                append(made, last == 'o' || last == 'O' ? "u" : &made.text[made.length - 1], 1);
            } else {
                return {ROMAJI_UNHELD, at, 2, code_point};
            }
            at += 2;
        } else {
            return not_read(at, pair ? 2 : 1);
        }
        // Looked at after each character, so a full romaji ends the pass before a later unreadable
        // character can be reported.
        if (made.too_long)
            return {ROMAJI_TOO_LONG, 0, 0, 0};
    }
    if (doubling)
        return not_read(doubling_at, doubling_bytes);
    // An empty reply or one of blanks alone also ends here, with romaji empty.
    return {ROMAJI_MADE, 0, 0, 0};
}
