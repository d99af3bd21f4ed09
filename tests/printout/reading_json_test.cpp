// A reading as JSON, parsed back: the numbers against the numerology
// functions, the lines against their parts, the fallback lines.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "numerology/age_numbers.h"
#include "numerology/letter_values.h"
#include "numerology/personal_numbers.h"
#include "printout/json_printer.h"
#include "printout_fixture.h"
#include "reading/reading_screens.h"
#include "register/person_table.h"

namespace {

using nlohmann::json;

// The name becomes the suffix of the test's name, so it must be unique in the list and hold
// nothing but letters, digits and underscores, as GoogleTest demands. PrintTo is found through the
// argument's type and makes a failure report show this name instead of the raw bytes of the
// struct.
struct json_case {
    const char *name;
    printed_person person;
    friend void PrintTo(const json_case &c, std::ostream *os) { *os << c.name; }
};

// Today is 1995-06-01. Every fallback of the result screens is among them.
const json_case JSON_CASES[] = {
    {"akauma_tarou", {"赤馬", "太郎", "akauma", "tarou", 1969, 12, 18}},
    {"no_romaji_talent_fallback", {"空野", "無名", "", "", 1970, 1, 1}},
    {"date_of_zeros_birth_number_fallbacks", {"零", "日", "sakura", "mori", 0, 0, 0}},
    {"born_later_negative_age", {"未来", "子", "umi", "tarou", 2000, 1, 5}},
    {"day_zero_age_number_ten", {"日無", "花", "momo", "umi", 1986, 1, 0}},
    {"birth_number_eleven", {"十一", "月", "momo", "tarou", 1969, 12, 29}},
    {"birth_number_twenty_two", {"二二", "夏", "akauma", "tarou", 1975, 7, 4}},
};

// Prints and parses the reading anew for each test, so a test body starts with a finished document
// and can overwrite the shared reading state without changing what it checks.
class reading_json : public testing::TestWithParam<json_case> {
protected:
    void SetUp() override
    {
        // The writer takes a slot, not a person, so the table has to be filled first; with a
        // single person stored that slot is 0.
        set_persons({GetParam().person});
        std::string text = printed([](host_writer &writer) { write_reading_json(writer, 0); });
        // parse throws on malformed JSON, so a broken document fails here, before the test body
        // runs.
        document = json::parse(text);
    }

    // The screen's lines, by name.
    const json &screen(const std::string &name) const
    {
        for (const json &entry : document.at("screens"))
            if (entry.at("name") == name)
                return entry.at("lines");
        static const json none = json::array();
        ADD_FAILURE() << "no screen " << name;
        return none;
    }

    json document;
};

TEST_P(reading_json, numbers_are_those_of_the_numerology_functions)
{
    const printed_person &person = GetParam().person;
    // The order counts, because these calls pass their results on through shared state: the
    // tallies are cleared before the numbers are computed, and the search for frequent and missing
    // values takes no argument and comes after them.
    reset_tallies();
    std::int32_t age = compute_age(person.year, person.month, person.day);
    std::int32_t birth_number = compute_birth_number(person.year, person.month, person.day);
    // The converted names are temporaries that live until the end of the full expression, so both
    // c_str() pointers stay valid during the call but could not be kept for later.
    std::int32_t name_number =
        compute_name_number(sjis(person.family_romaji).c_str(), sjis(person.given_romaji).c_str());
    find_frequent_and_missing();
    // compute_age_number is given the day alone; the age reaches it through reading_state and must
    // be stored before the call.
    reading_state.age = age;
    std::int32_t age_number = compute_age_number(person.day);

    EXPECT_EQ(document.at("date"), "1995-06-01");
    EXPECT_EQ(document.at("age"), age);
    EXPECT_EQ(document.at("birth_number"), birth_number);
    EXPECT_EQ(document.at("name_number"), name_number);
    EXPECT_EQ(document.at("age_number"), age_number);
    json counts = json::array();
    // The counts are indexed by the value itself, from 1 to 8, while the JSON array starts with
    // value 1 at index 0.
    for (int value = 1; value <= 8; ++value)
        counts.push_back(reading_state.letter_counts[value]);
    EXPECT_EQ(document.at("letter_counts"), counts);
    json frequent = json::array();
    json missing = json::array();
    // A list ends at its first 0 or, when full, at TALLY_SLOTS; the bound is tested first so that
    // a full list is not read past its end. Slots 3, 5, 8, 0 give [3,5,8].
    for (int slot = 0; slot < TALLY_SLOTS && reading_state.frequent_numbers[slot] != 0; ++slot)
        frequent.push_back(reading_state.frequent_numbers[slot]);
    for (int slot = 0; slot < TALLY_SLOTS && reading_state.missing_numbers[slot] != 0; ++slot)
        missing.push_back(reading_state.missing_numbers[slot]);
    EXPECT_EQ(document.at("frequent_numbers"), frequent);
    EXPECT_EQ(document.at("missing_numbers"), missing);

    const json &stored = document.at("person");
    // Persons are numbered from 1 in the output, so slot 0 is number 1.
    EXPECT_EQ(stored.at("number"), 1);
    EXPECT_EQ(stored.at("family_kanji"), person.family_kanji);
    EXPECT_EQ(stored.at("given_kanji"), person.given_kanji);
    EXPECT_EQ(stored.at("family_romaji"), person.family_romaji);
    EXPECT_EQ(stored.at("given_romaji"), person.given_romaji);
    EXPECT_EQ(stored.at("birth_year"), person.year);
    EXPECT_EQ(stored.at("birth_month"), person.month);
    EXPECT_EQ(stored.at("birth_day"), person.day);
}

TEST_P(reading_json, every_line_is_its_parts_in_known_colours)
{
    const json &screens = document.at("screens");
    // The names are the document's keys: written here, not read back from
    // the program, and one for each of the reading's screens.
    constexpr const char *names[] = {"personal_data", "character_and_talent", "destiny_tendency",
                                     "life_cycle_and_vocation", "name_tendency"};
    static_assert(std::size(names) == READING_SCREENS, "a name for each screen of the reading");
    // This has to stop the test on a mismatch, since the loop below indexes the screens by the
    // number of names.
    ASSERT_EQ(screens.size(), std::size(names));
    for (std::size_t index = 0; index < std::size(names); ++index) {
        EXPECT_EQ(screens[index].at("name"), names[index]);
        for (const json &line : screens[index].at("lines")) {
            std::string joined;
            std::string previous_colour;
            for (const json &part : line.at("parts")) {
                std::string colour = part.at("color");
                EXPECT_TRUE(colour == "red" || colour == "green" || colour == "yellow"
                            || colour == "magenta" || colour == "cyan" || colour == "white")
                    << colour;
                // Neighbouring parts must differ in colour, so red, red fails while red, white,
                // red passes. The empty starting value lets the first part of a line through.
                EXPECT_NE(colour, previous_colour) << "parts of one colour not joined";
                EXPECT_NE(part.at("text"), "");
                previous_colour = colour;
                joined += part.at("text").get<std::string>();
            }
            // A line without parts passes only when its text is empty too.
            EXPECT_EQ(joined, line.at("text").get<std::string>()) << line.dump();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(persons, reading_json, testing::ValuesIn(JSON_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The numbers stay as they are; the lines are the screens' fallbacks.
TEST(reading_json_fallbacks, numbers_without_a_text_give_the_fallback_lines)
{
    // Slot 0 has neither romaji nor a real date, which brings both of its numbers to 0; slot 1 is
    // born after today's date.
    set_persons({{"零", "日", "", "", 0, 0, 0}, {"未来", "子", "umi", "tarou", 2000, 1, 5}});
    json zeros = json::parse(printed([](host_writer &writer) { write_reading_json(writer, 0); }));
    EXPECT_EQ(zeros.at("birth_number"), 0);
    EXPECT_EQ(zeros.at("name_number"), 0);
    json future = json::parse(printed([](host_writer &writer) { write_reading_json(writer, 1); }));
    // 1995 - 2000 is -5, and 5 January has already passed on 1 June, so no further year comes off.
    EXPECT_EQ(future.at("age"), -5);
    EXPECT_LT(future.at("age_number").get<int>(), 1);

    // Gives an empty list when no screen has the name, so callers check the size before they take
    // elements from the end.
    auto texts_of = [](const json &document, const std::string &name) {
        std::vector<std::string> texts;
        for (const json &entry : document.at("screens"))
            if (entry.at("name") == name)
                for (const json &line : entry.at("lines"))
                    texts.push_back(line.at("text"));
        return texts;
    };
    // Comparing the complete list also shows that a fallback is a single line with nothing after
    // it. The two fallbacks differ in word order and in the number of stars.
    EXPECT_EQ(texts_of(zeros, "character_and_talent"),
              (std::vector<std::string>{"【 誕生数で見る性格 】", "  誕生数  0",
                                        " ***** Data Nothing *****", "【 姓名数で見る潜在的才能 】",
                                        "  姓名数  0", " **** Nothing Data ****"}));
    std::vector<std::string> vocations = texts_of(zeros, "life_cycle_and_vocation");
    ASSERT_FALSE(vocations.empty());
    EXPECT_EQ(vocations.back(), " **** Data Nothing ****");
    EXPECT_EQ(vocations[vocations.size() - 2], "【 誕生数で見る適職 】");

    std::vector<std::string> life = texts_of(future, "life_cycle_and_vocation");
    ASSERT_GE(life.size(), 3u);
    // The number is taken from the document, as the check above fixes just its upper limit.
    EXPECT_EQ(life[1], "年齢数  " + std::to_string(future.at("age_number").get<int>()));
    EXPECT_EQ(life[2], "**** Data Nothing ****");
    EXPECT_EQ(life[3], "【 誕生数で見る適職 】");
}

} // namespace
