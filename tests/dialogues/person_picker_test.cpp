#include "dialogues/person_picker.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "register/person_table.h"
#include "support/capture_stream.h"

namespace {

const std::string DOWN = "\n";
const std::string UP = "\x0b";
const std::string ENTER = "\r";
const std::string ESCAPE = "\033";

std::string at(int column, int row)
{
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

const std::string BORDER = "+" + std::string(51, '-') + "+";
const std::string SIDE = "|" + std::string(51, ' ') + "|";

std::string frame_bytes()
{
    std::string bytes = "\033[37m" + at(30, 0) + "【 誰を占うの？ 】\033[32m" + at(14, 2) + BORDER;
    for (int row = 3; row <= 18; ++row)
        bytes += at(14, row) + SIDE;
    return bytes + at(14, 19) + BORDER;
}

// Person index i is called 姓i 名i, born on (1950 + i)/(i % 12 + 1)/(i % 28 + 1).
void fill_persons(int count)
{
    std::memset(&person_table, 0, sizeof person_table);
    for (int index = 0; index < count; ++index) {
        std::snprintf(person_table.family_kanji[index], KANJI_NAME_BYTES, "姓%d", index);
        std::snprintf(person_table.given_kanji[index], KANJI_NAME_BYTES, "名%d", index);
        std::snprintf(person_table.family_romaji[index], ROMAJI_NAME_BYTES, "sei%d", index);
        person_table.birth_year[index] = 1950 + index;
        person_table.birth_month[index] = index % 12 + 1;
        person_table.birth_day[index] = index % 28 + 1;
    }
    person_count = static_cast<std::int16_t>(count);
}

// The text of one list row: the person's row, or 50 blanks past the last.
std::string row_text(int index)
{
    if (index >= person_count)
        return std::string(50, ' ');
    char row[128];
    std::snprintf(row, sizeof row, " %3d %-16s %-16s  %4d/%2d/%2d ", index + 1,
                  person_table.family_kanji[index], person_table.given_kanji[index],
                  static_cast<int>(person_table.birth_year[index]),
                  static_cast<int>(person_table.birth_month[index]),
                  static_cast<int>(person_table.birth_day[index]));
    return row;
}

std::string row_bytes(int page_top, int row, bool highlighted)
{
    return (highlighted ? "\033[47m" : "\033[37m") + at(15, 3 + row) + row_text(page_top + row);
}

std::string page_bytes(int page_top, int cursor_row)
{
    std::string bytes;
    for (int row = 0; row < PICKER_ROWS; ++row)
        bytes += row_bytes(page_top, row, row == cursor_row);
    return bytes;
}

std::string repeated(const std::string &key, int count)
{
    std::string keys;
    for (int index = 0; index < count; ++index)
        keys += key;
    return keys;
}

class picker_test : public testing::Test {
protected:
    void SetUp() override { capture_reset(); }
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
    const std::string row =
        "   1 赤馬" + std::string(13, ' ') + "太郎" + std::string(14, ' ') + "1969/12/18 ";
    std::string expected = "\033[2J" + frame_bytes() + "\033[47m" + at(15, 3) + row;
    for (int r = 1; r < PICKER_ROWS; ++r)
        expected += "\033[37m" + at(15, 3 + r) + std::string(50, ' ');
    expected += "\033[37m" + at(15, 3) + row;
    EXPECT_EQ(captured_output(), expected);
}

struct pick_case {
    const char *name;
    int persons;
    std::string keys;
    int chosen;
};

class pick_cases : public picker_test, public testing::WithParamInterface<pick_case> {};

TEST_P(pick_cases, returns_the_highlighted_person_or_minus_one)
{
    const pick_case &c = GetParam();
    fill_persons(c.persons);
    capture_keys(c.keys);
    EXPECT_EQ(pick_person(), c.chosen);
    EXPECT_EQ(capture_keys_left(), 0u);
}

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
                  repeated(DOWN, 120) + repeated(UP, 120) + ENTER, 0}),
    [](const testing::TestParamInfo<pick_case> &info) { return std::string(info.param.name); });

// The screen as the picker opens: cleared, the frame, the first page.
std::string opening_bytes()
{
    return "\033[2J" + frame_bytes() + page_bytes(0, 0);
}

TEST_F(picker_test, a_move_within_the_page_redraws_two_rows)
{
    fill_persons(5);
    capture_keys(DOWN + DOWN + UP + ENTER);
    EXPECT_EQ(pick_person(), 1);
    EXPECT_EQ(captured_output(),
              opening_bytes() + row_bytes(0, 0, false) + row_bytes(0, 1, true)
                  + row_bytes(0, 1, false) + row_bytes(0, 2, true) + row_bytes(0, 2, false)
                  + row_bytes(0, 1, true) + row_bytes(0, 1, false));
}

TEST_F(picker_test, a_key_that_moves_nothing_redraws_the_same_row)
{
    fill_persons(3);
    capture_keys(UP + "x" + ESCAPE);
    EXPECT_EQ(pick_person(), -1);
    EXPECT_EQ(captured_output(),
              opening_bytes() + row_bytes(0, 0, false) + row_bytes(0, 0, true)
                  + row_bytes(0, 0, false) + row_bytes(0, 0, true) + row_bytes(0, 0, false));
}

TEST_F(picker_test, sixteen_persons_page_down_and_back_up)
{
    fill_persons(16);
    capture_keys(repeated(DOWN, 14));
    capture_keys(DOWN + UP + ENTER);
    EXPECT_EQ(pick_person(), 14);
    std::string expected = opening_bytes();
    for (int row = 0; row < 14; ++row)
        expected += row_bytes(0, row, false) + row_bytes(0, row + 1, true);
    // Down from the last row: the second page, person 16 in its first row
    // and 14 empty rows below.
    expected += row_bytes(0, 14, false) + page_bytes(15, 0) + row_bytes(15, 0, true);
    // Up from there: the first page again, its last row highlighted.
    expected += row_bytes(15, 0, false) + page_bytes(0, 14) + row_bytes(0, 14, true);
    expected += row_bytes(0, 14, false);
    EXPECT_EQ(captured_output(), expected);
    EXPECT_EQ(row_text(15).substr(0, 5), "  16 ");
    EXPECT_EQ(row_text(16), std::string(50, ' '));
}

TEST_F(picker_test, the_last_of_seven_pages_shows_91_to_100_and_five_empty_rows)
{
    fill_persons(100);
    capture_keys(repeated(DOWN, 90) + ENTER);
    EXPECT_EQ(pick_person(), 90);
    std::string last_page;
    for (int row = 0; row < PICKER_ROWS; ++row) {
        last_page += (row == 0 ? "\033[47m" : "\033[37m") + at(15, 3 + row);
        int index = 90 + row;
        if (index < 100) {
            std::string number = std::to_string(index + 1);
            std::string date = std::to_string(1950 + index) + "/" + (index % 12 + 1 < 10 ? " " : "")
                + std::to_string(index % 12 + 1) + "/" + (index % 28 + 1 < 10 ? " " : "")
                + std::to_string(index % 28 + 1);
            // 姓90 and 名90 are four bytes each.
            last_page += std::string(4 - number.size(), ' ') + number + " 姓" + std::to_string(index)
                + std::string(12, ' ') + " 名" + std::to_string(index) + std::string(12, ' ')
                + "  " + date + " ";
        } else {
            last_page += std::string(50, ' ');
        }
    }
    EXPECT_NE(captured_output().find(row_bytes(75, 14, false) + last_page), std::string::npos);
}

TEST_F(picker_test, enter_and_escape_leave_no_highlight)
{
    for (const std::string &key : {ENTER, ESCAPE}) {
        fill_persons(20);
        capture_reset();
        capture_keys(repeated(DOWN, 17) + key);
        pick_person();
        const std::string &output = captured_output();
        std::string tail = row_bytes(15, 2, false);
        ASSERT_GE(output.size(), tail.size());
        EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
        EXPECT_EQ(output.rfind("\033[47m"), output.rfind(row_bytes(15, 2, true)));
    }
}

TEST_F(picker_test, long_values_keep_their_columns_or_widen_the_row)
{
    fill_persons(1);
    std::strcpy(person_table.family_kanji[0], "赤馬赤馬赤馬赤A");
    std::strcpy(person_table.given_kanji[0], "");
    person_table.birth_year[0] = 12345;
    person_table.birth_month[0] = 123;
    person_table.birth_day[0] = -5;
    capture_keys(ENTER);
    pick_person();
    std::string row = "   1 赤馬赤馬赤馬赤A" + std::string(20, ' ') + "12345/123/-5 ";
    EXPECT_NE(captured_output().find(at(15, 3) + row), std::string::npos);
}

} // namespace
