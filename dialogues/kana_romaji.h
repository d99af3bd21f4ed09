// Kana as modern Hepburn romaji, in lower case: hiragana, full-width and
// half-width katakana, with their voiced marks and the small kana that
// join the one before them (しゃ sha, ファ fa).
#pragma once

#include <cstddef>

enum kana_kind : unsigned char {
    NOT_KANA,       // any other character
    KANA_UNKNOWN,   // a kana, or a kana with a mark, that the table does not know
    KANA_SYLLABLE,  // romaji holds its spelling
    KANA_DOUBLING,  // っ: the next syllable's consonant is doubled
    KANA_LONG,      // ー: the vowel before is written again
};

inline constexpr std::size_t KANA_ROMAJI_BYTES = 5;

struct kana_reading {
    kana_kind kind;
    std::size_t bytes;  // of the text taken: the kana, its mark, a small kana joined
    char romaji[KANA_ROMAJI_BYTES];
};

// Reads the kana that begins at text[at] (length bytes of Shift-JIS in all).
kana_reading read_kana(const char *text, std::size_t length, std::size_t at);
