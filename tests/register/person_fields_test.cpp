// A person's fields as the table copies and compares them, and the longest
// line the writer makes.
#include "register/person_table.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "register/person_line.h"

namespace {

person example_person()
{
    person who{};
    std::strcpy(who.family_kanji, "AKA");
    std::strcpy(who.given_kanji, "TARO");
    std::strcpy(who.family_romaji, "akauma");
    std::strcpy(who.given_romaji, "tarou");
    who.birth_year = 1969;
    who.birth_month = 12;
    who.birth_day = 18;
    return who;
}

struct one_change {
    const char *name;
    void (*change)(person &);
};

// Each case changes one field of example_person and nothing else.
const one_change ONE_FIELD_CHANGES[] = {
    {"family_kanji", [](person &who) { who.family_kanji[0] = 'B'; }},
    {"given_kanji", [](person &who) { who.given_kanji[3] = 'U'; }},
    {"family_romaji", [](person &who) { who.family_romaji[5] = 'e'; }},
    {"given_romaji", [](person &who) { who.given_romaji[0] = 'j'; }},
    {"birth_year", [](person &who) { who.birth_year = 1970; }},
    {"birth_month", [](person &who) { who.birth_month = 11; }},
    {"birth_day", [](person &who) { who.birth_day = 19; }},
};

void PrintTo(const one_change &change, std::ostream *out)
{
    *out << change.name;
}

class person_field_change : public testing::TestWithParam<one_change> {};

TEST_P(person_field_change, makes_the_person_another)
{
    person_slots slots{};
    person changed = example_person();
    GetParam().change(changed);
    write_person_slot(slots, 0, example_person());
    write_person_slot(slots, 1, changed);
    EXPECT_FALSE(same_slot(slots, 0, slots, 1));
    EXPECT_TRUE(same_slot(slots, 1, slots, 1));
}

INSTANTIATE_TEST_SUITE_P(each_field, person_field_change, testing::ValuesIn(ONE_FIELD_CHANGES),
                         [](const testing::TestParamInfo<one_change> &info) {
                             return std::string(info.param.name);
                         });

TEST(person_fields, are_copied_into_their_slot_and_back_alone)
{
    static person_slots slots;
    slots = person_slots{};
    const person who = example_person();
    const person zero{};
    write_person_slot(slots, 5, who);
    person back{};
    read_person_slot(slots, 5, back);
    EXPECT_EQ(std::memcmp(&back, &who, sizeof back), 0);
    for (int beside : {4, 6}) {
        read_person_slot(slots, beside, back);
        EXPECT_EQ(std::memcmp(&back, &zero, sizeof back), 0) << "slot " << beside;
    }
}

TEST(person_fields, bytes_after_a_names_zero_are_no_part_of_it)
{
    person_slots slots{};
    person other = example_person();
    other.family_romaji[10] = 'x';
    other.given_kanji[14] = 'y';
    write_person_slot(slots, 0, example_person());
    write_person_slot(slots, 1, other);
    EXPECT_TRUE(same_slot(slots, 0, slots, 1));
}

struct unended_name {
    const char *name;
    char *(*field)(person &);
    std::size_t size;
};

const unended_name UNENDED_NAMES[] = {
    {"family_kanji", [](person &who) { return who.family_kanji; }, KANJI_NAME_BYTES},
    {"given_kanji", [](person &who) { return who.given_kanji; }, KANJI_NAME_BYTES},
    {"family_romaji", [](person &who) { return who.family_romaji; }, ROMAJI_NAME_BYTES},
    {"given_romaji", [](person &who) { return who.given_romaji; }, ROMAJI_NAME_BYTES},
};

void PrintTo(const unended_name &name, std::ostream *out)
{
    *out << name.name;
}

class unended_person_name : public testing::TestWithParam<unended_name> {};

TEST_P(unended_person_name, is_told)
{
    person who = example_person();
    EXPECT_TRUE(person_names_end_inside(who));
    std::memset(GetParam().field(who), 'A', GetParam().size);
    EXPECT_FALSE(person_names_end_inside(who));
}

INSTANTIATE_TEST_SUITE_P(each_name, unended_person_name, testing::ValuesIn(UNENDED_NAMES),
                         [](const testing::TestParamInfo<unended_name> &info) {
                             return std::string(info.param.name);
                         });

// Every field at its longest, as the table tells them, so that a new field
// is tried here too.
TEST(person_line, of_the_longest_fields_keeps_its_line_end)
{
    person who{};
    for (const person_field &field : PERSON_FIELDS) {
        char *bytes = reinterpret_cast<char *>(&who) + field.in_person;
        switch (field.kind) {
        case PERSON_FIELD_NAME:
            std::memset(bytes, 'W', field.size - 1);
            break;
        case PERSON_FIELD_NUMBER: {
            const std::int32_t widest = INT32_MIN;
            std::memcpy(bytes, &widest, sizeof widest);
            break;
        }
        }
    }
    char line[PERSON_LINE_MAX_BYTES + 1];
    std::size_t length = format_person_line(who, line, sizeof line);
    ASSERT_EQ(length, PERSON_LINE_MAX_BYTES);
    EXPECT_EQ(std::string(line + length - 2), "\r\n");
    EXPECT_EQ(std::string(line, KANJI_NAME_BYTES), std::string(KANJI_NAME_BYTES - 1, 'W') + "_");
    EXPECT_NE(std::string(line, length).find(" -2147483648"), std::string::npos);
}

} // namespace
