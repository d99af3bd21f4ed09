// The character set a person file is written in. The program writes
// Shift-JIS (CP932); a file saved by a modern editor may be UTF-8, and is
// read converted so that its names show as they were written.
#pragma once

#include <cstddef>

enum file_charset : unsigned char {
    FILE_IN_SHIFT_JIS,
    FILE_IN_UTF8,
    // UTF-8 with characters that Shift-JIS has no code for: only read,
    // since a save would lose them.
    FILE_IN_UTF8_UNHELD,
};

// UTF-8 when the bytes begin with the UTF-8 byte order mark, or when they
// are all valid UTF-8, some are not ASCII, and at least one line is not a
// plain Shift-JIS line. A plain Shift-JIS line reads as CP932 characters
// with codes, holds no half-width katakana right after a two-byte
// character and no byte that CP932 leaves unused, and never ends a name's
// two-byte character on the "_" that ends the name. UTF-8 Japanese read as
// Shift-JIS nearly always breaks one of these (山田 becomes 螻ｱ逕ｰ, a
// half-width kana after each kanji); a line that keeps them all is read as
// the program's own Shift-JIS.
file_charset charset_of_file(const char *bytes, std::size_t length);

// Replaces the UTF-8 bytes (length *length, room for as many) by their
// Shift-JIS, without the byte order mark. FILE_IN_UTF8 when every
// character has a code; else FILE_IN_UTF8_UNHELD, each character without
// one shown as one "?" a byte.
file_charset convert_file_from_utf8(char *bytes, std::size_t *length);
