#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "terminal/encoding.h"
#include "terminal/host_terminal_support.h"

namespace {

// File paths come in the locale's codeset and are shown as Shift-JIS.
struct host_text_case {
    const char *name;
    const char *codeset;  // the converter's source; null for Shift-JIS paths
    std::string text;
    std::size_t size;
    std::string shown;
    friend void PrintTo(const host_text_case &c, std::ostream *os) { *os << c.name; }
};

class HostText : public ::testing::TestWithParam<host_text_case> {};

TEST_P(HostText, IsShownAsShiftJis)
{
    const host_text_case &test = GetParam();
    iconv_t converter = test.codeset ? iconv_open("CP932", test.codeset) : NO_CONVERTER;
    if (test.codeset) {
        ASSERT_NE(converter, NO_CONVERTER);
    }
    char shown[64];
    std::memset(shown, 'x', sizeof shown);
    convert_for_screen(converter, test.text.c_str(), shown, test.size);
    EXPECT_EQ(std::string(shown), test.shown);
    if (converter != NO_CONVERTER)
        iconv_close(converter);
}

INSTANTIATE_TEST_SUITE_P(
    paths, HostText,
    ::testing::Values(
        host_text_case{"Utf8Kanji", "UTF-8", utf8(u8"/home/太郎/numeria.DAT"), 64,
                       "/home/\x91\xbe\x98\x59/numeria.DAT"},
        host_text_case{"Utf8InvalidByte", "UTF-8", "/a\xff" "b", 64, "/a?b"},
        host_text_case{"Utf8OutsideShiftJis", "UTF-8", utf8(u8"/x/😀/y"), 64, "/x/????" "/y"},
        host_text_case{"Utf8CutToTheBuffer", "UTF-8", utf8(u8"/太郎"), 4, "/\x91\xbe"},
        host_text_case{"EucJp", "EUC-JP-MS", "/\xc2\xc0\xcf\xba", 64, "/\x91\xbe\x98\x59"},
        host_text_case{"ShiftJisAsItIs", nullptr, "/\x91\xbe\x98\x59", 64, "/\x91\xbe\x98\x59"},
        host_text_case{"ShiftJisCutAtACharacter", nullptr, "/\x91\xbe\x98\x59", 5, "/\x91\xbe"}),
    [](const auto &info) { return std::string(info.param.name); });

// Greek letters take two bytes each in Shift-JIS: three fill a 7-byte
// buffer's six, and the byte after them is none of ISO-8859-7's. Nothing
// may be written past the buffer, and its zero byte stays inside it.
TEST(HostTextLimits, AFullBufferBeforeAnUndefinedByteStaysInside)
{
    iconv_t greek = iconv_open("CP932", "ISO-8859-7");
    ASSERT_NE(greek, NO_CONVERTER);
    constexpr std::size_t SIZE = 7;
    char guarded[SIZE + 8];
    std::memset(guarded, 'x', sizeof guarded);
    convert_for_screen(greek, "\xe1\xe2\xe3\xd2\xe4\xe5", guarded, SIZE);
    EXPECT_EQ(std::string(guarded), "\x83\xbf\x83\xc0\x83\xc1");
    EXPECT_EQ(std::string(guarded + SIZE, sizeof guarded - SIZE), std::string(sizeof guarded - SIZE, 'x'));
    iconv_close(greek);
}

// The other way: the program's Shift-JIS into a host codeset, as printouts
// and the farewell take it, with no renderer (codeset: the host's).
class SjisText : public ::testing::TestWithParam<host_text_case> {};

TEST_P(SjisText, IsConvertedForTheHost)
{
    const host_text_case &test = GetParam();
    host_encoder encoder{};
    ASSERT_TRUE(host_encoder_open(encoder, charset_from_codeset(test.codeset)));
    char guarded[64];
    std::memset(guarded, 'x', sizeof guarded);
    std::size_t length = convert_for_host(encoder, test.text.data(), test.text.size(), guarded, test.size);
    EXPECT_EQ(std::string(guarded, length), test.shown);
    EXPECT_EQ(std::string(guarded + length, sizeof guarded - length), std::string(sizeof guarded - length, 'x'));
    host_encoder_close(encoder);
}

INSTANTIATE_TEST_SUITE_P(
    texts, SjisText,
    ::testing::Values(
        host_text_case{"Utf8Kana", "UTF-8", "\x83\x66\x81\x5b\x83\x5e\n", 64, utf8(u8"データ\n")},
        host_text_case{"Utf8CutAtACharacter", "UTF-8", "\x83\x66\x81\x5b\x83\x5e", 8, utf8(u8"デー")},
        host_text_case{"ControlsButTheLineFeed", "UTF-8", "a\tb\033[2J\n", 64, "a?b?[2J\n"},
        host_text_case{"EucJpGetaBeyondJisX0208", "EUC-JP", "\xfb\xfc", 64, "\xa2\xae"},
        host_text_case{"LatinLacksKana", "ISO-8859-1", "a\x83\x66", 64, "a??"},
        host_text_case{"ShiftJisAsItIs", "SHIFT_JIS", "\x91\xbe\x98\x59", 64, "\x91\xbe\x98\x59"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
