#include "printout/host_text.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

#include "terminal/encoding.h"
#include "console/sjis.h"

namespace {

// The plain-text conversion needs no terminal sequences.
const terminal_sequences NO_SEQUENCES{};

// A text is converted in pieces of at most this many bytes.
constexpr std::size_t CHUNK_BYTES = 1024;

} // namespace

bool open_host_writer(host_writer &writer, std::FILE *out, bool utf8)
{
    static bool locale_set = false;
    if (!locale_set) {
        std::setlocale(LC_CTYPE, "");
        locale_set = true;
    }
    terminal_charset host = charset_from_codeset(nl_langinfo(CODESET));
    terminal_charset charset = utf8 ? charset_from_codeset("UTF-8") : host;
    writer.out = out;
    writer.to_cp932 = open_conversion("CP932", host.iconv_name);
    if (!renderer_open(writer.state, &NO_SEQUENCES, charset)) {
        close_host_writer(writer);
        return false;
    }
    return true;
}

void close_host_writer(host_writer &writer)
{
    renderer_close(writer.state);
    if (writer.to_cp932 != NO_CONVERTER)
        close_conversion(writer.to_cp932);
    writer.to_cp932 = NO_CONVERTER;
}

void host_text_of(host_writer &writer, const char *text, std::size_t length, char *converted,
                  std::size_t size)
{
    std::size_t written = 0;
    static output_buffer out;
    while (length > 0) {
        char chunk[CHUNK_BYTES + 1];
        std::size_t taken = sjis_cut_length(text, length, CHUNK_BYTES);
        if (taken == 0)
            taken = 1;
        std::memcpy(chunk, text, taken);
        chunk[taken] = '\0';
        out.length = 0;
        render_plain_text(writer.state, chunk, out);
        if (written + out.length >= size)
            break;
        std::memcpy(converted + written, out.bytes, out.length);
        written += out.length;
        text += taken;
        length -= taken;
    }
    if (size > 0)
        converted[written] = '\0';
}

void write_host_text(host_writer &writer, const char *text, std::size_t length, long count)
{
    char converted[4 * CHUNK_BYTES];
    for (long time = 0; time < count; ++time)
        for (std::size_t done = 0; done < length;) {
            std::size_t taken = sjis_cut_length(text + done, length - done, CHUNK_BYTES);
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

void sjis_from_host(host_writer &writer, const char *text, char *shown, std::size_t size)
{
    convert_for_screen(writer.to_cp932, text, shown, size);
}

void host_message_reason(int error, reason_use use, char *text, std::size_t size)
{
    if (size == 0)
        return;
    const char *reason = message_reason(error, use);
    terminal_charset host = charset_from_codeset(nl_langinfo(CODESET));
    iconv_t to_host = iconv_open(host.iconv_name, "CP932");
    long length = convert_whole(to_host, reason, std::strlen(reason), text, size - 1);
    if (to_host != NO_CONVERTER)
        iconv_close(to_host);
    if (length < 0)
        std::snprintf(text, size, "%s", system_reason(error));
    else
        text[length] = '\0';
}
