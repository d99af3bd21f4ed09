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

// UTF-8 when the bytes begin with the UTF-8 byte order mark. Otherwise
// Shift-JIS when they are all ASCII or are not valid UTF-8; when they are
// valid both ways, the reading that looks more like a file of names
// (reading_cost.h: common kanji and kana against rare kanji, vendor
// characters, other scripts, ASCII letters glued to a kanji)
// wins, and a tie is read as the program's own Shift-JIS. So 佐藤 美咲 in
// UTF-8 is not 菴占陸 鄒主調, and half-width kana alone (ﾃｽ, also the UTF-8
// ý) stay Shift-JIS.
file_charset charset_of_file(const char *bytes, std::size_t length);

// Replaces the UTF-8 bytes (length *length, room for one more) by their
// Shift-JIS, without the byte order mark. FILE_IN_UTF8 when every
// character has a code; else FILE_IN_UTF8_UNHELD, each character without
// one shown as one "?" a byte.
file_charset convert_file_from_utf8(char *bytes, std::size_t *length);
