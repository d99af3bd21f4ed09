// The CP932 and EUC-JP(-MS) conversion tables, made when the program is
// built from glibc's iconv (make_conversion_tables.cpp), so that converting
// loads no gconv module. encoding.cpp converts by them.
#pragma once

#include <cstddef>
#include <cstdint>

struct code_pair {
    std::uint16_t key;
    std::uint16_t value;
};

// Pairs sorted by key.
struct code_table {
    const code_pair *pairs;
    std::size_t count;
};

// A codeset's characters (the byte, or lead << 8 | trail) to code points,
// and code points of the Basic Multilingual Plane to characters. The
// THREE tables hold EUC-JP's characters of 0x8F and two more bytes, keyed
// by those two; CP932 has none.
extern const code_table CP932_DECODING;
extern const code_table CP932_DECODING_THREE;
extern const code_table CP932_ENCODING;
extern const code_table CP932_ENCODING_THREE;
extern const code_table EUC_JP_DECODING;
extern const code_table EUC_JP_DECODING_THREE;
extern const code_table EUC_JP_ENCODING;
extern const code_table EUC_JP_ENCODING_THREE;

// The length of the character that each first byte begins: 1, 2 or 3.
extern const unsigned char CP932_LENGTHS[256];
extern const unsigned char EUC_JP_LENGTHS[256];

// Read by index, for work a character at a time over a whole file: a code
// point of the Basic Multilingual Plane to its CP932 character (the byte,
// or lead << 8 | trail), 0 where CP932 has none; and a CP932 pair, indexed
// (lead - 0x80) << 8 | trail, to its code point, 0 where the bytes are none.
extern const std::uint16_t CP932_OF_CODE_POINT[0x10000];
extern const std::uint16_t CP932_PAIR_CODE_POINTS[0x8000];
