// Names as the search compares them: a Shift-JIS text folded into one code
// a character, so that the spellings of one name compare equal. Used for
// searching only; what is stored and shown is never folded.
#pragma once

#include <cstdint>

// Room for a family and a given name together (15 bytes of kanji, 31 of
// romaji each) and for a search text typed or given on the command line.
inline constexpr int FOLDED_UNITS = 128;

struct folded_name {
    std::uint16_t unit[FOLDED_UNITS];  // a byte, or a two-byte code as lead * 256 + trail
    int length;
};

// How far a text is folded: the exact match of a search compares the
// characters only, the wider one also the spellings of one sound.
enum fold_level : unsigned char {
    FOLD_CHARACTERS,
    FOLD_SPELLINGS,
};
inline constexpr int FOLD_LEVELS = 2;

// Folds text into name, blanks (ASCII or full-width) dropped, each word
// folded by itself. At both levels:
// - a character with two CP932 codes (the NEC-selected and the IBM
//   extensions, the NEC and IBM signs) takes one of them;
// - a variant kanji takes its common form (髙 高, 﨑 崎 and the rest of
//   VARIANT_KANJI);
// - half-width katakana (a voiced mark joined to its kana) and full-width
//   katakana become hiragana;
// - full-width Latin letters and digits become ASCII, letters in lower case.
// At FOLD_SPELLINGS also:
// - apostrophes and hyphens, ASCII or full-width, are dropped (shin'ichi,
//   Ken-ichi);
// - m before b, m or p becomes n, as the passport spells ん there (homma,
//   hemmi: honma, henmi);
// - in romaji, the long vowels ou, oo, oh and uu become o and u when their
//   second letter ends a syllable: it is the last of its word, or a
//   consonant other than y follows it (satou, satoo, satoh: sato; but
//   inoue, ohara and ooyama stay as they are).
// False when the folded text does not fit.
bool fold_name(const char *text, folded_name &name, fold_level level);
