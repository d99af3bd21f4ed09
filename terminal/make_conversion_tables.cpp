// Writes the CP932 and EUC-JP(-MS) conversion tables as C++ source, asking
// glibc's iconv for every character, so that the program converts as
// iconv does without loading a gconv module at run time:
//
//     make_conversion_tables OUTPUT.cpp
//
// Run by the build (CMake); a test compares the tables with iconv again.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <initializer_list>

namespace {

constexpr std::uint32_t SURROGATES_FIRST = 0xD800;
constexpr std::uint32_t SURROGATES_LAST = 0xDFFF;
constexpr std::uint32_t LAST_CODE_POINT = 0xFFFF;
constexpr unsigned char EUC_JP_THREE_BYTE_LEAD = 0x8F;

enum outcome { CONVERTED, INCOMPLETE, INVALID };

// Converts length bytes to one UCS-4LE code point: CONVERTED only when all
// of them make exactly one.
outcome decode(iconv_t converter, const unsigned char *bytes, std::size_t length,
               std::uint32_t *code_point)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char *in = reinterpret_cast<char *>(const_cast<unsigned char *>(bytes));
    std::size_t in_left = length;
    unsigned char ucs4[16];
    char *out = reinterpret_cast<char *>(ucs4);
    std::size_t out_left = sizeof ucs4;
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1))
        return errno == EINVAL ? INCOMPLETE : INVALID;
    if (in_left != 0 || sizeof ucs4 - out_left != 4)
        return INVALID;
    *code_point = static_cast<std::uint32_t>(ucs4[0]) | static_cast<std::uint32_t>(ucs4[1]) << 8
                  | static_cast<std::uint32_t>(ucs4[2]) << 16 | static_cast<std::uint32_t>(ucs4[3]) << 24;
    return CONVERTED;
}

// The bytes of one code point in the target codeset; 0 when it has none.
std::size_t encode(iconv_t converter, std::uint32_t code_point, unsigned char *bytes)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    unsigned char ucs4[4] = {static_cast<unsigned char>(code_point), static_cast<unsigned char>(code_point >> 8),
                             static_cast<unsigned char>(code_point >> 16),
                             static_cast<unsigned char>(code_point >> 24)};
    char *in = reinterpret_cast<char *>(ucs4);
    std::size_t in_left = sizeof ucs4;
    char *out = reinterpret_cast<char *>(bytes);
    std::size_t out_left = 8;
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) || in_left != 0)
        return 0;
    return 8 - out_left;
}

// A table's pairs, gathered before it is written: an empty one has no
// array (C++ has none of length 0).
struct table_writer {
    std::FILE *out;
    const char *name;
    const char *what;
    std::uint32_t keys[LAST_CODE_POINT + 1];
    std::uint32_t values[LAST_CODE_POINT + 1];
    std::size_t count;
};

table_writer writer;

void begin_table(std::FILE *out, const char *name, const char *what)
{
    writer.out = out;
    writer.name = name;
    writer.what = what;
    writer.count = 0;
}

void add_pair(std::uint32_t key, std::uint32_t value)
{
    writer.keys[writer.count] = key;
    writer.values[writer.count] = value;
    ++writer.count;
}

void end_table()
{
    std::fprintf(writer.out, "\n// %s\n", writer.what);
    if (writer.count == 0) {
        std::fprintf(writer.out, "const code_table %s = {nullptr, 0};\n", writer.name);
        return;
    }
    std::fprintf(writer.out, "constexpr code_pair %s_PAIRS[] = {", writer.name);
    for (std::size_t index = 0; index < writer.count; ++index)
        std::fprintf(writer.out, "%s{0x%04X, 0x%04X},", index % 6 == 0 ? "\n    " : " ",
                     static_cast<unsigned>(writer.keys[index]), static_cast<unsigned>(writer.values[index]));
    std::fprintf(writer.out, "\n};\nconst code_table %s = {%s_PAIRS, %zu};\n", writer.name, writer.name,
                 writer.count);
}

void write_lengths(std::FILE *out, const char *name, const unsigned char *lengths)
{
    std::fprintf(out, "\nconst unsigned char %s[256] = {", name);
    for (int byte = 0; byte < 256; ++byte)
        std::fprintf(out, "%s%u,", byte % 32 == 0 ? "\n    " : "", lengths[byte]);
    std::fprintf(out, "\n};\n");
}

// The length of the character each first byte begins (1, 2 or 3), as
// iconv tells it: a byte alone that is incomplete begins a longer one.
void find_lengths(iconv_t to_unicode, unsigned char *lengths)
{
    for (int first = 0; first < 256; ++first) {
        unsigned char bytes[2] = {static_cast<unsigned char>(first), 0xA1};
        std::uint32_t ignored = 0;
        lengths[first] = 1;
        if (decode(to_unicode, bytes, 1, &ignored) == INCOMPLETE)
            lengths[first] = decode(to_unicode, bytes, 2, &ignored) == INCOMPLETE ? 3 : 2;
    }
}

// Every character of the codeset, in the order of its bytes: one-byte
// ones, then those of two bytes (lead << 8 | trail); three-byte ones
// (lead 0x8F) in a table of their own, keyed by their last two bytes.
void write_decoding(std::FILE *out, const char *codeset, const char *name, const char *three_name,
                    unsigned char *lengths)
{
    iconv_t to_unicode = iconv_open("UCS-4LE", codeset);
    find_lengths(to_unicode, lengths);
    begin_table(out, name, "Its one- and two-byte characters to code points.");
    std::uint32_t code_point = 0;
    for (unsigned first = 0; first < 256; ++first) {
        unsigned char bytes[1] = {static_cast<unsigned char>(first)};
        if (lengths[first] == 1 && decode(to_unicode, bytes, 1, &code_point) == CONVERTED)
            add_pair(first, code_point);
    }
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (lengths[lead] != 2)
            continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            unsigned char bytes[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            if (decode(to_unicode, bytes, 2, &code_point) == CONVERTED)
                add_pair(lead << 8 | trail, code_point);
        }
    }
    end_table();
    begin_table(out, three_name, "Its three-byte characters (0x8F and two more) to code points.");
    if (lengths[EUC_JP_THREE_BYTE_LEAD] == 3)
        for (unsigned second = 0; second < 256; ++second)
            for (unsigned third = 0; third < 256; ++third) {
                unsigned char bytes[3] = {EUC_JP_THREE_BYTE_LEAD, static_cast<unsigned char>(second),
                                          static_cast<unsigned char>(third)};
                if (decode(to_unicode, bytes, 3, &code_point) == CONVERTED)
                    add_pair(second << 8 | third, code_point);
            }
    end_table();
    iconv_close(to_unicode);
}

// Every code point of the Basic Multilingual Plane the codeset has, to its
// bytes; three-byte ones in a table of their own.
void write_encoding(std::FILE *out, const char *codeset, const char *name, const char *three_name)
{
    iconv_t from_unicode = iconv_open(codeset, "UCS-4LE");
    for (int pass = 0; pass < 2; ++pass) {
        begin_table(out, pass == 0 ? name : three_name, pass == 0 ? "Code points to its one- and two-byte characters."
                                              : "Code points to its three-byte characters (after 0x8F).");
        for (std::uint32_t code_point = 0; code_point <= LAST_CODE_POINT; ++code_point) {
            if (code_point >= SURROGATES_FIRST && code_point <= SURROGATES_LAST)
                continue;
            unsigned char bytes[8];
            std::size_t length = encode(from_unicode, code_point, bytes);
            if (pass == 0 && (length == 1 || length == 2))
                add_pair(code_point, length == 1 ? bytes[0] : bytes[0] << 8 | bytes[1]);
            if (pass == 1 && length == 3 && bytes[0] == EUC_JP_THREE_BYTE_LEAD)
                add_pair(code_point, bytes[1] << 8 | bytes[2]);
        }
        end_table();
    }
    iconv_close(from_unicode);
}

// Direct tables, read by index with no search, for what is done a character
// at a time over a whole file: a code point of the Basic Multilingual Plane
// to its CP932 character (the byte, or lead << 8 | trail; 0 for none), and
// a CP932 pair ((lead - 0x80) << 8 | trail) to its code point (0 for none).
void write_direct_tables(std::FILE *out)
{
    iconv_t from_unicode = iconv_open("CP932", "UCS-4LE");
    std::fprintf(out, "\nconst std::uint16_t CP932_OF_CODE_POINT[0x10000] = {");
    for (std::uint32_t code_point = 0; code_point <= LAST_CODE_POINT; ++code_point) {
        unsigned char bytes[8];
        std::size_t length = code_point >= SURROGATES_FIRST && code_point <= SURROGATES_LAST
                                 ? 0
                                 : encode(from_unicode, code_point, bytes);
        unsigned value = length == 1 ? bytes[0] : length == 2 ? bytes[0] << 8 | bytes[1] : 0;
        std::fprintf(out, "%s%u,", code_point % 16 == 0 ? "\n    " : "", value);
    }
    std::fprintf(out, "\n};\n");
    iconv_close(from_unicode);

    iconv_t to_unicode = iconv_open("UCS-4LE", "CP932");
    std::fprintf(out, "\nconst std::uint16_t CP932_PAIR_CODE_POINTS[0x8000] = {");
    for (unsigned index = 0; index < 0x8000; ++index) {
        unsigned char bytes[2] = {static_cast<unsigned char>(0x80 + (index >> 8)),
                                  static_cast<unsigned char>(index)};
        std::uint32_t code_point = 0;
        if (decode(to_unicode, bytes, 2, &code_point) != CONVERTED || code_point > LAST_CODE_POINT)
            code_point = 0;
        std::fprintf(out, "%s%u,", index % 16 == 0 ? "\n    " : "", static_cast<unsigned>(code_point));
    }
    std::fprintf(out, "\n};\n");
    iconv_close(to_unicode);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_conversion_tables OUTPUT.cpp\n");
        return 2;
    }
    for (const char *codeset : {"CP932", "EUC-JP-MS"}) {
        iconv_t probe = iconv_open("UCS-4LE", codeset);
        if (probe == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "make_conversion_tables: iconv has no %s\n", codeset);
            return 1;
        }
        iconv_close(probe);
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by make_conversion_tables from glibc's iconv when the program was built.\n"
                      "#include \"terminal/conversion_tables.h\"\n");
    unsigned char cp932_lengths[256];
    unsigned char euc_jp_lengths[256];
    write_decoding(out, "CP932", "CP932_DECODING", "CP932_DECODING_THREE", cp932_lengths);
    write_encoding(out, "CP932", "CP932_ENCODING", "CP932_ENCODING_THREE");
    write_decoding(out, "EUC-JP-MS", "EUC_JP_DECODING", "EUC_JP_DECODING_THREE", euc_jp_lengths);
    write_encoding(out, "EUC-JP-MS", "EUC_JP_ENCODING", "EUC_JP_ENCODING_THREE");
    write_lengths(out, "CP932_LENGTHS", cp932_lengths);
    write_lengths(out, "EUC_JP_LENGTHS", euc_jp_lengths);
    write_direct_tables(out);
    return std::fclose(out) == 0 ? 0 : 1;
}
