// The person table, today's date and the reading state: static storage for
// the whole run, zero when the program starts.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int PERSON_SLOTS = 100;
inline constexpr int REGISTER_LIMIT = 99;
inline constexpr int KANJI_NAME_BYTES = 16;
inline constexpr int ROMAJI_NAME_BYTES = 32;
inline constexpr int TALLY_SLOTS = 11;

// One person's names and date, as a copy takes them out of the table and
// puts them back: the arrays below stay the storage.
struct person {
    char family_kanji[KANJI_NAME_BYTES];
    char given_kanji[KANJI_NAME_BYTES];
    char family_romaji[ROMAJI_NAME_BYTES];
    char given_romaji[ROMAJI_NAME_BYTES];
    std::int32_t birth_year;
    std::int32_t birth_month;
    std::int32_t birth_day;
};

// Parallel arrays, one entry per slot. Names are zero-terminated Shift-JIS.
struct person_slots {
    char family_kanji[PERSON_SLOTS][KANJI_NAME_BYTES];
    char given_kanji[PERSON_SLOTS][KANJI_NAME_BYTES];
    char family_romaji[PERSON_SLOTS][ROMAJI_NAME_BYTES];
    char given_romaji[PERSON_SLOTS][ROMAJI_NAME_BYTES];
    std::int32_t birth_year[PERSON_SLOTS];
    std::int32_t birth_month[PERSON_SLOTS];
    std::int32_t birth_day[PERSON_SLOTS];
    // The person file's line the person was read from, counted from 1 among
    // its person lines (loaded_file.h); 0 for one registered since.
    std::int16_t file_line[PERSON_SLOTS];
};

// The person's fields, in the order of the members of person and of their
// arrays in person_slots. Copying and comparing go through this table alone,
// so a new member is one row here; the checks below break the build until it
// has one.
enum person_field_kind : unsigned char {
    PERSON_FIELD_NAME,   // zero-terminated text: what follows the zero is no part of it
    PERSON_FIELD_NUMBER, // a std::int32_t
};

struct person_field {
    std::size_t in_person; // offset of the member in person
    std::size_t in_slots;  // offset of its array in person_slots
    std::size_t size;
    person_field_kind kind;
};

inline constexpr person_field PERSON_FIELDS[] = {
    {offsetof(person, family_kanji), offsetof(person_slots, family_kanji), KANJI_NAME_BYTES,
     PERSON_FIELD_NAME},
    {offsetof(person, given_kanji), offsetof(person_slots, given_kanji), KANJI_NAME_BYTES,
     PERSON_FIELD_NAME},
    {offsetof(person, family_romaji), offsetof(person_slots, family_romaji), ROMAJI_NAME_BYTES,
     PERSON_FIELD_NAME},
    {offsetof(person, given_romaji), offsetof(person_slots, given_romaji), ROMAJI_NAME_BYTES,
     PERSON_FIELD_NAME},
    {offsetof(person, birth_year), offsetof(person_slots, birth_year), sizeof(std::int32_t),
     PERSON_FIELD_NUMBER},
    {offsetof(person, birth_month), offsetof(person_slots, birth_month), sizeof(std::int32_t),
     PERSON_FIELD_NUMBER},
    {offsetof(person, birth_day), offsetof(person_slots, birth_day), sizeof(std::int32_t),
     PERSON_FIELD_NUMBER},
};
inline constexpr int PERSON_FIELD_COUNT = static_cast<int>(sizeof PERSON_FIELDS / sizeof PERSON_FIELDS[0]);

constexpr std::size_t rounded_up(std::size_t size, std::size_t alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}

// True when the rows cover person member after member with nothing left
// over, and person_slots array after array up to file_line, its last.
constexpr bool person_fields_cover_person()
{
    std::size_t end = 0;
    for (const person_field &field : PERSON_FIELDS) {
        if (field.in_person != end || field.in_slots != end * PERSON_SLOTS)
            return false;
        if (field.kind == PERSON_FIELD_NUMBER && field.size != sizeof(std::int32_t))
            return false;
        end += field.size;
    }
    return rounded_up(end, alignof(person)) == sizeof(person)
        && offsetof(person_slots, file_line) == end * PERSON_SLOTS
        && rounded_up(offsetof(person_slots, file_line) + sizeof(person_slots::file_line),
                      alignof(person_slots))
        == sizeof(person_slots);
}
static_assert(person_fields_cover_person(),
              "each member of person and each array of person_slots needs its row in PERSON_FIELDS");

// One reading's numbers; the two lists end at their first 0.
struct reading_values {
    std::int32_t age;
    std::int32_t birth_number;
    std::int32_t name_number;
    std::int32_t age_number;
    std::int16_t letter_counts[TALLY_SLOTS];
    std::int16_t frequent_numbers[TALLY_SLOTS];
    std::int16_t missing_numbers[TALLY_SLOTS];
};

extern person_slots person_table;
extern std::int16_t person_count;

// The persons of a table, as last loaded or saved.
struct table_copy {
    person_slots slots;
    std::int16_t count;
};

// The table as the person file held it when last loaded or saved: what
// unsaved changes are told against.
extern table_copy saved_table;

extern std::int32_t today_year;
extern std::int32_t today_month;
extern std::int32_t today_day;

extern reading_values reading_state;

// The table now becomes the one saved_table holds.
void remember_table_as_saved();

// The kinds of change made since the table was last loaded or saved, for
// the question before quitting. Persons from elsewhere that the file lacks
// (a recovery file, a merge's own lines) count as registrations.
enum table_change : unsigned char {
    CHANGED_BY_REGISTRATION = 1,
    CHANGED_BY_CORRECTION = 2,
    CHANGED_BY_DELETION = 4,
};
extern unsigned char person_table_changes;

// True while the table differs from the person file as last loaded or
// saved: some kind of change is noted.
bool table_has_changes();

// Adds the kind to person_table_changes when the table now differs from
// saved_table; otherwise empties it, so that a change undone leaves nothing
// unsaved (and no kind of change to name).
void note_table_change(table_change kind);

// Every copy of a person goes through these two, so that a new field is
// copied wherever a person is: slot index of slots into who, and back. The
// names are copied whole, bytes after their zero included.
void read_person_slot(const person_slots &slots, int index, person &who);
void write_person_slot(person_slots &slots, int index, const person &who);

// True when the two hold the same names and date.
bool same_person_values(const person &one, const person &other);

// True when every name of who ends with a zero inside its field.
bool person_names_end_inside(const person &who);

// True when person index of the table and person other of copy hold the
// same names and date.
bool same_person(int index, const table_copy &copy, int other);
bool same_slot(const person_slots &slots, int index, const person_slots &others, int other);

// Person from of slots into slot to of the person table, with its line.
void copy_person_from(const person_slots &slots, int from, int to);

// Empties slot: no names, the date 0 0 0.
void clear_slot(int slot);

// Removes registered person index: the persons after it move up one slot,
// and so does the slot past the table with a declined registration's values.
void delete_person(int index);
