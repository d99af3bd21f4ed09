// Telling a person file's encoding: UTF-8 of everyday names is UTF-8, even
// where every byte would also make Shift-JIS; Shift-JIS that is also valid
// UTF-8 stays Shift-JIS.
#include "register/file_charset.h"

#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/person_lines.h"

namespace {

// u8 literals stay UTF-8; the plain ones of this source are Shift-JIS.
std::string utf8(std::u8string_view text)
{
    return std::string(reinterpret_cast<const char *>(text.data()), text.size());
}

std::string line(const std::string &family, const std::string &given)
{
    return person_line(family, given, "romaji", "romaji", 1990, 1, 2);
}

struct charset_case {
    const char *name;
    std::string bytes;
    file_charset expected;
    friend void PrintTo(const charset_case &c, std::ostream *out) { *out << c.name; }
};

const charset_case CHARSET_CASES[] = {
    // Read as Shift-JIS, these showed as 菴占陸 鄒主調 and 莨願陸 荳蛾ヮ.
    {"utf8_common_names", line(utf8(u8"佐藤"), utf8(u8"美咲")) + line(utf8(u8"伊藤"), utf8(u8"三郎")),
     FILE_IN_UTF8},
    {"utf8_common_names_bare", utf8(u8"佐藤 美咲"), FILE_IN_UTF8},
    {"utf8_kobayashi", line(utf8(u8"小林"), ""), FILE_IN_UTF8},
    {"utf8_yoshida", line(utf8(u8"吉田"), ""), FILE_IN_UTF8},
    {"utf8_two_hiragana", line(utf8(u8"ゆき"), utf8(u8"")), FILE_IN_UTF8},
    {"utf8_four_hiragana", line(utf8(u8"ゆきこ"), utf8(u8"あいはら")), FILE_IN_UTF8},
    // Two rare kanji (茉莉) against three common ones in the other reading.
    {"utf8_rare_kanji", line(utf8(u8"茉莉"), utf8(u8"")), FILE_IN_UTF8},
    // 螻ｱ逕ｰ when read as Shift-JIS.
    {"utf8_yamada", line(utf8(u8"山田"), utf8(u8"太郎")), FILE_IN_UTF8},
    // A letter in a name (藤子F不二雄): the one before a kanji costs
    // nothing, since the other reading takes it as a trail byte (林A is 譫輸).
    {"utf8_name_with_a_letter", line(utf8(u8"藤子F不二雄"), ""), FILE_IN_UTF8},
    {"utf8_letter_between_kanji", line(utf8(u8"林A美咲"), ""), FILE_IN_UTF8},
    {"utf8_with_a_character_outside_shift_jis", line(utf8(u8"𠮷田"), utf8(u8"一郎")), FILE_IN_UTF8},
    // A kanji Shift-JIS lacks costs less than a letter of another script:
    // 㐂田 (㐂 a form of 喜) would be the cheap 辮ら伐 otherwise.
    {"utf8_with_a_kanji_outside_shift_jis", line(utf8(u8"㐂田"), ""), FILE_IN_UTF8},
    // Hangul read as Shift-JIS meets pairs that have no code.
    {"utf8_hangul", line(utf8(u8"김민준"), ""), FILE_IN_UTF8},
    {"utf8_byte_order_mark_and_ascii", "\xEF\xBB\xBF" + line("yamada", "tarou"), FILE_IN_UTF8},
    {"shift_jis_common_names", line("佐藤", "美咲") + line("伊藤", "三郎"), FILE_IN_SHIFT_JIS},
    // Shift-JIS that is also valid UTF-8, read so as 从q and 贐m: a letter
    // glued to a kanji.
    {"shift_jis_valid_as_utf8_riko", line("莉子", "莉子"), FILE_IN_SHIFT_JIS},
    {"shift_jis_valid_as_utf8_yasuhito", line("雍仁", ""), FILE_IN_SHIFT_JIS},
    // Half-width kana alone, as old files hold names: also the UTF-8 ý, the
    // Cyrillic з, and the acute accent ´, which Shift-JIS holds as a sign.
    {"shift_jis_half_width_valid_as_latin", line("ﾃｽ", "ﾃｽ"), FILE_IN_SHIFT_JIS},
    {"shift_jis_half_width_valid_as_cyrillic", line("ﾐｷ", "ﾎｼ"), FILE_IN_SHIFT_JIS},
    {"shift_jis_half_width_valid_as_a_held_sign", line("ﾂｴ", ""), FILE_IN_SHIFT_JIS},
    // Both readings cost the same (犒廟, or the Malayalam ൕ and "_"): the
    // program's own format.
    {"a_tie_is_shift_jis", line("犒廟", ""), FILE_IN_SHIFT_JIS},
    {"ascii_only", line("yamada", "tarou"), FILE_IN_SHIFT_JIS},
    {"empty", "", FILE_IN_SHIFT_JIS},
    {"invalid_utf8", utf8(u8"山田") + "\xFF", FILE_IN_SHIFT_JIS},
};

class file_charsets : public testing::TestWithParam<charset_case> {};

TEST_P(file_charsets, tell_how_the_file_was_written)
{
    const charset_case &c = GetParam();
    EXPECT_EQ(charset_of_file(c.bytes.data(), c.bytes.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(file_charset, file_charsets, testing::ValuesIn(CHARSET_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
