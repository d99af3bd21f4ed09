// --reading NAME on the real program: the name's spellings that name one
// person, and several persons named at once.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// 髙 in NEC's code EE E0 in the first person, in IBM's FB FC in the third:
// typed, it comes as FB FC.
std::string sjis(const std::string &text)
{
    return from_utf8(text, "CP932");
}

// The order of the records is part of the tests: "number 4" and the like in the expected messages
// are positions in this file, counted from 1. The two takahashi are numbers 2 and 4, oono is 7 and
// ono is 8. A record put in before them changes those messages, so new persons belong at the end.
std::string person_file()
{
    // The bytes EE E0 are joined on outside sjis(), which reads its argument as UTF-8 and would
    // give FB FC for a 髙 written there. Only so does the file hold both codes of the one
    // character.
    return sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18))
           + person_line("\xEE\xE0" + sjis("橋"), sjis("由美"), "takahashi", "yumi", 1980, 2, 29)
           + sjis(person_line("ｽｽﾞｷ", "花子", "suzuki", "hanako", 1990, 5, 5))
           + person_line("\xFB\xFC" + sjis("橋"), sjis("一郎"), "takahashi", "ichirou", 1970, 1, 1)
           + sjis(person_line("佐藤", "花", "sato", "hana", 1990, 5, 5)
                  + person_line("齋藤", "一", "saitou", "hajime", 1960, 3, 3)
                  + person_line("大野", "太郎", "oono", "tarou", 1975, 4, 4)
                  + person_line("小野", "花子", "ono", "hanako", 1976, 6, 6)
                  + person_line("本間", "優", "homma", "yuu", 1977, 7, 7)
                  + person_line("佐野", "真一", "sano", "shin'ichi", 1978, 8, 8));
}

// A null person also stands for exit status 1 and nothing on standard output; with a name the
// status must be 0.
struct reading_case {
    const char *name;
    const char *argument;  // UTF-8
    const char *person;    // the name line of the reading; null: no one
    // Compared as a whole, so an empty string demands that standard error stays silent.
    const char *others;    // what standard error says besides
    friend void PrintTo(const reading_case &c, std::ostream *os) { *os << c.name; }
};

// The person expected is not always the first match in the file. "おの" prints number 8, whose
// reading is exactly that, and leaves number 7 to the message; "oono" does the reverse. "ohno" is
// neither reading as written, so both match alike and the earlier, number 7, is printed.
const reading_case READING_CASES[] = {
    {"nec_code_found_by_typed_ibm_code", "髙橋 由美", "髙橋 由美 （takahashi yumi）", ""},
    {"ibm_code_found_by_typed_ibm_code", "髙橋 一郎", "髙橋 一郎 （takahashi ichirou）", ""},
    {"common_form_of_a_variant", "高橋由美", "髙橋 由美 （takahashi yumi）", ""},
    {"variant_of_a_variant", "斉藤", "齋藤 一 （saitou hajime）", ""},
    {"given_name_first", "yumi takahashi", "髙橋 由美 （takahashi yumi）", ""},
    {"given_name_first_in_kanji", "由美 髙橋", "髙橋 由美 （takahashi yumi）", ""},
    {"hiragana", "すずき", "ｽｽﾞｷ 花子 （suzuki hanako）", ""},
    {"katakana", "スズキ 花子", "ｽｽﾞｷ 花子 （suzuki hanako）", ""},
    {"full_width_latin", "ＳＵＺＵＫＩ", "ｽｽﾞｷ 花子 （suzuki hanako）", ""},
    {"long_vowel_ou", "satou", "佐藤 花 （sato hana）", ""},
    {"long_vowel_oh", "satoh hana", "佐藤 花 （sato hana）", ""},
    {"long_vowel_oo", "satoo", "佐藤 花 （sato hana）", ""},
    {"long_vowel_written_short", "saito", "齋藤 一 （saitou hajime）", ""},
    {"several_persons", "高橋", "髙橋 由美 （takahashi yumi）",
     "numeria: 1 more person matches '高橋': number 4\n"},
    {"several_persons_in_romaji", "TAKAHASHI", "髙橋 由美 （takahashi yumi）",
     "numeria: 1 more person matches 'TAKAHASHI': number 4\n"},
    {"kana_for_a_name_in_romaji", "さとう はな", "佐藤 花 （sato hana）", ""},
    {"kana_a_full_width_space_apart", "さとう　はな", "佐藤 花 （sato hana）", ""},
    {"half_width_kana_for_a_name_in_romaji", "ｻｲﾄｳ", "齋藤 一 （saitou hajime）", ""},
    {"kana_exact_before_folded", "おの", "小野 花子 （ono hanako）",
     "numeria: 1 more person matches 'おの': number 7\n"},
    {"romaji_exact_before_folded", "oono", "大野 太郎 （oono tarou）",
     "numeria: 1 more person matches 'oono': number 8\n"},
    {"folded_only", "ohno", "大野 太郎 （oono tarou）", "numeria: 1 more person matches 'ohno': number 8\n"},
    {"kana_for_m_before_m", "ほんま", "本間 優 （homma yuu）", ""},
    {"n_for_m_before_m", "honma yuu", "本間 優 （homma yuu）", ""},
    {"kana_for_an_apostrophe", "しんいち", "佐野 真一 （sano shin'ichi）", ""},
    {"no_one", "suzuka", nullptr, "numeria: no person matches 'suzuka'\n"},
};

class reading_by_name : public testing::TestWithParam<reading_case> {};

TEST_P(reading_by_name, prints_the_first_person_it_names)
{
    const reading_case &c = GetParam();
    test_folder made;
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before the program starts.
    std::ofstream(made.path / "persons.DAT", std::ios::binary) << person_file();
    // A fixed date keeps the run independent of the day, and the UTF-8 locale fits the arguments
    // and expected lines, which are UTF-8.
    run_result result = run_program({"--file=" + (made.path / "persons.DAT").string(), "--reading",
                                     c.argument, "--date=2000-01-01"},
                                    {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, made.path);
    EXPECT_EQ(result.status, c.person ? 0 : 1) << result.error;
    EXPECT_EQ(result.error, c.others);
    if (c.person) {
        // The name is looked for on the second line of the output. Without any line end, npos + 1
        // wraps to 0 and the whole output is taken, so the comparison fails with a message instead
        // of substr throwing.
        std::string line = first_line(result.output.substr(result.output.find('\n') + 1));
        EXPECT_EQ(line, std::string("名前       ") + c.person);
    } else {
        EXPECT_EQ(result.output, "");
    }
}

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(names, reading_by_name, testing::ValuesIn(READING_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Many others are all named, by number, in one line.
TEST(reading_by_name_many, names_every_other_person_in_one_line)
{
    test_folder made;
    std::string persons;
    // Twelve identical records still count as twelve persons: the first is printed and the message
    // must name the other eleven, 2 to 12.
    for (int person = 0; person < 12; ++person)
        persons += person_line("sato", "hana", "sato", "hana", 1990, 5, 5);
    std::ofstream(made.path / "persons.DAT", std::ios::binary) << persons;
    run_result result = run_program(
        {"--file=" + (made.path / "persons.DAT").string(), "--reading", "satou hana"},
        {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, made.path);
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(result.error, "numeria: 11 more persons match 'satou hana': numbers 2, 3, 4, 5, 6, 7, "
                            "8, 9, 10, 11, 12\n");
}

} // namespace
