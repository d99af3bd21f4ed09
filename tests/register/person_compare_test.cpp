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
    }
    person_slots slots;
    person_slots others;
};

TEST_P(one_field_differs, and_the_persons_are_not_the_same)
{
    EXPECT_FALSE(same_slot(slots, 3, others, 5));
    EXPECT_FALSE(same_slot(others, 5, slots, 3));
}

INSTANTIATE_TEST_SUITE_P(fields, one_field_differs, testing::ValuesIn(FIELD_CHANGES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(same_slot, holds_for_a_copy_whatever_follows_the_names_zeros)
{
    person_slots slots{};
    person_slots others{};
    person who = someone();
    write_person_slot(slots, 0, who);
    // Left over from a longer name before: no part of the name.
    std::memset(who.given_kanji + 6, 'z', KANJI_NAME_BYTES - 6);
    write_person_slot(others, 1, who);
    EXPECT_TRUE(same_slot(slots, 0, others, 1));
}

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
    EXPECT_TRUE(person_table_changed);
    EXPECT_EQ(person_table_changes, CHANGED_BY_CORRECTION);

    write_person_slot(person_table, 0, someone());
    note_table_change(CHANGED_BY_CORRECTION);
    EXPECT_FALSE(person_table_changed);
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
    EXPECT_TRUE(person_table_changed);

    delete_person(1);
    EXPECT_EQ(person_count, 1);
    EXPECT_FALSE(person_table_changed);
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
    EXPECT_FALSE(person_table_changed);
    EXPECT_EQ(person_table.birth_year[1], 2000);
}

} // namespace
