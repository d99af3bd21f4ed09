/*
 * Converts text between CP932 and the codesets of terminals and files, and judges which characters
 * a terminal can show and how wide. A converter is either the address of an entry in a fixed list,
 * served by built-in tables, or a real iconv descriptor; open_conversion chooses, and the
 * converting functions ask table_of which kind they hold. On the table path a character is decoded
 * to a code point and encoded again, except that UTF-8 to CP932 has a direct route. A host_encoder
 * keeps the converters for output one character at a time, from host_encoder_open to
 * host_encoder_close. Converters must be closed through close_conversion, as iconv_close knows
 * nothing of the list.
 */
#include "terminal/encoding.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "console/sjis.h"
#include "terminal/conversion_tables.h"

namespace {

struct codeset_alias {
    const char *name;  // upper case, without '-' and '_'
    terminal_encoding encoding;
};

// Names must stand here as charset_from_codeset folds them; one with a hyphen or a small letter
// would never match. The ASCII names, among them the folded ANSI_X3.4-1968 of the C locale, count
// as UTF-8, which contains ASCII.
constexpr codeset_alias CODESET_ALIASES[] = {
    {"UTF8", ENCODING_UTF8},         {"ANSIX3.41968", ENCODING_UTF8}, {"ASCII", ENCODING_UTF8},
    {"USASCII", ENCODING_UTF8},      {"", ENCODING_UTF8},             {"SHIFTJIS", ENCODING_CP932},
    {"SJIS", ENCODING_CP932},        {"CP932", ENCODING_CP932},       {"WINDOWS31J", ENCODING_CP932},
    {"MSKANJI", ENCODING_CP932},     {"EUCJP", ENCODING_EUC_JP},      {"EUCJPMS", ENCODING_EUC_JP},
    {"UJIS", ENCODING_EUC_JP},
};

// Both ends belong to the range.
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

// The codesets the tables convert between: CP932 on one side.
enum table_codeset : unsigned char { TABLE_CP932, TABLE_EUC_JP, TABLE_UTF8, TABLE_UCS4LE };

struct table_codeset_name {
    const char *name;  // as iconv_open takes it
    table_codeset codeset;
};

// Unlike the aliases, these are compared with their hyphens and only the case is ignored: "utf-8"
// is found, "UTF8" is not and goes on to iconv_open.
constexpr table_codeset_name TABLE_CODESET_NAMES[] = {
    {"CP932", TABLE_CP932}, {"EUC-JP-MS", TABLE_EUC_JP}, {"UTF-8", TABLE_UTF8}, {"UCS-4LE", TABLE_UCS4LE}};

// The target comes first, as in the arguments of iconv_open.
struct table_conversion {
    table_codeset to;
    table_codeset from;
};

// A converter of the tables is the address of its entry here.
constexpr table_conversion TABLE_CONVERSIONS[] = {
    {TABLE_CP932, TABLE_CP932},  {TABLE_CP932, TABLE_EUC_JP}, {TABLE_CP932, TABLE_UTF8},
    {TABLE_CP932, TABLE_UCS4LE}, {TABLE_EUC_JP, TABLE_CP932}, {TABLE_UTF8, TABLE_CP932},
    {TABLE_UCS4LE, TABLE_CP932},
};

// Table values have 16 bits, so this can never be mistaken for one.
constexpr std::uint32_t NO_CHARACTER = 0xFFFFFFFF;
// The three-byte tables leave this lead byte out of their keys and values; encoding puts it back.
constexpr unsigned char EUC_JP_THREE_BYTE_LEAD = 0x8F;

// Compares addresses only and never reads through the converter, so an iconv descriptor can be
// passed as well; for that the result is null.
const table_conversion *table_of(iconv_t converter)
{
    for (const table_conversion &conversion : TABLE_CONVERSIONS)
        if (static_cast<const void *>(&conversion) == converter)
            return &conversion;
    return nullptr;
}

bool same_name(const char *a, const char *b)
{
    // The casts matter because toupper is undefined for the negative values that a plain char
    // above 0x7F may have.
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // At least one name has ended here. They are equal only if both have, so a name that merely
    // begins with the other does not match.
    return *a == *b;
}

// Sets *codeset only when the name is found.
bool table_codeset_named(const char *name, table_codeset *codeset)
{
    for (const table_codeset_name &known : TABLE_CODESET_NAMES)
        if (same_name(known.name, name)) {
            *codeset = known.codeset;
            return true;
        }
    return false;
}

// The value for key in a table, NO_CHARACTER when it has none.
std::uint32_t look_up(const code_table &table, std::uint32_t key)
{
    // Finds the first pair whose key is not below the one sought, within low up to but not
    // including high. With keys 10, 20, 30 and 20 sought, middle 1 sets high to 1, middle 0 sets
    // low to 1, and the search ends at index 1.
    std::size_t low = 0;
    std::size_t high = table.count;
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (table.pairs[middle].key < key)
            low = middle + 1;
        else
            high = middle;
    }
    // When all keys are smaller, or the table is empty, low equals count, so the bound has to be
    // tested before the pair is read.
    return low < table.count && table.pairs[low].key == key ? table.pairs[low].value : NO_CHARACTER;
}

// One character of a double-byte codeset at bytes: its length, 0 when the
// bytes begin none.
std::size_t decode_double_byte(const unsigned char *lengths, const code_table &table, const code_table &three,
                               const unsigned char *bytes, std::size_t length, std::uint32_t *code_point)
{
    // Reads the first byte at once, so the caller must have at least one left.
    std::size_t need = lengths[bytes[0]];
    // A character cut off by the end of the input counts as none, and this is settled before its
    // later bytes are read.
    if (need > length)
        return 0;
    // One or two bytes form the key directly: 0x82 0xA0 is looked up as 0x82A0. For three bytes
    // only the last two do.
    if (need == 1)
        *code_point = look_up(table, bytes[0]);
    else if (need == 2)
        *code_point = look_up(table, static_cast<std::uint32_t>(bytes[0]) << 8 | bytes[1]);
    else
        *code_point = look_up(three, static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[2]);
    // The first byte can promise a length although the table has no such character, so the lookup
    // has the last word.
    return *code_point == NO_CHARACTER ? 0 : need;
}

// One UTF-8 character, as glibc takes it: no overlong form, no surrogate,
// nothing past U+10FFFF.
std::size_t decode_utf8(const unsigned char *bytes, std::size_t length, std::uint32_t *code_point)
{
    unsigned char first = bytes[0];
    // The lengths leave out 0x80 to 0xBF, which only continue a character, 0xC0 and 0xC1, which
    // could begin only overlong forms, and 0xF5 upward, which would pass U+10FFFF.
    std::size_t need = first < 0x80 ? 1 : first >= 0xC2 && first <= 0xDF ? 2 : first >= 0xE0 && first <= 0xEF ? 3
                                                                     : first >= 0xF0 && first <= 0xF4 ? 4
                                                                                                      : 0;
    if (need == 0 || need > length)
        return 0;
    // Indexed by the length, as is SMALLEST below. For 0xE3 0x81 0x82 the lead gives 3, the next
    // byte makes it 0xC1 and the last one 0x3042.
    constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t value = first & LEAD_BITS[need];
    for (std::size_t at = 1; at < need; ++at) {
        if ((bytes[at] & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (bytes[at] & 0x3F);
    }
    constexpr std::uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    // The lead byte alone does not rule out every bad form: 0xE0 0x9F 0xBF comes to 0x7FF, which
    // belongs in two bytes and is refused for being below 0x800.
    if (value < SMALLEST[need] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code_point = value;
    return need;
}

// One character of the codeset at bytes (length of them left): its length,
// 0 when they begin none.
std::size_t decode_from(table_codeset codeset, const unsigned char *bytes, std::size_t length,
                        std::uint32_t *code_point)
{
    switch (codeset) {
    case TABLE_CP932:
        return decode_double_byte(CP932_LENGTHS, CP932_DECODING, CP932_DECODING_THREE, bytes, length, code_point);
    case TABLE_EUC_JP:
        return decode_double_byte(EUC_JP_LENGTHS, EUC_JP_DECODING, EUC_JP_DECODING_THREE, bytes, length,
                                  code_point);
    case TABLE_UTF8:
        return decode_utf8(bytes, length, code_point);
    case TABLE_UCS4LE:
        if (length < 4)
            return 0;
        *code_point = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
                      | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
        // Values with the top bit set are refused, which also keeps NO_CHARACTER from passing as a
        // code point.
        return *code_point <= 0x7FFFFFFF ? 4 : 0;
    }
    return 0;
}

// A code point in a double-byte codeset (at most 3 bytes): its length, 0
// when the codeset lacks it.
std::size_t encode_double_byte(const code_table &table, const code_table &three, std::uint32_t code_point,
                               unsigned char *bytes)
{
    // The keys have 16 bits, so no code point above U+FFFF can be in either table.
    if (code_point > 0xFFFF)
        return 0;
    std::uint32_t value = look_up(table, code_point);
    // The size of the value tells the length: below 0x100 it is a single byte, otherwise lead and
    // trail, as 0x82A0 becomes 0x82 0xA0.
    if (value != NO_CHARACTER && value < 0x100) {
        bytes[0] = static_cast<unsigned char>(value);
        return 1;
    }
    if (value != NO_CHARACTER) {
        bytes[0] = static_cast<unsigned char>(value >> 8);
        bytes[1] = static_cast<unsigned char>(value);
        return 2;
    }
    // Searched only when the first table lacks the code point; the value holds the two bytes that
    // follow the lead.
    value = look_up(three, code_point);
    if (value == NO_CHARACTER)
        return 0;
    bytes[0] = EUC_JP_THREE_BYTE_LEAD;
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = static_cast<unsigned char>(value);
    return 3;
}

// Writes at most 4 bytes and returns how many, 0 when the codeset cannot hold the code point.
std::size_t encode_to(table_codeset codeset, std::uint32_t code_point, unsigned char *bytes)
{
    switch (codeset) {
    case TABLE_CP932:
        return encode_double_byte(CP932_ENCODING, CP932_ENCODING_THREE, code_point, bytes);
    case TABLE_EUC_JP:
        return encode_double_byte(EUC_JP_ENCODING, EUC_JP_ENCODING_THREE, code_point, bytes);
    case TABLE_UTF8:
        // Tested here because encode_utf8 does not check its argument.
        if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
            return 0;
        return encode_utf8(code_point, reinterpret_cast<char *>(bytes));
    case TABLE_UCS4LE:
        // Lowest byte first whatever the machine's own order: U+3042 becomes 0x42 0x30 0 0.
        for (std::size_t at = 0; at < 4; ++at)
            bytes[at] = static_cast<unsigned char>(code_point >> (8 * at));
        return 4;
    }
    return 0;
}

// One character from input converted into output: the input's length
// taken, 0 when it cannot be converted; *written the output's, 0 when it
// does not fit.
std::size_t convert_one(const table_conversion &conversion, const unsigned char *input, std::size_t length,
                        std::size_t room, unsigned char *output, std::size_t *written)
{
    std::uint32_t code_point = 0;
    std::size_t taken = decode_from(conversion.from, input, length, &code_point);
    // Encoded here first, so that output stays untouched when the character does not fit. The
    // longest result is 4 bytes.
    unsigned char bytes[8];
    std::size_t encoded = taken == 0 ? 0 : encode_to(conversion.to, code_point, bytes);
    // Bytes that cannot be decoded and a code point that the target lacks look the same to the
    // caller. *written is not set in this case, so the returned length has to be tested first.
    if (encoded == 0)
        return 0;
    *written = 0;
    // A character that does not fit still returns its input length, with *written 0;
    // convert_for_screen_by_table needs this to tell a full buffer from a bad byte.
    if (encoded <= room) {
        std::memcpy(output, bytes, encoded);
        *written = encoded;
    }
    return taken;
}

// UTF-8 to CP932, as a whole UTF-8 file is: ASCII copied a run at a time,
// the rest through the direct table, with no search.
long convert_utf8_to_cp932(const unsigned char *in, std::size_t length, unsigned char *out, std::size_t size)
{
    std::size_t done = 0;
    for (std::size_t at = 0; at < length;) {
        if (in[at] < 0x80) {
            // The byte just tested makes the run at least 1 long, so the loop always moves on.
            std::size_t run = ascii_run(reinterpret_cast<const char *>(in + at), length - at);
            if (run > size - done)
                return -1;
            std::memcpy(out + done, in + at, run);
            at += run;
            done += run;
            continue;
        }
        std::uint32_t code_point = 0;
        std::size_t taken = decode_utf8(in + at, length - at, &code_point);
        // 0 can stand for "no character" without doubt, because a real zero byte was copied with
        // the ASCII run above.
        std::uint16_t code = taken == 0 ? 0 : cp932_of_code_point(code_point);
        // Half-width kana take one byte in CP932, so U+FF71, code 0xB1, needs 1, while U+3042,
        // code 0x82A0, needs 2.
        std::size_t need = code > 0xFF ? 2 : 1;
        if (code == 0 || need > size - done)
            return -1;
        if (need == 2)
            out[done++] = static_cast<unsigned char>(code >> 8);
        out[done++] = static_cast<unsigned char>(code);
        at += taken;
    }
    return static_cast<long>(done);
}

// All or nothing: returns the bytes written, or -1 as soon as a character cannot be converted or
// does not fit, when output may already hold the part before it. Empty input gives 0.
long convert_by_table(const table_conversion &conversion, const char *input, std::size_t length, char *output,
                      std::size_t size)
{
    if (conversion.to == TABLE_CP932 && conversion.from == TABLE_UTF8)
        return convert_utf8_to_cp932(reinterpret_cast<const unsigned char *>(input), length,
                                     reinterpret_cast<unsigned char *>(output), size);
    const auto *in = reinterpret_cast<const unsigned char *>(input);
    auto *out = reinterpret_cast<unsigned char *>(output);
    std::size_t done = 0;
    for (std::size_t at = 0; at < length;) {
        std::size_t written = 0;
        std::size_t taken = convert_one(conversion, in + at, length - at, size - done, out + done, &written);
        if (taken == 0 || written == 0)
            return -1;
        at += taken;
        done += written;
    }
    return static_cast<long>(done);
}

// As convert_for_screen does it through iconv: "?" for a byte where no
// character can be taken, the rest converted until it does not fit.
void convert_for_screen_by_table(const table_conversion &conversion, const char *text, char *shown,
                                 std::size_t size)
{
    const auto *in = reinterpret_cast<const unsigned char *>(text);
    std::size_t length = std::strlen(text);
    auto *out = reinterpret_cast<unsigned char *>(shown);
    std::size_t done = 0;
    // One byte is kept for the closing zero throughout, so size must be at least 1;
    // convert_for_screen returns earlier for 0.
    for (std::size_t at = 0; at < length && done < size - 1;) {
        std::size_t written = 0;
        std::size_t taken = convert_one(conversion, in + at, length - at, size - 1 - done, out + done, &written);
        // Only one byte is skipped and the next is tried afresh. A four-byte UTF-8 character that
        // CP932 lacks therefore shows as four "?", since its later bytes begin no character
        // either.
        if (taken == 0) {
            out[done++] = '?';
            ++at;
            continue;
        }
        // Stops before a character that does not fit, so the text never ends in half of one.
        if (written == 0)
            break;
        at += taken;
        done += written;
    }
    shown[done] = '\0';
}

} // namespace

// Returns how many bytes from the start are below 0x80, testing eight at a time. For 20 ASCII
// bytes the first loop takes 16 and the second the last 4.
std::size_t ascii_run(const char *bytes, std::size_t length)
{
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
    std::size_t run = 0;
    for (std::uint64_t word = 0; run + sizeof word <= length; run += sizeof word) {
        // Copied because the bytes may not be aligned for a 64-bit read. The byte order is of no
        // importance, as only the presence of a high bit is asked.
        std::memcpy(&word, bytes + run, sizeof word);
        if ((word & HIGH_BITS) != 0)
            break;
    }
    // Also finds the exact end inside the word that stopped the first loop.
    while (run < length && static_cast<unsigned char>(bytes[run]) < 0x80)
        ++run;
    return run;
}

// Empty input is valid. Each step takes no more than is left, so left reaches exactly 0.
bool is_valid_utf8(const char *bytes, std::size_t length)
{
    const auto *at = reinterpret_cast<const unsigned char *>(bytes);
    std::uint32_t code_point = 0;
    for (std::size_t left = length; left > 0;) {
        if (*at < 0x80) {
            std::size_t run = ascii_run(reinterpret_cast<const char *>(at), left);
            at += run;
            left -= run;
            continue;
        }
        std::size_t taken = decode_utf8(at, left, &code_point);
        if (taken == 0)
            return false;
        at += taken;
        left -= taken;
    }
    return true;
}

std::size_t decode_utf8_character(const char *bytes, std::size_t length, std::uint32_t *code_point)
{
    // decode_utf8 reads the first byte before it looks at the length, so empty input has to be
    // caught here.
    return length == 0 ? 0 : decode_utf8(reinterpret_cast<const unsigned char *>(bytes), length, code_point);
}

std::uint16_t cp932_of_code_point(std::uint32_t code_point)
{
    // The bound keeps the index within the table's 0x10000 entries.
    return code_point <= 0xFFFF ? CP932_OF_CODE_POINT[code_point] : 0;
}

std::uint32_t code_point_of_cp932_pair(unsigned char lead, unsigned char trail)
{
    // The table starts at lead 0x80: the pair 0x82 0xA0 is entry 0x2A0. A smaller lead would give
    // an index before its start.
    return lead >= 0x80 ? CP932_PAIR_CODE_POINTS[(lead - 0x80) << 8 | trail] : 0;
}

// Prefers the tables and falls back to iconv for a codeset or a pair they do not cover, such as
// EUC-JP-MS to UTF-8.
iconv_t open_conversion(const char *to, const char *from)
{
    table_codeset to_codeset{};
    table_codeset from_codeset{};
    if (table_codeset_named(to, &to_codeset) && table_codeset_named(from, &from_codeset))
        for (const table_conversion &conversion : TABLE_CONVERSIONS)
            if (conversion.to == to_codeset && conversion.from == from_codeset)
                return const_cast<table_conversion *>(&conversion);
    return iconv_open(to, from);
}

void close_conversion(iconv_t converter)
{
    // An entry of the list is static and owns nothing, so there is nothing to release for it.
    if (converter != NO_CONVERTER && !table_of(converter))
        iconv_close(converter);
}

terminal_charset charset_from_codeset(const char *codeset)
{
    char folded[CODESET_NAME_BYTES];
    std::size_t length = 0;
    // A null codeset is read as having no characters. The length test leaves room for the closing
    // zero and cuts longer names.
    for (const char *from = codeset ? codeset : ""; *from && length + 1 < sizeof folded; ++from) {
        if (*from == '-' || *from == '_')
            continue;
        // With the separators skipped and the case folded, "euc-jp" and "EUC_JP" both become
        // "EUCJP".
        folded[length++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*from)));
    }
    folded[length] = '\0';

    // The empty braces fill iconv_name with zeros, on which the strncpy below depends.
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
        // Keeps the name as it was given, since iconv may need the hyphens that folding dropped.
        // strncpy adds no zero to a name that fills its count, but the last byte is left out and
        // is already zero.
        std::strncpy(charset.iconv_name, codeset, sizeof charset.iconv_name - 1);
        break;
    }
    return charset;
}

// Returns the bytes written, without a closing zero, or -1 unless the whole input was converted.
long convert_whole(iconv_t converter, const char *input, std::size_t length, char *output,
                   std::size_t size)
{
    if (converter == NO_CONVERTER)
        return -1;
    if (const table_conversion *table = table_of(converter))
        return convert_by_table(*table, input, length, output, size);
    // Puts the descriptor back in its initial state, in case an earlier conversion stopped midway.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(input);
    std::size_t in_left = length;
    char *out = output;
    std::size_t out_left = size;
    // Any result but -1 is a count of inexact conversions, not an error.
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)
        || in_left != 0)
        return -1;
    // Stateful targets end in their initial shift state.
    if (iconv(converter, nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1))
        return -1;
    return static_cast<long>(size - out_left);
}

// Always leaves a closed string when size is not 0, replacing what it cannot convert and cutting
// what does not fit.
void convert_for_screen(iconv_t to_cp932, const char *text, char *shown, std::size_t size)
{
    if (size == 0)
        return;
    std::size_t length = std::strlen(text);
    // Without a converter the text is not converted, only copied within the size.
    if (to_cp932 == NO_CONVERTER) {
        sjis_copy_cut(shown, size, text, length);
        return;
    }
    if (const table_conversion *table = table_of(to_cp932)) {
        convert_for_screen_by_table(*table, text, shown, size);
        return;
    }
    iconv(to_cp932, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(text);
    std::size_t in_left = length;
    char *out = shown;
    std::size_t out_left = size - 1;
    while (in_left > 0 && out_left > 0) {
        // iconv moves in and out past what it managed before an error, so the loop resumes at the
        // byte that stopped it. Success means that all the input was taken.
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
        // The next byte is tried from the initial state, not from one left by the byte skipped.
        iconv(to_cp932, nullptr, nullptr, nullptr, nullptr);
    }
    *out = '\0';
}

// False when characters could not be converted for this terminal. One of the converters may be
// open even then; host_encoder_close passes over the one that is not.
bool host_encoder_open(host_encoder &encoder, const terminal_charset &charset)
{
    encoder.encoding = charset.encoding;
    encoder.to_unicode = open_conversion("UCS-4LE", "CP932");
    encoder.to_host = NO_CONVERTER;
    // UTF-8 is made from the code point and CP932 is sent as it stands, so only the other
    // encodings need a second converter.
    if (charset.encoding == ENCODING_EUC_JP || charset.encoding == ENCODING_OTHER)
        encoder.to_host = open_conversion(charset.iconv_name, "CP932");
    bool converts = charset.encoding == ENCODING_UTF8 || charset.encoding == ENCODING_CP932
                    || encoder.to_host != NO_CONVERTER;
    return encoder.to_unicode != NO_CONVERTER && converts;
}

void host_encoder_close(host_encoder &encoder)
{
    if (encoder.to_unicode != NO_CONVERTER)
        close_conversion(encoder.to_unicode);
    if (encoder.to_host != NO_CONVERTER)
        close_conversion(encoder.to_host);
    // Marking both as closed makes a second close do nothing.
    encoder.to_unicode = NO_CONVERTER;
    encoder.to_host = NO_CONVERTER;
}

// True for bytes that make exactly one character that is not a control.
bool cp932_code_point(const host_encoder &encoder, const unsigned char *bytes, std::size_t length,
                      std::uint32_t *code_point)
{
    unsigned char ucs4[8];
    long converted = convert_whole(encoder.to_unicode, reinterpret_cast<const char *>(bytes), length,
                                   reinterpret_cast<char *>(ucs4), sizeof ucs4);
    // One character gives 4 bytes. Two would give 8, which fit the buffer and are refused here, as
    // is the -1 of a failure.
    if (converted != 4)
        return false;
    *code_point = static_cast<std::uint32_t>(ucs4[0]) | static_cast<std::uint32_t>(ucs4[1]) << 8
                  | static_cast<std::uint32_t>(ucs4[2]) << 16 | static_cast<std::uint32_t>(ucs4[3]) << 24;
    // Refuses U+0000 to U+001F and U+007F to U+009F, which a terminal could take as commands.
    // *code_point has been set even so.
    return *code_point >= 0x20 && !(*code_point >= 0x7F && *code_point < 0xA0);
}

// Needs room for 8 bytes in encoded. *substituted is only ever set to true, so the caller has to
// start it as false; it may also be null.
bool host_character(const host_encoder &encoder, const unsigned char *bytes, std::size_t length,
                    std::uint32_t code_point, char *encoded, std::size_t *encoded_length,
                    bool *substituted)
{
    switch (encoder.encoding) {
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
    long converted = convert_whole(encoder.to_host, reinterpret_cast<const char *>(bytes), length,
                                   encoded, 8);
    if (converted <= 0)
        return false;
    *encoded_length = static_cast<std::size_t>(converted);
    // A two-byte character that converts but lies outside what euc_jp_shows accepts is replaced by
    // the geta mark, itself converted from its two CP932 bytes.
    if (encoder.encoding == ENCODING_EUC_JP && length == 2
        && !euc_jp_shows(encoded, *encoded_length)) {
        if (substituted)
            *substituted = true;
        converted = convert_whole(encoder.to_host, reinterpret_cast<const char *>(GETA_MARK), 2,
                                  encoded, 8);
        *encoded_length = static_cast<std::size_t>(converted > 0 ? converted : 0);
        return converted > 0;
    }
    return true;
}

// Returns the bytes written and adds no closing zero. It stops before the first character that
// does not fit whole.
std::size_t convert_for_host(const host_encoder &encoder, const char *text, std::size_t length,
                             char *converted, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    std::size_t written = 0;
    for (std::size_t at = 0; at < length;) {
        unsigned char byte = bytes[at];
        std::size_t width = 1;
        // A lead byte at the end of the text, or before a byte that is no trail, is taken alone,
        // so the byte after it is still read as a character of its own.
        if (sjis_is_lead_byte(byte) && at + 1 < length && sjis_is_trail_byte(bytes[at + 1]))
            width = 2;
        char encoded[8];
        std::size_t encoded_length = 1;
        std::uint32_t code_point = 0;
        // Has to come before the control test, so that line ends are kept and not shown as control
        // bytes.
        if (byte == '\n') {
            encoded[0] = '\n';
        } else if (is_control_byte(byte)) {
            encoded[0] = CONTROL_BYTE_SHOWN;
        } else if (byte < 0x80) {
            encoded[0] = static_cast<char>(byte);
        } else if (!cp932_code_point(encoder, bytes + at, width, &code_point)
                   || !host_character(encoder, bytes + at, width, code_point, encoded,
                                      &encoded_length)) {
            // One "?" for each byte of the character: a pair gives two, which keeps the columns
            // after it in place.
            encoded[0] = encoded[1] = '?';
            encoded_length = width;
        }
        if (written + encoded_length > size)
            break;
        std::memcpy(converted + written, encoded, encoded_length);
        written += encoded_length;
        at += width;
    }
    return written;
}

bool euc_jp_shows(const char *bytes, std::size_t length)
{
    constexpr unsigned char HALF_WIDTH_KANA = 0x8E;
    // Rows 1 to 8 and 16 to 84 of JIS X 0208, plus 0xA0 in their lead byte.
    auto in_jis_x_0208_rows = [](unsigned char lead) {
        // Row 1 is 0xA1 and row 8 is 0xA8; row 16 is 0xB0 and row 84 is 0xF4. A lead of 0xAD, row
        // 13, therefore fails.
        return (lead >= 0xA1 && lead <= 0xA8) || (lead >= 0xB0 && lead <= 0xF4);
    };
    // Turns away the three-byte characters that begin with 0x8F.
    if (length != 2)
        return false;
    auto lead = static_cast<unsigned char>(bytes[0]);
    return lead == HALF_WIDTH_KANA || in_jis_x_0208_rows(lead);
}

// False means only that the width is not certain: box-drawing U+2500 is in no range, and
// cell_text_of then has such a two-byte character drawn over blanks.
bool is_surely_wide(std::uint32_t code_point)
{
    for (const wide_range &range : WIDE_RANGES)
        if (code_point >= range.first && code_point <= range.last)
            return true;
    return false;
}

// Writes 1 to 4 bytes without a closing zero. Surrogates and values past U+10FFFF are not tested
// for, so callers must keep them out.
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
        // The lead takes the top 4 bits and the others 6 each: U+3042 gives 0xE3, 0x81, 0x82.
        output[0] = byte(0xE0 | (code_point >> 12));
        output[1] = byte(0x80 | ((code_point >> 6) & 0x3F));
        output[2] = byte(0x80 | (code_point & 0x3F));
        return 3;
    }
    // The lead takes what is above the lowest 18 bits: U+1F600 gives 0xF0, 0x9F, 0x98, 0x80.
    output[0] = byte(0xF0 | (code_point >> 18));
    output[1] = byte(0x80 | ((code_point >> 12) & 0x3F));
    output[2] = byte(0x80 | ((code_point >> 6) & 0x3F));
    output[3] = byte(0x80 | (code_point & 0x3F));
    return 4;
}
