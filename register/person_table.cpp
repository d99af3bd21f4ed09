/*
 * Holds the person table and its saved copy as globals, and copies, compares and deletes persons
 * in them. Copies and comparisons of names and dates walk PERSON_FIELDS, which turns a slot number
 * into byte offsets in the parallel arrays. An edit changes person_table and person_count first
 * and then calls note_table_change, which compares the result with saved_table;
 * remember_table_as_saved sets that baseline anew.
 */
#include "register/person_table.h"

#include <cstring>

person_slots person_table;
std::int16_t person_count;
table_copy saved_table;
unsigned char person_table_changes;

std::int32_t today_year;
std::int32_t today_month;
std::int32_t today_day;

reading_values reading_state;

namespace {

const char *field_in(const person &who, const person_field &field)
{
    return reinterpret_cast<const char *>(&who) + field.in_person;
}

char *field_in(person &who, const person_field &field)
{
    return reinterpret_cast<char *>(&who) + field.in_person;
}

const char *field_in(const person_slots &slots, int index, const person_field &field)
{
    // in_slots finds the field's array, index its entry: given_kanji of slot 3 lies at 1600 + 3 *
    // 16 = 1648.
    return reinterpret_cast<const char *>(&slots) + field.in_slots
        + static_cast<std::size_t>(index) * field.size;
}

char *field_in(person_slots &slots, int index, const person_field &field)
{
    return reinterpret_cast<char *>(&slots) + field.in_slots
        + static_cast<std::size_t>(index) * field.size;
}

bool same_field(const char *one, const char *other, const person_field &field)
{
    switch (field.kind) {
    case PERSON_FIELD_NAME:
        // Stops at the first zero or at the field's size, so a name that fills its field is not
        // read past its end.
        return std::strncmp(one, other, field.size) == 0;
    case PERSON_FIELD_NUMBER:
        return std::memcmp(one, other, field.size) == 0;
    }
    return false;
}

} // namespace

// Names as text: what follows a name's zero is no part of it.
bool same_person_values(const person &one, const person &other)
{
    for (const person_field &field : PERSON_FIELDS)
        if (!same_field(field_in(one, field), field_in(other, field), field))
            return false;
    return true;
}

void read_person_slot(const person_slots &slots, int index, person &who)
{
    for (const person_field &field : PERSON_FIELDS)
        std::memcpy(field_in(who, field), field_in(slots, index, field), field.size);
}

void write_person_slot(person_slots &slots, int index, const person &who)
{
    for (const person_field &field : PERSON_FIELDS)
        std::memcpy(field_in(slots, index, field), field_in(who, field), field.size);
}

bool person_names_end_inside(const person &who)
{
    for (const person_field &field : PERSON_FIELDS) {
        switch (field.kind) {
        case PERSON_FIELD_NAME:
            if (std::memchr(field_in(who, field), 0, field.size) == nullptr)
                return false;
            break;
        case PERSON_FIELD_NUMBER:
            break;
        }
    }
    return true;
}

void copy_person_from(const person_slots &slots, int from, int to)
{
    // file_line has no row in PERSON_FIELDS, so it is copied separately below.
    person who;
    read_person_slot(slots, from, who);
    write_person_slot(person_table, to, who);
    person_table.file_line[to] = slots.file_line[from];
}

bool same_slot(const person_slots &table, int index, const person_slots &slots, int other)
{
    person one;
    person two;
    read_person_slot(table, index, one);
    read_person_slot(slots, other, two);
    return same_person_values(one, two);
}

bool same_person(int index, const table_copy &copy, int other)
{
    return same_slot(person_table, index, copy.slots, other);
}

void remember_table_as_saved()
{
    std::memcpy(&saved_table.slots, &person_table, sizeof person_table);
    saved_table.count = person_count;
    person_table_changes = 0;
}

bool table_has_changes()
{
    return person_table_changes != 0;
}

void note_table_change(table_change kind)
{
    // Compared slot by slot, so the same persons in another order count as a change; file_line
    // does not. Unequal counts skip the loop.
    bool same = person_count == saved_table.count;
    for (int index = 0; same && index < person_count; ++index)
        same = same_person(index, saved_table, index);
    // Kinds add up as bits: a registration (1) followed by a deletion (4) gives 5.
    person_table_changes = same ? 0 : static_cast<unsigned char>(person_table_changes | kind);
}

void clear_slot(int slot)
{
    write_person_slot(person_table, slot, person{});
    person_table.file_line[slot] = 0;
}

void delete_person(int index)
{
    if (index < 0 || index >= person_count)
        return;
    // The slot past the table holds the next registration's defaults: it
    // moves up with the rest. A full table had none, so its new one is fresh.
    int last = person_count < PERSON_SLOTS ? person_count : PERSON_SLOTS - 1;
    // Ascending, so each slot is read before it is overwritten. With 5 persons and index 2, slots
    // 2, 3 and 4 take 3, 4 and 5.
    for (int slot = index; slot < last; ++slot)
        copy_person_from(person_table, slot + 1, slot);
    // Tested before the count drops: at 100 persons the loop ends at slot 98, leaving slot 99 a
    // duplicate to clear.
    if (person_count == PERSON_SLOTS)
        clear_slot(PERSON_SLOTS - 1);
    --person_count;
    // Comes after the decrement, because the comparison uses person_count.
    note_table_change(CHANGED_BY_DELETION);
}
