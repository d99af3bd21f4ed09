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

// The name line ends before the box's right border.
constexpr std::size_t NAME_LINE_COLUMNS =
    RESULT_BOX_COLUMN + sizeof RESULT_BOX_BORDER - 2 - LINE_COLUMN;
// Where the romaji does not fit the box, its last letters give way to this,
// so that the line still closes its parenthesis.
constexpr const char ROMAJI_CUT_END[] = "…）";

// The names as shown: control bytes as "?", a romaji cut where the line
// would pass the border.
struct name_line_text {
    char family_kanji[KANJI_NAME_BYTES];
    char given_kanji[KANJI_NAME_BYTES];
    char family_romaji[ROMAJI_NAME_BYTES];
    char given_romaji[ROMAJI_NAME_BYTES];
};

name_line_text shown_names;

// Cuts shown (a romaji as shown) to the room left, and takes what it keeps
// from the room; false when it had to be cut.
bool romaji_kept_in(char *shown, std::size_t &room)
{
    std::size_t length = std::strlen(shown);
    std::size_t kept = sjis_cut_length(shown, length, room);
    shown[kept] = '\0';
    room -= kept;
    return kept == length;
}

// Row 4: the names as stored. Within the box (on the screen) a romaji too
// long for it ends in "…" before the closing parenthesis; the printouts
// show it whole.
void add_name_line(screen_lines &lines, std::int16_t index, bool within_box)
{
    name_line_text &shown = shown_names;
    printable_copy(shown.family_kanji, sizeof shown.family_kanji, person_table.family_kanji[index]);
    printable_copy(shown.given_kanji, sizeof shown.given_kanji, person_table.given_kanji[index]);
    printable_copy(shown.family_romaji, sizeof shown.family_romaji, person_table.family_romaji[index]);
    printable_copy(shown.given_romaji, sizeof shown.given_romaji, person_table.given_romaji[index]);
    // Shift-JIS takes as many columns as bytes.
    const std::size_t before_romaji = sizeof DATA_NAME_LABEL - 1 + std::strlen(shown.family_kanji) + 1
                                      + std::strlen(shown.given_kanji) + 1 + sizeof "（" - 1;
    const std::size_t whole = before_romaji + std::strlen(shown.family_romaji) + 1
                              + std::strlen(shown.given_romaji) + sizeof "）" - 1;
    bool cut = within_box && whole > NAME_LINE_COLUMNS;
    bool given_shown = true;
    if (cut) {
        std::size_t room = NAME_LINE_COLUMNS - before_romaji - (sizeof ROMAJI_CUT_END - 1);
        given_shown = romaji_kept_in(shown.family_romaji, room) && room > 1;
        if (given_shown) {
            --room;  // the blank between
            romaji_kept_in(shown.given_romaji, room);
        }
    }
    screen_line &line = add_line(lines, nullptr, LINE_COLUMN, 4);
    add_text(line, nullptr, DATA_NAME_LABEL);
    add_text(line, CONSOLE_YELLOW, shown.family_kanji);
    add_text(line, nullptr, " ");
    add_text(line, nullptr, shown.given_kanji);
    add_text(line, nullptr, " ");
    add_text(line, CONSOLE_WHITE, "（");
    add_text(line, CONSOLE_YELLOW, shown.family_romaji);
    if (given_shown) {
        add_text(line, nullptr, " ");
        add_text(line, nullptr, shown.given_romaji);
    }
    add_text(line, CONSOLE_WHITE, cut ? ROMAJI_CUT_END : "）");
}

// Row 5: "%ld 年 %ld 月 %ld 日 ", the numbers yellow.
void add_birth_date_line(screen_lines &lines, std::int16_t index)
{
    screen_line &line = add_line(lines, nullptr, LINE_COLUMN, 5);
    add_text(line, nullptr, DATA_BIRTH_DATE_LABEL);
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

void data_lines(screen_lines &lines, std::int16_t index, bool within_box)
{
    add_name_line(lines, index, within_box);
    add_birth_date_line(lines, index);
    add_number_line(lines, nullptr, 6, DATA_AGE_LABEL, "%ld ", reading_state.age, "歳");
    add_number_line(lines, nullptr, 8, DATA_BIRTH_NUMBER_LABEL, "%ld ", reading_state.birth_number, "");
    add_number_line(lines, nullptr, 10, DATA_NAME_NUMBER_LABEL, "%ld ", reading_state.name_number, "");
    add_text(add_line(lines, nullptr, LINE_COLUMN, 12), nullptr, DATA_DESTINY_HEADING);

    // The values of each list are each followed by a space.
    screen_line &frequent = add_line(lines, nullptr, LINE_COLUMN, 13);
    add_text(frequent, nullptr, DATA_FREQUENT_LABEL);
    add_number_list(frequent, CONSOLE_YELLOW, reading_state.frequent_numbers, TALLY_SLOTS);
    screen_line &missing = add_line(lines, nullptr, LINE_COLUMN, 14);
    add_text(missing, CONSOLE_WHITE, DATA_MISSING_LABEL);
    add_number_list(missing, CONSOLE_YELLOW, reading_state.missing_numbers, TALLY_SLOTS);

    add_number_line(lines, CONSOLE_WHITE, 16, DATA_AGE_NUMBER_LABEL, "%ld", reading_state.age_number, nullptr);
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
    data_lines(lines, index, false);
}

bool show_personal_data(std::int16_t index)
{
    draw_personal_data_frame();
    screen_lines lines{};
    data_lines(lines, index, true);
    draw_screen_page(lines, 1);
    return true;
}
