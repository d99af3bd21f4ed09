// The registration form's replies: one row each, in the order the form asks
// for them, with their names. The form runs over the rows; the tests read
// the count, the names and the prompts from here, so that a new field is
// one name and one row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "register/person_table.h"

// The replies, in the order the form asks for them.
enum form_field_index : unsigned char {
    FIELD_FAMILY_KANJI,
    FIELD_FAMILY_ROMAJI,
    FIELD_GIVEN_KANJI,
    FIELD_GIVEN_ROMAJI,
    FIELD_BIRTH_YEAR,
    FIELD_BIRTH_MONTH,
    FIELD_BIRTH_DAY,
    FORM_FIELD_COUNT,
};

// What a reply is read as: each kind has its own question and checks.
enum form_kind : unsigned char { FORM_KANJI, FORM_ROMAJI, FORM_YEAR, FORM_MONTH, FORM_DAY };

// What the line editor takes for each kind of reply: a kanji name the
// field's 15 bytes, a romaji 31 characters (full-width ones are narrowed,
// kana spelt out, and the romaji made must still fit), a number 11.
inline constexpr std::size_t KANJI_REPLY_CHARACTERS = KANJI_NAME_BYTES - 1;
inline constexpr std::size_t ROMAJI_REPLY_CHARACTERS = ROMAJI_NAME_BYTES - 1;
inline constexpr std::size_t NUMBER_REPLY_CHARACTERS = 11;
// Room for the unheld characters of the longest reply.
inline constexpr std::size_t UNHELD_SLOTS = ROMAJI_REPLY_CHARACTERS;

// One reply of the form: its name, its prompt (Shift-JIS, the reply's
// line "\n   : " after it), how it is read, the member of person it fills,
// the characters the line editor takes, and whether it may stay empty.
struct form_field {
    form_field_index field;
    const char *prompt;
    form_kind kind;
    std::size_t in_person;
    std::size_t limit;
    bool required;
};

// The row of field, 0 to FORM_FIELD_COUNT - 1.
const form_field &form_field_row(int field);

// The member of who that row fills: a name's bytes for FORM_KANJI and
// FORM_ROMAJI, the number for the date's kinds.
char *text_member(person &who, const form_field &row);
std::int32_t *number_member(person &who, const form_field &row);
