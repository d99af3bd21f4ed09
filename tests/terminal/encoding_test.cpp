/*
 * Checks which terminal_encoding charset_from_codeset picks for a codeset name, with one run of
 * the same test for each name and its expected value.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "terminal/encoding.h"

namespace {

struct codeset_case {
    const char *codeset;
    terminal_encoding encoding;
    // Streaming a null char pointer is undefined, and null is one of the cases, so it prints as a
    // word.
    friend void PrintTo(const codeset_case &c, std::ostream *os) { *os << (c.codeset ? c.codeset : "null"); }
};

class codeset_names : public testing::TestWithParam<codeset_case> {};

TEST_P(codeset_names, choose_the_encoding)
{
    EXPECT_EQ(charset_from_codeset(GetParam().codeset).encoding, GetParam().encoding);
}

// Names of one encoding differ in case, punctuation and alias, so UTF-8, CP932 and EUC-JP are each
// asked for by several. A null name and the ASCII names must give UTF-8.
INSTANTIATE_TEST_SUITE_P(
    names, codeset_names,
    testing::Values(codeset_case{"UTF-8", ENCODING_UTF8}, codeset_case{"utf8", ENCODING_UTF8},
                    codeset_case{"ANSI_X3.4-1968", ENCODING_UTF8}, codeset_case{nullptr, ENCODING_UTF8},
                    codeset_case{"SHIFT_JIS", ENCODING_CP932}, codeset_case{"CP932", ENCODING_CP932},
                    codeset_case{"EUC-JP", ENCODING_EUC_JP}, codeset_case{"eucJP", ENCODING_EUC_JP},
                    codeset_case{"ujis", ENCODING_EUC_JP}, codeset_case{"eucJP-ms", ENCODING_EUC_JP},
                    codeset_case{"SJIS", ENCODING_CP932}, codeset_case{"Windows-31J", ENCODING_CP932},
                    codeset_case{"MS_KANJI", ENCODING_CP932}, codeset_case{"US-ASCII", ENCODING_UTF8},
                    codeset_case{"ISO-8859-1", ENCODING_OTHER}));

} // namespace
