#include "register/file_charset.h"

#include <cstring>

#include "console/sjis.h"
#include "register/loaded_file.h"
#include "terminal/encoding.h"

namespace {

constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr std::size_t BYTE_ORDER_MARK_BYTES = sizeof BYTE_ORDER_MARK - 1;
constexpr unsigned char FIRST_HALF_WIDTH = 0xA1;
constexpr unsigned char LAST_HALF_WIDTH = 0xDF;
// The longest character of either set, and room for its other form.
constexpr std::size_t CHARACTER_ROOM = 8;

// Room for a whole file's Shift-JIS form, which is never longer than the
// UTF-8 it comes from.
char converted[PERSON_FILE_MAX_BYTES + 1];

bool is_ascii(unsigned char byte)
{
    return byte < 0x80;
}

bool ends_word(const char *bytes, std::size_t length, std::size_t index)
{
    return index >= length || bytes[index] == ' ' || bytes[index] == '\t' || bytes[index] == '\r'
        || bytes[index] == '\n';
}

bool has_code(iconv_t from_cp932, const char *character, std::size_t width)
{
    char unicode[CHARACTER_ROOM];
    return convert_whole(from_cp932, character, width, unicode, sizeof unicode) > 0;
}

// The line from start to the next line end, read as Shift-JIS.
bool is_plain_shift_jis_line(iconv_t from_cp932, const char *bytes, std::size_t length)
{
    bool after_pair = false;
    for (std::size_t index = 0; index < length;) {
        auto byte = static_cast<unsigned char>(bytes[index]);
        bool half_width = byte >= FIRST_HALF_WIDTH && byte <= LAST_HALF_WIDTH;
        // UTF-8's three-byte characters read as a pair and a half-width
        // kana; half-width kana alone (ﾃｽ) are old Shift-JIS names.
        if (half_width && after_pair)
            return false;
        if (is_ascii(byte) || half_width) {
            after_pair = false;
            ++index;
            continue;
        }
        if (!sjis_is_lead_byte(byte) || index + 1 >= length
            || !sjis_is_trail_byte(static_cast<unsigned char>(bytes[index + 1])))
            return false;
        // A name's "_" taken as a trail byte: the line was not written so.
        if (bytes[index + 1] == '_' && ends_word(bytes, length, index + 2))
            return false;
        if (!has_code(from_cp932, bytes + index, 2))
            return false;
        index += 2;
        after_pair = true;
    }
    return true;
}

bool has_non_ascii(const char *bytes, std::size_t length)
{
    for (std::size_t index = 0; index < length; ++index)
        if (!is_ascii(static_cast<unsigned char>(bytes[index])))
            return true;
    return false;
}

bool every_line_plain_shift_jis(const char *bytes, std::size_t length)
{
    iconv_t from_cp932 = open_conversion("UTF-8", "CP932");
    bool plain = true;
    for (std::size_t start = 0; plain && start < length;) {
        std::size_t end = start;
        while (end < length && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        plain = is_plain_shift_jis_line(from_cp932, bytes + start, end - start);
        start = end + 1;
    }
    close_conversion(from_cp932);
    return plain;
}

} // namespace

file_charset charset_of_file(const char *bytes, std::size_t length)
{
    if (length >= BYTE_ORDER_MARK_BYTES && std::memcmp(bytes, BYTE_ORDER_MARK, BYTE_ORDER_MARK_BYTES) == 0)
        return FILE_IN_UTF8;
    if (!has_non_ascii(bytes, length) || !is_valid_utf8(bytes, length))
        return FILE_IN_SHIFT_JIS;
    return every_line_plain_shift_jis(bytes, length) ? FILE_IN_SHIFT_JIS : FILE_IN_UTF8;
}

file_charset convert_file_from_utf8(char *bytes, std::size_t *length)
{
    const char *text = bytes;
    std::size_t text_length = *length;
    if (text_length >= BYTE_ORDER_MARK_BYTES
        && std::memcmp(text, BYTE_ORDER_MARK, BYTE_ORDER_MARK_BYTES) == 0) {
        text += BYTE_ORDER_MARK_BYTES;
        text_length -= BYTE_ORDER_MARK_BYTES;
    }
    iconv_t to_cp932 = open_conversion("CP932", "UTF-8");
    long whole = convert_whole(to_cp932, text, text_length, converted, sizeof converted - 1);
    file_charset charset = FILE_IN_UTF8;
    if (whole < 0) {
        // Only to be read: a zero byte would end the text, and the screen
        // conversion marks what has no code.
        charset = FILE_IN_UTF8_UNHELD;
        static char zero_ended[PERSON_FILE_MAX_BYTES + 1];
        for (std::size_t index = 0; index < text_length; ++index)
            zero_ended[index] = text[index] == '\0' ? '?' : text[index];
        zero_ended[text_length] = '\0';
        convert_for_screen(to_cp932, zero_ended, converted, sizeof converted);
        whole = static_cast<long>(std::strlen(converted));
    }
    close_conversion(to_cp932);
    std::size_t kept = static_cast<std::size_t>(whole) < *length ? static_cast<std::size_t>(whole) : *length;
    std::memcpy(bytes, converted, kept);
    *length = kept;
    return charset;
}
