#include "reading/personal_data_screen.h"

#include <cstring>

#include "console/colours.h"
#include "console/console.h"
#include "console/sjis.h"
#include "reading/result_box.h"
#include "reading/screen_lines.h"
#include "register/person_table.h"

namespace {

constexpr std::int16_t LINE_COLUMN = 10;

constexpr std::int16_t FRAME_BORDER_ROWS[] = {3, 7, 9, 11, 15, 17};

// Each label with its spaces takes 11 columns, so every value starts at 21.
constexpr const char NAME_LABEL[] = "名前       ";
constexpr const char BIRTH_DATE_LABEL[] = "生年月日   ";
constexpr const char AGE_LABEL[] = "年齢       ";
constexpr const char BIRTH_NUMBER_LABEL[] = "  誕生数   ";
constexpr const char NAME_NUMBER_LABEL[] = "  姓名数   ";
constexpr const char DESTINY_HEADING[] = "  運命数";
constexpr const char FREQUENT_LABEL[] = "    頻出   ";
constexpr const char MISSING_LABEL[] = "    欠落   ";
constexpr const char AGE_NUMBER_LABEL[] = "  年齢数   ";

// The name line ends before the box's right border.
constexpr std::size_t NAME_LINE_COLUMNS =
    RESULT_BOX_COLUMN + sizeof RESULT_BOX_BORDER - 2 - LINE_COLUMN;

// The pieces of the name line as shown: control bytes as "?", cut where
// the line reaches the border, and nothing after the first piece cut.
struct name_line_text {
    char pieces[10][ROMAJI_NAME_BYTES];
    std::size_t columns;  // taken so far; NAME_LINE_COLUMNS + 1 once cut
};

name_line_text shown_names;

const char *cut_piece(int piece, const char *text)
{
    char *shown = shown_names.pieces[piece];
    std::size_t length = strnlen(text, ROMAJI_NAME_BYTES - 1);
    std::size_t room =
        shown_names.columns < NAME_LINE_COLUMNS ? NAME_LINE_COLUMNS - shown_names.columns : 0;
    std::size_t kept = sjis_cut_length(text, length, room);
    printable_copy(shown, kept + 1, text);
    shown_names.columns = kept < length ? NAME_LINE_COLUMNS + 1 : shown_names.columns + kept;
    return shown;
}

// Row 4: the names as stored, cut at the box's right border.
void add_name_line(screen_lines &lines, std::int16_t index)
{
    shown_names.columns = 0;
    screen_line &line = add_line(lines, nullptr, LINE_COLUMN, 4);
    add_text(line, nullptr, cut_piece(0, NAME_LABEL));
    add_text(line, CONSOLE_YELLOW, cut_piece(1, person_table.family_kanji[index]));
    add_text(line, nullptr, cut_piece(2, " "));
    add_text(line, nullptr, cut_piece(3, person_table.given_kanji[index]));
    add_text(line, nullptr, cut_piece(4, " "));
    add_text(line, CONSOLE_WHITE, cut_piece(5, "（"));
    add_text(line, CONSOLE_YELLOW, cut_piece(6, person_table.family_romaji[index]));
    add_text(line, nullptr, cut_piece(7, " "));
    add_text(line, nullptr, cut_piece(8, person_table.given_romaji[index]));
    add_text(line, CONSOLE_WHITE, cut_piece(9, "）"));
}

// Row 5: "%ld 年 %ld 月 %ld 日 ", the numbers yellow.
void add_birth_date_line(screen_lines &lines, std::int16_t index)
{
    screen_line &line = add_line(lines, nullptr, LINE_COLUMN, 5);
    add_text(line, nullptr, BIRTH_DATE_LABEL);
    add_number(line, CONSOLE_YELLOW, "%ld ", person_table.birth_year[index]);
    add_text(line, CONSOLE_WHITE, "年 ");
    add_number(line, CONSOLE_YELLOW, "%ld ", person_table.birth_month[index]);
    add_text(line, CONSOLE_WHITE, "月 ");
    add_number(line, CONSOLE_YELLOW, "%ld ", person_table.birth_day[index]);
    add_text(line, CONSOLE_WHITE, "日 ");
}

// A labelled number: the label white, the number yellow, then the unit.
void add_number_line(screen_lines &lines, const char *label_sequence, std::int16_t row,
                     const char *label, const char *format, long number, const char *unit)
{
    screen_line &line = add_line(lines, nullptr, LINE_COLUMN, row);
    add_text(line, label_sequence, label);
    add_number(line, CONSOLE_YELLOW, format, number);
    if (unit)
        add_text(line, CONSOLE_WHITE, unit);
}

} // namespace

void draw_personal_data_frame()
{
    screen_lines titles{};
    personal_data_titles(titles);
    draw_screen_line(titles.lines[0]);
    print(CONSOLE_GREEN);
    draw_result_box(FRAME_BORDER_ROWS);
    print(CONSOLE_WHITE);
}

void personal_data_titles(screen_lines &lines)
{
    add_text(add_line(lines, CONSOLE_WHITE, 32, 1), nullptr, "【 個人データ 】");
}

void personal_data_lines(screen_lines &lines, std::int16_t index)
{
    add_name_line(lines, index);
    add_birth_date_line(lines, index);
    add_number_line(lines, nullptr, 6, AGE_LABEL, "%ld ", reading_state.age, "歳");
    add_number_line(lines, nullptr, 8, BIRTH_NUMBER_LABEL, "%ld ", reading_state.birth_number, "");
    add_number_line(lines, nullptr, 10, NAME_NUMBER_LABEL, "%ld ", reading_state.name_number, "");
    add_text(add_line(lines, nullptr, LINE_COLUMN, 12), nullptr, DESTINY_HEADING);

    // The values of each list are each followed by a space.
    screen_line &frequent = add_line(lines, nullptr, LINE_COLUMN, 13);
    add_text(frequent, nullptr, FREQUENT_LABEL);
    add_number_list(frequent, CONSOLE_YELLOW, reading_state.frequent_numbers, TALLY_SLOTS);
    screen_line &missing = add_line(lines, nullptr, LINE_COLUMN, 14);
    add_text(missing, CONSOLE_WHITE, MISSING_LABEL);
    add_number_list(missing, CONSOLE_YELLOW, reading_state.missing_numbers, TALLY_SLOTS);

    add_number_line(lines, CONSOLE_WHITE, 16, AGE_NUMBER_LABEL, "%ld", reading_state.age_number, nullptr);
}
