#include "dialogues/registration_form.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "console/sjis.h"
#include "dialogues/date_reply.h"
#include "dialogues/person_rules.h"
#include "numerology/age_numbers.h"
#include "register/person_table.h"

namespace {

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

enum form_result : unsigned char { FORM_CONFIRMED, FORM_DECLINED, FORM_ESCAPED };

// What became of one reply.
enum reply_outcome : unsigned char { REPLY_TAKEN, REPLY_REFUSED, REPLY_BACK, REPLY_ESCAPED };

// What the line editor takes for each kind of reply: a kanji name the
// field's 15 bytes, a romaji 31 characters (full-width ones are narrowed,
// kana spelt out, and the romaji made must still fit), a number 11.
constexpr std::size_t ROMAJI_REPLY_CHARACTERS = ROMAJI_NAME_BYTES - 1;
constexpr std::size_t ROMAJI_REPLY_BYTES = 2 * ROMAJI_REPLY_CHARACTERS + 1;
constexpr std::size_t NUMBER_REPLY_CHARACTERS = 11;
constexpr std::size_t NUMBER_REPLY_BYTES = 2 * NUMBER_REPLY_CHARACTERS + 1;

constexpr std::size_t REASON_BYTES = REPLY_REASON_BYTES;

// The refusal of a reply, on one line below it, before the prompt again.
void refuse(const char *reason)
{
    print(CONSOLE_RED);
    print("   %s\n", reason);
}

// Shows the prompt and reads the reply, which starts with the kept text
// (zero-terminated, at most size - 1 bytes). A reply left as it started is
// taken as an empty one, which keeps the field as it is, byte for byte. The
// end of input ends the program, keeping unsaved persons: no key can
// answer the form any more.
reply_outcome ask(const char *prompt, const char *kept, char *reply, std::size_t size,
                  std::size_t characters, std::size_t *length)
{
    print(CONSOLE_GREEN);
    print("%s", prompt);
    print(CONSOLE_WHITE);
    sjis_copy_cut(reply, size, kept, std::strlen(kept));
    line_result result = read_line(reply, size, characters);
    if (result == LINE_ENDED)
        end_at_end_of_input();
    if (result == LINE_ESCAPED)
        return REPLY_ESCAPED;
    if (result == LINE_BACK)
        return REPLY_BACK;
    *length = strnlen(reply, size - 1);
    if (std::strncmp(reply, kept, size - 1) == 0)
        *length = 0;
    reply[*length] = '\0';
    return REPLY_TAKEN;
}

std::size_t character_width(const char *text, std::size_t at, std::size_t length)
{
    return sjis_is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < length ? std::size_t{2} : std::size_t{1};
}

// The code points of the reply's characters that Shift-JIS could not hold;
// true when there is one.
bool find_unheld(const char *reply, std::size_t length, std::uint32_t (&unheld)[REPLY_BUFFER_BYTES])
{
    bool any = false;
    std::size_t character = 0;
    for (std::size_t at = 0; at < length; ++character) {
        unheld[character] = line_unheld_character(character);
        any = any || unheld[character] != 0;
        at += character_width(reply, at, length);
    }
    return any;
}

// A kanji name: one word, blanks around it left out; no word keeps the field.
reply_outcome ask_kanji(const char *prompt, char *field, bool required)
{
    // The console shows a name's control bytes as "?", as it prints them.
    char kept[KANJI_NAME_BYTES];
    printable_copy(kept, sizeof kept, field);
    char reply[KANJI_NAME_BYTES];
    std::size_t length = 0;
    if (reply_outcome outcome = ask(prompt, kept, reply, sizeof reply, sizeof reply - 1, &length);
        outcome != REPLY_TAKEN)
        return outcome;
    std::uint32_t unheld[REPLY_BUFFER_BYTES];
    find_unheld(reply, length, unheld);
    char reason[REASON_BYTES];
    if (kanji_name_refused(reply, length, unheld, field, required, reason)) {
        refuse(reason);
        return REPLY_REFUSED;
    }
    return REPLY_TAKEN;
}

// The romaji made from the reply takes the reply's place on its line (the
// row above the cursor), so that the user sees what is stored.
void show_made_romaji(const char *romaji, std::size_t reply_length)
{
    std::size_t made = std::strlen(romaji);
    print("\033[1A" CONSOLE_GREEN "   : " CONSOLE_WHITE "%s%*s\n", romaji,
          static_cast<int>(reply_length > made ? reply_length - made : 0), "");
}

// A romaji name, as romaji_from_reply makes it; no word keeps the field.
reply_outcome ask_romaji(const char *prompt, char *field, bool required)
{
    char kept[ROMAJI_NAME_BYTES];
    printable_copy(kept, sizeof kept, field);
    char reply[ROMAJI_REPLY_BYTES];
    std::size_t length = 0;
    if (reply_outcome outcome = ask(prompt, kept, reply, sizeof reply, ROMAJI_REPLY_CHARACTERS, &length);
        outcome != REPLY_TAKEN)
        return outcome;
    std::uint32_t unheld[REPLY_BUFFER_BYTES];
    find_unheld(reply, length, unheld);
    char reason[REASON_BYTES];
    bool respelled = false;
    if (romaji_name_refused(reply, length, unheld, field, required, &respelled, reason)) {
        refuse(reason);
        return REPLY_REFUSED;
    }
    if (respelled)
        show_made_romaji(field, length);
    return REPLY_TAKEN;
}

// Reads a number reply into reply, starting from the kept text: its length
// with full-width digits narrowed.
reply_outcome ask_number_reply(const char *prompt, const char *kept, char (&reply)[NUMBER_REPLY_BYTES],
                               std::size_t *length)
{
    reply_outcome outcome = ask(prompt, kept, reply, sizeof reply, NUMBER_REPLY_CHARACTERS, length);
    if (outcome == REPLY_TAKEN)
        *length = narrow_digits(reply, *length);
    return outcome;
}

// The text a number reply starts with: the value kept, none for 0.
void number_text(std::int32_t value, char (&text)[NUMBER_REPLY_BYTES])
{
    text[0] = '\0';
    if (value != 0)
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
}

// The year, Western or of an era; no year keeps the field.
reply_outcome ask_year(const char *prompt, std::int32_t *field, year_reply &year)
{
    char kept[NUMBER_REPLY_BYTES];
    number_text(*field, kept);
    if (year.era != NO_ERA && year.year == *field) {
        char era_text[ERA_YEAR_BYTES];
        era_year_text(year, era_text);
        std::snprintf(kept, sizeof kept, "%s", era_text);
    }
    char reply[NUMBER_REPLY_BYTES];
    std::size_t length = 0;
    if (reply_outcome outcome = ask_number_reply(prompt, kept, reply, &length); outcome != REPLY_TAKEN)
        return outcome;
    if (year.year != *field)
        year = {NO_ERA, 0, *field};
    char reason[REASON_BYTES];
    if (year_reply_refused(reply, length, year, reason)) {
        refuse(reason);
        return REPLY_REFUSED;
    }
    *field = year.year;
    return REPLY_TAKEN;
}

// The month or the day; no number keeps the field.
reply_outcome ask_month_or_day(int which, person &fields, const year_reply &year)
{
    std::int32_t *field = which == BIRTH_MONTH ? &fields.birth_month : &fields.birth_day;
    char kept[NUMBER_REPLY_BYTES];
    number_text(*field, kept);
    char reply[NUMBER_REPLY_BYTES];
    std::size_t length = 0;
    if (reply_outcome outcome = ask_number_reply(PROMPTS[which], kept, reply, &length);
        outcome != REPLY_TAKEN)
        return outcome;
    char reason[REASON_BYTES];
    bool refused = which == BIRTH_MONTH
                       ? month_reply_refused(reply, length, year, field, reason)
                       : day_reply_refused(reply, length, year, fields.birth_month, field, reason);
    if (refused) {
        refuse(reason);
        return REPLY_REFUSED;
    }
    return REPLY_TAKEN;
}

// Long names go on over the next row, as the console wraps them, so that
// the age and ですね are never lost past the last column. A year given with
// its era shows the era year beside the Western one.
void show_confirmation(const person &fields, const year_reply &year)
{
    char era_text[ERA_YEAR_BYTES];
    era_year_text(year, era_text);
    char era_words[ERA_YEAR_BYTES + 32] = "";
    if (era_text[0] != '\0')
        std::snprintf(era_words, sizeof era_words, "（" CONSOLE_YELLOW "%s" CONSOLE_WHITE "年）",
                      era_text);
    char family_kanji[KANJI_NAME_BYTES];
    char given_kanji[KANJI_NAME_BYTES];
    char family_romaji[ROMAJI_NAME_BYTES];
    char given_romaji[ROMAJI_NAME_BYTES];
    printable_copy(family_kanji, sizeof family_kanji, fields.family_kanji);
    printable_copy(given_kanji, sizeof given_kanji, fields.given_kanji);
    printable_copy(family_romaji, sizeof family_romaji, fields.family_romaji);
    printable_copy(given_romaji, sizeof given_romaji, fields.given_romaji);
    print("\nあなたは " CONSOLE_YELLOW "%ld " CONSOLE_WHITE "年%s "
          CONSOLE_YELLOW "%ld " CONSOLE_WHITE "月 " CONSOLE_YELLOW "%ld " CONSOLE_WHITE "日 生まれの \n"
          "          " CONSOLE_YELLOW "%s %s " CONSOLE_WHITE "（" CONSOLE_YELLOW "%s %s" CONSOLE_WHITE "） さん "
          CONSOLE_YELLOW "%ld" CONSOLE_WHITE "歳 ですね\n",
          static_cast<long>(fields.birth_year), era_words, static_cast<long>(fields.birth_month),
          static_cast<long>(fields.birth_day), family_kanji, given_kanji, family_romaji,
          given_romaji, static_cast<long>(reading_state.age));
}

// True for Y or y, false for N or n; every other key is passed over,
// Escape too: the confirmation asks Y or N only.
bool confirmed()
{
    std::int16_t key;
    do
        key = read_answer_key("YN");
    while (key == PC_KEY_ESCAPE);
    return key == 'Y';
}

reply_outcome ask_field(int field, person &fields, year_reply &year)
{
    switch (field) {
    case FAMILY_KANJI:
        return ask_kanji(PROMPTS[field], fields.family_kanji, true);
    case FAMILY_ROMAJI:
        return ask_romaji(PROMPTS[field], fields.family_romaji, true);
    case GIVEN_KANJI:
        return ask_kanji(PROMPTS[field], fields.given_kanji, false);
    case GIVEN_ROMAJI:
        return ask_romaji(PROMPTS[field], fields.given_romaji, false);
    case BIRTH_YEAR:
        return ask_year(PROMPTS[field], &fields.birth_year, year);
    default:
        return ask_month_or_day(field, fields, year);
    }
}

// The seven replies into the fields, each kept as soon as it is read, then
// the confirmation and its answer. Escape at a reply leaves the rest as they
// were.
form_result ask_fields(person &fields)
{
    year_reply year{NO_ERA, 0, fields.birth_year};
    for (int field = FAMILY_KANJI; field < FORM_FIELDS;) {
        reply_outcome outcome = ask_field(field, fields, year);
        if (outcome == REPLY_ESCAPED)
            return FORM_ESCAPED;
        if (outcome == REPLY_BACK && field > FAMILY_KANJI)
            --field;
        else if (outcome == REPLY_TAKEN)
            ++field;
    }
    reading_state.age = compute_age(fields.birth_year, fields.birth_month, fields.birth_day);
    show_confirmation(fields, year);
    print("%s", QUESTION);
    return confirmed() ? FORM_CONFIRMED : FORM_DECLINED;
}

// The form fills a person value; the caller takes it from the table and
// puts it back.
form_result run_form(person &fields)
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
    // Every reply stays in the slot, counted or not: a declined or escaped
    // form leaves them as the next registration's defaults.
    person typed;
    read_person_slot(person_table, slot, typed);
    form_result result = run_form(typed);
    write_person_slot(person_table, slot, typed);
    if (result != FORM_CONFIRMED)
        return;
    person_table.file_line[slot] = 0;  // a new line of the file
    ++person_count;
    note_table_change(CHANGED_BY_REGISTRATION);
}

bool edit_person(int index)
{
    // The person being corrected, until the answer says whether it
    // replaces the one in the table.
    person edited;
    read_person_slot(person_table, index, edited);
    if (run_form(edited) != FORM_CONFIRMED)
        return false;
    write_person_slot(person_table, index, edited);
    note_table_change(CHANGED_BY_CORRECTION);
    return true;
}
