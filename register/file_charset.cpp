#include "register/file_charset.h"

#include <cstring>

#include "register/file_room.h"
#include "register/reading_cost.h"
#include "terminal/encoding.h"

namespace {

constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr std::size_t BYTE_ORDER_MARK_BYTES = sizeof BYTE_ORDER_MARK - 1;

bool has_non_ascii(const char *bytes, std::size_t length)
{
    return ascii_run(bytes, length) < length;
}

} // namespace

file_charset charset_of_file(const char *bytes, std::size_t length)
{
    if (length >= BYTE_ORDER_MARK_BYTES && std::memcmp(bytes, BYTE_ORDER_MARK, BYTE_ORDER_MARK_BYTES) == 0)
        return FILE_IN_UTF8;
    if (!has_non_ascii(bytes, length) || !is_valid_utf8(bytes, length))
        return FILE_IN_SHIFT_JIS;
    // UTF-8 Japanese mostly meets a byte that begins no Shift-JIS character
    // soon, and the UTF-8 reading need not be weighed. A tie goes to the
    // program's own format.
    std::uint64_t shift_jis_cost = shift_jis_reading_cost(bytes, length);
    if (shift_jis_cost == NO_SHIFT_JIS_READING)
        return FILE_IN_UTF8;
    return utf8_reading_cost(bytes, length) < shift_jis_cost ? FILE_IN_UTF8 : FILE_IN_SHIFT_JIS;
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
    // Room for the whole file's Shift-JIS form, which is never longer than
    // the UTF-8 it comes from. Without it the file is only to be read, as
    // it is.
    file_room converted{};
    if (!make_room(&converted, text_length + 1))
        return FILE_IN_UTF8_UNHELD;
    iconv_t to_cp932 = open_conversion("CP932", "UTF-8");
    long whole = convert_whole(to_cp932, text, text_length, converted.bytes, text_length);
    file_charset charset = FILE_IN_UTF8;
    if (whole < 0) {
        // Only to be read: a zero byte would end the text, and the screen
        // conversion marks what has no code. The bytes are replaced below,
        // and have room for the zero after them.
        charset = FILE_IN_UTF8_UNHELD;
        for (std::size_t index = *length - text_length; index < *length; ++index)
            if (bytes[index] == '\0')
                bytes[index] = '?';
        bytes[*length] = '\0';
        convert_for_screen(to_cp932, text, converted.bytes, converted.size);
        whole = static_cast<long>(strnlen(converted.bytes, converted.size));
    }
    close_conversion(to_cp932);
    std::size_t kept = static_cast<std::size_t>(whole) < *length ? static_cast<std::size_t>(whole) : *length;
    std::memcpy(bytes, converted.bytes, kept);
    *length = kept;
    free_room(&converted);
    return charset;
}
