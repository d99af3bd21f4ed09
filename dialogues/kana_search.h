// A search text's kana spelled in romaji, as the registration form spells
// them, so that kana typed find a name registered in romaji.
#pragma once

#include <cstddef>

// The romaji of text (Shift-JIS), word by word, into romaji (size bytes,
// the zero byte included). False when the text holds no kana, or holds a
// character that is neither kana nor romaji (a kanji).
bool kana_as_romaji(const char *text, char *romaji, std::size_t size);
