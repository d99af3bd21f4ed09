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

void copy_person_from(const person_slots &slots, int from, int to)
{
    std::memcpy(person_table.family_kanji[to], slots.family_kanji[from], KANJI_NAME_BYTES);
    std::memcpy(person_table.given_kanji[to], slots.given_kanji[from], KANJI_NAME_BYTES);
    std::memcpy(person_table.family_romaji[to], slots.family_romaji[from], ROMAJI_NAME_BYTES);
    std::memcpy(person_table.given_romaji[to], slots.given_romaji[from], ROMAJI_NAME_BYTES);
    person_table.birth_year[to] = slots.birth_year[from];
    person_table.birth_month[to] = slots.birth_month[from];
    person_table.birth_day[to] = slots.birth_day[from];
    person_table.file_line[to] = slots.file_line[from];
}

bool same_slot(const person_slots &table, int index, const person_slots &slots, int other)
{
    return same_name(table.family_kanji[index], slots.family_kanji[other], KANJI_NAME_BYTES)
        && same_name(table.given_kanji[index], slots.given_kanji[other], KANJI_NAME_BYTES)
        && same_name(table.family_romaji[index], slots.family_romaji[other], ROMAJI_NAME_BYTES)
        && same_name(table.given_romaji[index], slots.given_romaji[other], ROMAJI_NAME_BYTES)
        && table.birth_year[index] == slots.birth_year[other]
        && table.birth_month[index] == slots.birth_month[other]
        && table.birth_day[index] == slots.birth_day[other];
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
    person_table.family_kanji[slot][0] = '\0';
    person_table.given_kanji[slot][0] = '\0';
    person_table.family_romaji[slot][0] = '\0';
    person_table.given_romaji[slot][0] = '\0';
    person_table.birth_year[slot] = 0;
    person_table.birth_month[slot] = 0;
    person_table.birth_day[slot] = 0;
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
