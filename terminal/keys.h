// The terminal's key bytes decoded into the PC-98 key codes of
// console/key_codes.h, as escape_sequences.h lists them: a character of the
// terminal's encoding as its Shift-JIS bytes, every other escape sequence
// read whole and dropped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "terminal/encoding.h"
#include "console/key_codes.h"

// How long a lone ESC waits for a byte that begins a sequence: none, and it
// is the Escape key.
inline constexpr int KEYS_ESCAPE_TIMEOUT_MS = 50;
// How long a sequence once begun ("ESC [", "ESC O", a string) waits for its
// next byte: a slow link (ssh, a loaded machine) may part its bytes.
inline constexpr int KEYS_SEQUENCE_TIMEOUT_MS = 500;

// A key: one or two Shift-JIS bytes. A character that CP932 cannot hold
// comes as "〓", its code point kept in unheld so that a reply can name it
// (U+FFFD where the terminal's encoding does not tell it); 0 for any other key.
struct key_event {
    unsigned char bytes[2];
    std::size_t length;
    std::uint32_t unheld = 0;
};

enum key_decoder_state : unsigned char {
    KEYS_GROUND,
    KEYS_ESCAPE,
    KEYS_CSI,
    KEYS_CSI_LINUX,      // "ESC [ [": the Linux console's F1-F5, one byte more
    KEYS_SS3,
    KEYS_STRING,         // OSC, DCS, APC, PM, SOS: up to BEL or ESC backslash
    KEYS_STRING_ESCAPE,
    KEYS_MOUSE,          // the three bytes of an X10 mouse report
    KEYS_CHARACTER,      // the rest of a multi-byte character
};

// Where the bytes come from: a terminal's keyboard, or a pipe or file.
enum key_source : unsigned char {
    KEYS_FROM_TERMINAL,
    KEYS_FROM_PIPE,
};

struct key_decoder {
    terminal_encoding encoding;
    key_source source;
    iconv_t to_cp932;  // from the terminal's codeset, unless it is CP932
    key_decoder_state state;
    bool csi_first;      // no byte after "ESC [" yet
    bool csi_cursor;     // no private marker or intermediate: may be a cursor key
    int csi_parameter;   // the first number, as far as it goes (ESC [ 3 ~ is Delete)
    bool csi_parameter_done;  // a ";" ended it
    int mouse_bytes_left;
    unsigned char character[4];
    std::size_t character_length;
    std::size_t character_needed;
    bool discard_character;  // typed with Alt
    // A second key from the last byte fed, waiting to be taken.
    key_event pending;
    bool has_pending;
};

// False when iconv cannot convert from the charset to CP932.
bool key_decoder_open(key_decoder &decoder, const terminal_charset &charset, key_source source);
void key_decoder_close(key_decoder &decoder);

// Takes one byte; true when it completes a key, stored in key. A byte may
// give two keys (from a pipe, the Escape before it and its own): the second
// is then taken with take_pending_key before the next byte is fed.
bool feed_key_byte(key_decoder &decoder, unsigned char byte, key_event &key);

// The key left by the last feed_key_byte, if any: true, in key, once.
bool take_pending_key(key_decoder &decoder, key_event &key);

// True while a sequence or a character is unfinished: the caller then waits
// at most key_decoder_timeout_ms for the next byte, and calls key_timeout
// when none came (or the input has ended).
bool key_decoder_waiting(const key_decoder &decoder);

// How long to wait for the next byte: KEYS_ESCAPE_TIMEOUT_MS after a lone
// ESC, KEYS_SEQUENCE_TIMEOUT_MS inside a sequence or a character, -1 (no
// limit) when nothing is unfinished.
int key_decoder_timeout_ms(const key_decoder &decoder);

// No byte came in time: a lone ESC is the Escape key (true, in key);
// anything else unfinished is dropped.
bool key_timeout(key_decoder &decoder, key_event &key);
