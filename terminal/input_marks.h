// What input methods and pastes send beside the characters themselves, as
// the program takes it: a combining voiced or semi-voiced mark (U+3099,
// U+309A, as pasted from a system that keeps text decomposed) joins the
// kana before it, as Unicode's composition (NFC) joins them; a variation
// selector (U+FE00 to U+FE0F, U+E0100 to U+E01EF), which picks a glyph and
// is no character, is left out. Only the kana take marks here: nothing
// else a Japanese input method sends comes decomposed.
#pragma once

#include <cstddef>
#include <cstdint>

// True for the variation selectors.
bool is_variation_selector(std::uint32_t code_point);

enum kana_mark : unsigned char { NO_KANA_MARK, KANA_MARK_VOICED, KANA_MARK_SEMI_VOICED };

// The mark a character is: a combining one by its code point (unheld, as
// Shift-JIS lacks it), a spacing one (゛ ゜) by its Shift-JIS bytes. The
// spacing marks join too: no name holds one apart from its kana.
kana_mark kana_mark_of(const unsigned char *bytes, std::size_t length, std::uint32_t unheld);

// A kana with its mark: its Shift-JIS bytes, or "〓" with its code point
// where Shift-JIS lacks it (ゔ U+3094, ヷ U+30F7).
struct joined_kana {
    unsigned char bytes[2];
    std::uint32_t unheld;
};

// The kana that the Shift-JIS character at kana (length bytes) and mark
// make; false when they make none (あ and a mark, a kanji, a half-width
// kana, which keeps its own mark).
bool join_kana_mark(const unsigned char *kana, std::size_t length, kana_mark mark, joined_kana &joined);
