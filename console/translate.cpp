// The sequences understood and sent are listed in escape_sequences.h.
#include "console/translate.h"

#include <cstdint>
#include <cstring>

#include "console/sjis.h"
#include "console/terminfo.h"

namespace {

constexpr unsigned char ESCAPE = 0x1B;
constexpr unsigned char LINE_FEED = 0x0A;
constexpr std::size_t MAX_DIGITS = 5;

enum sequence_kind : unsigned char {
    SEQUENCE_PARTIAL,
    SEQUENCE_NONE,
    SEQUENCE_CLEAR,
    SEQUENCE_CURSOR_ADDRESS,
    SEQUENCE_HIDE_CURSOR,
    SEQUENCE_SHOW_CURSOR,
    SEQUENCE_ATTRIBUTE,
};

struct sequence_match {
    sequence_kind kind;
    int first;   // the row, or the attribute's index
    int second;  // the column
};

void put(output_buffer &out, const char *bytes, std::size_t length)
{
    if (out.length + length > sizeof out.bytes)
        return;
    std::memcpy(out.bytes + out.length, bytes, length);
    out.length += length;
}

void put_text(output_buffer &out, const char *text)
{
    put(out, text, std::strlen(text));
}

void put_cursor_address(translator &state, output_buffer &out)
{
    const char *text = terminfo_format(state.sequences->cursor_address, state.row, state.column);
    if (text)
        put_text(out, text);
}

// The digits from position at, their value in *value. Reads one digit more
// than MAX_DIGITS at most, so that a number too long shows.
std::size_t read_digits(const unsigned char *bytes, std::size_t length, std::size_t at, int *value)
{
    std::size_t count = 0;
    *value = 0;
    while (at + count < length && count <= MAX_DIGITS && bytes[at + count] >= '0'
           && bytes[at + count] <= '9') {
        *value = *value * 10 + (bytes[at + count] - '0');
        ++count;
    }
    return count;
}

// Matches bytes (starting with ESC) against the table of the console's
// sequences: complete, a prefix of one, or none.
sequence_match match_sequence(const unsigned char *bytes, std::size_t length)
{
    constexpr sequence_match PARTIAL = {SEQUENCE_PARTIAL, 0, 0};
    constexpr sequence_match NONE = {SEQUENCE_NONE, 0, 0};
    if (length < 2)
        return PARTIAL;
    if (bytes[1] != '[')
        return NONE;
    if (length < 3)
        return PARTIAL;
    if (bytes[2] == '>') {
        if (length < 4)
            return PARTIAL;
        if (bytes[3] != '5')
            return NONE;
        if (length < 5)
            return PARTIAL;
        if (bytes[4] == 'h')
            return {SEQUENCE_HIDE_CURSOR, 0, 0};
        if (bytes[4] == 'l')
            return {SEQUENCE_SHOW_CURSOR, 0, 0};
        return NONE;
    }
    int first = 0;
    std::size_t digits = read_digits(bytes, length, 2, &first);
    if (digits == 0 || digits > MAX_DIGITS)
        return NONE;
    std::size_t at = 2 + digits;
    if (at == length)
        return PARTIAL;
    const char *parameter = reinterpret_cast<const char *>(bytes + 2);
    switch (bytes[at]) {
    case 'J':
        return digits == 1 && parameter[0] == '2' ? sequence_match{SEQUENCE_CLEAR, 0, 0} : NONE;
    case 'm':
        for (int index = 0; index < ATTRIBUTE_COUNT; ++index)
            if (digits == 2 && std::strncmp(parameter, ATTRIBUTE_CODES[index].parameter, 2) == 0)
                return {SEQUENCE_ATTRIBUTE, index, 0};
        return NONE;
    case ';': {
        int second = 0;
        std::size_t more = read_digits(bytes, length, at + 1, &second);
        if (more > MAX_DIGITS)
            return NONE;
        std::size_t end = at + 1 + more;
        if (end == length)
            return PARTIAL;
        if (more == 0 || bytes[end] != 'H')
            return NONE;
        return {SEQUENCE_CURSOR_ADDRESS, first, second};
    }
    default:
        return NONE;
    }
}

int clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// Where a character of width columns starts: on the next row when it would
// pass column 79. On the last row the screen scrolls up under it, as a line
// feed there does; the terminal is addressed for any other row, since it may
// be wider than 80 columns.
void place_character(translator &state, int width, output_buffer &out)
{
    if (state.column + width <= SCREEN_COLUMNS)
        return;
    state.column = 0;
    if (state.row < state.rows - 1) {
        ++state.row;
        put_cursor_address(state, out);
    } else {
        put(out, "\r\n", 2);
    }
}

void put_ascii(translator &state, char byte, output_buffer &out)
{
    place_character(state, 1, out);
    put(out, &byte, 1);
    ++state.column;
}

void put_question_marks(translator &state, std::size_t count, output_buffer &out)
{
    for (std::size_t index = 0; index < count; ++index)
        put_ascii(state, '?', out);
}

// The code point of one CP932 character, or false when the bytes are not
// one character iconv knows, or stand for a control character.
bool decode_character(translator &state, const unsigned char *bytes, std::size_t length,
                      std::uint32_t *code_point)
{
    unsigned char ucs4[8];
    long converted = convert_whole(state.to_unicode, reinterpret_cast<const char *>(bytes), length,
                                   reinterpret_cast<char *>(ucs4), sizeof ucs4);
    if (converted != 4)
        return false;
    *code_point = static_cast<std::uint32_t>(ucs4[0]) | static_cast<std::uint32_t>(ucs4[1]) << 8
                  | static_cast<std::uint32_t>(ucs4[2]) << 16 | static_cast<std::uint32_t>(ucs4[3]) << 24;
    return *code_point >= 0x20 && !(*code_point >= 0x7F && *code_point < 0xA0);
}

// The terminal's bytes for a character; false when its codeset lacks it.
bool encode_character(translator &state, const unsigned char *bytes, std::size_t length,
                      std::uint32_t code_point, char *encoded, std::size_t *encoded_length)
{
    switch (state.encoding) {
    case ENCODING_UTF8:
        *encoded_length = encode_utf8(code_point, encoded);
        return true;
    case ENCODING_CP932:
        std::memcpy(encoded, bytes, length);
        *encoded_length = length;
        return true;
    case ENCODING_EUC_JP:
    case ENCODING_OTHER:
        break;
    }
    long converted = convert_whole(state.to_terminal, reinterpret_cast<const char *>(bytes), length,
                                   encoded, 8);
    if (converted <= 0)
        return false;
    *encoded_length = static_cast<std::size_t>(converted);
    return true;
}

// One character other than ASCII: one or two Shift-JIS bytes, as many
// columns. Where the terminal may draw it one column wide, both columns are
// blanked first (the console's character would cover both) and the cursor is
// put after them; a terminal that draws it two wide shows the same.
void put_character(translator &state, const unsigned char *bytes, std::size_t length,
                   output_buffer &out)
{
    std::uint32_t code_point = 0;
    char encoded[8];
    std::size_t encoded_length = 0;
    if (!decode_character(state, bytes, length, &code_point)
        || !encode_character(state, bytes, length, code_point, encoded, &encoded_length)) {
        put_question_marks(state, length, out);
        return;
    }
    int width = static_cast<int>(length);
    bool maybe_narrow = width == 2 && !is_surely_wide(code_point);
    place_character(state, width, out);
    if (maybe_narrow) {
        put(out, "  ", 2);
        put_cursor_address(state, out);
    }
    put(out, encoded, encoded_length);
    state.column += width;
    if (maybe_narrow && state.column < SCREEN_COLUMNS)
        put_cursor_address(state, out);
}

// On the last row the terminal scrolls, and the cursor stays on that row.
void put_line_feed(translator &state, output_buffer &out)
{
    put(out, "\r\n", 2);
    state.column = 0;
    if (state.row < state.rows - 1)
        ++state.row;
}

void apply_sequence(translator &state, const sequence_match &match, output_buffer &out)
{
    const terminal_sequences &sequences = *state.sequences;
    switch (match.kind) {
    case SEQUENCE_CLEAR: {
        // Cleared to black in the current colour, whatever the terminal's theme.
        int plain = state.attribute == ATTRIBUTE_REVERSED_WHITE ? ATTRIBUTE_WHITE : state.attribute;
        put_text(out, sequences.attribute[plain]);
        put_text(out, sequences.clear);
        put_text(out, sequences.attribute[state.attribute]);
        state.column = 0;
        state.row = 0;
        break;
    }
    case SEQUENCE_CURSOR_ADDRESS:
        state.row = clamp(match.first, 1, state.rows) - 1;
        state.column = clamp(match.second, 1, SCREEN_COLUMNS) - 1;
        put_cursor_address(state, out);
        break;
    case SEQUENCE_HIDE_CURSOR:
        put_text(out, sequences.hide_cursor);
        break;
    case SEQUENCE_SHOW_CURSOR:
        put_text(out, sequences.show_cursor);
        break;
    case SEQUENCE_ATTRIBUTE:
        state.attribute = match.first;
        put_text(out, sequences.attribute[state.attribute]);
        break;
    case SEQUENCE_PARTIAL:
    case SEQUENCE_NONE:
        break;
    }
}

// An ESC that begins no sequence of the table: "?", and the bytes read
// after it (all printable, or they would have ended the match) as text.
void reject_pending_escape(translator &state, output_buffer &out)
{
    put_ascii(state, '?', out);
    for (std::size_t index = 1; index < state.pending_length; ++index)
        put_ascii(state, static_cast<char>(state.pending[index]), out);
    state.pending_length = 0;
}

void translate_byte(translator &state, unsigned char byte, output_buffer &out)
{
    if (state.pending_length > 0 && state.pending[0] == ESCAPE) {
        state.pending[state.pending_length++] = byte;
        sequence_match match = match_sequence(state.pending, state.pending_length);
        if (match.kind == SEQUENCE_PARTIAL)
            return;
        if (match.kind != SEQUENCE_NONE) {
            state.pending_length = 0;
            apply_sequence(state, match, out);
            return;
        }
        --state.pending_length;
        reject_pending_escape(state, out);
        // The byte that ended the match is taken again on its own.
    } else if (state.pending_length > 0) {
        state.pending_length = 0;
        if (sjis_is_trail_byte(byte)) {
            unsigned char character[2] = {state.pending[0], byte};
            put_character(state, character, 2, out);
            return;
        }
        put_ascii(state, '?', out);
    }

    if (byte == ESCAPE) {
        state.pending[0] = byte;
        state.pending_length = 1;
    } else if (byte == LINE_FEED) {
        put_line_feed(state, out);
    } else if (byte < 0x20 || byte == 0x7F) {
        put_ascii(state, '?', out);
    } else if (byte < 0x80) {
        put_ascii(state, static_cast<char>(byte), out);
    } else if (sjis_is_lead_byte(byte)) {
        state.pending[0] = byte;
        state.pending_length = 1;
    } else {
        put_character(state, &byte, 1, out);
    }
}

} // namespace

bool translator_open(translator &state, const terminal_sequences *sequences,
                     const terminal_charset &charset)
{
    state = translator{};
    state.sequences = sequences;
    state.encoding = charset.encoding;
    state.attribute = ATTRIBUTE_WHITE;
    state.rows = SCREEN_ROWS;
    state.to_unicode = iconv_open("UCS-4LE", "CP932");
    state.to_terminal = NO_CONVERTER;
    if (charset.encoding == ENCODING_EUC_JP || charset.encoding == ENCODING_OTHER)
        state.to_terminal = iconv_open(charset.iconv_name, "CP932");
    return state.to_unicode != NO_CONVERTER;
}

void translator_close(translator &state)
{
    if (state.to_unicode != NO_CONVERTER)
        iconv_close(state.to_unicode);
    if (state.to_terminal != NO_CONVERTER)
        iconv_close(state.to_terminal);
    state.to_unicode = NO_CONVERTER;
    state.to_terminal = NO_CONVERTER;
}

void translator_set_rows(translator &state, int rows)
{
    state.rows = clamp(rows, 1, SCREEN_ROWS);
    state.row = clamp(state.row, 0, state.rows - 1);
}

void translator_resize(translator &state, int rows, const char *region, output_buffer &out)
{
    translator_set_rows(state, rows);
    put_text(out, region);
    put_cursor_address(state, out);
}

std::size_t translate(translator &state, const char *bytes, std::size_t length, output_buffer &out)
{
    std::size_t taken = 0;
    while (taken < length && out.length + TRANSLATE_STEP_BYTES <= sizeof out.bytes)
        translate_byte(state, static_cast<unsigned char>(bytes[taken++]), out);
    return taken;
}

void translate_finish(translator &state, output_buffer &out)
{
    if (state.pending_length == 0)
        return;
    if (state.pending[0] == ESCAPE) {
        reject_pending_escape(state, out);
    } else {
        state.pending_length = 0;
        put_ascii(state, '?', out);
    }
}

void translate_plain_text(translator &state, const char *text, output_buffer &out)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    std::size_t length = std::strlen(text);
    for (std::size_t at = 0; at < length;) {
        unsigned char byte = bytes[at];
        std::size_t width = 1;
        if (sjis_is_lead_byte(byte) && at + 1 < length && sjis_is_trail_byte(bytes[at + 1]))
            width = 2;
        char encoded[8];
        std::size_t encoded_length = 1;
        std::uint32_t code_point = 0;
        if (byte == LINE_FEED) {
            encoded[0] = '\n';
        } else if (byte < 0x20 || byte == 0x7F) {
            encoded[0] = '?';
        } else if (byte < 0x80) {
            encoded[0] = static_cast<char>(byte);
        } else if (!decode_character(state, bytes + at, width, &code_point)
                   || !encode_character(state, bytes + at, width, code_point, encoded,
                                        &encoded_length)) {
            encoded[0] = encoded[1] = '?';
            encoded_length = width;
        }
        if (out.length + encoded_length > sizeof out.bytes)
            return;
        put(out, encoded, encoded_length);
        at += width;
    }
}
