/*
 * Lays out the comparison of two persons as a set of screens, each described by an entry of
 * PAIR_SCREEN_TABLE with functions for its titles, its lines and its frame. For the console,
 * draw_pair_frame draws title, frame and headings, and pair_screen_lines supplies the lines to go
 * inside; collect_pair_screen gathers titles and lines together without a frame. The figures come
 * from a pair_reading that must be filled beforehand. Names and formatted rows are kept in one
 * static set of buffers, so prepare_names has to run before the line functions refer to them, and
 * a later screen rewrites them.
 */
#include "reading/pair_screens.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "console/colours.h"
#include "console/console.h"
#include "console/sjis.h"
#include "reading/character_and_talent.h"
#include "reading/destiny_tendency.h"
#include "reading/name_tendency.h"
#include "reading/pair_reading.h"
#include "reading/personal_data_screen.h"
#include "reading/result_box.h"
#include "reading/screen_lines.h"

namespace {

// Where the texts of a birth number without one stand.
constexpr const char CHARACTER_FALLBACK[] = "**** Data Nothing ****";

// Both persons side by side: the labels as the personal data screen has
// them, each person's values in a column of its own.
constexpr std::int16_t LABEL_COLUMN = 10;
constexpr std::int16_t PERSON_COLUMNS[2] = {21, 47};
// The first column covers 21 to 45 at this width, so column 46 stays blank before the second
// person at 47.
constexpr std::size_t PERSON_COLUMN_WIDTH = 25;
constexpr const char ROMAJI_LABEL[] = "ローマ字   ";
constexpr const char AGE_UNIT[] = "歳";

constexpr std::int16_t COMPATIBILITY_COLUMN = 10;
constexpr const char COMPATIBILITY_LABEL[] = "  相性数  ";

constexpr std::int16_t COMPLEMENT_HEADING_COLUMN = 11;
constexpr std::int16_t COMPLEMENT_LINE_COLUMN = 14;
constexpr std::int16_t COMPLEMENT_FIRST_ROW = 4;

// The tendencies' grid: the heading, each person's cell and the difference.
constexpr std::int16_t TENDENCY_HEADING_COLUMN = 7;
constexpr std::int16_t TENDENCY_COLUMNS[2] = {18, 43};
constexpr std::int16_t TENDENCY_DIFFERENCE_COLUMN = 68;
// Each cell is 24 wide inside its bars, so 22 leaves a blank on either side: the first name takes
// 18 to 39 between the bars at 16 and 41.
constexpr std::size_t TENDENCY_NAME_WIDTH = 22;
constexpr std::int16_t TENDENCY_NAME_ROW = 4;
constexpr std::int16_t TENDENCY_FIRST_ROW = 6;
constexpr const char DIFFERENCE_HEADING[] = "差";

// The years: a row of both persons' birthdays, ages and age numbers.
constexpr std::int16_t YEAR_NAME_ROW = 3;
constexpr std::int16_t YEAR_HEADING_ROW = 4;
constexpr std::int16_t YEAR_FIRST_ROW = 5;
// Twelve years from row 5 end at 16, the closing rule is at 17, and the legend goes below it.
constexpr std::int16_t YEAR_LEGEND_ROW = 18;
constexpr std::int16_t YEAR_PERSON_COLUMNS[2] = {13, 35};
constexpr std::size_t YEAR_NAME_WIDTH = 20;
constexpr const char SAME_MARK[] = "＊";
// Written from column 1 with the mark taking two columns, this puts the birthdays at 13 and 35 and
// the age numbers at 27 and 49, where YEAR_HEADINGS has their headings. A change in spacing must
// be made in both.
constexpr const char YEAR_ROW_FORMAT[] = "%s %4ld年   %02ld-%02ld %4ld歳  %2ld      %02ld-%02ld %4ld歳  %2ld";
constexpr const char YEAR_LEGEND[] = "＊ 二人の年齢数が同じ年";
struct column_heading {
    std::int16_t column;
    const char *text;
};
constexpr column_heading YEAR_HEADINGS[] = {
    {6, "年"}, {13, "誕生日"}, {21, "年齢"}, {27, "年齢数"}, {35, "誕生日"}, {43, "年齢"}, {49, "年齢数"},
};

// Room for numbers of 11 characters each, as a file may hold.
constexpr std::size_t YEAR_ROW_BYTES = 160;
constexpr std::size_t WORKING_BYTES = 96;
// shown_pair_of assumes this size for its destination, so arrays passed to it must have it.
constexpr std::size_t SHOWN_BYTES = KANJI_NAME_BYTES + ROMAJI_NAME_BYTES + 8;

// The texts that lines point to, as they are shown: names with control
// bytes as "?" and cut where asked, and the formatted rows.
struct pair_texts {
    char kanji[2][SHOWN_BYTES];
    char romaji[2][SHOWN_BYTES];
    char tendency_names[2][SHOWN_BYTES];
    char year_names[2][SHOWN_BYTES];
    char called[2][KANJI_NAME_BYTES];  // the name a sentence calls the person by
    char working[WORKING_BYTES];
    char years[PAIR_YEARS][YEAR_ROW_BYTES];
};

// There is one set for the pair screens, and prepare_names overwrites its names on each call;
// lines that still point here have to be used before the next screen is built.
pair_texts shown;

constexpr const char CUT_END[] = "…";

// "first second" as shown, cut to width with "…" at its end when asked.
void shown_pair_of(char *out, const char *first, const char *second, std::size_t width, bool within_box)
{
    char joined[SHOWN_BYTES];
    std::snprintf(joined, sizeof joined, "%s %s", first, second);
    printable_copy(out, SHOWN_BYTES, joined);
    std::size_t length = std::strlen(out);
    // Shift-JIS takes as many columns as bytes.
    if (within_box && length > width) {
        // With a width of 25 and the two-byte "…", at most 23 bytes are to be kept.
        // sjis_cut_length finds the place, as a plain byte cut could split a two-byte character.
        std::size_t kept = sjis_cut_length(out, length, width - (sizeof CUT_END - 1));
        // The array's full size is copied, so its null byte ends the shortened text.
        std::memcpy(out + kept, CUT_END, sizeof CUT_END);
    }
}

// The same kanji name is prepared three times because the columns it goes into are 25, 22 and 20
// wide. Without within_box the names are not cut to these widths.
void prepare_names(const pair_reading &reading, bool within_box)
{
    for (int person = 0; person < 2; ++person) {
        const std::int16_t index = reading.persons[person];
        const char *family = person_table.family_kanji[index];
        const char *given = person_table.given_kanji[index];
        shown_pair_of(shown.kanji[person], family, given, PERSON_COLUMN_WIDTH, within_box);
        shown_pair_of(shown.romaji[person], person_table.family_romaji[index],
                      person_table.given_romaji[index], PERSON_COLUMN_WIDTH, within_box);
        shown_pair_of(shown.tendency_names[person], family, given, TENDENCY_NAME_WIDTH, within_box);
        shown_pair_of(shown.year_names[person], family, given, YEAR_NAME_WIDTH, within_box);
        // A person without a family name is called by the given name; this copy is not cut to a
        // column width.
        printable_copy(shown.called[person], sizeof shown.called[person], family[0] != '\0' ? family : given);
    }
}

// A title at row 1, centred as the reading's titles are.
void add_title(screen_lines &lines, std::int16_t column, const char *title)
{
    add_text(add_line(lines, CONSOLE_WHITE, column, 1), nullptr, title);
}

// A label at column 10 and each person's value in its column.
void add_number_row(screen_lines &lines, const pair_reading &reading, std::int16_t row, const char *label,
                    std::int32_t reading_values::*number, const char *unit)
{
    add_text(add_line(lines, CONSOLE_WHITE, LABEL_COLUMN, row), nullptr, label);
    for (int person = 0; person < 2; ++person) {
        screen_line &line = add_line(lines, nullptr, PERSON_COLUMNS[person], row);
        // With a unit the format ends in a space: an age of 35 becomes "35 歳", the number in
        // yellow and the unit in white.
        add_number(line, CONSOLE_YELLOW, unit ? "%ld " : "%ld", reading.numbers[person].*number);
        if (unit)
            add_text(line, CONSOLE_WHITE, unit);
    }
}

void add_list_row(screen_lines &lines, const pair_reading &reading, std::int16_t row, const char *label,
                  std::int16_t (reading_values::*list)[TALLY_SLOTS])
{
    add_text(add_line(lines, CONSOLE_WHITE, LABEL_COLUMN, row), nullptr, label);
    for (int person = 0; person < 2; ++person)
        add_number_list(add_line(lines, nullptr, PERSON_COLUMNS[person], row), CONSOLE_YELLOW,
                        reading.numbers[person].*list, TALLY_SLOTS);
}

void persons_titles(screen_lines &lines)
{
    add_title(lines, 32, "【 二人の相性 】");
}

// The rows 4 to 6, 8, 10, 12 to 14 and 16 lie between the borders in PERSONS_BORDER_ROWS, so a row
// moved here needs its border checked too.
void persons_lines(screen_lines &lines, const pair_reading &reading)
{
    add_text(add_line(lines, CONSOLE_WHITE, LABEL_COLUMN, 4), nullptr, DATA_NAME_LABEL);
    add_text(add_line(lines, CONSOLE_WHITE, LABEL_COLUMN, 5), nullptr, ROMAJI_LABEL);
    for (int person = 0; person < 2; ++person) {
        add_text(add_line(lines, CONSOLE_YELLOW, PERSON_COLUMNS[person], 4), nullptr, shown.kanji[person]);
        add_text(add_line(lines, CONSOLE_YELLOW, PERSON_COLUMNS[person], 5), nullptr, shown.romaji[person]);
    }
    add_number_row(lines, reading, 6, DATA_AGE_LABEL, &reading_values::age, AGE_UNIT);
    add_number_row(lines, reading, 8, DATA_BIRTH_NUMBER_LABEL, &reading_values::birth_number, nullptr);
    add_number_row(lines, reading, 10, DATA_NAME_NUMBER_LABEL, &reading_values::name_number, nullptr);
    add_text(add_line(lines, CONSOLE_WHITE, LABEL_COLUMN, 12), nullptr, DATA_DESTINY_HEADING);
    add_list_row(lines, reading, 13, DATA_FREQUENT_LABEL, &reading_values::frequent_numbers);
    add_list_row(lines, reading, 14, DATA_MISSING_LABEL, &reading_values::missing_numbers);
    add_number_row(lines, reading, 16, DATA_AGE_NUMBER_LABEL, &reading_values::age_number, nullptr);
}

void character_titles(screen_lines &lines)
{
    add_title(lines, 29, "【 二人の関係の性格 】");
}

void character_lines(screen_lines &lines, const pair_reading &reading)
{
    screen_line &number = add_line(lines, CONSOLE_WHITE, COMPATIBILITY_COLUMN, 4);
    add_text(number, nullptr, COMPATIBILITY_LABEL);
    add_number(number, CONSOLE_YELLOW, "%ld", reading.pair.compatibility_number);
    // The working is formatted into shown, since a local buffer would be gone once the line is
    // drawn.
    compatibility_working(reading, shown.working, sizeof shown.working);
    add_text(number, CONSOLE_WHITE, "  （誕生数 ");
    add_text(number, nullptr, shown.working);
    add_text(number, nullptr, "）");
    // As on the character screen: the fallback takes the first line's place.
    const char *first = character_line(reading.pair.compatibility_number, 0);
    add_text(add_line(lines, CONSOLE_YELLOW, COMPATIBILITY_COLUMN, 6), nullptr, first ? first : CHARACTER_FALLBACK);
    // A first line means the number has an entry, and the second comes from that same entry.
    if (first)
        add_text(add_line(lines, nullptr, COMPATIBILITY_COLUMN, 8), nullptr,
                 character_line(reading.pair.compatibility_number, 1));
}

// The complements' rows go on over pages of PAIR_LIST_PAGE_LINES.
screen_line &add_list_line(screen_lines &lines, const char *sequence, std::int16_t column, int &counter)
{
    // The counter gives both place and page: 0 is row 4 on page 1, and a counter equal to
    // PAIR_LIST_PAGE_LINES is row 4 again on page 2. It is raised after both are worked out, so
    // the caller's next line follows on.
    screen_line &line = add_line(lines, sequence, column,
                                 static_cast<std::int16_t>(COMPLEMENT_FIRST_ROW + counter % PAIR_LIST_PAGE_LINES));
    line.page = static_cast<std::int16_t>(1 + counter / PAIR_LIST_PAGE_LINES);
    ++counter;
    return line;
}

// Writes one destiny line per value up to the first zero. The flag selects text and colour
// together: yellow for frequent, red for missing.
void add_destiny_lines(screen_lines &lines, const std::int16_t (&values)[TALLY_SLOTS], bool missing,
                       int &counter)
{
    for (std::int16_t value : values) {
        if (value == 0)
            break;
        add_text(add_list_line(lines, missing ? CONSOLE_RED : CONSOLE_YELLOW, COMPLEMENT_LINE_COLUMN, counter),
                 nullptr, missing ? missing_text(value) : frequent_text(value));
    }
}

void complements_titles(screen_lines &lines)
{
    add_title(lines, 32, "【 補い合う数 】");
}

// 田中さんの欠落 3 5 を山田さんの頻出 3 5 が補います, and what the
// frequent values bring.
void add_complement(screen_lines &lines, const pair_reading &reading, int lacking, int &counter)
{
    const int giving = 1 - lacking;
    const std::int16_t(&values)[TALLY_SLOTS] = reading.pair.complements[lacking];
    screen_line &heading = add_list_line(lines, CONSOLE_WHITE, COMPLEMENT_HEADING_COLUMN, counter);
    add_text(heading, nullptr, shown.called[lacking]);
    // A zero in the first place means an empty list; the block is then a single sentence and takes
    // one row.
    if (values[0] == 0) {
        add_text(heading, nullptr, "さんの欠落を");
        add_text(heading, nullptr, shown.called[giving]);
        add_text(heading, nullptr, "さんの頻出が補う数はありません");
        return;
    }
    add_text(heading, nullptr, "さんの欠落 ");
    add_number_list(heading, CONSOLE_YELLOW, values, TALLY_SLOTS);
    add_text(heading, CONSOLE_WHITE, "を");
    add_text(heading, nullptr, shown.called[giving]);
    add_text(heading, nullptr, "さんの頻出 ");
    add_number_list(heading, CONSOLE_YELLOW, values, TALLY_SLOTS);
    add_text(heading, CONSOLE_WHITE, "が補います");
    add_destiny_lines(lines, values, false, counter);
}

void add_shared(screen_lines &lines, const std::int16_t (&values)[TALLY_SLOTS], bool missing, int &counter)
{
    screen_line &heading = add_list_line(lines, CONSOLE_WHITE, COMPLEMENT_HEADING_COLUMN, counter);
    if (values[0] == 0) {
        add_text(heading, nullptr, missing ? "二人とも欠落の数はありません" : "二人とも頻出の数はありません");
        return;
    }
    add_text(heading, nullptr, missing ? "二人とも欠落 " : "二人とも頻出 ");
    add_number_list(heading, CONSOLE_YELLOW, values, TALLY_SLOTS);
    add_destiny_lines(lines, values, missing, counter);
}

void complements_lines(screen_lines &lines, const pair_reading &reading)
{
    // One counter runs through the four blocks, so each starts right after the one before. A first
    // block of two values uses counters 0 to 2, and the next heading gets 3.
    int counter = 0;
    add_complement(lines, reading, 0, counter);
    add_complement(lines, reading, 1, counter);
    add_shared(lines, reading.pair.both_frequent, false, counter);
    add_shared(lines, reading.pair.both_missing, true, counter);
}

void tendencies_titles(screen_lines &lines)
{
    add_title(lines, 26, "【 二人の姓名数による傾向 】");
    for (int tendency = 0; tendency < NAME_TENDENCIES; ++tendency)
        add_text(add_line(lines, nullptr, TENDENCY_HEADING_COLUMN,
                          static_cast<std::int16_t>(TENDENCY_FIRST_ROW + 2 * tendency)),
                 nullptr, tendency_heading(tendency));
    add_text(add_line(lines, nullptr, TENDENCY_DIFFERENCE_COLUMN, TENDENCY_NAME_ROW), nullptr, DIFFERENCE_HEADING);
}

void tendencies_lines(screen_lines &lines, const pair_reading &reading)
{
    for (int person = 0; person < 2; ++person)
        add_text(add_line(lines, CONSOLE_YELLOW, TENDENCY_COLUMNS[person], TENDENCY_NAME_ROW), nullptr,
                 shown.tendency_names[person]);
    for (int tendency = 0; tendency < NAME_TENDENCIES; ++tendency) {
        // Rows 6, 8, 10 and 12 are side rows of the grid; the odd rows between are its borders.
        const std::int16_t row = static_cast<std::int16_t>(TENDENCY_FIRST_ROW + 2 * tendency);
        std::int16_t differences[2];
        for (int person = 0; person < 2; ++person) {
            differences[person] = tendency_difference(tendency, reading.numbers[person].letter_counts);
            add_tendency_pieces(add_line(lines, nullptr, TENDENCY_COLUMNS[person], row), tendency,
                                differences[person]);
        }
        // First minus second: 3 and -2 show as 5, and a negative number means the second person's
        // difference is the greater.
        add_number(add_line(lines, nullptr, TENDENCY_DIFFERENCE_COLUMN, row), CONSOLE_YELLOW, "%3ld",
                   differences[0] - differences[1]);
    }
}

void years_titles(screen_lines &lines)
{
    add_title(lines, 32, "【 二人の年表 】");
    for (const column_heading &heading : YEAR_HEADINGS)
        add_text(add_line(lines, nullptr, heading.column, YEAR_HEADING_ROW), nullptr, heading.text);
    add_text(add_line(lines, nullptr, 1, YEAR_LEGEND_ROW), nullptr, YEAR_LEGEND);
}

void years_lines(screen_lines &lines, const pair_reading &reading)
{
    for (int person = 0; person < 2; ++person)
        add_text(add_line(lines, CONSOLE_YELLOW, YEAR_PERSON_COLUMNS[person], YEAR_NAME_ROW), nullptr,
                 shown.year_names[person]);
    for (int year = 0; year < PAIR_YEARS; ++year) {
        const timeline_year &first = reading.years[0].years[year];
        const timeline_year &second = reading.years[1].years[year];
        const bool same = same_age_number(reading, year);
        // The two blanks take the width of the mark, so the columns stay aligned. The casts match
        // %ld, which takes a long whatever the fields' own types.
        std::snprintf(shown.years[year], sizeof shown.years[year], YEAR_ROW_FORMAT, same ? SAME_MARK : "  ",
                      static_cast<long>(today_year) + year, static_cast<long>(first.month),
                      static_cast<long>(first.day), static_cast<long>(first.age),
                      static_cast<long>(first.age_number), static_cast<long>(second.month),
                      static_cast<long>(second.day), static_cast<long>(second.age),
                      static_cast<long>(second.age_number));
        add_text(add_line(lines, same ? CONSOLE_YELLOW : CONSOLE_WHITE, 1,
                          static_cast<std::int16_t>(YEAR_FIRST_ROW + year)),
                 nullptr, shown.years[year]);
    }
}

// The frames: boxes of the reading's kind, the grid of the tendencies,
// the rules of the timeline.
constexpr std::int16_t PERSONS_BORDER_ROWS[] = {3, 7, 9, 11, 15, 17};
constexpr std::int16_t CHARACTER_BORDER_ROWS[] = {3, 5, 9};
// Rows 4 to 19 lie between these borders, room for at most 16 list lines on a page.
constexpr std::int16_t COMPLEMENTS_BORDER_ROWS[] = {3, 20};

constexpr std::int16_t GRID_COLUMN = 5;
constexpr std::int16_t GRID_FIRST_ROW = 3;
constexpr std::int16_t GRID_LAST_ROW = 13;
constexpr const char GRID_BORDER[] = "+----------+------------------------+------------------------+------+";
constexpr const char GRID_SIDE[] = "|          |                        |                        |      |";

constexpr std::int16_t RULE_COLUMN = 1;
// The second rule falls at 5 + 12 = 17, right after the last year, and moves along with
// PAIR_YEARS, whereas YEAR_LEGEND_ROW is fixed and has to be changed by hand.
constexpr std::int16_t YEAR_RULE_ROWS[] = {2, YEAR_FIRST_ROW + PAIR_YEARS};
constexpr const char RULE[] =
    "------------------------------------------------------------------------------";

void draw_boxes(std::span<const std::int16_t> border_rows)
{
    print(CONSOLE_GREEN);
    draw_result_box(border_rows);
}

void draw_grid()
{
    print(CONSOLE_GREEN);
    for (std::int16_t row = GRID_FIRST_ROW; row <= GRID_LAST_ROW; ++row) {
        move_cursor(GRID_COLUMN, row);
        print("%s", row % 2 == 1 ? GRID_BORDER : GRID_SIDE);
    }
}

void draw_rules()
{
    print(CONSOLE_GREEN);
    for (std::int16_t row : YEAR_RULE_ROWS) {
        move_cursor(RULE_COLUMN, row);
        print("%s", RULE);
    }
}

void draw_persons_frame()
{
    draw_boxes(PERSONS_BORDER_ROWS);
}

void draw_character_frame()
{
    draw_boxes(CHARACTER_BORDER_ROWS);
}

void draw_complements_frame()
{
    draw_boxes(COMPLEMENTS_BORDER_ROWS);
}

struct pair_screen {
    const char *name;
    // Must add the screen's title first; draw_pair_frame draws that line before the frame and the
    // others after it.
    void (*titles)(screen_lines &lines);
    void (*lines)(screen_lines &lines, const pair_reading &reading);
    void (*frame)();
};

// The position is the screen number passed to the public functions, so reordering entries changes
// which screen a number selects.
constexpr pair_screen PAIR_SCREEN_TABLE[PAIR_SCREENS] = {
    {"pair_persons", persons_titles, persons_lines, draw_persons_frame},
    {"pair_character", character_titles, character_lines, draw_character_frame},
    {"pair_complements", complements_titles, complements_lines, draw_complements_frame},
    {"pair_tendencies", tendencies_titles, tendencies_lines, draw_grid},
    {"pair_years", years_titles, years_lines, draw_rules},
};

} // namespace

// The arrow part is left out when the sum is itself the compatibility number: 2 and 3 with a sum
// of 5 give "2 + 3 = 5", while 8 and 9 with a sum of 17 and a number of 8 give "8 + 9 = 17 → 8".
void compatibility_working(const pair_reading &reading, char *text, std::size_t size)
{
    const long first = reading.numbers[0].birth_number;
    const long second = reading.numbers[1].birth_number;
    const long sum = reading.pair.birth_sum;
    const long number = reading.pair.compatibility_number;
    if (number == sum)
        std::snprintf(text, size, "%ld + %ld = %ld", first, second, sum);
    else
        std::snprintf(text, size, "%ld + %ld = %ld → %ld", first, second, sum, number);
}

void draw_pair_frame(int screen)
{
    const pair_screen &entry = PAIR_SCREEN_TABLE[screen];
    screen_lines titles{};
    entry.titles(titles);
    // The title, the frame in green, then the headings inside it in white.
    draw_screen_line(titles.lines[0]);
    entry.frame();
    // The frame leaves green selected, and the headings carry no colour of their own. They come
    // after it also because the grid's blank cells would overwrite them.
    print(CONSOLE_WHITE);
    for (int index = 1; index < titles.count; ++index)
        draw_screen_line(titles.lines[index]);
}

// Adds to lines without emptying it, so collect_pair_screen can place the titles ahead.
void pair_screen_lines(int screen, const pair_reading &reading, screen_lines &lines, bool within_box)
{
    // Has to come first, since the line functions add texts from shown.
    prepare_names(reading, within_box);
    PAIR_SCREEN_TABLE[screen].lines(lines, reading);
}

void collect_pair_screen(int screen, const pair_reading &reading, reading_screen_lines &out, bool within_box)
{
    const pair_screen &entry = PAIR_SCREEN_TABLE[screen];
    out.name = entry.name;
    // Empties a structure that may hold an earlier screen, so that the titles start at index 0.
    out.lines.count = 0;
    entry.titles(out.lines);
    // Taken between titles and lines, as the count afterwards no longer tells where the titles
    // end.
    const int title_count = out.lines.count;
    pair_screen_lines(screen, reading, out.lines, within_box);
    finish_screen_lines(out, title_count);
}
