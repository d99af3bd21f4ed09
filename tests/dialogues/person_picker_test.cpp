/*
 * Drives pick_person() and pick_partner() with queued keys and checks the index returned, the
 * bytes written and the person table left behind. A test fills the global person_table, queues its
 * keys with capture_keys() and runs the picker, which reads them until it returns. Helpers such as
 * row_bytes() and page_bytes() rebuild the expected screen from the same live table, so they must
 * be called while the table holds what the picker drew. The picker_test fixture resets the
 * captured streams and the date before each test, but leaves the filling of the table to the test.
 */
#include "dialogues/person_picker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "register/person_table.h"
#include "support/byte_streams.h"
#include "support/capture_stream.h"
#include "support/form_keys.h"

namespace {

// Down and up arrive as the single control bytes 0x0A and 0x0B. Enter is 0x0D, so a line feed in
// the key queue moves the highlight and does not choose.
const std::string DOWN = "\n";
const std::string UP = "\x0b";
const std::string ENTER = "\r";
const std::string ESCAPE = "\033";
const std::string PAGE_DOWN(1, PC_KEY_PAGE_DOWN);
const std::string PAGE_UP(1, PC_KEY_PAGE_UP);
const std::string HOME(1, PC_KEY_HOME);
const std::string END(1, PC_KEY_END);
const std::string DELETE(1, PC_KEY_DELETE);

// Takes the column first and counts both from 0, while the sequence wants the row first and counts
// from 1: at(15, 3) gives "\033[4;16H".
std::string at(int column, int row)
{
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

const std::string BORDER = "+" + std::string(51, '-') + "+";
const std::string SIDE = "|" + std::string(51, ' ') + "|";

// The two rows under the frame cleared, white.
std::string cleared_help_rows()
{
    // Blanks columns 1 to 78 of both rows and leaves the colour white. The key help, the deletion
    // question and the search line all start from these bytes, so that nothing of a longer earlier
    // text remains.
    return "\033[37m" + at(1, 20) + std::string(78, ' ') + at(1, 21) + std::string(78, ' ');
}

// Every key the picker takes, in two rows centred under the frame, the
// keys green, what they do white.
std::string help_bytes()
{
    return cleared_help_rows() + at(2, 20)
        + "\033[32mEnter\033[37m:占う\033[32m  E\033[37m:修正\033[32m  Del/D\033[37m:削除"
          "\033[32m  /\033[37m:検索\033[32m  n\033[37m:次を検索\033[32m  K\033[37m:内訳"
          "\033[32m  T\033[37m:年表\033[32m  Esc\033[37m:戻る"
        + at(13, 21) + "\033[32m↑↓\033[37m:選ぶ\033[32m  PgUp/PgDn\033[37m:ページ"
          "\033[32m  Home/End\033[37m:最初/最後\033[32m  A\033[37m:相性";
}

// The heading, the frame and the key help under it.
std::string frame_bytes()
{
    // The frame has 16 inner rows, 3 to 18, but a page fills only the 15 from row 3 to 17; row 18
    // stays blank above the bottom edge.
    std::string bytes = "\033[37m" + at(30, 0) + "【 誰を占うの？ 】\033[32m" + at(14, 2) + BORDER;
    for (int row = 3; row <= 18; ++row)
        bytes += at(14, row) + SIDE;
    return bytes + at(14, 19) + BORDER + help_bytes();
}

// Person index i is called 姓i 名i, born on (1950 + i)/(i % 12 + 1)/(i % 28 + 1).
void fill_persons(int count)
{
    // Clears all the slots, not just the first count, so nothing of an earlier test remains in the
    // slot past the last person. A test that wants a value there must write it after this call.
    std::memset(&person_table, 0, sizeof person_table);
    for (int index = 0; index < count; ++index) {
        std::snprintf(person_table.family_kanji[index], KANJI_NAME_BYTES, "姓%d", index);
        std::snprintf(person_table.given_kanji[index], KANJI_NAME_BYTES, "名%d", index);
        std::snprintf(person_table.family_romaji[index], ROMAJI_NAME_BYTES, "sei%d", index);
        person_table.birth_year[index] = 1950 + index;
        // The month wraps after 12 and the day after 28, so each date exists whatever the month:
        // person 99 is born on 2049/4/16.
        person_table.birth_month[index] = index % 12 + 1;
        person_table.birth_day[index] = index % 28 + 1;
    }
    // The picker and row_text() take the number of persons from this global, so it has to be set
    // together with the table.
    person_count = static_cast<std::int16_t>(count);
}

// The text of one list row: the person's row, or 51 blanks past the last (the frame's inside).
std::string row_text(int index)
{
    if (index >= person_count)
        return std::string(51, ' ');
    char row[128];
    // The field widths add up to the 51 columns inside the frame: 1+3+1+16+1+16+2+4+1+2+1+2+1.
    // They count bytes, which equal columns here because a kanji has two of both.
    std::snprintf(row, sizeof row, " %3d %-16s %-16s  %4d/%2d/%2d ", index + 1,
                  person_table.family_kanji[index], person_table.given_kanji[index],
                  static_cast<int>(person_table.birth_year[index]),
                  static_cast<int>(person_table.birth_month[index]),
                  static_cast<int>(person_table.birth_day[index]));
    return row;
}

// page_top is the index of the first person on the page and row counts from 0 within it, so
// page_top + row is the person. The colour comes before the cursor address, and a comparison of
// whole outputs depends on that order.
std::string row_bytes(int page_top, int row, bool highlighted)
{
    return (highlighted ? "\033[47m" : "\033[37m") + at(15, 3 + row) + row_text(page_top + row);
}

// The page and the count on the bottom edge, over the border drawn again,
// ending two columns before the frame's right corner.
std::string indicator_bytes(int page_top)
{
    // Rounds up, so a page begun counts as a page: 16 persons give (16 + 14) / 15 = 2 and 100
    // persons give 114 / 15 = 7.
    int pages = (person_count + PICKER_ROWS - 1) / PICKER_ROWS;
    std::string text = " " + std::to_string(page_top / PICKER_ROWS + 1) + "/" + std::to_string(pages)
        + "ページ  " + std::to_string(person_count) + "人 ";
    // The text ends in column 64 whatever its length: " 1/1ページ  1人 " is 16 bytes, so it starts in
    // column 49. The border is drawn again first because a shorter text would leave the start of a
    // longer one standing.
    return "\033[32m" + at(14, 19) + BORDER + "\033[37m" + at(65 - static_cast<int>(text.size()), 19)
        + text;
}

// All 15 rows are written, blank ones too, so that a short page covers the rows of the page before
// it. cursor_row counts within the page and is the one row written with the highlight.
std::string page_bytes(int page_top, int cursor_row)
{
    std::string bytes;
    for (int row = 0; row < PICKER_ROWS; ++row)
        bytes += row_bytes(page_top, row, row == cursor_row);
    return bytes + indicator_bytes(page_top);
}

std::string repeated(const std::string &key, int count)
{
    std::string keys;
    for (int index = 0; index < count; ++index)
        keys += key;
    return keys;
}

// Shared by the plain tests and, through WithParamInterface, by the tables of cases. The person
// table and its count are globals that outlive a test, so each test has to fill them before it
// opens the picker.
class picker_test : public testing::Test {
protected:
    // A day after every birth day that fill_persons gives (up to 2049),
    // which a correction's date must not be after.
    void SetUp() override
    {
        // Drops the output and any keys still queued from the test before, which the exact
        // comparisons and the counts of keys left depend on.
        capture_reset();
        today_year = 2050;
        today_month = 1;
        today_day = 1;
    }
};

TEST_F(picker_test, draws_the_frame_and_the_first_page_with_one_person)
{
    fill_persons(1);
    std::strcpy(person_table.family_kanji[0], "赤馬");
    std::strcpy(person_table.given_kanji[0], "太郎");
    person_table.birth_year[0] = 1969;
    person_table.birth_month[0] = 12;
    person_table.birth_day[0] = 18;
    capture_keys(ENTER);
    EXPECT_EQ(pick_person(), 0);
    // Spelled out without row_text(), so that the row's layout is checked against fixed text. 赤馬
    // is 4 bytes, padded with 12 blanks to 16 and followed by one separating blank, hence 13; 太郎
    // is followed by two, hence 14.
    const std::string row =
        "   1 赤馬" + std::string(13, ' ') + "太郎" + std::string(14, ' ') + "1969/12/18 ";
    std::string expected = "\033[2J" + frame_bytes() + "\033[47m" + at(15, 3) + row;
    for (int r = 1; r < PICKER_ROWS; ++r)
        expected += "\033[37m" + at(15, 3 + r) + std::string(51, ' ');
    expected += "\033[32m" + at(14, 19) + BORDER + "\033[37m" + at(49, 19) + " 1/1ページ  1人 ";
    // On Enter the picker draws the chosen row once more without the highlight before it returns.
    expected += "\033[37m" + at(15, 3) + row;
    EXPECT_PRED_FORMAT2(same_bytes, expected, captured_output());
}

struct pick_case {
    const char *name;
    int persons;
    std::string keys;
    // The person's index from 0, or -1 when Escape leaves the picker.
    int chosen;
    friend void PrintTo(const pick_case &c, std::ostream *os) { *os << c.name; }
};

class pick_cases : public picker_test, public testing::WithParamInterface<pick_case> {};

TEST_P(pick_cases, returns_the_highlighted_person_or_minus_one)
{
    const pick_case &c = GetParam();
    fill_persons(c.persons);
    capture_keys(c.keys);
    EXPECT_EQ(pick_person(), c.chosen);
    // The last key of each case must be the one that ends the picker: a key left over would mean
    // that it returned too early.
    EXPECT_EQ(capture_keys_left(), 0u);
}

// The expected index follows from adding up the moves. Three times down and two pages give 3 + 15
// + 15 = 33; two pages, one down and a page back give 30 + 1 - 15 = 16. Moves stop at the first
// and the last person and do not wrap round: four pages down among 40 persons go 15, 30, 39, 39.
INSTANTIATE_TEST_SUITE_P(
    keys, pick_cases,
    testing::Values(
        pick_case{"one_person_enter", 1, ENTER, 0},
        pick_case{"one_person_down_and_up_do_nothing", 1, DOWN + DOWN + UP + UP + DOWN + ENTER, 0},
        pick_case{"escape", 1, ESCAPE, -1},
        pick_case{"escape_after_moving", 40, repeated(DOWN, 20) + ESCAPE, -1},
        pick_case{"other_keys_change_nothing", 5, DOWN + "x" + " " + "赤" + ENTER, 1},
        pick_case{"fifteen_persons_stop_on_the_last", 15, repeated(DOWN, 20) + ENTER, 14},
        pick_case{"sixteen_persons_reach_the_second_page", 16, repeated(DOWN, 15) + ENTER, 15},
        pick_case{"sixteen_persons_stop_on_the_last", 16, repeated(DOWN, 30) + ENTER, 15},
        pick_case{"up_from_the_second_page", 16, repeated(DOWN, 15) + UP + ENTER, 14},
        pick_case{"up_on_the_first_does_nothing", 16, UP + UP + ENTER, 0},
        pick_case{"hundred_persons_stop_on_the_last", 100, repeated(DOWN, 120) + ENTER, 99},
        pick_case{"hundred_persons_all_the_way_back", 100,
                  repeated(DOWN, 120) + repeated(UP, 120) + ENTER, 0},
        pick_case{"page_down_moves_fifteen", 40, PAGE_DOWN + ENTER, 15},
        pick_case{"page_down_keeps_the_row", 40, repeated(DOWN, 3) + PAGE_DOWN + PAGE_DOWN + ENTER, 33},
        pick_case{"page_down_stops_on_the_last", 40, repeated(PAGE_DOWN, 4) + ENTER, 39},
        pick_case{"page_down_on_the_last_page_goes_to_the_last", 20, repeated(DOWN, 16) + PAGE_DOWN + ENTER, 19},
        // A page ahead would be one past the last person, the first blank row.
        pick_case{"page_down_a_page_before_the_end_goes_to_the_last", 30, repeated(DOWN, 15) + PAGE_DOWN + ENTER, 29},
        pick_case{"page_down_on_a_full_single_page_goes_to_the_last", 15, PAGE_DOWN + ENTER, 14},
        pick_case{"page_up_moves_fifteen", 40, repeated(PAGE_DOWN, 2) + DOWN + PAGE_UP + ENTER, 16},
        pick_case{"page_up_stops_on_the_first", 40, repeated(DOWN, 3) + PAGE_UP + ENTER, 0},
        pick_case{"end_and_home", 100, END + ENTER, 99},
        pick_case{"home_after_end", 100, END + UP + HOME + ENTER, 0},
        pick_case{"paging_keys_with_one_person", 1, PAGE_DOWN + END + PAGE_UP + HOME + ENTER, 0}),
    [](const testing::TestParamInfo<pick_case> &info) { return std::string(info.param.name); });

struct choice_case {
    const char *name;
    std::string keys;
    int chosen;
    // The action that ended the picker. The index alone can't tell a reading from the working, the
    // timeline or the pair, since all of them return the highlighted person.
    key_action choice;
    friend void PrintTo(const choice_case &c, std::ostream *os) { *os << c.name; }
};

class choice_cases : public picker_test, public testing::WithParamInterface<choice_case> {};

// K and T choose the person for the working and the timeline, typed half
// or full width.
TEST_P(choice_cases, choose_what_to_show_of_the_highlighted_person)
{
    const choice_case &c = GetParam();
    fill_persons(5);
    capture_keys(c.keys);
    key_action choice = ACTION_CHOOSE;
    // The second argument receives the action; the calls without arguments elsewhere ask for the
    // index only.
    EXPECT_EQ(pick_person(0, &choice), c.chosen);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(capture_keys_left(), 0u);
}

// K, T and A end the picker by themselves, so their keys carry no Enter; one added there would
// stay queued and fail the count of keys left. Full-width letters that mean nothing are passed
// over whole and do not move the highlight.
INSTANTIATE_TEST_SUITE_P(
    keys, choice_cases,
    testing::Values(choice_case{"enter_reads", DOWN + ENTER, 1, ACTION_CHOOSE},
                    choice_case{"k_the_working", DOWN + "k", 1, ACTION_WORKING},
                    choice_case{"full_width_k_the_working", DOWN + "ｋ", 1, ACTION_WORKING},
                    choice_case{"full_width_capital_k_the_working", "Ｋ", 0, ACTION_WORKING},
                    choice_case{"t_the_timeline", "T", 0, ACTION_TIMELINE},
                    choice_case{"full_width_t_the_timeline", DOWN + DOWN + "ｔ", 2, ACTION_TIMELINE},
                    choice_case{"a_the_pair", DOWN + "a", 1, ACTION_PAIR},
                    choice_case{"full_width_capital_a_the_pair", "Ａ", 0, ACTION_PAIR},
                    choice_case{"other_full_width_letters_do_nothing", "ｘＱ" + DOWN + ENTER, 1, ACTION_CHOOSE}),
    [](const testing::TestParamInfo<choice_case> &info) { return std::string(info.param.name); });

// The screen as the picker opens: cleared, the frame, the first page.
std::string opening_bytes()
{
    return "\033[2J" + frame_bytes() + page_bytes(0, 0);
}

// Each key first draws the highlighted row plain, then the new row highlighted; the other rows,
// the page count and the help are left alone. The keys here go through rows 0, 1, 2, 1, and the
// last plain row comes from Enter.
TEST_F(picker_test, a_move_within_the_page_redraws_two_rows)
{
    fill_persons(5);
    capture_keys(DOWN + DOWN + UP + ENTER);
    EXPECT_EQ(pick_person(), 1);
    EXPECT_PRED_FORMAT2(same_bytes,
                        opening_bytes() + row_bytes(0, 0, false) + row_bytes(0, 1, true)
                            + row_bytes(0, 1, false) + row_bytes(0, 2, true) + row_bytes(0, 2, false)
                            + row_bytes(0, 1, true) + row_bytes(0, 1, false),
                        captured_output());
}

// The picker draws the row plain before it looks at what the key means. A key with no effect
// therefore still costs a plain and a highlighted drawing of the same row, and Escape costs the
// plain one alone.
TEST_F(picker_test, a_key_that_moves_nothing_redraws_the_same_row)
{
    fill_persons(3);
    capture_keys(UP + "x" + ESCAPE);
    EXPECT_EQ(pick_person(), -1);
    EXPECT_PRED_FORMAT2(same_bytes,
                        opening_bytes() + row_bytes(0, 0, false) + row_bytes(0, 0, true)
                            + row_bytes(0, 0, false) + row_bytes(0, 0, true) + row_bytes(0, 0, false),
                        captured_output());
}

TEST_F(picker_test, sixteen_persons_page_down_and_back_up)
{
    fill_persons(16);
    capture_keys(repeated(DOWN, 14));
    // Added behind the 14 keys already queued. Together they go down 15 rows, from person index 0
    // to 15, and up again to 14.
    capture_keys(DOWN + UP + ENTER);
    EXPECT_EQ(pick_person(), 14);
    std::string expected = opening_bytes();
    // The 14 moves from row 0 to row 14, all within the first page, so none of them draws a page.
    for (int row = 0; row < 14; ++row)
        expected += row_bytes(0, row, false) + row_bytes(0, row + 1, true);
    // Down from the last row: the second page, person 16 in its first row
    // and 14 empty rows below.
    expected += row_bytes(0, 14, false) + page_bytes(15, 0) + row_bytes(15, 0, true);
    // Up from there: the first page again, its last row highlighted.
    expected += row_bytes(15, 0, false) + page_bytes(0, 14) + row_bytes(0, 14, true);
    // The plain row that Enter leaves. After a turn of the page the highlighted row was written
    // twice, once within the page and once before the wait for the next key.
    expected += row_bytes(0, 14, false);
    EXPECT_PRED_FORMAT2(same_bytes, expected, captured_output());
    // Checks the helper itself, since the expected bytes above are built with it: the number is
    // right-aligned in four columns, and the index after the last person gives blanks.
    EXPECT_EQ(row_text(15).substr(0, 5), "  16 ");
    EXPECT_EQ(row_text(16), std::string(51, ' '));
}

TEST_F(picker_test, the_last_of_seven_pages_shows_91_to_100_and_five_empty_rows)
{
    fill_persons(100);
    // 90 moves down end on index 90, the first row of the seventh page: six pages of 15 hold the
    // indexes 0 to 89.
    capture_keys(repeated(DOWN, 90) + ENTER);
    EXPECT_EQ(pick_person(), 90);
    std::string last_page;
    for (int row = 0; row < PICKER_ROWS; ++row) {
        last_page += (row == 0 ? "\033[47m" : "\033[37m") + at(15, 3 + row);
        int index = 90 + row;
        if (index < 100) {
            std::string number = std::to_string(index + 1);
            // Builds the date by hand, with a blank before a month or day of one digit. Index 90
            // gives 1950 + 90 = 2040, 90 % 12 + 1 = 7 and 90 % 28 + 1 = 7, so "2040/ 7/ 7".
            std::string date = std::to_string(1950 + index) + "/" + (index % 12 + 1 < 10 ? " " : "")
                + std::to_string(index % 12 + 1) + "/" + (index % 28 + 1 < 10 ? " " : "")
                + std::to_string(index % 28 + 1);
            // 姓90 and 名90 are four bytes each.
            last_page += std::string(4 - number.size(), ' ') + number + " 姓" + std::to_string(index)
                + std::string(12, ' ') + " 名" + std::to_string(index) + std::string(12, ' ')
                + "  " + date + " ";
        } else {
            last_page += std::string(51, ' ');
        }
    }
    // The plain drawing of row 14 of the sixth page, which starts at index 75, must stand directly
    // before the new page. This ties the match to the turn of the page.
    EXPECT_NE(captured_output().find(row_bytes(75, 14, false) + last_page), std::string::npos);
}

TEST_F(picker_test, enter_and_escape_leave_no_highlight)
{
    for (const std::string &key : {ENTER, ESCAPE}) {
        fill_persons(20);
        capture_reset();
        // 17 moves down reach index 17, which is row 2 of the page that starts at index 15.
        capture_keys(repeated(DOWN, 17) + key);
        pick_person();
        const std::string &output = captured_output();
        std::string tail = row_bytes(15, 2, false);
        ASSERT_GE(output.size(), tail.size());
        EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
        // The last highlight colour in the output must be the one that begins the last highlighted
        // drawing of this row, so nothing was highlighted after it.
        EXPECT_EQ(output.rfind("\033[47m"), output.rfind(row_bytes(15, 2, true)));
    }
}

// A name of 15 bytes fills its column but one blank; a longer date stops
// at the frame's inner edge, the 51st column of the row.
TEST_F(picker_test, long_values_keep_their_columns_and_stop_at_the_frame)
{
    fill_persons(1);
    // Seven kanji and one ASCII letter make 15 bytes, so the column of 16 keeps one blank before
    // the separator.
    std::strcpy(person_table.family_kanji[0], "赤馬赤馬赤馬赤A");
    std::strcpy(person_table.given_kanji[0], "");
    person_table.birth_year[0] = 12345;
    person_table.birth_month[0] = 123;
    person_table.birth_day[0] = -5;
    capture_keys(ENTER);
    pick_person();
    // The 20 blanks are one left of the family name's column, one separator, 16 of the empty given
    // name and two before the date. That makes 40 bytes before the date and leaves 11 for it, so
    // "12345/123/-5" loses its 5.
    std::string row = "   1 赤馬赤馬赤馬赤A" + std::string(20, ' ') + "12345/123/-";
    EXPECT_EQ(row.size(), 51u);
    // The colour of the next row must follow at once, which shows that no byte of the cut date was
    // written beyond the row.
    EXPECT_NE(captured_output().find(at(15, 3) + row + "\033[37m"), std::string::npos);
}

// The persons of the table, as the numbers that fill_persons gave them.
std::vector<int> persons_left()
{
    // Persons are told apart by the number in their name, not by their slot, so the result also
    // shows the order after a deletion. The offset of 2 skips the two bytes of 姓.
    std::vector<int> left;
    for (int slot = 0; slot < person_count; ++slot)
        left.push_back(std::atoi(person_table.family_kanji[slot] + 2));
    return left;
}

std::vector<int> all_but(int persons, int deleted)
{
    std::vector<int> left;
    for (int index = 0; index < persons; ++index)
        if (index != deleted)
            left.push_back(index);
    return left;
}

struct delete_case {
    const char *name;
    int persons;
    std::string keys;
    int chosen;
    // The numbers of the persons who must remain, in table order.
    std::vector<int> left;
    bool changed;
    friend void PrintTo(const delete_case &c, std::ostream *os) { *os << c.name; }
};

class delete_cases : public picker_test, public testing::WithParamInterface<delete_case> {};

TEST_P(delete_cases, remove_the_person_on_y_and_keep_the_picker_open)
{
    const delete_case &c = GetParam();
    fill_persons(c.persons);
    // Taken after the table is filled, together with the reset of the counter, so that
    // table_has_changes() below answers for the keys of the case and not for the filling.
    remember_table_as_saved();  // the persons as loaded
    person_table_changes = 0;
    capture_keys(c.keys);
    EXPECT_EQ(pick_person(), c.chosen);
    EXPECT_EQ(capture_keys_left(), 0u);
    EXPECT_EQ(persons_left(), c.left);
    EXPECT_EQ(table_has_changes(), c.changed);
}

// After a deletion the highlight keeps its index, which now holds the next person, or moves up
// when the last one went: index 4 of 5 becomes 3, and index 15 of 16 becomes 14 on the page
// before. Deleting the only person ends the picker with -1, so that case has no closing key. In
// the case "twice", person 0 goes first, then index 1 of those left, which is person 2.
INSTANTIATE_TEST_SUITE_P(
    keys, delete_cases,
    testing::Values(
        delete_case{"the_first", 5, "DY" + ENTER, 0, {1, 2, 3, 4}, true},
        delete_case{"a_middle_one_with_the_delete_key", 5, DOWN + DOWN + DELETE + "y" + ENTER, 2, {0, 1, 3, 4}, true},
        delete_case{"the_last_moves_the_highlight_up", 5, END + "dY" + ENTER, 3, {0, 1, 2, 3}, true},
        delete_case{"n_keeps_everyone", 5, DOWN + "DN" + ENTER, 1, {0, 1, 2, 3, 4}, false},
        delete_case{"escape_at_the_question_keeps_everyone", 5, "D" + ESCAPE + ENTER, 0, {0, 1, 2, 3, 4}, false},
        delete_case{"other_keys_at_the_question_are_passed_over", 5, "Dx" + DOWN + ENTER + "Y" + ENTER, 0,
                    {1, 2, 3, 4}, true},
        delete_case{"the_only_one_on_the_second_page", 16, END + "DY" + ENTER, 14, all_but(16, 15), true},
        delete_case{"the_only_person_leaves_the_picker", 1, "DY", -1, {}, true},
        delete_case{"twice", 5, "DY" + DOWN + "DY" + ENTER, 1, {1, 3, 4}, true},
        delete_case{"from_a_full_table", 100, repeated(DOWN, 50) + "DY" + ENTER, 50, all_but(100, 50), true},
        delete_case{"full_width_upper_d_and_y", 5, "ＤＹ" + ENTER, 0, {1, 2, 3, 4}, true},
        delete_case{"full_width_lower_d_and_y", 5, DOWN + "ｄｙ" + ENTER, 1, {0, 2, 3, 4}, true},
        delete_case{"full_width_n_keeps_everyone", 5, "ｄｎ" + ENTER, 0, {0, 1, 2, 3, 4}, false}),
    [](const testing::TestParamInfo<delete_case> &info) { return std::string(info.param.name); });

TEST_F(picker_test, a_deletion_asks_on_the_help_line_then_shows_the_page_and_the_help_again)
{
    fill_persons(3);
    const std::string help = help_bytes();
    const std::string question = cleared_help_rows() + at(22, 20) + "この人（姓0 名0）を削除しますか？(Y/N):";
    // The highlight stays on the person asked about.
    std::string expected = "\033[2J" + frame_bytes() + page_bytes(0, 0) + row_bytes(0, 0, false)
        + row_bytes(0, 0, true) + question;
    // D and Y act on the first person; the picker stays open with the two left until Escape.
    capture_keys("DY" + ESCAPE);
    pick_person();
    // The page of the two left, then the help again.
    expected += page_bytes(0, 0) + help + row_bytes(0, 0, true) + row_bytes(0, 0, false);
    EXPECT_PRED_FORMAT2(same_bytes, expected, captured_output());
}

// The question names the person asked about; long names move it left, so
// that it ends before the last column.
struct delete_question_case {
    const char *name;
    const char *family;
    const char *given;
    std::string question;  // with its place
    friend void PrintTo(const delete_question_case &c, std::ostream *os) { *os << c.name; }
};

// The longest names, 15 bytes each, make a question of 63 columns: 8 before the names, 31 for them
// and the blank between, 24 after. Starting in column 16 it ends in column 78. Shorter questions
// start in column 22. A missing given name takes its blank with it, and with no name at all the
// brackets go too.
const delete_question_case DELETE_QUESTION_CASES[] = {
    {"both_names", "赤馬", "太郎", at(22, 20) + "この人（赤馬 太郎）を削除しますか？(Y/N):"},
    {"the_longest_names", "長谷川長谷川長ｱ", "長谷川長谷川長ｲ",
     at(16, 20) + "この人（長谷川長谷川長ｱ 長谷川長谷川長ｲ）を削除しますか？(Y/N):"},
    {"no_given_name", "赤馬", "", at(22, 20) + "この人（赤馬）を削除しますか？(Y/N):"},
    {"no_name_at_all", "", "", at(22, 20) + "この人を削除しますか？(Y/N):"},
    {"a_control_byte_shown_as_text", "赤\033馬", "太郎", at(22, 20) + "この人（赤?馬 太郎）を削除しますか？(Y/N):"},
};

class delete_question : public picker_test, public testing::WithParamInterface<delete_question_case> {};

TEST_P(delete_question, names_the_person_on_the_help_line)
{
    fill_persons(2);
    std::strcpy(person_table.family_kanji[0], GetParam().family);
    std::strcpy(person_table.given_kanji[0], GetParam().given);
    capture_keys("DN" + ESCAPE);
    pick_person();
    // The cleared rows must come directly before the question, so that no key help shows beside
    // it.
    const std::string question = cleared_help_rows() + GetParam().question;
    EXPECT_NE(captured_output().find(question), std::string::npos);
    EXPECT_EQ(person_count, 2);
}

INSTANTIATE_TEST_SUITE_P(names, delete_question, testing::ValuesIn(DELETE_QUESTION_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The slot past the table keeps a declined registration's values as the
// next registration's defaults; a deletion moves them up with the rest.
TEST_F(picker_test, a_deletion_moves_the_registration_defaults_up_too)
{
    fill_persons(3);
    // Slot 3 is the one just past the three persons. Removing index 1 moves person 2 to slot 1 and
    // this slot to 2, which is again the slot just past the last.
    std::strcpy(person_table.family_kanji[3], "仮名");
    person_table.birth_year[3] = 2001;
    capture_keys(DOWN + "DY" + ESCAPE);
    pick_person();
    ASSERT_EQ(person_count, 2);
    EXPECT_STREQ(person_table.family_kanji[2], "仮名");
    EXPECT_EQ(person_table.birth_year[2], 2001);

    // A full table has no slot behind it to move up. The slot that the deletion frees must
    // therefore be emptied, or the deleted person's values would remain in it.
    fill_persons(100);
    capture_keys(END + "DY" + ESCAPE);
    pick_person();
    ASSERT_EQ(person_count, 99);
    EXPECT_STREQ(person_table.family_kanji[98], "姓98");
    EXPECT_STREQ(person_table.family_kanji[99], "");
    EXPECT_EQ(person_table.birth_year[99], 0);
}

// The form of an edit with the year typed anew, every other field kept.
const std::string NEW_YEAR = form_keys({{FIELD_BIRTH_YEAR, "2000"}});

struct edit_case {
    const char *name;
    int persons;
    std::string keys;  // to the person and E
    // The index of the person edited, which is also the index the closing Enter must return, since
    // an edit does not move the highlight.
    int edited;
    std::string form;  // the replies and the answer
    bool replaced;
    friend void PrintTo(const edit_case &c, std::ostream *os) { *os << c.name; }
};

class edit_cases : public picker_test, public testing::WithParamInterface<edit_case> {};

// Every field but the year left empty: on Y only the year changes; on N or
// Escape nothing does. Either way the picker stays open on the same person.
TEST_P(edit_cases, replace_the_person_on_y_and_keep_the_picker_open)
{
    const edit_case &c = GetParam();
    fill_persons(c.persons);
    // Puts a value in the slot just past the last person, which an edit must leave alone. A case
    // can therefore have 99 persons at most; the table of a hundred has its own test.
    std::strcpy(person_table.family_kanji[c.persons], "仮名");
    remember_table_as_saved();  // the persons as loaded
    person_table_changes = 0;
    // Copied after the slot past the end is filled, so that it is part of the comparison too.
    const person_slots before = person_table;
    capture_keys(c.keys + c.form + ENTER);
    EXPECT_EQ(pick_person(), c.edited);
    EXPECT_EQ(capture_keys_left(), 0u);
    EXPECT_EQ(person_count, c.persons);
    EXPECT_EQ(table_has_changes(), c.replaced);
    person_slots expected = before;
    // The one field that may differ: the form keeps the old value of each field left empty.
    if (c.replaced)
        expected.birth_year[c.edited] = 2000;
    // Compares the whole table byte for byte, so a change to another person, to another field or
    // to the slot past the end fails the case as well.
    EXPECT_EQ(std::memcmp(&person_table, &expected, sizeof expected), 0);
    // The picker drawn again whole, the same person highlighted.
    int page_top = c.edited / PICKER_ROWS * PICKER_ROWS;
    // This is the full drawing, not the two rows of a move. It can't be mistaken for the opening,
    // which does not start with "\033[>5h". page_bytes() reads the table after the edit, so the
    // row must already show the new year.
    std::string redrawn = "\033[>5h\033[2J" + frame_bytes()
        + page_bytes(page_top, c.edited - page_top) + row_bytes(page_top, c.edited - page_top, true);
    EXPECT_NE(captured_output().find(redrawn), std::string::npos);
}

// The cases refuse at different points: "no" fills in the whole form and declines at the end,
// while Escape leaves it midway with a new year already typed. Index 19 checks the page sum as
// well: 19 / 15 * 15 = 15, so row 4.
INSTANTIATE_TEST_SUITE_P(
    keys, edit_cases,
    testing::Values(
        edit_case{"yes", 3, DOWN + "E", 1, NEW_YEAR + "Y", true},
        edit_case{"lower_case_e_and_y", 3, "e", 0, NEW_YEAR + "y", true},
        edit_case{"no", 3, DOWN + "E", 1, NEW_YEAR + "N", false},
        edit_case{"escape_in_the_form", 3, DOWN + "E", 1,
                  form_keys({{FIELD_BIRTH_YEAR, "2000"}}, FIELD_BIRTH_YEAR + 1) + ESCAPE, false},
        edit_case{"in_a_table_of_99", 99, END + "E", 98, NEW_YEAR + "Y", true},
        edit_case{"on_the_second_page", 20, END + "E", 19, NEW_YEAR + "Y",
                  true}),
    [](const testing::TestParamInfo<edit_case> &info) { return std::string(info.param.name); });

// A full table has no free slot: the form works on a copy all the same.
TEST_F(picker_test, edit_in_a_table_of_a_hundred)
{
    fill_persons(100);
    // Only the family name is typed anew; the other replies keep what was there, which the given
    // name below confirms. Person 98 is checked as the neighbour that must stay untouched.
    capture_keys(END + "E" + form_keys({{FIELD_FAMILY_KANJI, "新"}}) + "Y" + ENTER);
    EXPECT_EQ(pick_person(), 99);
    EXPECT_EQ(person_count, 100);
    EXPECT_STREQ(person_table.family_kanji[99], "新");
    EXPECT_STREQ(person_table.given_kanji[99], "名99");
    EXPECT_STREQ(person_table.family_kanji[98], "姓98");
}

} // namespace

namespace {

const std::string BACKSPACE = "\x7f";

struct search_case {
    const char *name;
    int persons;
    std::string keys;
    int chosen;
    friend void PrintTo(const search_case &c, std::ostream *os) { *os << c.name; }
};

class search_cases : public picker_test, public testing::WithParamInterface<search_case> {};

// Person i is 姓i 名i, sei<i> in romaji.
TEST_P(search_cases, move_the_highlight_to_the_person_searched_for)
{
    const search_case &c = GetParam();
    fill_persons(c.persons);
    // The Enter within a case's keys closes the search line; the one added here chooses the person
    // the highlight then stands on.
    capture_keys(c.keys + ENTER);
    EXPECT_EQ(pick_person(), c.chosen);
    EXPECT_EQ(capture_keys_left(), 0u);
}

// "sei1" is the start of persons 1 and 10 to 19, so a search from person 2 finds 10, and n among
// 12 persons goes 1, 10, 11, 1. Erasing searches again from where the line opened: "sei15" cut to
// "sei1" gives 10 when opened on person 2. Six erasures of a text of five characters leave an
// empty line that is still open; its Enter closes it.
INSTANTIATE_TEST_SUITE_P(
    keys, search_cases,
    testing::Values(
        search_case{"a_start_that_all_share_stays", 20, "/se" + ENTER, 0},
        search_case{"each_key_narrows", 20, "/sei1" + ENTER, 1},
        search_case{"narrowed_onto_the_next_page", 20, "/sei15" + ENTER, 15},
        search_case{"in_kanji", 20, "/姓12" + ENTER, 12},
        search_case{"in_kana_for_the_romaji", 20, "/せい13" + ENTER, 13},
        search_case{"from_the_highlighted_on", 20, DOWN + DOWN + "/sei1" + ENTER, 10},
        search_case{"round_past_the_last", 20, END + "/sei0" + ENTER, 0},
        search_case{"n_goes_to_the_next_match", 20, "/sei1" + ENTER + "n", 10},
        search_case{"n_again", 20, "/sei1" + ENTER + "nn", 11},
        search_case{"n_round_past_the_last", 12, "/sei1" + ENTER + "nnn", 1},
        search_case{"n_with_no_search_does_nothing", 20, DOWN + "n", 1},
        search_case{"escape_puts_the_highlight_back", 20, DOWN + DOWN + "/sei15" + ESCAPE, 2},
        search_case{"escape_leaves_no_search_for_n", 20, "/sei15" + ESCAPE + "n", 0},
        search_case{"no_match_keeps_the_highlight", 20, "/sei15x" + ENTER, 15},
        search_case{"backspace_searches_the_shorter_text_anew", 20, "/sei15" + BACKSPACE + ENTER, 1},
        search_case{"backspace_from_where_the_line_opened", 20, DOWN + DOWN + "/sei15" + BACKSPACE + ENTER, 10},
        search_case{"backspace_to_nothing_goes_back", 20, DOWN + "/sei15" + repeated(BACKSPACE, 6) + ENTER, 1},
        search_case{"backspace_takes_a_whole_kanji", 20, "/姓12" + BACKSPACE + BACKSPACE + "3" + ENTER, 3},
        search_case{"other_keys_are_passed_over", 20, "/sei" + DOWN + PAGE_DOWN + "7" + ENTER, 7},
        // A Japanese input method left on types the keys full width.
        search_case{"full_width_solidus_opens_the_search", 20, "／sei1" + ENTER, 1},
        search_case{"full_width_text", 20, "／ｓｅｉ１" + ENTER, 1},
        search_case{"full_width_n_goes_to_the_next_match", 20, "/sei1" + ENTER + "ｎ", 10}),
    [](const testing::TestParamInfo<search_case> &info) { return std::string(info.param.name); });

// Persons whose romaji share a start only in kana: the romaji of し, ち,
// き, じ is no start of that of しょ, ちゃ, きょ, じゅ. Numbered from 1 as the
// picker shows them.
void fill_kana_persons()
{
    struct kana_person {
        const char *family_kanji;
        const char *given_kanji;
        const char *family_romaji;
        const char *given_romaji;
    };
    // The kana cases below name persons by their place in this list, so a new entry belongs at the
    // end and must not start like a text searched for there.
    static const kana_person PERSONS[] = {
        {"赤馬", "太郎", "akauma", "tarou"},   // 1
        {"茶屋", "一", "chaya", "hajime"},     // 2 ちゃ
        {"千尋", "愛", "chihiro", "ai"},       // 3 ち
        {"茶木", "花", "chaki", "hana"},       // 4 ちゃ
        {"上田", "京子", "ueda", "kyouko"},    // 5 きょ
        {"森", "清", "mori", "kiyoshi"},       // 6 き
        {"岡", "恭平", "oka", "kyouhei"},      // 7 きょ
        {"原", "純子", "hara", "junko"},       // 8 じゅ
        {"渡邉", "翔", "watanabe", "shou"},    // 9 しょ
        {"谷", "次郎", "tani", "jirou"},       // 10 じ
        {"野口", "淳", "noguchi", "jun"},      // 11 じゅ
        {"田中", "奈緒", "tanaka", "nao"},     // 12
        {"森田", "彩", "morita", "aya"},       // 13
        {"広田", "静", "hirota", "shizuka"},   // 14 し
        {"櫻井", "翔太", "sakurai", "shouta"}, // 15 しょ
        {"上野", "恵美", "ueno", "emi"},       // 16
    };
    std::memset(&person_table, 0, sizeof person_table);
    int index = 0;
    for (const kana_person &person : PERSONS) {
        std::strcpy(person_table.family_kanji[index], person.family_kanji);
        std::strcpy(person_table.given_kanji[index], person.given_kanji);
        std::strcpy(person_table.family_romaji[index], person.family_romaji);
        std::strcpy(person_table.given_romaji[index], person.given_romaji);
        // The searches do not go by the birth day, so one date serves them all.
        person_table.birth_year[index] = 1990;
        person_table.birth_month[index] = 1;
        person_table.birth_day[index] = 1;
        ++index;
    }
    person_count = static_cast<std::int16_t>(index);
}

struct kana_search_case {
    const char *name;
    std::string keys;  // after the picker opens on person 1
    int person;        // the one highlighted then, as the picker numbers them
    friend void PrintTo(const kana_search_case &c, std::ostream *os) { *os << c.name; }
};

class kana_search_cases : public picker_test, public testing::WithParamInterface<kana_search_case> {};

// Each key searches with the whole text from where the line opened: a text
// typed key by key lands where the text sent at once does.
TEST_P(kana_search_cases, lands_where_the_whole_text_does)
{
    const kana_search_case &c = GetParam();
    fill_kana_persons();
    capture_keys(c.keys + ENTER);
    // Turns the index into the number on the screen. A picker left without a choice would give 0,
    // which no case expects.
    EXPECT_EQ(pick_person() + 1, c.person);
    EXPECT_EQ(capture_keys_left(), 0u);
}

// し finds 14 (shizuka), then しょ finds 9 (shou). Going on from 14 would have found 15 (shouta)
// instead, so this shows that each key searches from where the line opened. し must not stop at 9,
// whose romaji starts with "sh" but not "shi". Family and given names both count: ち finds the
// family name chihiro, き the given name kiyoshi.
INSTANTIATE_TEST_SUITE_P(
    keys, kana_search_cases,
    testing::Values(kana_search_case{"sho_in_romaji", "/sho" + ENTER, 9},
                    kana_search_case{"sho_in_full_width_romaji", "/ｓｈｏ" + ENTER, 9},
                    kana_search_case{"shi_in_hiragana", "/し" + ENTER, 14},
                    kana_search_case{"sho_in_hiragana", "/しょ" + ENTER, 9},
                    kana_search_case{"shou_in_hiragana", "/しょう" + ENTER, 9},
                    kana_search_case{"shou_in_katakana", "/ショウ" + ENTER, 9},
                    kana_search_case{"shou_in_half_width_katakana", "/ｼｮｳ" + ENTER, 9},
                    kana_search_case{"shouta_in_hiragana", "/しょうた" + ENTER, 15},
                    kana_search_case{"chi_in_hiragana", "/ち" + ENTER, 3},
                    kana_search_case{"cha_in_hiragana", "/ちゃ" + ENTER, 2},
                    kana_search_case{"chaki_in_katakana", "/チャキ" + ENTER, 4},
                    kana_search_case{"ki_in_hiragana", "/き" + ENTER, 6},
                    kana_search_case{"kyo_in_hiragana", "/きょ" + ENTER, 5},
                    kana_search_case{"kyouhei_in_hiragana", "/きょうへ" + ENTER, 7},
                    kana_search_case{"ji_in_hiragana", "/じ" + ENTER, 10},
                    kana_search_case{"ju_in_hiragana", "/じゅ" + ENTER, 8},
                    kana_search_case{"ju_in_half_width_katakana", "/ｼﾞｭ" + ENTER, 8},
                    kana_search_case{"jun_alone_is_the_given_name", "/じゅん" + ENTER, 8},
                    kana_search_case{"from_the_person_highlighted", DOWN + DOWN + "/しょ" + ENTER, 9},
                    kana_search_case{"from_past_the_first_match", repeated(DOWN, 9) + "/しょ" + ENTER, 15},
                    kana_search_case{"n_after_the_whole_text", "/しょ" + ENTER + "n", 15},
                    kana_search_case{"n_round_again", "/しょ" + ENTER + "nn", 9},
                    kana_search_case{"erased_back_to_the_short_kana", "/しょ" + BACKSPACE + ENTER, 14},
                    kana_search_case{"no_match_stays_on_the_last_found", "/しょ" + BACKSPACE + "ゃ" + ENTER, 14}),
    [](const testing::TestParamInfo<kana_search_case> &info) { return std::string(info.param.name); });

// The search line in the key help's rows: the label green, the text yellow,
// the word for no match white; the keys help under it; the key help again
// once it closes.
TEST_F(picker_test, the_search_line_shows_the_text_and_no_match)
{
    fill_persons(3);
    // The first Escape closes the search line and the second leaves the picker. One operand has to
    // be a std::string, since two literals can't be joined with a plus sign.
    capture_keys("/" + std::string("x") + ESCAPE + ESCAPE);
    EXPECT_EQ(pick_person(), -1);
    // The two keys take 24 columns, so starting in column 28 centres them on a row of 80.
    const std::string keys_of_the_line =
        at(28, 21) + "\033[32mEnter\033[37m:決める\033[32m  Esc\033[37m:やめる";
    // In order: the slash redraws the highlighted row and opens an empty line; x writes the whole
    // line anew with the word for no match; the first Escape puts back the highlight and the key
    // help; the last two rows belong to the wait after it and to the second Escape.
    const std::string expected = opening_bytes() + row_bytes(0, 0, false) + row_bytes(0, 0, true)
        + cleared_help_rows() + "\033[32m" + at(14, 20) + "検索:\033[33m" + keys_of_the_line
        + cleared_help_rows() + "\033[32m" + at(14, 20) + "検索:\033[33mx\033[37m  見つかりません"
        + keys_of_the_line + row_bytes(0, 0, false) + row_bytes(0, 0, true) + help_bytes()
        + row_bytes(0, 0, true) + row_bytes(0, 0, false);
    EXPECT_PRED_FORMAT2(same_bytes, expected, captured_output());
}

// The second person's picker: its own heading, the first person marked
// (yellow, a star in its first blank) and the highlight on the next; the
// keys that would change the table do nothing there.
TEST_F(picker_test, the_partner_picker_marks_the_first_person_and_neither_edits_nor_deletes)
{
    fill_persons(3);
    // The letters and Delete would edit, delete or choose in the reading's picker. Here they must
    // all be passed over, so that the Enter takes the person highlighted at the opening.
    capture_keys("EDdKTa" + DELETE + ENTER);
    EXPECT_EQ(pick_partner(1), 2);
    EXPECT_EQ(capture_keys_left(), 0u);
    EXPECT_EQ(person_count, 3);
    const std::string out = captured_output();
    EXPECT_NE(out.find("\033[37m" + at(27, 0) + "【 誰との相性を見るの？ 】"), std::string::npos);
    std::string marked = row_text(1);
    // The star replaces the leading blank of the row, so the row keeps its 51 columns.
    marked[0] = '*';
    // The marked row gets white first like any other row, and yellow only after the cursor
    // address.
    EXPECT_NE(out.find("\033[37m" + at(15, 4) + "\033[33m" + marked), std::string::npos);
    EXPECT_NE(out.find("\033[47m" + at(15, 5) + row_text(2)), std::string::npos);
    EXPECT_NE(out.find("\033[32mEnter\033[37m:相性を見る"), std::string::npos);
    EXPECT_EQ(out.find(":修正"), std::string::npos);
    EXPECT_EQ(out.find(":削除"), std::string::npos);
    // The reading's picker after it marks no one.
    capture_reset();
    capture_keys(ESCAPE);
    // The mark must not outlive pick_partner(): person 1 is passed here as well, yet no star may
    // appear.
    EXPECT_EQ(pick_person(1), -1);
    EXPECT_EQ(captured_output().find("*"), std::string::npos);
    EXPECT_NE(captured_output().find("【 誰を占うの？ 】"), std::string::npos);
}

struct partner_case {
    const char *name;
    // The index of the person already chosen, which the partner picker marks.
    int first;
    std::string keys;
    int chosen;
    friend void PrintTo(const partner_case &c, std::ostream *os) { *os << c.name; }
};

class partner_cases : public picker_test, public testing::WithParamInterface<partner_case> {};

TEST_P(partner_cases, returns_the_second_person_or_minus_one)
{
    fill_persons(3);
    capture_keys(GetParam().keys);
    EXPECT_EQ(pick_partner(static_cast<std::int16_t>(GetParam().first)), GetParam().chosen);
    EXPECT_EQ(capture_keys_left(), 0u);
}

// The highlight opens on the person after the first, or on the one before when the first is the
// last of the table: 2 of three opens on 1. From first = 1 it opens on 2, and two moves up pass
// the marked row and reach 0. The search case closes its line with its own "\r" before the Enter
// that chooses.
INSTANTIATE_TEST_SUITE_P(
    keys, partner_cases,
    testing::Values(partner_case{"enter_takes_the_next_person", 0, ENTER, 1},
                    partner_case{"after_the_last_the_one_before", 2, ENTER, 1},
                    partner_case{"the_cursor_moves_as_in_the_picker", 0, DOWN + ENTER, 2},
                    partner_case{"the_first_person_may_be_chosen", 1, UP + UP + ENTER, 0},
                    partner_case{"escape_goes_back", 0, "k" + ESCAPE, -1},
                    partner_case{"search_finds_a_person", 0, "/sei2\r" + ENTER, 2}),
    [](const testing::TestParamInfo<partner_case> &info) { return std::string(info.param.name); });

} // namespace
