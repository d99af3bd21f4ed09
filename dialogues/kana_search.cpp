/*
 * Spells a whole search text in romaji: read_kana only tells whether there is kana in it, while
 * romaji_from_reply does the spelling of each word. Runs of blanks, full-width ones included, come
 * out as one space between words.
 */
#include "dialogues/kana_search.h"

#include <cstdint>
#include <cstring>

#include "console/sjis.h"
#include "dialogues/kana_romaji.h"
#include "dialogues/romaji_reply.h"

namespace {

constexpr std::size_t WORD_BYTES = 256;

bool is_blank(const char *at)
{
    return *at == ' ' || *at == '\t' || (static_cast<unsigned char>(at[0]) == 0x81 && at[1] == 0x40);
}

} // namespace

bool kana_as_romaji(const char *text, char *romaji, std::size_t size)
{
    if (size == 0)
        return false;
    romaji[0] = '\0';
    std::size_t length = std::strlen(text);
    bool kana = false;
    for (std::size_t at = 0; at < length;) {
        if (is_blank(text + at)) {
            at += text[at] == ' ' || text[at] == '\t' ? 1 : 2;
            continue;
        }
        // One word, walked forward so that a trail byte is never a blank.
        std::size_t end = at;
        while (end < length && !is_blank(text + end)) {
            // Any kind but NOT_KANA counts, a long mark included. Text in plain letters is still
            // spelt, but the result stays false.
            kana = kana || read_kana(text, length, end).kind != NOT_KANA;
            end += sjis_is_lead_byte(static_cast<unsigned char>(text[end])) && end + 1 < length ? 2u : 1u;
        }
        // Each character of a typed search is one Shift-JIS holds.
        static constexpr std::uint32_t HELD[WORD_BYTES] = {};
        char word[WORD_BYTES];
        if (end - at >= WORD_BYTES
            || romaji_from_reply(text + at, end - at, HELD, word, sizeof word).outcome != ROMAJI_MADE)
            return false;
        std::size_t used = std::strlen(romaji);
        // The 2 covers the space before the word and the zero byte. After a false return romaji
        // may hold the earlier words.
        if (used + std::strlen(word) + 2 > size)
            return false;
        if (used > 0)
            std::strcat(romaji, " ");
        std::strcat(romaji, word);
        at = end;
    }
    return kana;
}
