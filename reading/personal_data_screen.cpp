#include "reading/personal_data_screen.h"

#include "console/console.h"
#include "reading/reading_sequence.h"
#include "reading/result_box.h"
#include "register/person_table.h"

namespace {

constexpr std::int16_t LINE_COLUMN = 10;

constexpr std::int16_t FRAME_BORDER_ROWS[] = {3, 7, 9, 11, 15, 17};

// Each label with its spaces takes 11 columns, so every value starts at 21.
constexpr const char NAME_LINE[] = "名前       \033[33m%s %s \033[37m（\033[33m%s %s\033[37m）";
constexpr const char BIRTH_DATE_LINE[] =
    "生年月日   \033[33m%ld \033[37m年 \033[33m%ld \033[37m月 \033[33m%ld \033[37m日 ";
constexpr const char AGE_LINE[] = "年齢       \033[33m%ld \033[37m歳";
constexpr const char BIRTH_NUMBER_LINE[] = "  誕生数   \033[33m%ld \033[37m";
constexpr const char NAME_NUMBER_LINE[] = "  姓名数   \033[33m%ld \033[37m";
constexpr const char DESTINY_HEADING[] = "  運命数";
constexpr const char FREQUENT_LABEL[] = "    頻出   \033[33m";
constexpr const char MISSING_LABEL[] = "\033[37m    欠落   \033[33m";
constexpr const char AGE_NUMBER_LINE[] = "\033[37m  年齢数   \033[33m%ld";

// The entries of a list up to its first 0, each followed by a space.
void print_number_list(const std::int16_t (&list)[TALLY_SLOTS])
{
    for (std::int16_t entry : list) {
        if (entry == 0)
            break;
        print("%d ", entry);
    }
}

} // namespace

void draw_personal_data_frame()
{
    print("\033[37m");
    move_cursor(32, 1);
    print("【 個人データ 】");
    print("\033[32m");
    draw_result_box(FRAME_BORDER_ROWS);
    print("\033[37m");
}

void print_person_lines(std::int16_t index)
{
    move_cursor(LINE_COLUMN, 4);
    print(NAME_LINE, person_table.family_kanji[index], person_table.given_kanji[index],
          person_table.family_romaji[index], person_table.given_romaji[index]);
    move_cursor(LINE_COLUMN, 5);
    print(BIRTH_DATE_LINE, static_cast<long>(person_table.birth_year[index]),
          static_cast<long>(person_table.birth_month[index]),
          static_cast<long>(person_table.birth_day[index]));
    move_cursor(LINE_COLUMN, 6);
    print(AGE_LINE, static_cast<long>(reading_state.age));
}

void print_birth_number_line()
{
    move_cursor(LINE_COLUMN, 8);
    print(BIRTH_NUMBER_LINE, static_cast<long>(reading_state.birth_number));
}

void print_name_number_line()
{
    move_cursor(LINE_COLUMN, 10);
    print(NAME_NUMBER_LINE, static_cast<long>(reading_state.name_number));
}

void print_destiny_number_lines()
{
    move_cursor(LINE_COLUMN, 12);
    print("%s", DESTINY_HEADING);
    move_cursor(LINE_COLUMN, 13);
    print("%s", FREQUENT_LABEL);
    print_number_list(reading_state.frequent_numbers);
    move_cursor(LINE_COLUMN, 14);
    print("%s", MISSING_LABEL);
    print_number_list(reading_state.missing_numbers);
}

void print_age_number_line()
{
    move_cursor(LINE_COLUMN, 16);
    print(AGE_NUMBER_LINE, static_cast<long>(reading_state.age_number));
}
