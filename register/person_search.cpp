/*
 * Folds a search text once and compares it with the folded names in the table's slots.
 * prepare_search fills the forms that person_matches then tries, first on a person's kanji names
 * and then on the romaji ones. next_matching_person goes round the registered slots to the first
 * hit, while find_persons walks them all and counts. An argument of digits alone is taken as a
 * position in the table and is never folded.
 */
#include "register/person_search.h"

#include "register/person_table.h"

namespace {

int registered_count()
{
    // The cap keeps every walk inside the arrays, whatever the count holds.
    return person_count < PERSON_SLOTS ? person_count : PERSON_SLOTS;
}

// Whether search is first then second, one after the other, or begins so.
bool is_joined(const folded_name &search, const folded_name &first, const folded_name &second,
               name_match how)
{
    // With names of 4 and 3 units, a whole-name search must have 7; a start may have up to 7.
    int joined = first.length + second.length;
    if (search.length > joined || (how == WHOLE_NAME && search.length != joined))
        return false;
    // The names are compared across their seam without being joined: after a first name of 4
    // units, index 5 reads unit 1 of the second.
    for (int index = 0; index < search.length; ++index) {
        std::uint16_t unit =
            index < first.length ? first.unit[index] : second.unit[index - first.length];
        if (unit != search.unit[index])
            return false;
    }
    return true;
}

bool is_name(const folded_name &search, const char *family, const char *given, name_match how)
{
    folded_name folded_family{};
    folded_name folded_given{};
    if (!fold_name(family, folded_family) || !fold_name(given, folded_given))
        return false;
    // An empty second name makes is_joined test one name alone.
    constexpr folded_name NOTHING{};
    // A start of the family or the given name is a start of both joined.
    if (how == WHOLE_NAME
        && (is_joined(search, folded_family, NOTHING, how) || is_joined(search, folded_given, NOTHING, how)))
        return true;
    return is_joined(search, folded_family, folded_given, how)
           || is_joined(search, folded_given, folded_family, how);
}

// A number of digits only; past the table's size it stops growing.
bool read_number(const char *argument, long *number)
{
    *number = 0;
    if (argument[0] == '\0')
        return false;
    for (const char *at = argument; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9')
            return false;
        // "12345" stops growing at 123, already above 100 slots and so above every position, and a
        // long argument cannot overflow. The remaining characters are still checked for being
        // digits.
        if (*number <= PERSON_SLOTS)
            *number = *number * 10 + (*at - '0');
    }
    return true;
}

} // namespace

bool prepare_search(const char *text, const char *romaji, person_search_text &search)
{
    // Zero forms until the text has folded, so that a failed search matches nobody.
    search.forms = 0;
    if (!fold_name(text, search.form[0]) || search.form[0].length == 0)
        return false;
    search.forms = 1;
    // A romaji form that is blank or does not fit is dropped, and the typed form is searched
    // alone.
    if (romaji != nullptr && fold_name(romaji, search.form[1]) && search.form[1].length > 0)
        search.forms = 2;
    return true;
}

bool person_matches(int slot, const person_search_text &search, name_match how)
{
    person who;
    read_person_slot(person_table, slot, who);
    for (int form = 0; form < search.forms; ++form) {
        const folded_name &name = search.form[form];
        if (is_name(name, who.family_kanji, who.given_kanji, how)
            || is_name(name, who.family_romaji, who.given_romaji, how))
            return true;
    }
    return false;
}

std::int16_t next_matching_person(const person_search_text &search, int from, name_match how)
{
    int count = registered_count();
    for (int step = 0; step < count; ++step) {
        // Wraps round: with 5 persons and from 3 the order is 3, 4, 0, 1, 2. from must not be
        // negative. An empty table never reaches the division.
        int slot = (from + step) % count;
        if (person_matches(slot, search, how))
            return static_cast<std::int16_t>(slot);
    }
    return -1;
}

int find_persons(const char *argument, const char *romaji, std::int16_t *slots, int most)
{
    int count = registered_count();
    long number = 0;
    if (read_number(argument, &number)) {
        if (number < 1 || number > count)
            return 0;
        if (most > 0)
            slots[0] = static_cast<std::int16_t>(number - 1);
        return 1;
    }
    person_search_text search{};
    if (!prepare_search(argument, romaji, search))
        return 0;
    int found = 0;
    for (int slot = 0; slot < count; ++slot)
        if (person_matches(slot, search, WHOLE_NAME)) {
            // Counting goes on when slots is full, so a result above most tells the caller that
            // some were left out.
            if (found < most)
                slots[found] = static_cast<std::int16_t>(slot);
            ++found;
        }
    return found;
}
