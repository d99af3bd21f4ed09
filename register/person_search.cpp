#include "register/person_search.h"

#include <cstring>

#include "console/sjis.h"
#include "register/person_table.h"

namespace {

constexpr int MOST_WORDS = 2;
constexpr std::size_t WORD_BYTES = 64;

struct words {
    char word[MOST_WORDS][WORD_BYTES];
    int count;
};

// The length of a blank at text: an ASCII space or tab, or the full-width
// space; 0 when none stands there.
std::size_t blank_length(const unsigned char *text)
{
    if (text[0] == ' ' || text[0] == '\t')
        return 1;
    if (text[0] == 0x81 && text[1] == 0x40)
        return 2;
    return 0;
}

// Splits at blanks, walking forward so that a trail byte is never taken for
// a blank. False for more words than a name has, or one too long.
bool split_words(const char *argument, words &found)
{
    found.count = 0;
    const unsigned char *at = reinterpret_cast<const unsigned char *>(argument);
    while (*at != '\0') {
        if (std::size_t blank = blank_length(at)) {
            at += blank;
            continue;
        }
        if (found.count == MOST_WORDS)
            return false;
        char *word = found.word[found.count++];
        std::size_t length = 0;
        while (*at != '\0' && blank_length(at) == 0) {
            std::size_t width = sjis_is_lead_byte(*at) && at[1] != '\0' ? 2 : 1;
            if (length + width >= WORD_BYTES)
                return false;
            std::memcpy(word + length, at, width);
            length += width;
            at += width;
        }
        word[length] = '\0';
    }
    return found.count > 0;
}

unsigned char folded(unsigned char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Equal, ASCII letters without regard to case; the two bytes of a
// Shift-JIS character exactly.
bool same_romaji(const char *stored, const char *word)
{
    const unsigned char *one = reinterpret_cast<const unsigned char *>(stored);
    const unsigned char *other = reinterpret_cast<const unsigned char *>(word);
    while (*one != '\0' && *other != '\0') {
        if (sjis_is_lead_byte(*one) && one[1] != '\0') {
            if (one[0] != other[0] || one[1] != other[1])
                return false;
            one += 2;
            other += 2;
            continue;
        }
        if (folded(*one) != folded(*other))
            return false;
        ++one;
        ++other;
    }
    return *one == *other;
}

bool matches(int slot, const words &name)
{
    const char *family_kanji = person_table.family_kanji[slot];
    const char *given_kanji = person_table.given_kanji[slot];
    const char *family_romaji = person_table.family_romaji[slot];
    const char *given_romaji = person_table.given_romaji[slot];
    if (name.count == 1) {
        const char *word = name.word[0];
        return std::strcmp(family_kanji, word) == 0 || std::strcmp(given_kanji, word) == 0
               || same_romaji(family_romaji, word) || same_romaji(given_romaji, word);
    }
    return (std::strcmp(family_kanji, name.word[0]) == 0
            && std::strcmp(given_kanji, name.word[1]) == 0)
           || (same_romaji(family_romaji, name.word[0]) && same_romaji(given_romaji, name.word[1]));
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
        if (*number <= PERSON_SLOTS)
            *number = *number * 10 + (*at - '0');
    }
    return true;
}

} // namespace

std::int16_t find_person(const char *argument)
{
    int count = person_count < PERSON_SLOTS ? person_count : PERSON_SLOTS;
    long number = 0;
    if (read_number(argument, &number))
        return number >= 1 && number <= count ? static_cast<std::int16_t>(number - 1) : -1;
    words name{};
    if (!split_words(argument, name))
        return -1;
    for (int slot = 0; slot < count; ++slot)
        if (matches(slot, name))
            return static_cast<std::int16_t>(slot);
    return -1;
}
