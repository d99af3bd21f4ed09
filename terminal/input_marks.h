// What input methods and pastes send beside the characters themselves, as
// the program takes it: a combining voiced or semi-voiced mark (U+3099,
// U+309A, as pasted from a system that keeps text decomposed) joins the
// kana before it, as Unicode's composition (NFC) joins them, and so does
// the spacing mark (゛ ゜), which no name holds apart; a variation selector
// (U+FE00 to U+FE0F, U+E0100 to U+E01EF), which picks a glyph and no other
// character, is left out. Only the kana take marks here: nothing else a
// Japanese input method sends is decomposed.
#pragma once

#include <cstdint>

#include "terminal/keys.h"

// True for the variation selectors.
bool is_variation_selector(std::uint32_t code_point);

// The kana that kana (a key of Shift-JIS) and mark make, as a key: its
// Shift-JIS bytes, or "〓" with its code point where Shift-JIS lacks it (ゔ
// U+3094, ヷ U+30F7). False when they make none (あ and a mark, a kanji).
bool join_kana_mark(const key_event &kana, const key_event &mark, key_event &joined);
