#include "terminal/encoding.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "console/sjis.h"

namespace {

struct codeset_alias {
    const char *name;  // upper case, without '-' and '_'
    terminal_encoding encoding;
};

constexpr codeset_alias CODESET_ALIASES[] = {
    {"UTF8", ENCODING_UTF8},         {"ANSIX3.41968", ENCODING_UTF8}, {"ASCII", ENCODING_UTF8},
    {"USASCII", ENCODING_UTF8},      {"", ENCODING_UTF8},             {"SHIFTJIS", ENCODING_CP932},
    {"SJIS", ENCODING_CP932},        {"CP932", ENCODING_CP932},       {"WINDOWS31J", ENCODING_CP932},
    {"MSKANJI", ENCODING_CP932},     {"EUCJP", ENCODING_EUC_JP},      {"EUCJPMS", ENCODING_EUC_JP},
    {"UJIS", ENCODING_EUC_JP},
};

struct wide_range {
    std::uint32_t first;
    std::uint32_t last;
};

// East Asian Wide and Fullwidth blocks that CP932 reaches or could reach.
constexpr wide_range WIDE_RANGES[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x3096}, {0x309B, 0x33FF},
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6},
};

} // namespace

terminal_charset charset_from_codeset(const char *codeset)
{
    char folded[CODESET_NAME_BYTES];
    std::size_t length = 0;
    for (const char *from = codeset ? codeset : ""; *from && length + 1 < sizeof folded; ++from) {
        if (*from == '-' || *from == '_')
            continue;
        folded[length++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*from)));
    }
    folded[length] = '\0';

    terminal_charset charset{ENCODING_OTHER, {}};
    for (const codeset_alias &alias : CODESET_ALIASES)
        if (std::strcmp(folded, alias.name) == 0)
            charset.encoding = alias.encoding;
    switch (charset.encoding) {
    case ENCODING_UTF8:
        std::strcpy(charset.iconv_name, "UTF-8");
        break;
    case ENCODING_CP932:
        std::strcpy(charset.iconv_name, "CP932");
        break;
    case ENCODING_EUC_JP:
        // The Microsoft variant holds every CP932 character that EUC-JP
        // terminals draw, the wave dash and the NEC signs among them.
        std::strcpy(charset.iconv_name, "EUC-JP-MS");
        break;
    case ENCODING_OTHER:
        std::strncpy(charset.iconv_name, codeset, sizeof charset.iconv_name - 1);
        break;
    }
    return charset;
}

long convert_whole(iconv_t converter, const char *input, std::size_t length, char *output,
                   std::size_t size)
{
    if (converter == NO_CONVERTER)
        return -1;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(input);
    std::size_t in_left = length;
    char *out = output;
    std::size_t out_left = size;
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)
        || in_left != 0)
        return -1;
    // Stateful targets end in their initial shift state.
    if (iconv(converter, nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1))
        return -1;
    return static_cast<long>(size - out_left);
}

void convert_for_screen(iconv_t to_cp932, const char *text, char *shown, std::size_t size)
{
    if (size == 0)
        return;
    std::size_t length = std::strlen(text);
    if (to_cp932 == NO_CONVERTER) {
        sjis_copy_cut(shown, size, text, length);
        return;
    }
    iconv(to_cp932, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(text);
    std::size_t in_left = length;
    char *out = shown;
    std::size_t out_left = size - 1;
    while (in_left > 0 && out_left > 0) {
        if (iconv(to_cp932, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1))
            break;
        // No room left, for the rest or for a "?" (iconv may have filled the
        // buffer just before a byte it cannot take).
        if (errno == E2BIG || out_left == 0)
            break;
        // A byte that begins no character of the codeset, or no character
        // that Shift-JIS holds.
        *out++ = '?';
        --out_left;
        ++in;
        --in_left;
        iconv(to_cp932, nullptr, nullptr, nullptr, nullptr);
    }
    *out = '\0';
}

bool euc_jp_shows(const char *bytes, std::size_t length)
{
    constexpr unsigned char HALF_WIDTH_KANA = 0x8E;
    // Rows 1 to 8 and 16 to 84 of JIS X 0208, plus 0xA0 in their lead byte.
    auto jis_row = [](unsigned char lead) {
        return (lead >= 0xA1 && lead <= 0xA8) || (lead >= 0xB0 && lead <= 0xF4);
    };
    if (length != 2)
        return false;
    auto lead = static_cast<unsigned char>(bytes[0]);
    return lead == HALF_WIDTH_KANA || jis_row(lead);
}

bool is_surely_wide(std::uint32_t code_point)
{
    for (const wide_range &range : WIDE_RANGES)
        if (code_point >= range.first && code_point <= range.last)
            return true;
    return false;
}

std::size_t encode_utf8(std::uint32_t code_point, char *output)
{
    auto byte = [](std::uint32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
    if (code_point < 0x80) {
        output[0] = byte(code_point);
        return 1;
    }
    if (code_point < 0x800) {
        output[0] = byte(0xC0 | (code_point >> 6));
        output[1] = byte(0x80 | (code_point & 0x3F));
        return 2;
    }
    if (code_point < 0x10000) {
        output[0] = byte(0xE0 | (code_point >> 12));
        output[1] = byte(0x80 | ((code_point >> 6) & 0x3F));
        output[2] = byte(0x80 | (code_point & 0x3F));
        return 3;
    }
    output[0] = byte(0xF0 | (code_point >> 18));
    output[1] = byte(0x80 | ((code_point >> 12) & 0x3F));
    output[2] = byte(0x80 | ((code_point >> 6) & 0x3F));
    output[3] = byte(0x80 | (code_point & 0x3F));
    return 4;
}
