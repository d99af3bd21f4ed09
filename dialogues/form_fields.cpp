/*
 * Holds the table of the form's questions and gives access to a row and to the person member it
 * fills. A caller takes a row with form_field_row, then passes it to text_member or number_member,
 * which find the member by the byte offset in the row. The static_asserts check the table while
 * compiling, so the lookups do no checks when they run.
 */
#include "dialogues/form_fields.h"

#include <cstddef>
#include <iterator>

#include "register/person_table.h"

namespace {

// The year stands before the month and the day because their checks need the year already read.
constexpr form_field FORM_FIELDS[] = {
    {FIELD_FAMILY_KANJI, "   名前（姓）を入力してね！ Ex.) 赤馬\n   : ", FORM_KANJI, offsetof(person, family_kanji),
     KANJI_REPLY_CHARACTERS, true},
    {FIELD_FAMILY_ROMAJI, "   なんて読むの？（ヘボン式ローマ字） Ex.) akauma\n   : ", FORM_ROMAJI,
     offsetof(person, family_romaji), ROMAJI_REPLY_CHARACTERS, true},
    {FIELD_GIVEN_KANJI, "   名前（名）を入力してね！ Ex.) 太郎\n   : ", FORM_KANJI, offsetof(person, given_kanji),
     KANJI_REPLY_CHARACTERS, false},
    {FIELD_GIVEN_ROMAJI, "   なんて読むの？（ヘボン式ローマ字） Ex.) tarou\n   : ", FORM_ROMAJI,
     offsetof(person, given_romaji), ROMAJI_REPLY_CHARACTERS, false},
    {FIELD_BIRTH_YEAR, "   生まれた年を入力してね！（西暦で） Ex.) 1969\n   : ", FORM_YEAR,
     offsetof(person, birth_year), NUMBER_REPLY_CHARACTERS, false},
    {FIELD_BIRTH_MONTH, "   生まれた月を入力してね！ Ex.) 12\n   : ", FORM_MONTH, offsetof(person, birth_month),
     NUMBER_REPLY_CHARACTERS, false},
    {FIELD_BIRTH_DAY, "   生まれた日を入力してね！ Ex.) 18\n   : ", FORM_DAY, offsetof(person, birth_day),
     NUMBER_REPLY_CHARACTERS, false},
};

// Every field of a person is asked for, each under its name: a new one
// needs its name in form_field_index and its row above.
static_assert(std::size(FORM_FIELDS) == FORM_FIELD_COUNT, "each form field name needs its row in FORM_FIELDS");
// This compares counts only; that each row names the right member is up to its offsetof.
static_assert(FORM_FIELD_COUNT == PERSON_FIELD_COUNT, "each person field needs its row in FORM_FIELDS");

// form_field_row uses a field's value as the index, so two swapped rows would ask one question for
// another's field.
constexpr bool rows_in_order()
{
    for (std::size_t index = 0; index < std::size(FORM_FIELDS); ++index)
        if (FORM_FIELDS[index].field != index)
            return false;
    return true;
}
static_assert(rows_in_order(), "FORM_FIELDS lists the fields in the order of form_field_index");

// A limit above UNHELD_SLOTS would let a reply have more characters than there are slots for their
// code points.
constexpr bool fits_unheld_slots()
{
    for (const form_field &row : FORM_FIELDS)
        if (row.limit > UNHELD_SLOTS)
            return false;
    return true;
}
static_assert(fits_unheld_slots(), "UNHELD_SLOTS holds the longest reply's characters");

} // namespace

const form_field &form_field_row(int field)
{
    // There is no range check: FORM_FIELD_COUNT itself is already past the last row.
    return FORM_FIELDS[field];
}

char *text_member(person &who, const form_field &row)
{
    // The offset counts bytes, hence the step through char. The row's kind must be FORM_KANJI or
    // FORM_ROMAJI.
    return reinterpret_cast<char *>(&who) + row.in_person;
}

std::int32_t *number_member(person &who, const form_field &row)
{
    // Only for rows of kind FORM_YEAR, FORM_MONTH or FORM_DAY; with a name's row, a write here
    // would overwrite the name's bytes with a number.
    return reinterpret_cast<std::int32_t *>(reinterpret_cast<char *>(&who) + row.in_person);
}
