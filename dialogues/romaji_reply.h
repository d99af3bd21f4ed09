// A romaji reply as the form stores it: what an input method types made
// into ASCII romaji. Full-width letters, digits and spaces are narrowed,
// blanks between words are left out (the name is one word in the person
// file, and its letters stay the same), kana become Hepburn romaji (ゔ as
// ヴ) and ā, ī, ū with a macron or a circumflex become doubled vowels (ā
// aa). What has two spellings is asked, not guessed: ō and ô (ou or oo),
// ē and ê (ei or ee), ヵ and ヶ (ka, ga or ke).
#pragma once

#include <cstddef>
#include <cstdint>

enum romaji_outcome : unsigned char {
    ROMAJI_MADE,
    ROMAJI_NOT_READ,  // a character that is neither romaji nor kana the table knows
    ROMAJI_UNHELD,    // a character that Shift-JIS cannot hold, and no vowel with a mark
    ROMAJI_TOO_LONG,  // longer than the field once made
    ROMAJI_AMBIGUOUS, // a character with more than one spelling
};

inline constexpr std::size_t ROMAJI_CHOICES = 3;

struct romaji_result {
    romaji_outcome outcome;
    std::size_t at;            // ROMAJI_NOT_READ: where the characters not read begin
    std::size_t bytes;         // and how many bytes they take
    std::uint32_t code_point;  // ROMAJI_UNHELD; ROMAJI_AMBIGUOUS when Shift-JIS cannot hold it
    // ROMAJI_AMBIGUOUS: the spellings it may stand for, null after the
    // last; at and bytes say where it stands.
    const char *const *choices;
};

// Makes the romaji of reply (length bytes of Shift-JIS) into romaji (size
// bytes, the zero byte included). unheld holds, for each character of the
// reply, its code point where Shift-JIS could not hold it ("〓" in the
// reply), else 0.
romaji_result romaji_from_reply(const char *reply, std::size_t length, const std::uint32_t *unheld,
                                char *romaji, std::size_t size);
