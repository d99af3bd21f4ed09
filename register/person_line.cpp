#include "register/person_line.h"

#include <cstdio>
#include <cstring>

#include "console/sjis.h"
#include "register/field_scan.h"
#include "register/person_table.h"

namespace {

constexpr char LONE_LEAD_BYTE_SHOWN = '?';

// Takes the next word into a name field. False when no word is left.
bool read_name(const char *line, std::size_t length, std::size_t *position, char *field,
               std::size_t field_size)
{
    std::size_t start = 0;
    std::size_t word_length = 0;
    if (!scan_word(line, length, position, &start, &word_length))
        return false;
    // The writer ends every name with "_" so that an empty name still
    // holds its place; only that character is dropped. A last byte 0x5F that
    // is the trail byte of a kanji (ダ is 0x83 0x5F) stays.
    const char *word = line + start;
    bool underscore_last = word[word_length - 1] == '_'
        && sjis_cut_length(word, word_length, word_length - 1) == word_length - 1;
    sjis_copy_cut(field, field_size, word, underscore_last ? word_length - 1 : word_length);
    // A lead byte left alone at the end would pair with the underscore of
    // the next save into another character: it shows as "?" instead.
    std::size_t stored = std::strlen(field);
    if (stored > 0 && sjis_is_lead_byte(static_cast<unsigned char>(field[stored - 1]))
        && sjis_cut_length(field, stored, stored - 1) == stored - 1)
        field[stored - 1] = LONE_LEAD_BYTE_SHOWN;
    return true;
}

int field_length(const char *field, std::size_t size)
{
    return static_cast<int>(strnlen(field, size - 1));
}

} // namespace

// The line's layout below is written out field by field.
static_assert(PERSON_FIELD_COUNT == 7,
              "a new person field needs its place in format_person_line and parse_person_line");

std::size_t format_person_line(const person &who, char *line, std::size_t size)
{
    int length = std::snprintf(
        line, size, "%.*s_ %.*s_ %.*s_ %.*s_ %ld %ld %ld\r\n",
        field_length(who.family_kanji, KANJI_NAME_BYTES), who.family_kanji,
        field_length(who.given_kanji, KANJI_NAME_BYTES), who.given_kanji,
        field_length(who.family_romaji, ROMAJI_NAME_BYTES), who.family_romaji,
        field_length(who.given_romaji, ROMAJI_NAME_BYTES), who.given_romaji,
        static_cast<long>(who.birth_year), static_cast<long>(who.birth_month),
        static_cast<long>(who.birth_day));
    if (length < 0)
        return 0;
    std::size_t written = static_cast<std::size_t>(length);
    return written < size ? written : size - 1;
}

void parse_person_line(const char *line, std::size_t length, person &who)
{
    who = person{};
    // A zero byte ends the text, as it would for any string conversion.
    length = strnlen(line, length);
    std::size_t position = 0;
    if (!read_name(line, length, &position, who.family_kanji, KANJI_NAME_BYTES))
        return;
    if (!read_name(line, length, &position, who.given_kanji, KANJI_NAME_BYTES))
        return;
    if (!read_name(line, length, &position, who.family_romaji, ROMAJI_NAME_BYTES))
        return;
    if (!read_name(line, length, &position, who.given_romaji, ROMAJI_NAME_BYTES))
        return;
    if (!scan_number(line, length, &position, &who.birth_year))
        return;
    if (!scan_number(line, length, &position, &who.birth_month))
        return;
    scan_number(line, length, &position, &who.birth_day);
}
