/*
 * Checks how a birth date and a name are reduced to their numbers, and which letter values the
 * tallies list as frequent or missing. The calls meet in the global reading_state:
 * compute_name_number leaves the tallies there and find_frequent_and_missing turns them into the
 * two lists, so it has to run second. One table goes through that whole path; another writes
 * tallies straight into the state to reach wrapped and extreme values. A last test searches twice
 * on one state, without the fixture's reset in between.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "numerology/letter_values.h"
#include "numerology/personal_numbers.h"
#include "reading_state_fixture.h"

namespace {

struct birth_case {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// birth_case; without it a failing row prints as raw bytes.
void PrintTo(const birth_case &c, std::ostream *out)
{
    *out << c.year << '-' << c.month << '-' << c.day;
}

// The reduced parts are read as year * 100 + month * 10 + day and reduced again: 1969 gives 25,
// then 7; 12 gives 3; 18 gives 9; and 739 gives 19, 10, 1. A part that comes to 11 or 22 on its
// way down sets the result, one given as 11 or 22 does not. A negative 11 has no such effect:
// INT32_MIN gives -47, -11, -2.
constexpr birth_case BIRTHS[] = {
    {1969, 12, 18, 1},    // 7, 3, 9: 739
    {1969, 3, 1, 11},     // 731 reduces to 11
    {1969, 9, 6, 22},     // 796 reduces to 22
    {1969, 11, 5, 5},     // a month of 11 is only 2
    {1969, 12, 11, 3},    // a day of 11 is only 2: 732
    {1969, 2, 22, 4},     // a day of 22 is only 4
    {1969, 12, 29, 11},   // the day reduces to 11
    {1975, 7, 4, 22},     // the year reduces to 22
    {1957, 11, 29, 11},   // 11 wins over 22
    {2009, 1, 1, 11},
    {0, 0, 0, 0},
    {-1969, -12, -18, -1},           // -7, -3, -9: -739 gives -19, -10, -1
    {-29, 1, 1, -9},                 // -2, 1, 1: -200 + 11 = -189 gives -18, -9
    {INT32_MAX, INT32_MAX, INT32_MAX, 3},    // 1, 1, 1: 111
    {INT32_MIN, INT32_MIN, INT32_MIN, -6},   // -2, -2, -2: -222
    {INT32_MAX, INT32_MIN, 29, 11},
    {INT32_MIN, INT32_MAX, 1957, 22},
};

class birth_number_test : public reading_state_test,
                          public ::testing::WithParamInterface<birth_case> {};

TEST_P(birth_number_test, follows_the_reduced_date)
{
    const birth_case &date = GetParam();
    EXPECT_EQ(compute_birth_number(date.year, date.month, date.day), date.expected);
}

// Without a name generator the rows are named by index, so a row put in the middle renames those
// after it.
INSTANTIATE_TEST_SUITE_P(table, birth_number_test, ::testing::ValuesIn(BIRTHS));

struct name_case {
    const char *name;
    const char *family;
    const char *given;
    std::int32_t number;
    // Tallies of both names together, by letter value: a stands three times in akauma and once in
    // tarou, so slot 1 holds 4. A row must give every slot, as the whole array is compared.
    std::vector<int> counts; // slots 0 to 10
    std::vector<int> frequent;
    std::vector<int> missing;
};

void PrintTo(const name_case &c, std::ostream *out) { *out << c.name; }

// The reduced names are read as family * 10 + given: akauma sums to 15, so 6, tarou to 20, so 2,
// and 62 gives 8. With sakura and mori, 65 stops at 11. The rows hold vectors, so the table is
// const and not constexpr.
const name_case NAMES[] = {
    {"akauma_tarou", "akauma", "tarou", 8,
     {0, 4, 2, 0, 2, 0, 2, 1, 0, 0, 0}, {1}, {3, 5, 8}},
    {"sakura_mori", "sakura", "mori", 11,
     {0, 3, 3, 1, 1, 0, 1, 1, 0, 0, 0}, {1, 2}, {5, 8}},
    {"umi_tarou", "umi", "tarou", 11,
     {0, 2, 1, 0, 2, 0, 2, 1, 0, 0, 0}, {1, 4, 6}, {3, 5, 8}},
    {"momo_tarou", "momo", "tarou", 22,
     {0, 1, 1, 0, 3, 0, 1, 3, 0, 0, 0}, {4, 7}, {3, 5, 8}},
    {"momo_umi", "momo", "umi", 11,
     {0, 1, 0, 0, 3, 0, 1, 2, 0, 0, 0}, {4}, {2, 3, 5, 8}},
    {"given_eleven", "tarou", "umi", 11,
     {0, 2, 1, 0, 2, 0, 2, 1, 0, 0, 0}, {1, 4, 6}, {3, 5, 8}},
    // 11 wins over 22 in whichever name it stands.
    {"family_eleven_given_twenty_two", "umi", "momo", 11,
     {0, 1, 0, 0, 3, 0, 1, 2, 0, 0, 0}, {4}, {2, 3, 5, 8}},
    {"both_empty", "", "", 0,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
    // Non-letters fill slot 0, which takes no part in either list: 1 and 0 give 10.
    {"non_letters", "o-ka", "123", 1,
     {4, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0}, {1, 2, 7}, {3, 4, 5, 6, 8}},
    {"every_value", "abcdefghijklmnopqrstuvwxyz", "aeiou", 7,  // 104 gives 5, 20 gives 2: 52
     {0, 7, 3, 4, 3, 4, 5, 3, 2, 0, 0}, {1}, {}},
};

class name_number_test : public reading_state_test,
                         public ::testing::WithParamInterface<name_case> {};

TEST_P(name_number_test, gives_number_tallies_and_lists)
{
    const name_case &names = GetParam();
    EXPECT_EQ(compute_name_number(names.family, names.given), names.number);
    EXPECT_EQ(as_vector(reading_state.letter_counts), names.counts);
    find_frequent_and_missing();
    EXPECT_EQ(as_vector(reading_state.frequent_numbers), as_list(names.frequent));
    EXPECT_EQ(as_vector(reading_state.missing_numbers), as_list(names.missing));
}

// The row names become test names: they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(table, name_number_test, ::testing::ValuesIn(NAMES),
                         [](const auto &info) { return std::string(info.param.name); });

struct lists_case {
    const char *name;
    std::vector<int> counts; // slots 0 to 10
    std::vector<int> frequent;
    std::vector<int> missing;
};

void PrintTo(const lists_case &c, std::ostream *out) { *out << c.name; }

// Frequent are the values that share the largest tally, missing those with a tally of 0, both in
// rising order. In negative_tallies the largest is -1, held by 2, 4 and 7.
const lists_case LISTS[] = {
    {"slot_zero_ignored", {500, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0}, {8}, {2, 3, 4, 5, 6, 7}},
    {"slots_nine_and_ten_ignored", {0, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9}, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
    // Tallies that wrapped past 32767 compare as signed: negative is no
    // tally of 0, and the largest may be negative.
    {"negative_tallies", {0, -3, -1, -2, -1, -5, -9, -1, -4, 0, 0}, {2, 4, 7}, {}},
    {"largest_at_value_one", {0, 3, 0, -1, 2, 0, 0, 0, 0, 0, 0}, {1}, {2, 5, 6, 7, 8}},
    {"extreme_tallies", {0, INT16_MIN, INT16_MAX, 0, INT16_MAX, 0, INT16_MIN, 0, 0, 0, 0}, {2, 4},
     {3, 5, 7, 8}},
};

class frequent_and_missing_test : public reading_state_test,
                                  public ::testing::WithParamInterface<lists_case> {};

TEST_P(frequent_and_missing_test, lists_values_one_to_eight)
{
    // Each row needs TALLY_SLOTS counts, since the index is not checked against the vector's size.
    for (int slot = 0; slot < TALLY_SLOTS; ++slot)
        reading_state.letter_counts[slot] = static_cast<std::int16_t>(GetParam().counts[slot]);
    find_frequent_and_missing();
    EXPECT_EQ(as_vector(reading_state.frequent_numbers), as_list(GetParam().frequent));
    EXPECT_EQ(as_vector(reading_state.missing_numbers), as_list(GetParam().missing));
    // The search must leave the tallies as it found them.
    EXPECT_EQ(as_vector(reading_state.letter_counts), GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(table, frequent_and_missing_test, ::testing::ValuesIn(LISTS),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(reading_state_test, lists_found_again_without_a_reset_end_after_their_entries)
{
    // Empty names leave each tally at 0, so the first search fills both lists with 1 to 8.
    compute_name_number("", "");
    find_frequent_and_missing();
    // Both strings add to the same tallies: akauma alone would leave 7 missing too, and tarou
    // alone would make 1, 2, 4, 6 and 7 equally frequent.
    string_number("akauma");
    string_number("tarou");
    find_frequent_and_missing();
    // The expected list is padded with zeros, so a 2 to 8 left over from the first search would
    // fail here.
    EXPECT_EQ(as_vector(reading_state.frequent_numbers), as_list({1}));
    EXPECT_EQ(as_vector(reading_state.missing_numbers), as_list({3, 5, 8}));
}

} // namespace
