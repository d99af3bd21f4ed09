#include "dialogues/imported_person.h"

#include <cstdint>
#include <cstring>

#include "dialogues/form_fields.h"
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

// The client list's column of a form field: the columns follow the
// person's fields (person_columns.h).
person_column column_of(const form_field &row)
{
    int column = 0;
    while (column < PERSON_COLUMNS - 1 && PERSON_FIELDS[column].in_person != row.in_person)
        ++column;
    return static_cast<person_column>(column);
}

// The reply to row by the form's rule for its kind, into who's member. A
// date's reply is read with its digits narrowed, as the form reads it.
bool reply_refused(const form_field &row, reply_text &reply, person &who, year_reply &year,
                   char (&reason)[REPLY_REASON_BYTES])
{
    bool respelled = false;
    switch (row.kind) {
    case FORM_KANJI:
        return kanji_name_refused(reply.text, reply.length, reply.unheld, text_member(who, row), row.required,
                                  reason);
    case FORM_ROMAJI:
        return romaji_name_refused(reply.text, reply.length, reply.unheld, text_member(who, row), row.required,
                                   &respelled, reason);
    case FORM_YEAR:
        reply.length = narrow_digits(reply.text, reply.length);
        if (year_reply_refused(reply.text, reply.length, year, reason))
            return true;
        *number_member(who, row) = year.year;
        return false;
    case FORM_MONTH:
        reply.length = narrow_digits(reply.text, reply.length);
        return month_reply_refused(reply.text, reply.length, year, number_member(who, row), reason);
    case FORM_DAY:
        reply.length = narrow_digits(reply.text, reply.length);
        return day_reply_refused(reply.text, reply.length, year, who.birth_month, number_member(who, row),
                                 reason);
    }
    return true;
}

} // namespace

bool person_from_fields(const imported_fields &fields, person &who, person_column *refused,
                        char (&reason)[REPLY_REASON_BYTES])
{
    who = person{};
    static reply_text reply;
    year_reply year{NO_ERA, 0, 0};
    // In the order the form asks, each by the form's own row.
    for (int field = 0; field < FORM_FIELD_COUNT; ++field) {
        const form_field &row = form_field_row(field);
        const person_column column = column_of(row);
        reply_of(fields, column, reply);
        if (reply_refused(row, reply, who, year, reason)) {
            *refused = column;
            return false;
        }
    }
    return true;
}
