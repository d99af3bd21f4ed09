// The names of a person's fields as a spreadsheet's columns, in the order
// the client list is written: the header row --list --csv writes and the
// one --import recognises. Column i is PERSON_FIELDS[i]: the writer and
// the import take each field's column by its place there.
#pragma once

#include "register/person_table.h"

enum person_column : unsigned char {
    COLUMN_FAMILY_KANJI,
    COLUMN_GIVEN_KANJI,
    COLUMN_FAMILY_ROMAJI,
    COLUMN_GIVEN_ROMAJI,
    COLUMN_BIRTH_YEAR,
    COLUMN_BIRTH_MONTH,
    COLUMN_BIRTH_DAY,
    PERSON_COLUMNS,
};

inline constexpr const char *PERSON_COLUMN_NAMES[PERSON_COLUMNS] = {
    "family_kanji", "given_kanji", "family_romaji", "given_romaji",
    "birth_year",   "birth_month", "birth_day",
};

// A new person field needs its column here, at its place in PERSON_FIELDS.
static_assert(PERSON_COLUMNS == PERSON_FIELD_COUNT, "each person field needs its column");
