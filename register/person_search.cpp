/*
 * Matches persons of the table against a search text by comparing folded character units. A text
 * first goes through prepare_search, which folds it once per level; person_match then folds a
 * slot's names at the same levels and ranks the slot. The two stepping searches and find_persons
 * scan slots with that rank and differ in their order and in what they collect. Nothing is cached
 * between calls: each reads person_table and person_count as they stand.
 */
#include "register/person_search.h"

#include "register/person_table.h"

namespace {

int registered_count()
{
    // Capped so that no scan reads a slot past the table.
    return person_count < PERSON_SLOTS ? person_count : PERSON_SLOTS;
}

// Whether search is first then second, one after the other, or begins so.
bool is_joined(const folded_name &search, const folded_name &first, const folded_name &second,
               name_match how)
{
    int joined = first.length + second.length;
    // This also keeps the index into second below its length. With lengths 2 and 3, a search of 4
    // units passes as NAME_START and fails as WHOLE_NAME; its last unit is compared with
    // second.unit[1].
    if (search.length > joined || (how == WHOLE_NAME && search.length != joined))
        return false;
    for (int index = 0; index < search.length; ++index) {
        std::uint16_t unit =
            index < first.length ? first.unit[index] : second.unit[index - first.length];
        if (unit != search.unit[index])
            return false;
    }
    return true;
}

bool is_name(const folded_name &search, const char *family, const char *given, name_match how,
             fold_level level)
{
    folded_name folded_family{};
    folded_name folded_given{};
    // If either half cannot be folded, the person does not match by this pair, even where the
    // other half would.
    if (!fold_name(family, folded_family, level) || !fold_name(given, folded_given, level))
        return false;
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
        // The stop prevents overflow on long input while the remaining characters are still
        // checked. The value kept is then above PERSON_SLOTS, so find_persons finds it out of
        // range.
        if (*number <= PERSON_SLOTS)
            *number = *number * 10 + (*at - '0');
    }
    return true;
}

} // namespace

bool prepare_search(const char *text, const char *romaji, person_search_text &search)
{
    search.forms = 0;
    for (int level = 0; level < FOLD_LEVELS; ++level)
        if (!fold_name(text, search.form[0][level], static_cast<fold_level>(level))
            || search.form[0][level].length == 0)
            return false;
    search.forms = 1;
    if (romaji == nullptr)
        return true;
    // A romaji form that fails at either level is dropped whole: forms stays 1 and the search goes
    // on with the typed text.
    for (int level = 0; level < FOLD_LEVELS; ++level)
        if (!fold_name(romaji, search.form[1][level], static_cast<fold_level>(level))
            || search.form[1][level].length == 0)
            return true;
    search.forms = 2;
    return true;
}

match_rank person_match(int slot, const person_search_text &search, name_match how)
{
    person who;
    read_person_slot(person_table, slot, who);
    constexpr match_rank RANKS[FOLD_LEVELS] = {EXACT_MATCH, FOLDED_MATCH};
    // Levels go outermost so that an exact match in the second form wins over a folded one in the
    // first.
    for (int level = 0; level < FOLD_LEVELS; ++level)
        for (int form = 0; form < search.forms; ++form) {
            const folded_name &name = search.form[form][level];
            const fold_level folding = static_cast<fold_level>(level);
            if (is_name(name, who.family_kanji, who.given_kanji, how, folding)
                || is_name(name, who.family_romaji, who.given_romaji, how, folding))
                return RANKS[level];
        }
    return NO_MATCH;
}

std::int16_t first_matching_person(const person_search_text &search, int from, name_match how)
{
    int count = registered_count();
    std::int16_t folded = -1;
    for (int step = 0; step < count; ++step) {
        // From slot 3 of 5 the order is 3, 4, 0, 1, 2. from must not be negative; an empty table
        // never reaches the division.
        int slot = (from + step) % count;
        match_rank rank = person_match(slot, search, how);
        if (rank == EXACT_MATCH)
            return static_cast<std::int16_t>(slot);
        if (rank == FOLDED_MATCH && folded < 0)
            folded = static_cast<std::int16_t>(slot);
    }
    return folded;
}

std::int16_t next_matching_person(const person_search_text &search, int current, name_match how)
{
    int count = registered_count();
    if (current < 0 || current >= count)
        return first_matching_person(search, 0, how);
    match_rank at = person_match(current, search, how);
    if (at == NO_MATCH)
        at = EXACT_MATCH;
    // With exact matches in slots 1 and 4 and a folded one in 2, repeated calls go 1, 4, 2, 1.
    const match_rank other = at == EXACT_MATCH ? FOLDED_MATCH : EXACT_MATCH;
    // The rest of current's rank, then the other rank from the first, then
    // current's rank from the first again (current itself last).
    for (int slot = current + 1; slot < count; ++slot)
        if (person_match(slot, search, how) == at)
            return static_cast<std::int16_t>(slot);
    for (int slot = 0; slot < count; ++slot)
        if (person_match(slot, search, how) == other)
            return static_cast<std::int16_t>(slot);
    for (int slot = 0; slot <= current; ++slot)
        if (person_match(slot, search, how) == at)
            return static_cast<std::int16_t>(slot);
    return -1;
}

int find_persons(const char *argument, const char *romaji, std::int16_t *slots, int most)
{
    int count = registered_count();
    long number = 0;
    if (read_number(argument, &number)) {
        // An argument of digits is never tried as a name, even when no slot has that number.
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
    constexpr match_rank RANK_ORDER[] = {EXACT_MATCH, FOLDED_MATCH};
    for (match_rank rank : RANK_ORDER)
        for (int slot = 0; slot < count; ++slot)
            if (person_match(slot, search, WHOLE_NAME) == rank) {
                if (found < most)
                    slots[found] = static_cast<std::int16_t>(slot);
                // Counts on past most, so a result above most tells the caller that slots holds
                // only the first ones.
                ++found;
            }
    return found;
}
