// Every personal name of Debian's SKK name dictionary (skkdic-extra), in
// UTF-8 and in Shift-JIS, and its kana readings in half-width katakana as
// old Shift-JIS files hold names: alone in a file, as family and given
// name of one person, and in files of 100 persons, each file told right.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <iconv.h>

#include <gtest/gtest.h>

#include "register/file_charset.h"
#include "support/person_lines.h"

namespace {

constexpr const char *DICTIONARY = "/usr/share/skk/SKK-JISYO.jinmei";
constexpr std::size_t PERSONS_IN_A_FILE = 100;

// Converted by glibc's iconv, not by the program's tables; empty when the
// codeset lacks a character.
std::string converted(iconv_t converter, const std::string &text)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string output(text.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(text.data());
    char *out = output.data();
    std::size_t in_left = text.size();
    std::size_t out_left = output.size();
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) || in_left != 0)
        return "";
    output.resize(output.size() - out_left);
    return output;
}

bool is_ascii(const std::string &text)
{
    for (unsigned char byte : text)
        if (byte >= 0x80)
            return false;
    return true;
}

// Hiragana in the order of the half-width katakana 0xA6 (ｦ) to 0xDD (ﾝ);
// a voiced kana is the one before it in Unicode and ﾞ (0xDE), a
// semi-voiced one the one two before and ﾟ (0xDF).
constexpr std::u32string_view PLAIN_KANA =
    U"をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん";
constexpr std::u32string_view VOICED_KANA = U"がぎぐげござじずぜぞだぢづでどばびぶべぼ";
constexpr std::u32string_view SEMI_VOICED_KANA = U"ぱぴぷぺぽ";
constexpr unsigned char FIRST_HALF_WIDTH_KANA = 0xA6;
constexpr char VOICED_MARK = '\xDE';
constexpr char SEMI_VOICED_MARK = '\xDF';

// A reading in half-width katakana (CP932 bytes); empty when it holds a
// kana they lack (ゐ, ゑ, ゎ).
std::string half_width(const std::u32string &reading)
{
    std::string bytes;
    for (char32_t kana : reading) {
        char mark = 0;
        if (VOICED_KANA.find(kana) != std::u32string_view::npos) {
            kana -= 1;
            mark = VOICED_MARK;
        } else if (SEMI_VOICED_KANA.find(kana) != std::u32string_view::npos) {
            kana -= 2;
            mark = SEMI_VOICED_MARK;
        }
        std::size_t at = PLAIN_KANA.find(kana);
        if (at == std::u32string_view::npos)
            return "";
        bytes.push_back(static_cast<char>(FIRST_HALF_WIDTH_KANA + at));
        if (mark != 0)
            bytes.push_back(mark);
    }
    return bytes;
}

// A name in both encodings, and in half-width katakana for a reading;
// empty where the encoding lacks a character.
struct name_bytes {
    std::string utf8;
    std::string shift_jis;
    std::string half_width;
};

struct dictionary_names {
    std::vector<name_bytes> families;  // marked 姓
    std::vector<name_bytes> givens;    // the rest, the kana readings among them
    std::vector<name_bytes> readings;  // the kana readings alone
    std::size_t not_in_shift_jis = 0;
};

// A line is "reading /name;note/name;note/": the reading (kana) and every
// name of it, each name kept once (the first time it is seen).
dictionary_names read_dictionary(std::ifstream &in)
{
    iconv_t to_utf8 = iconv_open("UTF-8", "EUC-JP");
    iconv_t to_cp932 = iconv_open("CP932", "EUC-JP");
    iconv_t to_ucs4 = iconv_open("UCS-4LE", "EUC-JP");
    dictionary_names names;
    std::set<std::string> seen;
    auto add = [&](const std::string &euc_jp, bool family, bool reading) {
        if (euc_jp.empty() || is_ascii(euc_jp) || !seen.insert(euc_jp).second)
            return;
        name_bytes name{converted(to_utf8, euc_jp), converted(to_cp932, euc_jp), ""};
        if (name.shift_jis.empty())
            ++names.not_in_shift_jis;
        if (reading) {
            std::string ucs4 = converted(to_ucs4, euc_jp);
            std::u32string kana(ucs4.size() / 4, U'\0');
            for (std::size_t at = 0; at < kana.size(); ++at)
                for (std::size_t byte = 0; byte < 4; ++byte)
                    kana[at] |= static_cast<char32_t>(static_cast<unsigned char>(ucs4[4 * at + byte])) << (8 * byte);
            name.half_width = half_width(kana);
            names.readings.push_back(name);
        }
        (family ? names.families : names.givens).push_back(name);
    };
    // The note's 姓 (family name) in the dictionary's EUC-JP.
    const std::string family_mark = "\xC0\xAB";
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';')
            continue;
        std::size_t space = line.find(" /");
        if (space == std::string::npos)
            continue;
        add(line.substr(0, space), false, true);
        for (std::size_t start = space + 2; start < line.size();) {
            std::size_t end = line.find('/', start);
            if (end == std::string::npos)
                break;
            std::string entry = line.substr(start, end - start);
            std::size_t note = entry.find(';');
            add(entry.substr(0, note), note != std::string::npos && entry.find(family_mark, note) != std::string::npos,
                false);
            start = end + 1;
        }
    }
    iconv_close(to_utf8);
    iconv_close(to_cp932);
    iconv_close(to_ucs4);
    return names;
}

// True when the bytes are also valid UTF-8 (as glibc takes it): the files
// where the choice is a real one.
bool valid_utf8(iconv_t check, const std::string &bytes)
{
    return !converted(check, bytes).empty() || bytes.empty();
}

struct tally {
    std::size_t files = 0;
    std::size_t right = 0;
    std::size_t valid_both_ways = 0;
    std::vector<std::string> wrong;  // the first few, to show

    void check(iconv_t utf8_check, const std::string &bytes, file_charset expected)
    {
        ++files;
        if (!is_ascii(bytes) && valid_utf8(utf8_check, bytes))
            ++valid_both_ways;
        if (charset_of_file(bytes.data(), bytes.size()) == expected)
            ++right;
        else if (wrong.size() < 10)
            wrong.push_back(bytes.substr(0, 80));
    }
};

std::string one_person(const std::string &family, const std::string &given)
{
    return person_line(family, given, "romaji", "romaji", 1990, 1, 2);
}

class name_dictionary : public testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(DICTIONARY, std::ios::binary);
        if (!in)
            GTEST_SKIP() << DICTIONARY << " is missing: install skkdic-extra (tools/test does) to check "
                         << "the encodings on its names";
        names = read_dictionary(in);
    }

    dictionary_names names;
};

TEST_F(name_dictionary, every_name_is_read_in_its_own_encoding)
{
    ASSERT_GT(names.families.size(), 1000u);
    ASSERT_GT(names.givens.size(), 10000u);
    std::vector<name_bytes> all = names.families;
    all.insert(all.end(), names.givens.begin(), names.givens.end());

    struct encoding_tallies {
        const char *name;
        file_charset expected;
        std::string name_bytes::*bytes;
        const std::vector<name_bytes> &alone_names;
        const std::vector<name_bytes> &families;
        const std::vector<name_bytes> &givens;
        tally alone, pairs, files;
    };
    encoding_tallies encodings[] = {
        {"UTF-8", FILE_IN_UTF8, &name_bytes::utf8, all, names.families, names.givens, {}, {}, {}},
        {"Shift-JIS", FILE_IN_SHIFT_JIS, &name_bytes::shift_jis, all, names.families, names.givens, {}, {}, {}},
        {"Shift-JIS half-width kana", FILE_IN_SHIFT_JIS, &name_bytes::half_width, names.readings, names.readings,
         names.readings, {}, {}, {}},
    };
    iconv_t utf8_check = iconv_open("UTF-8", "UTF-8");
    for (encoding_tallies &encoding : encodings) {
        for (const name_bytes &name : encoding.alone_names)
            if (!(name.*encoding.bytes).empty())
                encoding.alone.check(utf8_check, one_person(name.*encoding.bytes, ""), encoding.expected);
        // Every given name after a family name, the families in turn.
        std::string file;
        std::size_t in_file = 0;
        for (std::size_t index = 0; index < encoding.givens.size(); ++index) {
            const std::string &family = encoding.families[(index + 1) % encoding.families.size()].*encoding.bytes;
            const std::string &given = encoding.givens[index].*encoding.bytes;
            if (family.empty() || given.empty())
                continue;
            std::string person = one_person(family, given);
            encoding.pairs.check(utf8_check, person, encoding.expected);
            file += person;
            if (++in_file == PERSONS_IN_A_FILE) {
                encoding.files.check(utf8_check, file, encoding.expected);
                file.clear();
                in_file = 0;
            }
        }
    }
    iconv_close(utf8_check);
    std::ostringstream figures;
    figures << "name dictionary: " << names.families.size() << " family and " << names.givens.size()
            << " other names, " << names.readings.size() << " readings, " << names.not_in_shift_jis
            << " names not in Shift-JIS (UTF-8 only)\n";
    for (const encoding_tallies &encoding : encodings) {
        figures << "  " << encoding.name << " told right (of them also valid UTF-8):";
        for (const auto &[what, counted] : {std::pair{"names alone", &encoding.alone},
                                            std::pair{"persons", &encoding.pairs},
                                            std::pair{"files of 100 persons", &encoding.files}}) {
            figures << " " << counted->right << " of " << counted->files << " " << what << " ("
                    << counted->valid_both_ways << ")" << (what[0] == 'f' ? "\n" : ",");
            EXPECT_EQ(counted->right, counted->files) << encoding.name << ", " << what;
            for (const std::string &bytes : counted->wrong)
                ADD_FAILURE() << encoding.name << " read wrong: " << testing::PrintToString(bytes);
        }
        EXPECT_GT(encoding.files.files, 50u) << encoding.name;
    }
    std::cout << figures.str();
    // tools/test shows the figures of tests that pass, too.
    if (const char *kept = std::getenv("NUMERIA_TEST_FIGURES"); kept != nullptr && *kept != '\0')
        std::ofstream(kept, std::ios::app) << figures.str();
}

} // namespace
