// A person's fields as the table copies them, and the longest line the
// writer makes; whether two persons are the same is person_compare_test.
#include "register/person_table.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "register/person_line.h"

namespace {

// Checks that a person comes back from a table slot byte for byte, that a name filled to its last
// byte is told, and that the longest possible line fits PERSON_LINE_MAX_BYTES exactly. The first
// two start from this ordinary person, whose names all end inside their fields; the last fills a
// zeroed person by walking PERSON_FIELDS.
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

TEST(person_fields, are_copied_into_their_slot_and_back_alone)
{
    static person_slots slots;
    // The static table outlives a single run of the test, so it is cleared here for a repeated
    // one.
    slots = person_slots{};
    const person who = example_person();
    const person zero{};
    write_person_slot(slots, 5, who);
    person back{};
    read_person_slot(slots, 5, back);
    EXPECT_EQ(std::memcmp(&back, &who, sizeof back), 0);
    // The slots on either side must still read as zero. The person read last is still in back, so
    // a read that wrote nothing would fail too.
    for (int beside : {4, 6}) {
        read_person_slot(slots, beside, back);
        EXPECT_EQ(std::memcmp(&back, &zero, sizeof back), 0) << "slot " << beside;
    }
}

struct unended_name {
    const char *name;
    // Points into the person it is given, so the test spoils its own copy.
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
    // Covers the whole array, its last byte included, so no zero is left in the field.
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
            // The last byte keeps its zero from the initialization: this is the longest name that
            // still ends inside its field.
            std::memset(bytes, 'W', field.size - 1);
            break;
        case PERSON_FIELD_NUMBER: {
            // With its sign this takes 11 characters, one more than the largest positive value.
            const std::int32_t widest = INT32_MIN;
            std::memcpy(bytes, &widest, sizeof widest);
            break;
        }
        }
    }
    char line[PERSON_LINE_MAX_BYTES + 1];
    std::size_t length = format_person_line(who, line, sizeof line);
    ASSERT_EQ(length, PERSON_LINE_MAX_BYTES);
    // Read as a C string from two bytes before the end, this matches only if a zero follows the
    // line end directly.
    EXPECT_EQ(std::string(line + length - 2), "\r\n");
    // The family name's W's, one fewer than the field's bytes, then the underscore that parts it
    // from the given name.
    EXPECT_EQ(std::string(line, KANJI_NAME_BYTES), std::string(KANJI_NAME_BYTES - 1, 'W') + "_");
    EXPECT_NE(std::string(line, length).find(" -2147483648"), std::string::npos);
}

} // namespace
