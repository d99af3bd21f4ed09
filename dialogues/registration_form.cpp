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

// Shows the prompt and reads the reply. The end of input ends the program
// as quitting does: no key can answer the form any more.
std::size_t ask(const char *prompt, char *reply)
{
    print("\033[32m");
    print("%s", prompt);
    print("\033[37m");
    if (!read_line(reply, REPLY_BUFFER_BYTES))
        end_program(0);
    return strnlen(reply, REPLY_BUFFER_BYTES - 1);
}

// "%s": the reply's first word, cut to the field; no word keeps the field.
void ask_name(const char *prompt, char *field, std::size_t field_size)
{
    char reply[REPLY_BUFFER_BYTES];
    std::size_t length = ask(prompt, reply);
    std::size_t position = 0;
    std::size_t start = 0;
    std::size_t word_length = 0;
    if (scan_word(reply, length, &position, &start, &word_length))
        sjis_copy_cut(field, field_size, reply + start, word_length);
}

// "%ld": the reply's leading number; no number keeps the field.
void ask_number(const char *prompt, std::int32_t *field)
{
    char reply[REPLY_BUFFER_BYTES];
    std::size_t length = ask(prompt, reply);
    std::size_t position = 0;
    scan_number(reply, length, &position, field);
}

void show_confirmation(int slot)
{
    print("\nあなたは \033[33m%ld \033[37m年 \033[33m%ld \033[37m月 \033[33m%ld \033[37m日 "
          "生まれの \n          \033[33m%s %s \033[37m（\033[33m%s %s\033[37m） さん "
          "\033[33m%ld\033[37m歳 ですね\n",
          static_cast<long>(person_table.birth_year[slot]),
          static_cast<long>(person_table.birth_month[slot]),
          static_cast<long>(person_table.birth_day[slot]), person_table.family_kanji[slot],
          person_table.given_kanji[slot], person_table.family_romaji[slot],
          person_table.given_romaji[slot], static_cast<long>(reading_state.age));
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

} // namespace

void register_person()
{
    int slot = person_count;
    print("\033[2J");
    print("\033[>5l");
    print("\n\n");
    ask_name(PROMPTS[FAMILY_KANJI], person_table.family_kanji[slot], KANJI_NAME_BYTES);
    ask_name(PROMPTS[FAMILY_ROMAJI], person_table.family_romaji[slot], ROMAJI_NAME_BYTES);
    ask_name(PROMPTS[GIVEN_KANJI], person_table.given_kanji[slot], KANJI_NAME_BYTES);
    ask_name(PROMPTS[GIVEN_ROMAJI], person_table.given_romaji[slot], ROMAJI_NAME_BYTES);
    ask_number(PROMPTS[BIRTH_YEAR], &person_table.birth_year[slot]);
    ask_number(PROMPTS[BIRTH_MONTH], &person_table.birth_month[slot]);
    ask_number(PROMPTS[BIRTH_DAY], &person_table.birth_day[slot]);
    reading_state.age = compute_age(person_table.birth_year[slot], person_table.birth_month[slot],
                                    person_table.birth_day[slot]);
    show_confirmation(slot);
    print("%s", QUESTION);
    if (wait_yes_or_no()) {
        ++person_count;
        person_table_changed = true;
    }
    print("\033[>5h");
}
