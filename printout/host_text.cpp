#include "printout/host_text.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

#include "terminal/encoding.h"
#include "terminal/input_marks.h"
#include "console/sjis.h"

namespace {

// A text is converted in pieces of at most this many bytes.
constexpr std::size_t CHUNK_BYTES = 1024;

} // namespace

bool open_host_writer(host_writer &writer, std::FILE *out, bool utf8)
{
    static bool locale_set = false;
    // nl_langinfo reports the codeset of the current locale, so setlocale has to run before it.
    if (!locale_set) {
        std::setlocale(LC_CTYPE, "");
        locale_set = true;
    }
    terminal_charset host = charset_from_codeset(nl_langinfo(CODESET));
    terminal_charset charset = utf8 ? charset_from_codeset("UTF-8") : host;
    writer.out = out;
    writer.to_cp932 = open_conversion("CP932", host.iconv_name);
    // A failed open closes to_cp932 as well, leaving the caller nothing to release.
    if (!host_encoder_open(writer.to_host, charset)) {
        close_host_writer(writer);
        return false;
    }
    return true;
}

void close_host_writer(host_writer &writer)
{
    host_encoder_close(writer.to_host);
    if (writer.to_cp932 != NO_CONVERTER)
        close_conversion(writer.to_cp932);
    writer.to_cp932 = NO_CONVERTER;
}

void host_text_of(host_writer &writer, const char *text, std::size_t length, char *converted,
                  std::size_t size)
{
    if (size == 0)
        return;
    // size - 1 keeps a byte for the terminator.
    converted[convert_for_host(writer.to_host, text, length, converted, size - 1)] = '\0';
}

bool argument_as_typed(const host_writer &writer, const char *argument, char *wanted, std::size_t size)
{
    if (size == 0)
        return false;
    std::size_t length = std::strlen(argument);
    if (charset_from_codeset(nl_langinfo(CODESET)).encoding != ENCODING_UTF8) {
        convert_for_screen(writer.to_cp932, argument, wanted, size);
        return std::strlen(wanted) + 2 < size;
    }
    // A character at a time, so that a mark finds the kana before it as
    // Shift-JIS, as on the form's lines.
    std::size_t done = 0;
    std::size_t last = 0;  // where the last character kept starts in wanted
    wanted[0] = '\0';
    for (std::size_t at = 0; at < length;) {
        std::uint32_t code_point = 0;
        std::size_t taken = decode_utf8_character(argument + at, length - at, &code_point);
        char character[5] = "";
        // A byte that begins no character goes alone, for the conversion's "?".
        std::memcpy(character, argument + at, taken != 0 ? taken : 1);
        at += taken != 0 ? taken : 1;
        if (taken != 0 && is_variation_selector(code_point))
            continue;
        char shown[16];
        convert_for_screen(writer.to_cp932, character, shown, sizeof shown);
        kana_mark mark = kana_mark_of(reinterpret_cast<const unsigned char *>(shown), std::strlen(shown),
                                      taken != 0 ? code_point : 0);
        joined_kana joined{};
        // Nothing kept yet is no kana of two bytes, which join_kana_mark takes.
        if (mark != NO_KANA_MARK
            && join_kana_mark(reinterpret_cast<const unsigned char *>(wanted + last), done - last, mark, joined)) {
            // One that Shift-JIS lacks (ゔ) is "〓", as on the form's lines:
            // it names no one, as no name holds it.
            done = last;
            std::memcpy(shown, joined.bytes, 2);
            shown[2] = '\0';
        } else {
            last = done;
        }
        std::size_t shown_length = std::strlen(shown);
        if (done + shown_length + 1 >= size)
            return false;
        std::memcpy(wanted + done, shown, shown_length + 1);
        done += shown_length;
    }
    return true;
}

void write_host_text(host_writer &writer, const char *text, std::size_t length, long count)
{
    char converted[4 * CHUNK_BYTES];
    for (long time = 0; time < count; ++time)
        for (std::size_t done = 0; done < length;) {
            std::size_t taken = sjis_cut_length(text + done, length - done, CHUNK_BYTES);
            // At least one byte is taken, or a cut of 0 would repeat this loop forever.
            if (taken == 0)
                taken = 1;
            host_text_of(writer, text + done, taken, converted, sizeof converted);
            std::fputs(converted, writer.out);
            done += taken;
        }
}

void write_raw(host_writer &writer, const char *text)
{
    std::fputs(text, writer.out);
}

void host_message_reason(int error, reason_use use, char *text, std::size_t size)
{
    if (size == 0)
        return;
    const char *reason = message_reason(error, use);
    terminal_charset host = charset_from_codeset(nl_langinfo(CODESET));
    iconv_t to_host = open_conversion(host.iconv_name, "CP932");
    long length = convert_whole(to_host, reason, std::strlen(reason), text, size - 1);
    if (to_host != NO_CONVERTER)
        close_conversion(to_host);
    // A negative length marks a failed conversion; text then gets system_reason unconverted.
    if (length < 0)
        std::snprintf(text, size, "%s", system_reason(error));
    else
        text[length] = '\0';
}
