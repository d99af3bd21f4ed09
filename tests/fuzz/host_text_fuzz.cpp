// The conversion of a host text (a file path) for the screen, from any of
// several locales' codesets into a buffer of any size: the zero byte always
// lands inside the buffer, nothing is written past it, and what it holds is
// whole Shift-JIS characters; where the conversion goes by the program's
// own tables (UTF-8, EUC-JP-MS), it gives what iconv gives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iconv.h>

#include "terminal/encoding.h"
#include "console/sjis.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr const char *CODESETS[] = {"UTF-8", "EUC-JP-MS", "ISO-8859-7", "ISO-8859-1",
                                    "KOI8-R", "CP1252"};
constexpr std::size_t CODESET_COUNT = sizeof CODESETS / sizeof CODESETS[0];
constexpr std::size_t GUARD_BYTES = 16;
constexpr unsigned char GUARD = 0xA5;

iconv_t converters[CODESET_COUNT];
iconv_t iconv_converters[CODESET_COUNT];

bool whole_characters(const char *text, std::size_t length)
{
    std::size_t index = 0;
    while (index < length) {
        if (sjis_is_lead_byte(static_cast<unsigned char>(text[index]))) {
            if (index + 1 >= length)
                return false;
            index += 2;
        } else {
            ++index;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // One choice more than the codesets: no conversion, Shift-JIS already.
    std::size_t which = data[0] % (CODESET_COUNT + 1);
    iconv_t converter = NO_CONVERTER;
    if (which < CODESET_COUNT) {
        if (converters[which] == static_cast<iconv_t>(nullptr)) {
            converters[which] = open_conversion("CP932", CODESETS[which]);
            iconv_converters[which] = iconv_open("CP932", CODESETS[which]);
        }
        converter = converters[which];
        FUZZ_CHECK(converter != NO_CONVERTER);
    }
    std::size_t shown_size = 1 + data[1];
    // The text ends at its first zero byte, as a path does.
    static char text[4096];
    std::size_t length = size - 2 < sizeof text - 1 ? size - 2 : sizeof text - 1;
    std::memcpy(text, data + 2, length);
    text[length] = '\0';
    // A buffer of exactly shown_size bytes, then guard bytes: a write past
    // the end shows even without the address sanitizer.
    static char shown[256 + GUARD_BYTES];
    std::memset(shown, GUARD, sizeof shown);
    convert_for_screen(converter, text, shown, shown_size);
    for (std::size_t index = shown_size; index < shown_size + GUARD_BYTES; ++index)
        FUZZ_CHECK(static_cast<unsigned char>(shown[index]) == GUARD);
    const void *end = std::memchr(shown, 0, shown_size);
    FUZZ_CHECK(end != nullptr);
    // Converted text is whole characters, since iconv makes only those; a
    // text that is Shift-JIS already is shown as it is, only cut shorter.
    if (converter == NO_CONVERTER)
        FUZZ_CHECK(std::strncmp(shown, text, std::strlen(shown)) == 0);
    else
        FUZZ_CHECK(whole_characters(shown, std::strlen(shown)));
    // iconv drops Unicode's tag characters (U+E0000 to U+E007F) unsaid;
    // the tables show them as "?", as any other character without a code.
    bool has_tag = std::strstr(text, "\xF3\xA0\x80") != nullptr || std::strstr(text, "\xF3\xA0\x81") != nullptr;
    if (converter != NO_CONVERTER && iconv_converters[which] != converter && !has_tag) {
        static char by_iconv[256 + GUARD_BYTES];
        convert_for_screen(iconv_converters[which], text, by_iconv, shown_size);
        FUZZ_CHECK(std::strcmp(shown, by_iconv) == 0);
    }
    return 0;
}
