#include "support/person_lines.h"

// ASCII alone here: the same bytes under either execution character set.
std::string person_line(const std::string &family_kanji, const std::string &given_kanji,
                        const std::string &family_romaji, const std::string &given_romaji,
                        long year, long month, long day)
{
    return family_kanji + "_ " + given_kanji + "_ " + family_romaji + "_ " + given_romaji + "_ "
        + std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(day)
        + "\r\n";
}
