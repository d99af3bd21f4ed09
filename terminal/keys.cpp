// The sequences understood are listed in escape_sequences.h.
#include "terminal/keys.h"

#include "console/sjis.h"
#include "terminal/input_marks.h"

namespace {

// Decodes keyboard or piped bytes, one at a time, into PC-98 key codes and Shift-JIS characters.
// feed_key_byte passes each byte to the handler for the decoder's state, which either completes a
// key and returns true, or notes the progress and returns false. All progress is kept in
// key_decoder, so a sequence may be split between reads at any point. When a byte cannot belong to
// an unfinished CSI, SS3 or character, the decoder goes back to KEYS_GROUND and feeds that byte
// again as a fresh one. key_decoder_open comes first; key_timeout settles whatever is unfinished
// when no more bytes come.
constexpr unsigned char ESCAPE = 0x1B;
constexpr unsigned char BELL = 0x07;
constexpr unsigned char CARRIAGE_RETURN = 0x0D;
constexpr unsigned char CTRL_K = 0x0B;

// Stands for a code point that the terminal's encoding does not tell.
constexpr std::uint32_t UNKNOWN_CODE_POINT = 0xFFFD;

// The result is true in every case, so a handler can return this call directly as "a key is
// complete". unheld is cleared because key may still hold an earlier character.
bool single_key(unsigned char byte, key_event &key)
{
    key.unheld = 0;
    key.bytes[0] = byte;
    key.bytes[1] = 0;
    key.length = 1;
    return true;
}

// The final byte of a cursor key, after CSI or SS3 (with any modifiers).
bool cursor_key(unsigned char final, key_event &key)
{
    switch (final) {
    case 'A':
        return single_key(PC_KEY_CURSOR_UP, key);
    case 'B':
        return single_key(PC_KEY_CURSOR_DOWN, key);
    case 'C':
        return single_key(PC_KEY_CURSOR_RIGHT, key);
    case 'D':
        return single_key(PC_KEY_CURSOR_LEFT, key);
    case 'H':
        return single_key(PC_KEY_HOME, key);
    case 'F':
        return single_key(PC_KEY_END, key);
    case 'Z':  // Shift-Tab: back, as cursor up
        return single_key(PC_KEY_CURSOR_UP, key);
    case 'P':  // F1: SS3 P, or CSI 1;2P with a modifier
        return single_key(PC_KEY_F1, key);
    default:
        return false;
    }
}

// CSI number ~: the editing keypad (VT220 numbers, and rxvt's Home and End).
bool editing_key(int number, key_event &key)
{
    switch (number) {
    case 1:
    case 7:
        return single_key(PC_KEY_HOME, key);
    case 3:
        return single_key(PC_KEY_DELETE, key);
    case 4:
    case 8:
        return single_key(PC_KEY_END, key);
    case 5:
        return single_key(PC_KEY_PAGE_UP, key);
    case 6:
        return single_key(PC_KEY_PAGE_DOWN, key);
    case 11:  // F1 of rxvt and the VT220 family
        return single_key(PC_KEY_F1, key);
    default:
        return false;
    }
}

// The final byte after SS3 of a key on the numeric keypad in its
// application mode: the character the key bears, 0 for none.
unsigned char keypad_character(unsigned char final)
{
    // The two strings are matched by position and must stay the same length: 'p' is at index 6,
    // where the other string has '0', and 'X' at index 16 gives '='.
    constexpr char KEYPAD_FINALS[] = "jklmnopqrstuvwxyX";
    constexpr char KEYPAD_CHARACTERS[] = "*+,-./0123456789=";
    for (std::size_t index = 0; KEYPAD_FINALS[index] != '\0'; ++index)
        if (KEYPAD_FINALS[index] == final)
            return static_cast<unsigned char>(KEYPAD_CHARACTERS[index]);
    return 0;
}

// The code point of a whole UTF-8 character (2 to 4 bytes, as
// character_bytes counted them).
std::uint32_t utf8_code_point(const unsigned char *bytes, std::size_t length)
{
    // The lead byte keeps 5, 4 or 3 payload bits for a length of 2, 3 or 4, and each further byte
    // adds 6. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    std::uint32_t code_point = bytes[0] & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (std::size_t at = 1; at < length; ++at)
        code_point = (code_point << 6) | (bytes[at] & 0x3Fu);
    return code_point;
}

// Still completes a key, so the typist sees a mark instead of nothing. The code point can be
// worked out only from a multi-byte UTF-8 character; the other encodings get U+FFFD.
bool geta_mark(const key_decoder &decoder, key_event &key)
{
    key.unheld = decoder.encoding == ENCODING_UTF8 && decoder.character_length > 1
                     ? utf8_code_point(decoder.character, decoder.character_length)
                     : UNKNOWN_CODE_POINT;
    key.bytes[0] = GETA_MARK[0];
    key.bytes[1] = GETA_MARK[1];
    key.length = 2;
    return true;
}

// How many bytes a character that begins with byte has; 0 when no
// character begins with it.
std::size_t character_bytes(terminal_encoding encoding, unsigned char byte)
{
    switch (encoding) {
    case ENCODING_UTF8:
        // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they
        // give 0, as do stray continuation bytes.
        return byte >= 0xC2 && byte <= 0xDF ? 2 : byte >= 0xE0 && byte <= 0xEF ? 3
               : byte >= 0xF0 && byte <= 0xF4                                 ? 4
                                                                              : 0;
    case ENCODING_CP932:
        // A1 to DF are the half-width katakana, one byte each.
        return sjis_is_lead_byte(byte) ? 2 : byte >= 0xA1 && byte <= 0xDF ? 1 : 0;
    case ENCODING_EUC_JP:
        // 8E introduces a half-width katakana (two bytes in all), 8F a JIS X 0212 character
        // (three).
        return byte == 0x8E ? 2 : byte == 0x8F ? 3 : byte >= 0xA1 && byte <= 0xFE ? 2 : 0;
    case ENCODING_OTHER:
        // Each byte counts as a whole character, so begin_character finishes it at once and
        // continues_character is not asked.
        return 1;
    }
    return 0;
}

bool continues_character(terminal_encoding encoding, unsigned char byte)
{
    switch (encoding) {
    case ENCODING_UTF8:
        return byte >= 0x80 && byte <= 0xBF;
    case ENCODING_CP932:
        return sjis_is_trail_byte(byte);
    case ENCODING_EUC_JP:
        return byte >= 0xA1 && byte <= 0xFE;
    case ENCODING_OTHER:
        return false;
    }
    return false;
}

// A whole character of the terminal's encoding, as CP932.
bool finish_character(key_decoder &decoder, key_event &key)
{
    decoder.state = KEYS_GROUND;
    if (decoder.discard_character)
        return false;
    key.unheld = 0;
    const unsigned char *bytes = decoder.character;
    std::size_t length = decoder.character_length;
    if (decoder.encoding == ENCODING_CP932) {
        key.bytes[0] = bytes[0];
        key.bytes[1] = length > 1 ? bytes[1] : 0;
        key.length = length;
        return true;
    }
    // C1 control characters are control keys, which nobody types.
    if (decoder.encoding == ENCODING_UTF8 && bytes[0] == 0xC2 && bytes[1] < 0xA0)
        return false;
    // A variation selector picks the glyph of the character before it and
    // is none itself: the name is kept without it (葛 and U+E0100 are 葛).
    if (decoder.encoding == ENCODING_UTF8 && is_variation_selector(utf8_code_point(bytes, length)))
        return false;
    char converted[8];
    long converted_length = convert_whole(decoder.to_cp932, reinterpret_cast<const char *>(bytes),
                                          length, converted, sizeof converted);
    if (converted_length < 1 || converted_length > 2)
        return geta_mark(decoder, key);
    unsigned char first = static_cast<unsigned char>(converted[0]);
    if (converted_length == 1 && is_control_byte(first))
        return geta_mark(decoder, key);
    key.bytes[0] = first;
    key.bytes[1] = converted_length > 1 ? static_cast<unsigned char>(converted[1]) : 0;
    key.length = static_cast<std::size_t>(converted_length);
    return true;
}

bool begin_character(key_decoder &decoder, unsigned char byte, bool discard, key_event &key)
{
    decoder.character_needed = character_bytes(decoder.encoding, byte);
    // The caller may be in KEYS_ESCAPE; a byte that begins no character must not leave it there.
    decoder.state = KEYS_GROUND;
    if (decoder.character_needed == 0)
        return false;
    decoder.character[0] = byte;
    decoder.character_length = 1;
    decoder.discard_character = discard;
    decoder.state = KEYS_CHARACTER;
    if (decoder.character_needed == 1)
        return finish_character(decoder, key);
    return false;
}

bool feed_ground(key_decoder &decoder, unsigned char byte, key_event &key)
{
    if (byte == ESCAPE) {
        decoder.state = KEYS_ESCAPE;
        return false;
    }
    if (byte >= 0x80)
        return begin_character(decoder, byte, false, key);
    if (byte == CARRIAGE_RETURN)
        return single_key(PC_KEY_ENTER, key);
    if (byte == CTRL_K)
        return single_key(PC_KEY_CURSOR_UP, key);
    // Ctrl-J is the line feed, cursor down as on the PC-98 keyboard.
    return single_key(byte, key);
}

bool feed_escape(key_decoder &decoder, unsigned char byte, key_event &key)
{
    switch (byte) {
    case '[':
        decoder.state = KEYS_CSI;
        // These fields still hold the previous sequence's values, so each "ESC [" starts them
        // afresh.
        decoder.csi_first = true;
        decoder.csi_cursor = true;
        decoder.csi_parameter = 0;
        decoder.csi_parameter_done = false;
        return false;
    case 'O':
        decoder.state = KEYS_SS3;
        return false;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
        decoder.state = KEYS_STRING;
        return false;
    default:
        break;
    }
    if (decoder.source == KEYS_FROM_PIPE) {
        // No Alt key sends these bytes: the Escape key, then the byte as
        // itself (another ESC begins anew).
        decoder.state = KEYS_GROUND;
        // The state is set to ground first because feed_ground may move it on. "ESC a" leaves 'a'
        // pending behind the Escape key; "ESC ESC" leaves nothing pending and the state at
        // KEYS_ESCAPE, so the second ESC can still begin a sequence.
        decoder.has_pending = feed_ground(decoder, byte, decoder.pending);
        return single_key(PC_KEY_ESCAPE, key);
    }
    if (byte == ESCAPE)
        return false;  // Alt with an escape sequence or with Escape: still one key to come
    if (byte >= 0x80)
        return begin_character(decoder, byte, true, key);
    decoder.state = KEYS_GROUND;  // Alt with a key: ignored
    return false;
}

bool feed_csi(key_decoder &decoder, unsigned char byte, key_event &key)
{
    // Kept in a local because '[' and 'M' have their special meaning only directly after "ESC [";
    // later, 'M' is an ordinary final byte.
    bool first = decoder.csi_first;
    decoder.csi_first = false;
    if (first && byte == '[') {
        decoder.state = KEYS_CSI_LINUX;
        return false;
    }
    if (first && byte == 'M') {
        decoder.state = KEYS_MOUSE;
        decoder.mouse_bytes_left = 3;
        return false;
    }
    if (byte >= 0x30 && byte <= 0x3F) {
        if (byte >= 0x3C)
            decoder.csi_cursor = false;  // a private marker: a report, not a key
        // Only the first number counts: "3;5~" leaves 3, so Delete with a modifier is still
        // Delete. Digits stop being added once the value reaches 1000, which keeps it at 9999 or
        // less and the int from overflowing.
        if (byte == ';')
            decoder.csi_parameter_done = true;
        else if (byte <= '9' && !decoder.csi_parameter_done && decoder.csi_parameter < 1000)
            decoder.csi_parameter = decoder.csi_parameter * 10 + (byte - '0');
        return false;
    }
    if (byte >= 0x20 && byte <= 0x2F) {
        decoder.csi_cursor = false;
        return false;
    }
    // Must precede the feed_key_byte call below, which would otherwise come straight back here. An
    // ESC in mid-sequence thus starts a new sequence.
    decoder.state = KEYS_GROUND;
    if (byte >= 0x40 && byte <= 0x7E) {
        if (!decoder.csi_cursor)
            return false;
        // With '~' the number names the key; with a letter the letter does and the number is
        // ignored, so "1;5B" is cursor down.
        if (byte == '~')
            return editing_key(decoder.csi_parameter, key);
        return cursor_key(byte, key);
    }
    // A byte that no sequence holds: the sequence is dropped, the byte taken anew.
    return feed_key_byte(decoder, byte, key);
}

bool feed_ss3(key_decoder &decoder, unsigned char byte, key_event &key)
{
    if (byte >= 0x30 && byte <= 0x3F)
        return false;  // modifiers, as some terminals send them
    decoder.state = KEYS_GROUND;
    // Control bytes and bytes from 0x7F up cannot end an SS3 key; they fall through and are
    // decoded afresh.
    if (byte >= 0x20 && byte <= 0x7E) {
        if (byte == 'M')
            return single_key(PC_KEY_ENTER, key);
        if (unsigned char character = keypad_character(byte); character != 0)
            return single_key(character, key);
        return cursor_key(byte, key);
    }
    return feed_key_byte(decoder, byte, key);
}

bool feed_character(key_decoder &decoder, unsigned char byte, key_event &key)
{
    // The broken character is dropped but the byte that broke it is kept: in UTF-8, E3 followed by
    // 'a' gives the key 'a'.
    if (!continues_character(decoder.encoding, byte)) {
        decoder.state = KEYS_GROUND;
        return feed_key_byte(decoder, byte, key);
    }
    // Stays within character[4], since character_bytes asks for four bytes at most and a full
    // character is finished at once.
    decoder.character[decoder.character_length++] = byte;
    if (decoder.character_length < decoder.character_needed)
        return false;
    return finish_character(decoder, key);
}

} // namespace

bool key_decoder_open(key_decoder &decoder, const terminal_charset &charset, key_source source)
{
    // Overwrites the converter handle without closing it, so a decoder already open needs
    // key_decoder_close first.
    decoder = key_decoder{};
    decoder.encoding = charset.encoding;
    decoder.source = source;
    decoder.state = KEYS_GROUND;
    decoder.to_cp932 = NO_CONVERTER;
    if (charset.encoding == ENCODING_CP932)
        return true;
    decoder.to_cp932 = open_conversion("CP932", charset.iconv_name);
    return decoder.to_cp932 != NO_CONVERTER;
}

void key_decoder_close(key_decoder &decoder)
{
    if (decoder.to_cp932 != NO_CONVERTER)
        close_conversion(decoder.to_cp932);
    // Makes a second close do nothing.
    decoder.to_cp932 = NO_CONVERTER;
}

bool feed_key_byte(key_decoder &decoder, unsigned char byte, key_event &key)
{
    switch (decoder.state) {
    case KEYS_GROUND:
        return feed_ground(decoder, byte, key);
    case KEYS_ESCAPE:
        return feed_escape(decoder, byte, key);
    case KEYS_CSI:
        return feed_csi(decoder, byte, key);
    case KEYS_SS3:
        return feed_ss3(decoder, byte, key);
    case KEYS_CSI_LINUX:
        decoder.state = KEYS_GROUND;
        return byte == 'A' && single_key(PC_KEY_F1, key);
    case KEYS_STRING:
        if (byte == BELL)
            decoder.state = KEYS_GROUND;
        else if (byte == ESCAPE)
            decoder.state = KEYS_STRING_ESCAPE;
        return false;
    case KEYS_STRING_ESCAPE:
        if (byte == '\\') {
            decoder.state = KEYS_GROUND;
            return false;
        }
        // The ESC ended the string and begins what follows.
        decoder.state = KEYS_ESCAPE;
        return feed_escape(decoder, byte, key);
    case KEYS_MOUSE:
        if (--decoder.mouse_bytes_left == 0)
            decoder.state = KEYS_GROUND;
        return false;
    case KEYS_CHARACTER:
        return feed_character(decoder, byte, key);
    }
    return false;
}

bool take_pending_key(key_decoder &decoder, key_event &key)
{
    if (!decoder.has_pending)
        return false;
    decoder.has_pending = false;
    key = decoder.pending;
    return true;
}

bool key_decoder_waiting(const key_decoder &decoder)
{
    return decoder.state != KEYS_GROUND;
}

int key_decoder_timeout_ms(const key_decoder &decoder)
{
    switch (decoder.state) {
    case KEYS_GROUND:
        return -1;
    case KEYS_ESCAPE:
        return KEYS_ESCAPE_TIMEOUT_MS;
    case KEYS_CSI:
    case KEYS_CSI_LINUX:
    case KEYS_SS3:
    case KEYS_STRING:
    case KEYS_STRING_ESCAPE:
    case KEYS_MOUSE:
    case KEYS_CHARACTER:
        return KEYS_SEQUENCE_TIMEOUT_MS;
    }
    return KEYS_SEQUENCE_TIMEOUT_MS;
}

bool key_timeout(key_decoder &decoder, key_event &key)
{
    // Read before the state is reset. Alt with Escape (ESC ESC from a terminal) also rests in
    // KEYS_ESCAPE, so it gives one Escape key here.
    bool lone_escape = decoder.state == KEYS_ESCAPE;
    decoder.state = KEYS_GROUND;
    // When the state was anything else, single_key is not called and key keeps its old contents.
    return lone_escape && single_key(PC_KEY_ESCAPE, key);
}
