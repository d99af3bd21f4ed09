// The terminal's character set, and the conversions between it and the
// program's Shift-JIS (CP932): between CP932 and UTF-8, UCS-4LE or EUC-JP-MS
// by tables made from glibc's iconv when the program is built (no gconv
// module is loaded), between CP932 and any other codeset through iconv.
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

// "〓" in CP932: in place of a character that cannot be had or shown.
inline constexpr unsigned char GETA_MARK[2] = {0x81, 0xAC};

struct terminal_charset {
    terminal_encoding encoding;
    char iconv_name[CODESET_NAME_BYTES];  // the name to give iconv
};

// What iconv_open returns on failure; also "no conversion needed".
inline const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

// The charset for a codeset name as nl_langinfo(CODESET) gives it.
terminal_charset charset_from_codeset(const char *codeset);

// A conversion, as iconv_open names it (to, from): by the tables where they
// hold it, else iconv's own. NO_CONVERTER when neither has it.
iconv_t open_conversion(const char *to, const char *from);
void close_conversion(iconv_t converter);

// Converts all of input (length bytes) into output (at most size bytes).
// The length written, or -1 when any of it cannot be converted.
long convert_whole(iconv_t converter, const char *input, std::size_t length, char *output,
                   std::size_t size);

// The host texts: the program's Shift-JIS one way, the host's codeset the
// other. A byte or character that the other side cannot hold shows as one
// "?" per byte, both ways; bytes are never dropped unseen.

// Converts a text of the host system (a file path, in the locale's codeset)
// into Shift-JIS for the screen: what cannot be converted shows as one "?"
// per byte. NO_CONVERTER: the text is Shift-JIS already. Always ends shown
// with a zero byte, cut at a character boundary where it does not fit.
// Control bytes pass as they are (printable_copy shows them as "?").
void convert_for_screen(iconv_t to_cp932, const char *text, char *shown, std::size_t size);

// Shift-JIS into a host codeset (the terminal's, a printout's), a character
// at a time through its code point, which also tells the renderer its width.
struct host_encoder {
    terminal_encoding encoding;
    iconv_t to_unicode;  // CP932 to UCS-4LE
    iconv_t to_host;     // CP932 to the codeset, when neither UTF-8 nor CP932
};

// False when iconv has no CP932 (or no conversion to the codeset); the
// encoder is to be closed either way.
bool host_encoder_open(host_encoder &encoder, const terminal_charset &charset);
void host_encoder_close(host_encoder &encoder);

// The code point of one CP932 character (length bytes), or false when the
// bytes are not one character iconv knows, or stand for a control character.
bool cp932_code_point(const host_encoder &encoder, const unsigned char *bytes, std::size_t length,
                      std::uint32_t *code_point);

// The host's bytes for that character (at most 8); false when its codeset
// lacks it. An EUC-JP codeset is given "〓" for a character beyond JIS X
// 0208, which its locale cannot show (*substituted then true): the text
// keeps its columns.
bool host_character(const host_encoder &encoder, const unsigned char *bytes, std::size_t length,
                    std::uint32_t code_point, char *encoded, std::size_t *encoded_length,
                    bool *substituted = nullptr);

// A Shift-JIS text (length bytes) as plain host text into converted (at
// most size bytes, no zero byte added): a line feed kept, every other
// control byte "?", a character the codeset lacks "?" per byte. Stops
// before the first character that does not fit; returns the length written.
std::size_t convert_for_host(const host_encoder &encoder, const char *text, std::size_t length,
                             char *converted, std::size_t size);

// True when EUC-JP bytes (as EUC-JP-MS gives them) are a character of JIS X
// 0208 (rows 1 to 8 and 16 to 84) or a half-width kana: what the locale's
// EUC-JP and its terminals show. NEC's row 13, the user rows 85 to 94 and
// everything through JIS X 0212's prefix (IBM's kanji, 髙 and 﨑) are not.
bool euc_jp_shows(const char *bytes, std::size_t length);

// True for code points that every terminal draws two columns wide (East
// Asian Wide and Fullwidth). Ambiguous ones ("■", "☆", Greek, Cyrillic, box
// drawing) are not among them: most Western set-ups draw them one column wide.
bool is_surely_wide(std::uint32_t code_point);

// The number of ASCII bytes (below 0x80) that bytes begin with: a file's
// plain text is passed over a word at a time.
std::size_t ascii_run(const char *bytes, std::size_t length);

// True when every byte belongs to a UTF-8 character as glibc takes it (no
// overlong form, no surrogate, nothing past U+10FFFF).
bool is_valid_utf8(const char *bytes, std::size_t length);

// One UTF-8 character at bytes (length of them left), as is_valid_utf8
// takes it: its length, 0 when the bytes begin none.
std::size_t decode_utf8_character(const char *bytes, std::size_t length, std::uint32_t *code_point);

// The CP932 character of a code point (the byte, or lead << 8 | trail), by
// a direct table; 0 when CP932 has none (and for U+0000, the byte 0).
std::uint16_t cp932_of_code_point(std::uint32_t code_point);

// The code point of the CP932 pair lead, trail by a direct table; 0 when
// the two bytes are no character.
std::uint32_t code_point_of_cp932_pair(unsigned char lead, unsigned char trail);

// Writes the UTF-8 form of code_point (at most 4 bytes) and returns its length.
std::size_t encode_utf8(std::uint32_t code_point, char *output);
