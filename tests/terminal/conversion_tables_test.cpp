// The conversion tables made at build time convert as glibc's iconv does:
// every one- and two-byte input (and EUC-JP's three-byte ones, and every
// character of the Basic Multilingual Plane in UTF-8 and UCS-4LE), both
// ways between CP932 and UTF-8, UCS-4LE and EUC-JP-MS, and the same "?"
// for what a path cannot hold.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <iconv.h>

#include <gtest/gtest.h>

#include "terminal/encoding.h"

namespace {

struct conversion_case {
    const char *name;
    const char *to;
    const char *from;
    friend void PrintTo(const conversion_case &c, std::ostream *os) { *os << c.name; }
};

std::string bytes_of(std::uint32_t value, std::size_t count)
{
    std::string bytes;
    for (std::size_t at = count; at-- > 0;)
        bytes.push_back(static_cast<char>(value >> (8 * at)));
    return bytes;
}

std::string little_endian(std::uint32_t value)
{
    std::string bytes;
    for (std::size_t at = 0; at < 4; ++at)
        bytes.push_back(static_cast<char>(value >> (8 * at)));
    return bytes;
}

std::string utf8_of(std::uint32_t code_point)
{
    char bytes[4];
    return std::string(bytes, encode_utf8(code_point, bytes));
}

// The inputs a conversion from codeset is checked on.
std::vector<std::string> inputs_from(const std::string &codeset)
{
    std::vector<std::string> inputs;
    for (std::uint32_t value = 0; value < 0x100; ++value)
        inputs.push_back(bytes_of(value, 1));
    for (std::uint32_t value = 0; value < 0x10000; ++value)
        inputs.push_back(bytes_of(value, 2));
    if (codeset == "EUC-JP-MS")
        for (std::uint32_t value = 0; value < 0x10000; ++value)
            inputs.push_back("\x8f" + bytes_of(value, 2));
    if (codeset == "UTF-8") {
        for (std::uint32_t code_point = 0; code_point < 0x10000; ++code_point)
            if (code_point < 0xD800 || code_point > 0xDFFF)
                inputs.push_back(utf8_of(code_point));
        // Surrogates, an overlong form, past the plane, and past U+10FFFF.
        for (const char *odd : {"\xed\xa0\x80", "\xe0\x80\xaf", "\xf0\x9f\x98\x80", "\xf4\x90\x80\x80"})
            inputs.push_back(odd);
    }
    if (codeset == "UCS-4LE")
        for (std::uint32_t code_point = 0; code_point < 0x10000; ++code_point)
            inputs.push_back(little_endian(code_point));
    return inputs;
}

std::string converted(iconv_t converter, const std::string &input)
{
    char output[64];
    long length = convert_whole(converter, input.data(), input.size(), output, sizeof output);
    return length < 0 ? "(none)" : std::string(output, static_cast<std::size_t>(length));
}

std::string hex(const std::string &bytes)
{
    std::string text;
    for (unsigned char byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x ", byte);
        text += pair;
    }
    return text;
}

class conversion_tables : public testing::TestWithParam<conversion_case> {};

TEST_P(conversion_tables, convert_every_input_as_iconv_does)
{
    const conversion_case &c = GetParam();
    iconv_t tables = open_conversion(c.to, c.from);
    iconv_t glibc = iconv_open(c.to, c.from);
    ASSERT_NE(tables, NO_CONVERTER);
    ASSERT_NE(glibc, NO_CONVERTER);
    int differences = 0;
    for (const std::string &input : inputs_from(c.from)) {
        std::string ours = converted(tables, input);
        std::string theirs = converted(glibc, input);
        if (ours != theirs && ++differences <= 5)
            ADD_FAILURE() << hex(input) << "gives " << hex(ours) << "but iconv " << hex(theirs);
    }
    EXPECT_EQ(differences, 0);
    close_conversion(tables);
    iconv_close(glibc);
}

// A path's text for the screen: random bytes, some characters among them.
TEST_P(conversion_tables, put_question_marks_where_iconv_does)
{
    const conversion_case &c = GetParam();
    if (std::string(c.to) != "CP932")
        GTEST_SKIP() << "paths are converted to CP932 only";
    iconv_t tables = open_conversion(c.to, c.from);
    iconv_t glibc = iconv_open(c.to, c.from);
    std::mt19937 random(932);
    const std::vector<std::string> inputs = inputs_from(c.from);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string text;
        for (int piece = 0; piece < 6; ++piece)
            text += random() % 3 == 0 ? std::string(1, static_cast<char>(random() % 255 + 1))
                                      : inputs[random() % inputs.size()];
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        for (std::size_t size : {std::size_t{5}, std::size_t{64}}) {
            char ours[64];
            char theirs[64];
            convert_for_screen(tables, text.c_str(), ours, size);
            convert_for_screen(glibc, text.c_str(), theirs, size);
            ASSERT_STREQ(ours, theirs) << hex(text) << "into " << size;
        }
    }
    close_conversion(tables);
    iconv_close(glibc);
}

INSTANTIATE_TEST_SUITE_P(
    both_ways, conversion_tables,
    testing::Values(conversion_case{"cp932_to_utf8", "UTF-8", "CP932"},
                    conversion_case{"utf8_to_cp932", "CP932", "UTF-8"},
                    conversion_case{"cp932_to_euc_jp", "EUC-JP-MS", "CP932"},
                    conversion_case{"euc_jp_to_cp932", "CP932", "EUC-JP-MS"},
                    conversion_case{"cp932_to_ucs4", "UCS-4LE", "CP932"},
                    conversion_case{"ucs4_to_cp932", "CP932", "UCS-4LE"},
                    conversion_case{"cp932_to_itself", "CP932", "CP932"}),
    [](const auto &info) { return std::string(info.param.name); });

// Any other codeset still goes through iconv.
TEST(conversion_tables, leave_other_codesets_to_iconv)
{
    iconv_t greek = open_conversion("CP932", "ISO-8859-7");
    ASSERT_NE(greek, NO_CONVERTER);
    EXPECT_EQ(converted(greek, "\xe1"), "\x83\xbf");  // α
    close_conversion(greek);
    EXPECT_EQ(open_conversion("CP932", "NO-SUCH-CODESET"), NO_CONVERTER);
}

// Whole files: long runs of ASCII, which are passed over a word at a time,
// between characters, at every offset from a word's start, and now and
// then a byte that is no UTF-8 or a character CP932 lacks.
std::string converted_whole(iconv_t converter, const std::string &input)
{
    std::string output(input.size() * 2 + 8, '\0');
    long length = convert_whole(converter, input.data(), input.size(), output.data(), output.size());
    return length < 0 ? "(none)" : output.substr(0, static_cast<std::size_t>(length));
}

TEST(whole_utf8_texts, convert_and_check_as_iconv_does)
{
    iconv_t tables = open_conversion("CP932", "UTF-8");
    iconv_t glibc = iconv_open("CP932", "UTF-8");
    iconv_t check = iconv_open("UTF-8", "UTF-8");
    // This source's literals are CP932: the UTF-8 山田, ﾃｽ, ý, then an
    // emoji, a byte that begins nothing and a character cut short.
    const std::string field = "\xE7\x94\xB0";  // 田
    const std::vector<std::string> pieces = {
        "\xE5\xB1\xB1\xE7\x94\xB0", "\xEF\xBE\x83\xEF\xBD\xBD", "\xC3\xBD", "_ ", "\r\n",
        "\xF0\x9F\x98\x80", "\xFF", "\xE5\xB1"};
    std::mt19937 random(31);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text;
        for (int piece = 0, pieces_in_text = 1 + static_cast<int>(random() % 6); piece < pieces_in_text; ++piece) {
            text += std::string(random() % 20, static_cast<char>('a' + random() % 26));
            std::size_t which = random() % (pieces.size() + 4);
            // Mostly characters CP932 holds.
            text += which < pieces.size() && (which < 5 || random() % 4 == 0) ? pieces[which] : field;
        }
        text += std::string(random() % 12, 'z');
        EXPECT_EQ(converted_whole(tables, text), converted_whole(glibc, text)) << hex(text);
        std::string copy = text;
        char *in = copy.data();
        std::size_t in_left = copy.size();
        std::string output(text.size() * 4 + 4, '\0');
        char *out = output.data();
        std::size_t out_left = output.size();
        iconv(check, nullptr, nullptr, nullptr, nullptr);
        bool valid = iconv(check, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) && in_left == 0;
        EXPECT_EQ(is_valid_utf8(text.data(), text.size()), valid) << hex(text);
        if (HasFailure())
            break;
    }
    // Too little room, by one byte.
    const std::string text = std::string(21, 'a') + pieces[0];
    char output[64];
    EXPECT_EQ(convert_whole(tables, text.data(), text.size(), output, 24), -1);
    EXPECT_EQ(convert_whole(tables, text.data(), text.size(), output, 25), 25);
    EXPECT_EQ(convert_whole(tables, text.data(), 21, output, 20), -1);
    close_conversion(tables);
    iconv_close(glibc);
    iconv_close(check);
}

// The tables read by index, for work over a whole file, hold what iconv
// gives for every code point of the plane and every pair of bytes.
TEST(direct_tables, hold_what_iconv_gives)
{
    iconv_t to_cp932 = iconv_open("CP932", "UCS-4LE");
    iconv_t from_cp932 = iconv_open("UCS-4LE", "CP932");
    int differences = 0;
    for (std::uint32_t code_point = 1; code_point < 0x10000; ++code_point) {
        std::string theirs = converted(to_cp932, little_endian(code_point));
        std::uint16_t code = cp932_of_code_point(code_point);
        std::string ours = code == 0 ? "(none)" : code < 0x100 ? bytes_of(code, 1) : bytes_of(code, 2);
        if (ours != theirs && ++differences <= 5)
            ADD_FAILURE() << "U+" << std::hex << code_point << " gives " << hex(ours) << "but iconv " << hex(theirs);
    }
    EXPECT_EQ(cp932_of_code_point(0x1F600), 0u);
    for (std::uint32_t pair = 0; pair < 0x10000; ++pair) {
        std::string theirs = converted(from_cp932, bytes_of(pair, 2));
        std::uint32_t code_point = code_point_of_cp932_pair(static_cast<unsigned char>(pair >> 8),
                                                            static_cast<unsigned char>(pair));
        // A pair's own: two one-byte characters are not one pair.
        bool one_character = theirs.size() == 4 && pair >= 0x8000;
        std::string ours = code_point == 0 ? "(none)" : little_endian(code_point);
        if (ours != (one_character ? theirs : "(none)") && ++differences <= 5)
            ADD_FAILURE() << hex(bytes_of(pair, 2)) << "gives " << hex(ours) << "but iconv " << hex(theirs);
    }
    EXPECT_EQ(differences, 0);
    iconv_close(to_cp932);
    iconv_close(from_cp932);
}

// The UTF-8 check that tells a person file's encoding takes what glibc's
// UTF-8 takes, the edges of each rule included, but for the code points
// past U+10FFFF that glibc lets through: no UTF-8 has them, and the
// conversion tables refuse them too.
TEST(utf8_check, takes_what_iconv_takes)
{
    const std::vector<std::string> inputs = {
        "", "plain", std::string("\0a", 2), "山田", "\xEF\xBB\xBF" "BOM", "\xF0\x9F\x98\x80",
        "\xF4\x8F\xBF\xBF",  // U+10FFFF
        "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF",  // overlong
        "\xED\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xEE\x80\x80",  // around the surrogates
        "\xE5\xB1", "\xE5", "\x80", "\xBF", "\xFE", "\xFF",
        "\x8E\xB3\x93\x63",  // Shift-JIS 山田
    };
    iconv_t check = iconv_open("UTF-8", "UTF-8");
    ASSERT_NE(check, reinterpret_cast<iconv_t>(-1));
    for (const std::string &input : inputs) {
        iconv(check, nullptr, nullptr, nullptr, nullptr);
        std::string copy = input;
        std::string output(input.size() * 4 + 4, '\0');
        char *in = copy.data();
        char *out = output.data();
        std::size_t in_left = copy.size();
        std::size_t out_left = output.size();
        const bool iconv_takes = iconv(check, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)
            && in_left == 0;
        EXPECT_EQ(is_valid_utf8(input.data(), input.size()), iconv_takes) << testing::PrintToString(input);
    }
    iconv_close(check);
    for (const std::string past : {"\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF7\xBF\xBF\xBF"})
        EXPECT_FALSE(is_valid_utf8(past.data(), past.size())) << testing::PrintToString(past);
}

} // namespace
