// A reading and the person list as text: the layout of the lines, the
// colours only when asked for, control bytes as "?".
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "printout/json_printer.h"
#include "printout/text_printer.h"
#include "printout_fixture.h"

namespace {

using nlohmann::json;

const printed_person AKAUMA_TAROU = {"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18};

// Prints slot 0, so set_persons must have been called before.
std::string reading_text(bool colour)
{
    return printed([colour](host_writer &writer) { write_reading_text(writer, 0, colour); });
}

// The text between two headings, the first included.
std::string section(const std::string &text, const std::string &from, const std::string &to)
{
    // Without the first heading the result is empty. An empty or absent second heading leaves end
    // at npos, and substr then cuts the oversized length down to the rest of the text.
    std::size_t start = text.find(from);
    std::size_t end = to.empty() ? std::string::npos : text.find(to, start);
    return start == std::string::npos ? "" : text.substr(start, end - start);
}

// Removes colour sequences alone, including the bare reset, which has no digits. Any other escape
// sequence, such as a clear screen, stays in the text and makes a comparison with plain output
// fail.
std::string without_sequences(const std::string &text)
{
    return std::regex_replace(text, std::regex("\033\\[[0-9;]*m"), "");
}

// The screen cuts a romaji too long for its box; a printout has no box.
TEST(reading_text, a_romaji_too_long_for_the_screen_is_printed_whole)
{
    // Different letters for the two names show which of them was cut if the line does not match.
    const std::string family(31, 'f');
    const std::string given(31, 'g');
    set_persons({{"赤馬", "太郎", family, given, 1969, 12, 18}});
    EXPECT_NE(reading_text(false).find("名前       赤馬 太郎 （" + family + " " + given + "）\n"),
              std::string::npos);
}

TEST(reading_text, personal_data_and_the_grid_rows_as_on_the_screens)
{
    set_persons({AKAUMA_TAROU});
    std::string text = reading_text(false);
    // The age is 1995 - 1969 - 1 = 25, because 18 December is still to come on 1 June. The section
    // runs up to the next heading and so takes in the blank line between two screens.
    EXPECT_EQ(section(text, "【 個人データ 】", "【 誕生数で見る性格 】"),
              "【 個人データ 】\n"
              "名前       赤馬 太郎 （akauma tarou）\n"
              "生年月日   1969 年 12 月 18 日 \n"
              "年齢       25 歳\n"
              "  誕生数   1 \n"
              "  姓名数   8 \n"
              "  運命数\n"
              "    頻出   1 \n"
              "    欠落   3 5 8 \n"
              "  年齢数   8\n"
              "\n");
    // Heading and value share a row: apart by the columns between them.
    EXPECT_EQ(section(text, "【 姓名数による傾向 】", ""),
              "【 姓名数による傾向 】\n"
              "ＭＦ傾向     2 男性的(Male)\n"
              "ＣＱ傾向    -2 地味(Quiet)\n"
              "ＤＳ傾向    -2 静的(Static)\n"
              "ＳＭ傾向     1 特になし\n");
    // Ends before the first blank line, so the last line has no newline here. The rows agree with
    // the personal data: 1 has the longest bar and is the frequent value, while 3, 5 and 8 have no
    // bar and are the missing ones.
    EXPECT_EQ(section(text, "【 運命傾向 】", "\n\n"),
              "【 運命傾向 】\n1 :■■■■\n2 :■■\n3 :\n4 :■■\n5 :\n6 :■■\n7 :■\n8 :\n"
              "願望達成。地位と名誉の獲得。独立と出世。新境地を開く\n"
              "質素で地味、堅実な運命。\n狭い世界、変動なき運命。\n野心達成に障害がある。");
}

TEST(reading_text, writes_no_escape_sequence_unless_asked_for_colour)
{
    set_persons({AKAUMA_TAROU});
    std::string plain = reading_text(false);
    EXPECT_EQ(plain.find('\033'), std::string::npos);

    std::string coloured = reading_text(true);
    // Equality after stripping proves that colour adds sequences and changes no text or spacing.
    EXPECT_EQ(without_sequences(coloured), plain);
    // Values yellow, a frequent label magenta, bars cyan, missing lines red;
    // white is the terminal's own colour, and no line ends in a colour.
    EXPECT_NE(coloured.find("  誕生数   \033[33m1 \033[m\n"), std::string::npos);
    EXPECT_NE(coloured.find("\033[35m1 \033[m:\033[36m■■■■\033[m\n"), std::string::npos);
    EXPECT_NE(coloured.find("\033[31m野心達成に障害がある。\033[m\n"), std::string::npos);
    EXPECT_NE(coloured.find("ＣＱ傾向   \033[33m -2 \033[35m地味(Quiet)\033[m\n"),
              std::string::npos);
    EXPECT_EQ(coloured.find("\033[37m"), std::string::npos);
    std::smatch unended;
    // Looks for a colour followed by a newline with no further escape between them. In "yellow -2,
    // magenta text, reset, newline" each colour is followed by another sequence, so nothing
    // matches.
    EXPECT_FALSE(std::regex_search(coloured, unended, std::regex("\033\\[3[0-9]m[^\033]*\n")))
        << unended.str();
}

TEST(reading_text, control_bytes_in_names_print_as_question_marks)
{
    // A hex escape swallows every hex digit that follows it, so a character that is not one, such
    // as "[" after \x1b, must come next.
    set_persons({{"赤\x01馬", "太\x7f郎", "aka\x1b[2Juma", "tarou\r", 1969, 12, 18}});
    std::string text = reading_text(false);
    EXPECT_NE(text.find("名前       赤?馬 太?郎 （aka?[2Juma tarou?）\n"), std::string::npos)
        << text;
    // The cast is needed where char is signed: the bytes of UTF-8 kanji would be negative there
    // and fail the comparison. Byte 0x7f passes this loop and is covered by the exact line above.
    for (char byte : text)
        EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << int(byte);

    json document = json::parse(printed([](host_writer &writer) { write_reading_json(writer, 0); }));
    EXPECT_EQ(document.at("person").at("family_kanji"), "赤?馬");
    EXPECT_EQ(document.at("person").at("family_romaji"), "aka?[2Juma");
    EXPECT_EQ(document.at("screens")[0].at("lines")[1].at("text"),
              "名前       赤?馬 太?郎 （aka?[2Juma tarou?）");
}

TEST(person_list, one_line_per_person_in_columns)
{
    // Kanji count as two columns. The widest kanji name takes 9, so the third person's, 4 + 1 + 1
    // = 6 wide, gets 3 spaces of padding and 2 of gap. Month and day are filled to two digits,
    // which turns month 0 into 00, and the year is printed as it is.
    set_persons({AKAUMA_TAROU,
                 {"空野", "無名", "", "", 1970, 1, 1},
                 {"髙橋", "\x1b", "takahashi", "yumi", -3, 0, 22}});
    EXPECT_EQ(printed(write_person_list_text),
              "  1  赤馬 太郎  akauma tarou    1969-12-18\n"
              "  2  空野 無名                  1970-01-01\n"
              "  3  髙橋 ?     takahashi yumi  -3-00-22\n");
}

TEST(person_list, as_json_every_field_of_every_person)
{
    set_persons({AKAUMA_TAROU, {"髙橋", "由美\"\\", "takahashi", "yumi", 1980, 2, 29}});
    json document = json::parse(printed(write_person_list_json));
    // In the raw string the backslashes belong to the JSON escapes, so the parser yields the same
    // quote and backslash as the C++ literal above. Object equality ignores the order of keys but
    // fails on an extra or absent one.
    json expected = json::parse(R"({"persons": [
        {"number": 1, "family_kanji": "赤馬", "given_kanji": "太郎", "family_romaji": "akauma",
         "given_romaji": "tarou", "birth_year": 1969, "birth_month": 12, "birth_day": 18},
        {"number": 2, "family_kanji": "髙橋", "given_kanji": "由美\"\\", "family_romaji": "takahashi",
         "given_romaji": "yumi", "birth_year": 1980, "birth_month": 2, "birth_day": 29}]})");
    EXPECT_EQ(document, expected);

    set_persons({});
    EXPECT_EQ(json::parse(printed(write_person_list_json)), json::parse(R"({"persons": []})"));
}

} // namespace
