// Whether two persons are the same decides whether an edit leaves anything
// unsaved: a field the comparison misses makes an edit of that field alone
// count as no change, and quitting then drops it without asking.
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "register/person_table.h"

namespace {

person someone()
{
    person who{};
    std::strcpy(who.family_kanji, "family");
    std::strcpy(who.given_kanji, "given");
    std::strcpy(who.family_romaji, "akauma");
    std::strcpy(who.given_romaji, "tarou");
    who.birth_year = 1969;
    who.birth_month = 12;
    who.birth_day = 18;
    return who;
}

struct field_change {
    const char *name;
    void (*change)(person &who);
    friend void PrintTo(const field_change &c, std::ostream *os) { *os << c.name; }
};

// Each case changes one field of someone() and nothing else.
constexpr field_change FIELD_CHANGES[] = {
    {"family_kanji", [](person &who) { who.family_kanji[0] = 'F'; }},
    {"given_kanji", [](person &who) { who.given_kanji[0] = 'G'; }},
    {"family_romaji", [](person &who) { who.family_romaji[0] = 'A'; }},
    {"given_romaji", [](person &who) { who.given_romaji[0] = 'T'; }},
    {"given_kanji_inner_byte", [](person &who) { who.given_kanji[3] = 'U'; }},
    {"family_romaji_last_letter", [](person &who) { who.family_romaji[5] = 'e'; }},
    {"family_kanji_last_byte", [](person &who) { std::memset(who.family_kanji, 'k', KANJI_NAME_BYTES - 1); }},
    {"given_romaji_last_byte", [](person &who) { std::memset(who.given_romaji, 'r', ROMAJI_NAME_BYTES - 1); }},
    {"birth_year", [](person &who) { who.birth_year = 1970; }},
    {"birth_month", [](person &who) { who.birth_month = 11; }},
    {"birth_day", [](person &who) { who.birth_day = 19; }},
};

class one_field_differs : public testing::TestWithParam<field_change> {
protected:
    void SetUp() override
    {
        slots = {};
        others = {};
        write_person_slot(slots, 3, someone());
        person changed = someone();
        GetParam().change(changed);
        write_person_slot(others, 5, changed);
        write_person_slot(slots, 4, changed);
    }
    person_slots slots;
    person_slots others;
};

TEST_P(one_field_differs, and_the_persons_are_not_the_same)
{
    EXPECT_FALSE(same_slot(slots, 3, others, 5));
    EXPECT_FALSE(same_slot(others, 5, slots, 3));
    // Within one table too, and each is still the same as itself.
    EXPECT_FALSE(same_slot(slots, 3, slots, 4));
    EXPECT_TRUE(same_slot(slots, 4, slots, 4));
}

INSTANTIATE_TEST_SUITE_P(fields, one_field_differs, testing::ValuesIn(FIELD_CHANGES),
                         [](const auto &info) { return std::string(info.param.name); });

// Bytes left over after a name's zero from a longer name before: no part
// of the name, in another table or in the same one.
constexpr field_change LEFTOVERS[] = {
    {"given_kanji_to_its_end", [](person &who) { std::memset(who.given_kanji + 6, 'z', KANJI_NAME_BYTES - 6); }},
    {"family_romaji_and_given_kanji", [](person &who) {
         who.family_romaji[10] = 'x';
         who.given_kanji[14] = 'y';
     }},
};

class leftover_after_zero : public testing::TestWithParam<field_change> {};

TEST_P(leftover_after_zero, leaves_the_persons_the_same)
{
    person_slots slots{};
    person_slots others{};
    person who = someone();
    write_person_slot(slots, 0, who);
    GetParam().change(who);
    write_person_slot(others, 1, who);
    write_person_slot(slots, 1, who);
    EXPECT_TRUE(same_slot(slots, 0, others, 1));
    EXPECT_TRUE(same_slot(slots, 0, slots, 1));
}

INSTANTIATE_TEST_SUITE_P(fields, leftover_after_zero, testing::ValuesIn(LEFTOVERS),
                         [](const auto &info) { return std::string(info.param.name); });

// An edit of the day alone is a change to save; undone, it is none.
class table_change_of_one_field : public testing::TestWithParam<field_change> {
protected:
    void SetUp() override
    {
        person_table = {};
        person_count = 1;
        write_person_slot(person_table, 0, someone());
        remember_table_as_saved();
    }
};

TEST_P(table_change_of_one_field, is_unsaved_until_undone)
{
    person changed = someone();
    GetParam().change(changed);
    write_person_slot(person_table, 0, changed);
    note_table_change(CHANGED_BY_CORRECTION);
    EXPECT_TRUE(table_has_changes());
    EXPECT_EQ(person_table_changes, CHANGED_BY_CORRECTION);

    write_person_slot(person_table, 0, someone());
    note_table_change(CHANGED_BY_CORRECTION);
    EXPECT_FALSE(table_has_changes());
    EXPECT_EQ(person_table_changes, 0);
}

INSTANTIATE_TEST_SUITE_P(fields, table_change_of_one_field, testing::ValuesIn(FIELD_CHANGES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(table_change, counts_a_person_added_or_removed)
{
    person_table = {};
    person_count = 1;
    write_person_slot(person_table, 0, someone());
    remember_table_as_saved();

    write_person_slot(person_table, 1, someone());
    person_count = 2;
    note_table_change(CHANGED_BY_REGISTRATION);
    EXPECT_TRUE(table_has_changes());

    delete_person(1);
    EXPECT_EQ(person_count, 1);
    EXPECT_FALSE(table_has_changes());
}

TEST(table_change, a_deletion_past_the_last_person_changes_nothing)
{
    person_table = {};
    person_count = 1;
    write_person_slot(person_table, 0, someone());
    // The slot past the table holds a declined registration's values.
    person declined = someone();
    declined.birth_year = 2000;
    write_person_slot(person_table, 1, declined);
    remember_table_as_saved();

    delete_person(1);
    delete_person(-1);
    EXPECT_EQ(person_count, 1);
    EXPECT_FALSE(table_has_changes());
    EXPECT_EQ(person_table.birth_year[1], 2000);
}

} // namespace
