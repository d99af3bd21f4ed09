// A name on the command line as some systems paste it: kana with combining
// voiced marks, a kanji with a variation selector. Each option that takes a
// name finds the person the composed name finds, with the same output.
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

std::string person_file()
{
    return from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                         + person_line("葛西", "花", "kasai", "hana", 1972, 3, 4)
                         + person_line("辻", "光", "tsuji", "hikaru", 1973, 4, 5)
                         + person_line("伴", "文", "ban", "fumi", 1975, 6, 7)
                         + person_line("原", "晴", "hara", "paru", 1974, 5, 6)
                         + person_line("我妻", "学", "gatsuma", "manabu", 1971, 2, 3)
                         + person_line("加藤", "健", "katou", "ken", 1970, 1, 2),
                     "CP932");
}

struct pasted_name {
    const char *name;
    const char *pasted;    // UTF-8
    const char *composed;  // the same name as an input method gives it
    const char *person;    // the person's kanji name, as the printouts show it
    friend void PrintTo(const pasted_name &name, std::ostream *os) { *os << name.name; }
};

const pasted_name PASTED_NAMES[] = {
    {"ideographic_variation_selector", "葛\U000E0100西", "葛西", "葛西 花"},
    {"standard_variation_selector", "辻\uFE00 光", "辻 光", "辻 光"},
    {"decomposed_hiragana", "は\u3099ん", "ばん", "伴 文"},
    {"decomposed_semi_voiced_katakana", "ハ\u309Aル", "パル", "原 晴"},
    {"decomposed_first_kana", "か\u3099つま", "がつま", "我妻 学"},
    {"decomposed_last_kana", "つし\u3099", "つじ", "辻 光"},
    {"spacing_mark", "か゛つま", "がつま", "我妻 学"},
    {"marks_in_both_names", "か\u3099つま まなふ\u3099", "がつま まなぶ", "我妻 学"},
};

// The options that take a name, the name's place among their values, and
// whether their text names the person.
struct name_option {
    const char *name;
    std::vector<std::string> before;  // the option and its values before the name
    std::vector<std::string> after;   // its values after it
    bool names_the_person;
    friend void PrintTo(const name_option &option, std::ostream *os) { *os << option.name; }
};

const name_option NAME_OPTIONS[] = {
    {"reading", {"--reading"}, {}, true},
    {"explain", {"--explain"}, {}, true},
    {"timeline", {"--timeline"}, {}, false},
    {"first_of_a_pair", {"--compatibility"}, {"1"}, true},
    {"second_of_a_pair", {"--compatibility", "1"}, {}, true},
};

class pasted_name_option : public testing::TestWithParam<std::tuple<name_option, pasted_name>> {};

TEST_P(pasted_name_option, finds_the_person_the_composed_name_finds)
{
    // Not a structured binding: clang before 16 cannot capture one.
    const name_option &option = std::get<0>(GetParam());
    const pasted_name &name = std::get<1>(GetParam());
    test_folder made;
    std::ofstream(made.path / "persons.DAT", std::ios::binary) << person_file();
    auto run = [&](const char *argument) {
        std::vector<std::string> arguments = {"--file=" + (made.path / "persons.DAT").string(), "--date=2000-01-01"};
        arguments.insert(arguments.end(), option.before.begin(), option.before.end());
        arguments.push_back(argument);
        arguments.insert(arguments.end(), option.after.begin(), option.after.end());
        return run_program(arguments, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, made.path);
    };
    run_result composed = run(name.composed);
    ASSERT_EQ(composed.status, 0) << composed.error;
    if (option.names_the_person) {
        ASSERT_NE(composed.output.find(name.person), std::string::npos) << composed.output;
    }
    run_result pasted = run(name.pasted);
    EXPECT_EQ(pasted.status, 0);
    EXPECT_EQ(pasted.error, "");
    EXPECT_EQ(pasted.output, composed.output);
}

INSTANTIATE_TEST_SUITE_P(arguments, pasted_name_option,
                         testing::Combine(testing::ValuesIn(NAME_OPTIONS), testing::ValuesIn(PASTED_NAMES)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
