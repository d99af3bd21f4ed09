#include "dialogues/registration_form.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/console.h"
#include "console/help_waits.h"
#include "console/key_codes.h"
#include "console/sequences.h"
#include "console/sjis.h"
#include "dialogues/date_reply.h"
#include "dialogues/form_fields.h"
#include "dialogues/person_rules.h"
#include "numerology/age_numbers.h"
#include "register/person_table.h"

namespace {

// What the line editor's buffers hold: a romaji reply may be full-width
// characters, a number reply full-width digits.
constexpr std::size_t ROMAJI_REPLY_BYTES = 2 * ROMAJI_REPLY_CHARACTERS + 1;
constexpr std::size_t NUMBER_REPLY_BYTES = 2 * NUMBER_REPLY_CHARACTERS + 1;

constexpr const char *QUESTION = "\n間違いありませんか？(Y/N):";

enum form_result : unsigned char { FORM_CONFIRMED, FORM_DECLINED, FORM_ESCAPED };

// What became of one reply.
enum reply_outcome : unsigned char { REPLY_TAKEN, REPLY_REFUSED, REPLY_BACK, REPLY_ESCAPED };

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
// answer the form any more. unheld, when given, gets the code points of the
// characters that Shift-JIS could not hold (room for characters of them).
reply_outcome ask(const char *prompt, const char *kept, char *reply, std::size_t size,
                  std::size_t characters, std::size_t *length, std::uint32_t *unheld)
{
    print(CONSOLE_GREEN);
    print("%s", prompt);
    print(CONSOLE_WHITE);
    sjis_copy_cut(reply, size, kept, std::strlen(kept));
    line_result result = read_line(reply, size, characters, unheld);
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

// A kanji name: one word, blanks around it left out; no word keeps the field.
reply_outcome ask_kanji(const form_field &row, person &fields)
{
    char *field = text_member(fields, row);
    // The console shows a name's control bytes as "?", as it prints them.
    char kept[KANJI_NAME_BYTES];
    printable_copy(kept, sizeof kept, field);
    char reply[KANJI_NAME_BYTES];
    std::size_t length = 0;
    std::uint32_t unheld[UNHELD_SLOTS];
    if (reply_outcome outcome = ask(row.prompt, kept, reply, sizeof reply, row.limit, &length, unheld);
        outcome != REPLY_TAKEN)
        return outcome;
    char reason[REASON_BYTES];
    if (kanji_name_refused(reply, length, unheld, field, row.required, reason)) {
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
    print(CONSOLE_CURSOR_UP CONSOLE_GREEN "   : " CONSOLE_WHITE "%s%*s\n", romaji,
          static_cast<int>(reply_length > made ? reply_length - made : 0), "");
}

// A romaji name, as romaji_from_reply makes it; no word keeps the field.
reply_outcome ask_romaji(const form_field &row, person &fields)
{
    char *field = text_member(fields, row);
    char kept[ROMAJI_NAME_BYTES];
    printable_copy(kept, sizeof kept, field);
    char reply[ROMAJI_REPLY_BYTES];
    std::size_t length = 0;
    std::uint32_t unheld[UNHELD_SLOTS];
    if (reply_outcome outcome = ask(row.prompt, kept, reply, sizeof reply, row.limit, &length, unheld);
        outcome != REPLY_TAKEN)
        return outcome;
    char reason[REASON_BYTES];
    bool respelled = false;
    if (romaji_name_refused(reply, length, unheld, field, row.required, &respelled, reason)) {
        refuse(reason);
        return REPLY_REFUSED;
    }
    if (respelled)
        show_made_romaji(field, length);
    return REPLY_TAKEN;
}

// Reads a number reply into reply, starting from the kept text: its length
// with full-width digits narrowed.
reply_outcome ask_number_reply(const form_field &row, const char *kept, char (&reply)[NUMBER_REPLY_BYTES],
                               std::size_t *length)
{
    reply_outcome outcome = ask(row.prompt, kept, reply, sizeof reply, row.limit, length, nullptr);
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
reply_outcome ask_year(const form_field &row, person &fields, year_reply &year)
{
    std::int32_t *field = number_member(fields, row);
    char kept[NUMBER_REPLY_BYTES];
    number_text(*field, kept);
    if (year.era != NO_ERA && year.year == *field) {
        char era_text[ERA_YEAR_BYTES];
        era_year_text(year, era_text);
        std::snprintf(kept, sizeof kept, "%s", era_text);
    }
    char reply[NUMBER_REPLY_BYTES];
    std::size_t length = 0;
    if (reply_outcome outcome = ask_number_reply(row, kept, reply, &length); outcome != REPLY_TAKEN)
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

// A month's or a day's reply, starting from the field's value, digits
// narrowed: no number keeps the field.
reply_outcome ask_date_reply(const form_field &row, person &fields, char (&reply)[NUMBER_REPLY_BYTES],
                             std::size_t *length)
{
    char kept[NUMBER_REPLY_BYTES];
    number_text(*number_member(fields, row), kept);
    return ask_number_reply(row, kept, reply, length);
}

reply_outcome taken_unless_refused(bool refused, const char *reason)
{
    if (!refused)
        return REPLY_TAKEN;
    refuse(reason);
    return REPLY_REFUSED;
}

reply_outcome ask_month(const form_field &row, person &fields, const year_reply &year)
{
    char reply[NUMBER_REPLY_BYTES];
    std::size_t length = 0;
    if (reply_outcome outcome = ask_date_reply(row, fields, reply, &length); outcome != REPLY_TAKEN)
        return outcome;
    char reason[REASON_BYTES];
    return taken_unless_refused(month_reply_refused(reply, length, year, number_member(fields, row), reason),
                                reason);
}

reply_outcome ask_day(const form_field &row, person &fields, const year_reply &year)
{
    char reply[NUMBER_REPLY_BYTES];
    std::size_t length = 0;
    if (reply_outcome outcome = ask_date_reply(row, fields, reply, &length); outcome != REPLY_TAKEN)
        return outcome;
    char reason[REASON_BYTES];
    return taken_unless_refused(
        day_reply_refused(reply, length, year, fields.birth_month, number_member(fields, row), reason), reason);
}

// Long names go on over the next row, as the console wraps them, so that
// the age and ですね are never lost past the last column. A year given with
// its era shows the era year beside the Western one.
void show_confirmation(const person &fields, const year_reply &year, std::int32_t age)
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
          given_romaji, static_cast<long>(age));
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

reply_outcome ask_field(const form_field &row, person &fields, year_reply &year)
{
    switch (row.kind) {
    case FORM_KANJI:
        return ask_kanji(row, fields);
    case FORM_ROMAJI:
        return ask_romaji(row, fields);
    case FORM_YEAR:
        return ask_year(row, fields, year);
    case FORM_MONTH:
        return ask_month(row, fields, year);
    case FORM_DAY:
        return ask_day(row, fields, year);
    }
    return REPLY_REFUSED;
}

// The replies into the fields, each kept as soon as it is read, then
// the confirmation and its answer. Escape at a reply leaves the rest as they
// were.
form_result ask_fields(person &fields)
{
    year_reply year{NO_ERA, 0, fields.birth_year};
    for (int field = 0; field < FORM_FIELD_COUNT;) {
        reply_outcome outcome = ask_field(form_field_row(field), fields, year);
        if (outcome == REPLY_ESCAPED)
            return FORM_ESCAPED;
        if (outcome == REPLY_BACK && field > 0)
            --field;
        else if (outcome == REPLY_TAKEN)
            ++field;
    }
    show_confirmation(fields, year,
                      compute_age(fields.birth_year, fields.birth_month, fields.birth_day));
    print("%s", QUESTION);
    return confirmed() ? FORM_CONFIRMED : FORM_DECLINED;
}

// The form fills a person value; the caller takes it from the table and
// puts it back.
form_result run_form(person &fields)
{
    print(CONSOLE_CLEAR_SCREEN);
    print(CONSOLE_SHOW_CURSOR);
    print("\n\n");
    form_result result = ask_fields(fields);
    print(CONSOLE_HIDE_CURSOR);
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
