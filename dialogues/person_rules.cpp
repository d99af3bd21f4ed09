/*
 * Checks replies to a person's name, year, month and day, and stores only what passes. Each
 * checker returns true when it refuses, with one Japanese line in reason, and false when the
 * reply, or the value already kept, stands. The names go through a character walk or
 * romaji_from_reply; the date parts go through read_year or scan_number and then the refusal tests
 * for dates. narrow_digits has to run on a date reply first, since the date checkers do not call
 * it. No state is held between calls: the kept value comes in through the same argument that takes
 * the new one.
 */
#include "dialogues/person_rules.h"

#include <cstdio>
#include <cstring>

#include "console/sjis.h"
#include "dialogues/romaji_reply.h"
#include "register/field_scan.h"
#include "register/person_table.h"

namespace {

// Full-width digits and minus, as Japanese input methods type them.
constexpr unsigned char FULL_WIDTH_LEAD = 0x82;
constexpr unsigned char FULL_WIDTH_ZERO = 0x4F;  // ０ is 82 4F, ９ is 82 58
constexpr unsigned char FULL_WIDTH_NINE = 0x58;
constexpr unsigned char FULL_WIDTH_MINUS[2] = {0x81, 0x7C};  // －
constexpr char FULL_WIDTH_SPACE[] = "　";

// The usual characters for some that Shift-JIS cannot hold.
struct substitute {
    std::uint32_t code_point;
    const char *character;
};
// Searched by code point when a refusal is worded, so a new pair here is enough to have its
// substitute suggested.
constexpr substitute SUBSTITUTES[] = {
    {0x20BB7, "吉"},  // 𠮷
    {0x2123D, "土"},  // 𡈽
    {0x2550E, "崎"},  // 𥔎
    {0x3094, "ヴ"},   // ゔ
};
// What the terminal gives for a character whose code it does not tell.
constexpr std::uint32_t UNKNOWN_CHARACTER = 0xFFFD;

constexpr const char *BLANK_IN_NAME = "名前に空白は入れられないよ（一語で入力してね）";
constexpr const char *NO_FAMILY_NAME = "姓を入力してね（空にはできないよ）";
constexpr const char *KANJI_TOO_LONG = "名前は15バイト（全角7字）までだよ";
constexpr const char *NO_ROMAJI_LETTER = "読みをローマ字で入力してね（英字が要るよ）";
constexpr const char *ROMAJI_TOO_LONG_REASON = "ローマ字にすると31字を超えるよ";

// True in every case, so that a checker can word its refusal and return it in one statement. A
// text too long for reason is cut, still ending in a zero byte.
bool refused_for(const char *text, char (&reason)[REPLY_REASON_BYTES])
{
    std::snprintf(reason, sizeof reason, "%s", text);
    return true;
}

// A lead byte that ends the text counts as one byte, so a walk by these widths never steps past
// length.
std::size_t character_width(const char *text, std::size_t at, std::size_t length)
{
    return sjis_is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < length ? std::size_t{2} : std::size_t{1};
}

// The first character of the reply that Shift-JIS could not hold, 0 when
// there is none.
std::uint32_t first_unheld(const char *reply, std::size_t length, const std::uint32_t *unheld)
{
    // unheld is indexed by character, not by byte: in "a〓" the mark is at byte 1 and entry 1, in
    // "山〓" at byte 2 but still entry 1. The bound on character keeps the index within the most
    // entries unheld may have.
    std::size_t character = 0;
    for (std::size_t at = 0; at < length && character < REPLY_BUFFER_BYTES; ++character) {
        if (unheld[character] != 0)
            return unheld[character];
        at += character_width(reply, at, length);
    }
    return 0;
}

// Names a character that Shift-JIS cannot hold, and its usual substitute.
bool unheld_reason(std::uint32_t code_point, char (&reason)[REPLY_REASON_BYTES])
{
    // This code stands for any character the terminal could not tell, so its number would not help
    // the person typing.
    if (code_point == UNKNOWN_CHARACTER)
        return refused_for("シフトJISにない字があるので使えないよ", reason);
    const char *usual = nullptr;
    for (const substitute &known : SUBSTITUTES)
        if (known.code_point == code_point)
            usual = known.character;
    if (usual != nullptr)
        std::snprintf(reason, sizeof reason, "U+%04lX の字はシフトJISにないので使えないよ（「%s」で入力してね）",
                      static_cast<unsigned long>(code_point), usual);
    else
        std::snprintf(reason, sizeof reason, "U+%04lX の字はシフトJISにないので使えないよ",
                      static_cast<unsigned long>(code_point));
    return true;
}

// at must be the start of a character. The full-width space is 81 40, and a walk by single bytes
// could find that pair across the trail byte of one character and an "@" after it.
bool is_name_blank(const char *text, std::size_t at, std::size_t length)
{
    return is_blank_byte(text[at])
        || (at + 1 < length && std::memcmp(text + at, FULL_WIDTH_SPACE, 2) == 0);
}

// Meant for romaji: in Shift-JIS text a trail byte can fall in the ASCII letters, as in ア (83 41),
// and would count as one.
bool has_letter(const char *text)
{
    for (; *text != '\0'; ++text)
        if ((*text >= 'a' && *text <= 'z') || (*text >= 'A' && *text <= 'Z'))
            return true;
    return false;
}

// Names a character of the reply that has more than one spelling, and
// the spellings to type instead: "U+014D の字は ou か oo か決められないよ（ou / oo
// で入力してね）", the character itself where Shift-JIS holds it (「ヶ」).
bool ambiguous_reason(const char *reply, const romaji_result &made, char (&reason)[REPLY_REASON_BYTES])
{
    char named[32];
    if (made.code_point != 0)
        std::snprintf(named, sizeof named, "U+%04lX の字", static_cast<unsigned long>(made.code_point));
    else
        std::snprintf(named, sizeof named, "「%.*s」", static_cast<int>(made.bytes), reply + made.at);
    // Two or three spellings of a few letters each.
    char choices[48] = "";
    char typed[48] = "";
    // For the choices ou and oo, choices grows to "ou か oo か" and typed to "ou / oo". Each pass
    // appends at the zero byte of the last, and the first null choice ends the list.
    for (std::size_t choice = 0; choice < ROMAJI_CHOICES && made.choices[choice] != nullptr; ++choice) {
        std::size_t used = std::strlen(choices);
        std::snprintf(choices + used, sizeof choices - used, choice == 0 ? "%s か" : " %s か",
                      made.choices[choice]);
        used = std::strlen(typed);
        std::snprintf(typed + used, sizeof typed - used, choice == 0 ? "%s" : " / %s", made.choices[choice]);
    }
    std::snprintf(reason, sizeof reason, "%sは %s決められないよ（%s で入力してね）", named, choices, typed);
    return true;
}

} // namespace

bool kanji_name_refused(const char *reply, std::size_t length, const std::uint32_t *unheld,
                        char *field, bool required, char (&reason)[REPLY_REASON_BYTES])
{
    if (std::uint32_t code_point = first_unheld(reply, length, unheld); code_point != 0)
        return unheld_reason(code_point, reason);
    std::size_t start = 0;
    while (start < length && is_name_blank(reply, start, length))
        start += character_width(reply, start, length);
    // word_end moves only past characters that are not blank, so it stops behind the last of them.
    // For " 山田 " start is 1, word_end 5 and end 6. With blanks alone, word_end stays at start and
    // the word is empty.
    std::size_t end = start;
    std::size_t word_end = start;
    while (end < length) {
        bool blank = is_name_blank(reply, end, length);
        end += character_width(reply, end, length);
        if (!blank)
            word_end = end;
    }
    // The blanks at both ends are already outside this range, so one found here splits the word in
    // two.
    for (std::size_t at = start; at < word_end; at += character_width(reply, at, word_end))
        if (is_name_blank(reply, at, word_end))
            return refused_for(BLANK_IN_NAME, reason);
    if (word_end - start > static_cast<std::size_t>(KANJI_NAME_BYTES - 1))
        return refused_for(KANJI_TOO_LONG, reason);
    if (word_end > start)
        sjis_copy_cut(field, KANJI_NAME_BYTES, reply + start, word_end - start);
    // Tested after the copy, on what the field now holds: a reply of blanks alone passes when a
    // name was kept from before.
    if (required && field[0] == '\0')
        return refused_for(NO_FAMILY_NAME, reason);
    return false;
}

bool romaji_name_refused(const char *reply, std::size_t length, const std::uint32_t *unheld,
                         char *field, bool required, bool *respelled,
                         char (&reason)[REPLY_REASON_BYTES])
{
    *respelled = false;
    // Made in a buffer of its own, so that a refused reply leaves field untouched.
    char romaji[ROMAJI_NAME_BYTES];
    romaji_result made = romaji_from_reply(reply, length, unheld, romaji, sizeof romaji);
    switch (made.outcome) {
    case ROMAJI_NOT_READ:
        std::snprintf(reason, sizeof reason, "「%.*s」はローマ字にできないよ",
                      static_cast<int>(made.bytes), reply + made.at);
        return true;
    case ROMAJI_UNHELD:
        return unheld_reason(made.code_point, reason);
    case ROMAJI_TOO_LONG:
        return refused_for(ROMAJI_TOO_LONG_REASON, reason);
    case ROMAJI_AMBIGUOUS:
        return ambiguous_reason(reply, made, reason);
    case ROMAJI_MADE:
        break;
    }
    // No word keeps the field.
    const char *stored = romaji[0] != '\0' ? romaji : field;
    if (required && !has_letter(stored))
        return refused_for(NO_ROMAJI_LETTER, reason);
    if (romaji[0] != '\0') {
        *respelled = std::strlen(romaji) != length || std::memcmp(romaji, reply, length) != 0;
        std::memcpy(field, romaji, std::strlen(romaji) + 1);
    }
    return false;
}

std::size_t narrow_digits(char *reply, std::size_t length)
{
    // kept never passes at, because two bytes read give one or two written; that is what lets the
    // text be rewritten in place. "１９" (82 50 82 58) becomes "19", length 4 becoming 2.
    std::size_t kept = 0;
    for (std::size_t at = 0; at < length;) {
        unsigned char lead = static_cast<unsigned char>(reply[at]);
        bool pair = sjis_is_lead_byte(lead) && at + 1 < length
                    && sjis_is_trail_byte(static_cast<unsigned char>(reply[at + 1]));
        // A lead byte without a valid trail byte is copied alone, and the byte after it is looked
        // at afresh.
        if (!pair) {
            reply[kept++] = reply[at++];
            continue;
        }
        unsigned char trail = static_cast<unsigned char>(reply[at + 1]);
        if (lead == FULL_WIDTH_LEAD && trail >= FULL_WIDTH_ZERO && trail <= FULL_WIDTH_NINE) {
            reply[kept++] = static_cast<char>('0' + (trail - FULL_WIDTH_ZERO));
        } else if (lead == FULL_WIDTH_MINUS[0] && trail == FULL_WIDTH_MINUS[1]) {
            reply[kept++] = '-';
        } else {
            reply[kept++] = reply[at];
            reply[kept++] = reply[at + 1];
        }
        at += 2;
    }
    return kept;
}

bool year_reply_refused(const char *reply, std::size_t length, year_reply &year,
                        char (&reason)[REPLY_REASON_BYTES])
{
    // Works on a copy, so year changes only when the reply is accepted.
    year_reply typed = year;
    if (read_year(reply, length, &typed) == YEAR_NOT_READ)
        typed = {NO_ERA, 0, 0};
    if (year_refused(typed, reason))
        return true;
    year = typed;
    return false;
}

bool month_reply_refused(const char *reply, std::size_t length, const year_reply &year,
                         std::int32_t *month, char (&reason)[REPLY_REASON_BYTES])
{
    // Starts from the month kept: if scan_number stores nothing, that month is what gets checked.
    std::int32_t value = *month;
    std::size_t position = 0;
    scan_number(reply, length, &position, &value);
    if (month_refused(year, value, reason))
        return true;
    *month = value;
    return false;
}

bool day_reply_refused(const char *reply, std::size_t length, const year_reply &year,
                       std::int32_t month, std::int32_t *day, char (&reason)[REPLY_REASON_BYTES])
{
    // As with the month, a kept day is checked again if none is read, here against the year and
    // month passed in, which may have changed since it was stored.
    std::int32_t value = *day;
    std::size_t position = 0;
    scan_number(reply, length, &position, &value);
    if (day_refused(year, month, value, reason))
        return true;
    *day = value;
    return false;
}
