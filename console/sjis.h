// Shift-JIS (CP932) character boundaries. Always walk forward from the start
// of a text: a trail byte can look like ASCII (0x5C is the trail byte of 表).
#pragma once

#include <cstddef>

// True for a byte that begins a two-byte character.
bool sjis_is_lead_byte(unsigned char byte);

// True for a byte that may end a two-byte character.
bool sjis_is_trail_byte(unsigned char byte);

// The length of the longest prefix of text (length bytes) that holds at most
// limit bytes and never ends inside a two-byte character.
std::size_t sjis_cut_length(const char *text, std::size_t length, std::size_t limit);

// Copies text into field (field_size bytes, zero byte included), cut at a
// character boundary where it does not fit.
void sjis_copy_cut(char *field, std::size_t field_size, const char *text, std::size_t length);

// Shown in place of a control byte, so that text of data (a name, a path)
// is shown and never obeyed.
inline constexpr char CONTROL_BYTE_SHOWN = '?';

// True for a C0 control byte or DEL. No byte inside a character of
// Shift-JIS, EUC-JP or UTF-8 is one: a text may be walked bytewise for them.
bool is_control_byte(unsigned char byte);

// A text of data as it may be printed, copied into shown (size bytes, the
// zero byte included): every control byte becomes CONTROL_BYTE_SHOWN.
void printable_copy(char *shown, std::size_t size, const char *text);
