#include "dialogues/registration_form.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/sjis.h"
#include "numerology/personal_numbers.h"
#include "register/field_scan.h"
#include "register/person_table.h"

namespace {

constexpr std::size_t REPLY_BUFFER_BYTES = 256;
constexpr std::int16_t SCREEN_LAST_COLUMN = 79;

// The seven replies, in the order the form asks for them.
enum form_field { FAMILY_KANJI, FAMILY_ROMAJI, GIVEN_KANJI, GIVEN_ROMAJI, BIRTH_YEAR, BIRTH_MONTH,
                  BIRTH_DAY, FORM_FIELDS };

constexpr const char *PROMPTS[FORM_FIELDS] = {
    "   名前（姓）を入力してね！ Ex.) 赤馬\n   : ",
    "   なんて読むの？（ヘボン式ローマ字） Ex.) akauma\n   : ",
    "   名前（名）を入力してね！ Ex.) 太郎\n   : ",
    "   なんて読むの？（ヘボン式ローマ字） Ex.) tarou\n   : ",
    "   生まれた年を入力してね！（西暦で） Ex.) 1969\n   : ",
    "   生まれた月を入力してね！ Ex.) 12\n   : ",
    "   生まれた日を入力してね！ Ex.) 18\n   : ",
};

constexpr const char *QUESTION = "\n間違いありませんか？(Y/N):";

// Full-width digits and minus, as Japanese input methods type them.
constexpr unsigned char FULL_WIDTH_LEAD = 0x82;
constexpr unsigned char FULL_WIDTH_ZERO = 0x4F;  // ０ is 82 4F, ９ is 82 58
constexpr unsigned char FULL_WIDTH_NINE = 0x58;
constexpr unsigned char FULL_WIDTH_MINUS[2] = {0x81, 0x7C};  // －

// The seven fields the form fills: a slot of the person table, or the copy
// of a person being corrected.
struct form_fields {
    char *family_kanji;
    char *family_romaji;
    char *given_kanji;
    char *given_romaji;
    std::int32_t *birth_year;
    std::int32_t *birth_month;
    std::int32_t *birth_day;
};

// The person being corrected, until the answer says whether it replaces
// the one in the table.
struct person_copy {
    char family_kanji[KANJI_NAME_BYTES];
    char family_romaji[ROMAJI_NAME_BYTES];
    char given_kanji[KANJI_NAME_BYTES];
    char given_romaji[ROMAJI_NAME_BYTES];
    std::int32_t birth_year;
    std::int32_t birth_month;
    std::int32_t birth_day;
};

person_copy edited;

enum form_result : unsigned char { FORM_CONFIRMED, FORM_DECLINED, FORM_ESCAPED };

// Shows the prompt and reads the reply: false on Escape. The end of input
// ends the program, keeping unsaved persons: no key can answer the form any
// more.
bool ask(const char *prompt, char *reply, std::size_t *length)
{
    print("\033[32m");
    print("%s", prompt);
    print("\033[37m");
    line_result result = read_line(reply, REPLY_BUFFER_BYTES);
    if (result == LINE_ENDED)
        end_at_end_of_input();
    if (result == LINE_ESCAPED)
        return false;
    *length = strnlen(reply, REPLY_BUFFER_BYTES - 1);
    return true;
}

// "%s": the reply's first word, cut to the field; no word keeps the field.
bool ask_name(const char *prompt, char *field, std::size_t field_size)
{
    char reply[REPLY_BUFFER_BYTES];
    std::size_t length = 0;
    if (!ask(prompt, reply, &length))
        return false;
    std::size_t position = 0;
    std::size_t start = 0;
    std::size_t word_length = 0;
    if (scan_word(reply, length, &position, &start, &word_length))
        sjis_copy_cut(field, field_size, reply + start, word_length);
    return true;
}

// Full-width digits and minus become ASCII ones, in place; other characters
// stay whole. Returns the new length.
std::size_t narrow_digits(char *reply, std::size_t length)
{
    std::size_t kept = 0;
    for (std::size_t at = 0; at < length;) {
        unsigned char lead = static_cast<unsigned char>(reply[at]);
        bool pair = sjis_is_lead_byte(lead) && at + 1 < length
                    && sjis_is_trail_byte(static_cast<unsigned char>(reply[at + 1]));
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

// "%ld": the reply's leading number; no number keeps the field.
bool ask_number(const char *prompt, std::int32_t *field)
{
    char reply[REPLY_BUFFER_BYTES];
    std::size_t length = 0;
    if (!ask(prompt, reply, &length))
        return false;
    length = narrow_digits(reply, length);
    std::size_t position = 0;
    scan_number(reply, length, &position, field);
    return true;
}

// Long names stop at the screen's last column rather than wrap.
void show_confirmation(const form_fields &fields)
{
    char family_kanji[KANJI_NAME_BYTES];
    char given_kanji[KANJI_NAME_BYTES];
    char family_romaji[ROMAJI_NAME_BYTES];
    char given_romaji[ROMAJI_NAME_BYTES];
    printable_copy(family_kanji, sizeof family_kanji, fields.family_kanji);
    printable_copy(given_kanji, sizeof given_kanji, fields.given_kanji);
    printable_copy(family_romaji, sizeof family_romaji, fields.family_romaji);
    printable_copy(given_romaji, sizeof given_romaji, fields.given_romaji);
    print_cut(0, SCREEN_LAST_COLUMN + 1,
              "\nあなたは \033[33m%ld \033[37m年 \033[33m%ld \033[37m月 \033[33m%ld \033[37m日 "
              "生まれの \n          \033[33m%s %s \033[37m（\033[33m%s %s\033[37m） さん "
              "\033[33m%ld\033[37m歳 ですね\n",
              static_cast<long>(*fields.birth_year), static_cast<long>(*fields.birth_month),
              static_cast<long>(*fields.birth_day), family_kanji, given_kanji, family_romaji,
              given_romaji, static_cast<long>(reading_state.age));
}

// True for Y or y, false for N or n; every other key is passed over.
bool wait_yes_or_no()
{
    for (;;) {
        std::int16_t key = read_key();
        if (key == 'Y' || key == 'y')
            return true;
        if (key == 'N' || key == 'n')
            return false;
    }
}

// The seven replies into the fields, each kept as soon as it is read, then
// the confirmation and its answer. Escape at a reply leaves the rest as they
// were.
form_result ask_fields(const form_fields &fields)
{
    if (!ask_name(PROMPTS[FAMILY_KANJI], fields.family_kanji, KANJI_NAME_BYTES)
        || !ask_name(PROMPTS[FAMILY_ROMAJI], fields.family_romaji, ROMAJI_NAME_BYTES)
        || !ask_name(PROMPTS[GIVEN_KANJI], fields.given_kanji, KANJI_NAME_BYTES)
        || !ask_name(PROMPTS[GIVEN_ROMAJI], fields.given_romaji, ROMAJI_NAME_BYTES)
        || !ask_number(PROMPTS[BIRTH_YEAR], fields.birth_year)
        || !ask_number(PROMPTS[BIRTH_MONTH], fields.birth_month)
        || !ask_number(PROMPTS[BIRTH_DAY], fields.birth_day))
        return FORM_ESCAPED;
    reading_state.age = compute_age(*fields.birth_year, *fields.birth_month, *fields.birth_day);
    show_confirmation(fields);
    print("%s", QUESTION);
    return wait_yes_or_no() ? FORM_CONFIRMED : FORM_DECLINED;
}

form_result run_form(const form_fields &fields)
{
    print("\033[2J");
    print("\033[>5l");
    print("\n\n");
    form_result result = ask_fields(fields);
    print("\033[>5h");
    return result;
}

} // namespace

void register_person()
{
    int slot = person_count;
    form_fields fields{person_table.family_kanji[slot], person_table.family_romaji[slot],
                       person_table.given_kanji[slot],  person_table.given_romaji[slot],
                       &person_table.birth_year[slot],  &person_table.birth_month[slot],
                       &person_table.birth_day[slot]};
    if (run_form(fields) != FORM_CONFIRMED)
        return;
    person_table.file_line[slot] = 0;  // a new line of the file
    ++person_count;
    note_table_change(CHANGED_BY_REGISTRATION);
}

bool edit_person(int index)
{
    std::memcpy(edited.family_kanji, person_table.family_kanji[index], KANJI_NAME_BYTES);
    std::memcpy(edited.family_romaji, person_table.family_romaji[index], ROMAJI_NAME_BYTES);
    std::memcpy(edited.given_kanji, person_table.given_kanji[index], KANJI_NAME_BYTES);
    std::memcpy(edited.given_romaji, person_table.given_romaji[index], ROMAJI_NAME_BYTES);
    edited.birth_year = person_table.birth_year[index];
    edited.birth_month = person_table.birth_month[index];
    edited.birth_day = person_table.birth_day[index];
    form_fields fields{edited.family_kanji, edited.family_romaji, edited.given_kanji,
                       edited.given_romaji, &edited.birth_year,   &edited.birth_month,
                       &edited.birth_day};
    if (run_form(fields) != FORM_CONFIRMED)
        return false;
    std::memcpy(person_table.family_kanji[index], edited.family_kanji, KANJI_NAME_BYTES);
    std::memcpy(person_table.family_romaji[index], edited.family_romaji, ROMAJI_NAME_BYTES);
    std::memcpy(person_table.given_kanji[index], edited.given_kanji, KANJI_NAME_BYTES);
    std::memcpy(person_table.given_romaji[index], edited.given_romaji, ROMAJI_NAME_BYTES);
    person_table.birth_year[index] = edited.birth_year;
    person_table.birth_month[index] = edited.birth_month;
    person_table.birth_day[index] = edited.birth_day;
    note_table_change(CHANGED_BY_CORRECTION);
    return true;
}
