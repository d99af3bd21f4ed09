#include "register/person_table.h"

#include <cstring>

person_slots person_table;
std::int16_t person_count;
bool person_table_changed;
table_copy saved_table;
unsigned char person_table_changes;

std::int32_t today_year;
std::int32_t today_month;
std::int32_t today_day;

reading_values reading_state;

namespace {

bool same_name(const char *name, const char *other, std::size_t size)
{
    return std::strncmp(name, other, size) == 0;
}

} // namespace

// Names as text: what follows a name's zero is no part of it.
bool same_person_values(const person &one, const person &other)
{
    return same_name(one.family_kanji, other.family_kanji, KANJI_NAME_BYTES)
        && same_name(one.given_kanji, other.given_kanji, KANJI_NAME_BYTES)
        && same_name(one.family_romaji, other.family_romaji, ROMAJI_NAME_BYTES)
        && same_name(one.given_romaji, other.given_romaji, ROMAJI_NAME_BYTES)
        && one.birth_year == other.birth_year && one.birth_month == other.birth_month
        && one.birth_day == other.birth_day;
}

void read_person_slot(const person_slots &slots, int index, person &who)
{
    std::memcpy(who.family_kanji, slots.family_kanji[index], KANJI_NAME_BYTES);
    std::memcpy(who.given_kanji, slots.given_kanji[index], KANJI_NAME_BYTES);
    std::memcpy(who.family_romaji, slots.family_romaji[index], ROMAJI_NAME_BYTES);
    std::memcpy(who.given_romaji, slots.given_romaji[index], ROMAJI_NAME_BYTES);
    who.birth_year = slots.birth_year[index];
    who.birth_month = slots.birth_month[index];
    who.birth_day = slots.birth_day[index];
}

void write_person_slot(person_slots &slots, int index, const person &who)
{
    std::memcpy(slots.family_kanji[index], who.family_kanji, KANJI_NAME_BYTES);
    std::memcpy(slots.given_kanji[index], who.given_kanji, KANJI_NAME_BYTES);
    std::memcpy(slots.family_romaji[index], who.family_romaji, ROMAJI_NAME_BYTES);
    std::memcpy(slots.given_romaji[index], who.given_romaji, ROMAJI_NAME_BYTES);
    slots.birth_year[index] = who.birth_year;
    slots.birth_month[index] = who.birth_month;
    slots.birth_day[index] = who.birth_day;
}

void copy_person_from(const person_slots &slots, int from, int to)
{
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

void note_table_change(table_change kind)
{
    bool same = person_count == saved_table.count;
    for (int index = 0; same && index < person_count; ++index)
        same = same_person(index, saved_table, index);
    person_table_changed = !same;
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
    for (int slot = index; slot < last; ++slot)
        copy_person_from(person_table, slot + 1, slot);
    if (person_count == PERSON_SLOTS)
        clear_slot(PERSON_SLOTS - 1);
    --person_count;
    note_table_change(CHANGED_BY_DELETION);
}
