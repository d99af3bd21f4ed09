// The terminal's character set, and the conversions between it and the
// program's Shift-JIS (CP932) through iconv.
#pragma once

#include <cstddef>
#include <cstdint>

#include <iconv.h>

enum terminal_encoding : unsigned char {
    ENCODING_UTF8,    // also for the C and POSIX locales: today's terminals are UTF-8
    ENCODING_CP932,   // Shift_JIS and CP932: the program's own bytes
    ENCODING_EUC_JP,
    ENCODING_OTHER,   // any other codeset iconv knows, one byte a character
};

inline constexpr std::size_t CODESET_NAME_BYTES = 40;

struct terminal_charset {
    terminal_encoding encoding;
    char iconv_name[CODESET_NAME_BYTES];  // the name to give iconv
};

// What iconv_open returns on failure; also "no conversion needed".
inline const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

// The charset for a codeset name as nl_langinfo(CODESET) gives it.
terminal_charset charset_from_codeset(const char *codeset);

// Converts all of input (length bytes) into output (at most size bytes).
// The length written, or -1 when any of it cannot be converted.
long convert_whole(iconv_t converter, const char *input, std::size_t length, char *output,
                   std::size_t size);

// Converts a text of the host system (a file path, in the locale's codeset)
// into Shift-JIS for the screen: what cannot be converted shows as one "?"
// per byte. NO_CONVERTER: the text is Shift-JIS already. Always ends shown
// with a zero byte, cut at a character boundary where it does not fit.
void convert_for_screen(iconv_t to_cp932, const char *text, char *shown, std::size_t size);

// True for code points that every terminal draws two columns wide (East
// Asian Wide and Fullwidth). Ambiguous ones ("■", "☆", Greek, Cyrillic, box
// drawing) are not among them: most Western set-ups draw them one column wide.
bool is_surely_wide(std::uint32_t code_point);

// Writes the UTF-8 form of code_point (at most 4 bytes) and returns its length.
std::size_t encode_utf8(std::uint32_t code_point, char *output);
