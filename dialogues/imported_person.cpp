#include "dialogues/imported_person.h"

#include <cstdint>
#include <cstring>

#include "terminal/encoding.h"

namespace {

// The code point a broken UTF-8 sequence stands for, as a terminal shows it.
constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// A field as the form would have read it from the line editor: Shift-JIS,
// "〓" with its code point in unheld for each character that Shift-JIS
// cannot hold. Shift-JIS is never longer than the UTF-8 it comes from.
struct reply_text {
    char text[REPLY_BUFFER_BYTES];
    std::size_t length;
    std::uint32_t unheld[REPLY_BUFFER_BYTES];
};

void put_unheld(reply_text &reply, std::size_t character, std::uint32_t code_point)
{
    reply.text[reply.length++] = static_cast<char>(GETA_MARK[0]);
    reply.text[reply.length++] = static_cast<char>(GETA_MARK[1]);
    reply.unheld[character] = code_point;
}

void reply_of(const imported_fields &fields, int column, reply_text &reply)
{
    reply.length = 0;
    std::memset(reply.unheld, 0, sizeof reply.unheld);
    const char *text = fields.text[column];
    std::size_t length = text == nullptr ? 0 : fields.length[column];
    if (length > sizeof reply.text - 1)
        length = sizeof reply.text - 1;
    if (!fields.utf8) {
        if (length > 0)
            std::memcpy(reply.text, text, length);
        reply.length = length;
        reply.text[length] = '\0';
        return;
    }
    std::size_t character = 0;
    for (std::size_t at = 0; at < length && reply.length + 2 < sizeof reply.text; ++character) {
        std::uint32_t code_point = 0;
        std::size_t taken = decode_utf8_character(text + at, length - at, &code_point);
        if (taken == 0) {
            put_unheld(reply, character, REPLACEMENT_CHARACTER);
            ++at;
            continue;
        }
        at += taken;
        std::uint16_t code = code_point == 0 ? 0 : cp932_of_code_point(code_point);
        if (code == 0) {
            put_unheld(reply, character, code_point == 0 ? REPLACEMENT_CHARACTER : code_point);
        } else if (code > 0xFF) {
            reply.text[reply.length++] = static_cast<char>(code >> 8);
            reply.text[reply.length++] = static_cast<char>(code & 0xFF);
        } else {
            reply.text[reply.length++] = static_cast<char>(code);
        }
    }
    reply.text[reply.length] = '\0';
}

bool refuse(person_column column, person_column *refused)
{
    *refused = column;
    return false;
}

} // namespace

bool person_from_fields(const imported_fields &fields, person &who, person_column *refused,
                        char (&reason)[REPLY_REASON_BYTES])
{
    who = person{};
    static reply_text reply;
    // In the order the form asks.
    reply_of(fields, COLUMN_FAMILY_KANJI, reply);
    if (kanji_name_refused(reply.text, reply.length, reply.unheld, who.family_kanji, true, reason))
        return refuse(COLUMN_FAMILY_KANJI, refused);
    bool respelled = false;
    reply_of(fields, COLUMN_FAMILY_ROMAJI, reply);
    if (romaji_name_refused(reply.text, reply.length, reply.unheld, who.family_romaji, true, &respelled,
                            reason))
        return refuse(COLUMN_FAMILY_ROMAJI, refused);
    reply_of(fields, COLUMN_GIVEN_KANJI, reply);
    if (kanji_name_refused(reply.text, reply.length, reply.unheld, who.given_kanji, false, reason))
        return refuse(COLUMN_GIVEN_KANJI, refused);
    reply_of(fields, COLUMN_GIVEN_ROMAJI, reply);
    if (romaji_name_refused(reply.text, reply.length, reply.unheld, who.given_romaji, false, &respelled,
                            reason))
        return refuse(COLUMN_GIVEN_ROMAJI, refused);
    year_reply year{NO_ERA, 0, 0};
    reply_of(fields, COLUMN_BIRTH_YEAR, reply);
    reply.length = narrow_digits(reply.text, reply.length);
    if (year_reply_refused(reply.text, reply.length, year, reason))
        return refuse(COLUMN_BIRTH_YEAR, refused);
    who.birth_year = year.year;
    reply_of(fields, COLUMN_BIRTH_MONTH, reply);
    reply.length = narrow_digits(reply.text, reply.length);
    if (month_reply_refused(reply.text, reply.length, year, &who.birth_month, reason))
        return refuse(COLUMN_BIRTH_MONTH, refused);
    reply_of(fields, COLUMN_BIRTH_DAY, reply);
    reply.length = narrow_digits(reply.text, reply.length);
    if (day_reply_refused(reply.text, reply.length, year, who.birth_month, &who.birth_day, reason))
        return refuse(COLUMN_BIRTH_DAY, refused);
    return true;
}
