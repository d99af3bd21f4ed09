// Values too wide for their places: every frame stays whole, each value cut
// at the frame's inner edge (or at the last column where there is no frame).
#include <ostream>
#include <string>

#include "registration_form_check.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

const std::string KANA_FAMILY = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ";  // 15 bytes in Shift-JIS
const std::string KANA_GIVEN = "ﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎ";
const std::string LONG_FAMILY = "赤馬赤馬赤馬赤";    // 14 bytes
const std::string LONG_GIVEN = "太郎太郎太郎太";

// Romaji of 31 letters in both fields, half-width katakana names of 15
// bytes, and years of five digits and of both 32-bit limits.
std::string long_values_file()
{
    return to_sjis(
        person_line(KANA_FAMILY, KANA_GIVEN, std::string(31, 'a'), std::string(31, 'b'), 19855, 12, 18)
        + person_line(LONG_FAMILY, LONG_GIVEN, std::string(31, 'r'), std::string(31, 's'), -2147483648,
                      -2147483648, -2147483648)
        + person_line("長い", "名前", std::string(31, 'x'), std::string(31, 'y'), 2147483647, 123, -5));
}

// The first `width` console columns of a text whose tail is ASCII.
std::string first_columns(const std::string &text, int width)
{
    std::string sjis = to_sjis(text);
    return from_sjis(sjis.substr(0, static_cast<std::size_t>(width)));
}

std::string padded(const std::string &text, int width)
{
    int length = static_cast<int>(to_sjis(text).size());
    return length < width ? text + std::string(static_cast<std::size_t>(width - length), ' ') : text;
}

// A picker row whole, as " %3d %-16s %-16s  %4ld/%2ld/%2ld " gives it.
std::string row_of(int number, const std::string &family, const std::string &given,
                   const std::string &date)
{
    return "   " + std::to_string(number) + " " + padded(family, 16) + " " + padded(given, 16) + "  "
        + date + " ";
}

// Nothing on rows first to last stands right of column `right`, where a
// green "|" (or "+" on the borders) stands.
testing::AssertionResult frame_whole(const emulated_screen &screen, int left, int right, int first,
                                     int last)
{
    for (int row = first; row <= last; ++row) {
        for (int column : {left, right}) {
            std::string cell = screen.cell(column, row);
            if ((cell != "|" && cell != "+") || screen.foreground(column, row) != COLOUR_GREEN
                || screen.reversed(column, row))
                return testing::AssertionFailure() << "the frame at (" << column << ", " << row
                                                   << ")\n" << screen.describe();
        }
        // Cell by cell: a sign the terminal draws one column wide ("…")
        // stands over a blank, so the row's bytes do not count its columns.
        for (int column = right + 1; column < screen.columns(); ++column)
            if (const std::string cell = screen.cell(column, row); !cell.empty() && cell != " ")
                return testing::AssertionFailure() << "something right of the frame on row " << row
                                                   << "\n" << screen.describe();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult open_picker(screen_session &app)
{
    if (testing::AssertionResult chosen = choose_reading_item(app); !chosen)
        return chosen;
    return app.wait_for_text(30, 0, "【 誰を占うの？ 】");
}

TEST(long_values_screen, the_picker_rows_stop_at_the_frame)
{
    session_options options;
    options.person_file = long_values_file();
    screen_session app(options);
    ASSERT_TRUE(open_picker(app));
    const std::string rows[] = {
        row_of(1, KANA_FAMILY, KANA_GIVEN, "19855/12/18"),
        row_of(2, LONG_FAMILY, LONG_GIVEN, "-2147483648/-2147483648/-2147483648"),
        row_of(3, "長い", "名前", "2147483647/123/-5"),
    };
    ASSERT_TRUE(app.wait_until(
        [&] { return app.screen().text(15, 5, 51) == first_columns(rows[2], 51); }, "the rows"));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(app.screen().text(15, 3 + row, 51), first_columns(rows[row], 51)) << row;
    EXPECT_TRUE(app.screen().reversed(65, 3));
    EXPECT_TRUE(frame_whole(app.screen(), 14, 66, 2, 19));

    // The highlight moves over them and leaves the frame as it was.
    app.send(KEY_DOWN);
    ASSERT_TRUE(app.wait_until([&] { return app.screen().reversed(65, 4); }, "row 2 highlighted"));
    EXPECT_FALSE(app.screen().reversed(65, 3));
    EXPECT_TRUE(frame_whole(app.screen(), 14, 66, 2, 19));
}

// The confirmation of a correction shows the person's values: a name line
// longer than the screen goes on at the start of the next row, so that the
// age and ですね stay on the screen, and the question moves one row down.
TEST(long_values_screen, the_confirmation_wraps_onto_the_next_row)
{
    session_options options;
    options.person_file = long_values_file();
    screen_session app(options);
    ASSERT_TRUE(open_picker(app));
    app.send(KEY_DOWN);
    ASSERT_TRUE(app.wait_until([&] { return app.screen().reversed(65, 4); }, "row 2 highlighted"));
    app.send("E");
    // The names kept; the date, which no calendar has, typed anew.
    app.send(form_reply_keys({{FIELD_BIRTH_YEAR, "1969"}, {FIELD_BIRTH_MONTH, "12"}, {FIELD_BIRTH_DAY, "18"}}));
    // The names' line wraps: the question a row lower.
    const int question_row = CONFIRMATION_QUESTION_ROW + 1;
    ASSERT_TRUE(app.wait_for_text(0, question_row, "間違いありませんか？(Y/N):"));
    const emulated_screen &screen = app.screen();
    EXPECT_EQ(screen.row_text(CONFIRMATION_DATE_ROW), "あなたは 1969 年 12 月 18 日 生まれの");
    // 42 columns come before the romaji: its first 31 letters, the blank
    // and 6 letters of the second fill row 18.
    EXPECT_EQ(screen.row_text(CONFIRMATION_NAMES_ROW), "          " + LONG_FAMILY + " " + LONG_GIVEN + " （"
                                       + std::string(31, 'r') + " " + std::string(6, 's'));
    EXPECT_EQ(screen.foreground(79, CONFIRMATION_NAMES_ROW), COLOUR_YELLOW);
    const std::string rest = screen.row_text(CONFIRMATION_NAMES_ROW + 1);
    EXPECT_TRUE(rest.starts_with(std::string(25, 's') + "） さん ")) << rest;
    EXPECT_TRUE(rest.ends_with("歳 ですね")) << rest;
    EXPECT_EQ(screen.foreground(0, question_row), COLOUR_WHITE);
    app.send("N");
    ASSERT_TRUE(app.wait_for_text(30, 0, "【 誰を占うの？ 】"));
}

struct personal_data_case {
    const char *name;
    int person;
    std::string name_line;  // its 62 columns, up to the box's right border
    std::string date_line;
    friend void PrintTo(const personal_data_case &c, std::ostream *os) { *os << c.name; }
};

class long_personal_data : public testing::TestWithParam<personal_data_case> {};

// The personal data screen: a romaji too long for the box ends in "…" and
// the closing parenthesis at its right border, and the date lines of the
// longest years fit as they are.
TEST_P(long_personal_data, keeps_its_boxes)
{
    const personal_data_case &c = GetParam();
    session_options options;
    options.person_file = long_values_file();
    screen_session app(options);
    ASSERT_TRUE(open_picker(app));
    for (int row = 0; row < c.person; ++row)
        app.send(KEY_DOWN);
    ASSERT_TRUE(app.wait_until([&] { return app.screen().reversed(65, 3 + c.person); },
                               "the person highlighted"));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_text(23, 21, "何かキーを押したら先に進むのだぁ！"));
    const emulated_screen &screen = app.screen();
    EXPECT_EQ(screen.text(10, 4, 62), c.name_line);
    EXPECT_EQ(screen.foreground(67, 4), COLOUR_YELLOW);
    EXPECT_EQ(screen.foreground(68, 4), COLOUR_WHITE);
    EXPECT_EQ(screen.foreground(70, 4), COLOUR_WHITE);
    EXPECT_TRUE(screen.shows(10, 5, c.date_line));
    EXPECT_EQ(screen.foreground(10, 5), COLOUR_WHITE);
    EXPECT_TRUE(frame_whole(screen, 9, 72, 3, 17));
}

INSTANTIATE_TEST_SUITE_P(
    long_values_screen, long_personal_data,
    testing::Values(
        personal_data_case{"half_width_katakana_and_a_five_digit_year", 0,
                           "名前       " + KANA_FAMILY + " " + KANA_GIVEN + " （" + std::string(13, 'a') + "…）",
                           "生年月日   19855 年 12 月 18 日 "},
        personal_data_case{"the_smallest_numbers", 1,
                           "名前       " + LONG_FAMILY + " " + LONG_GIVEN + " （" + std::string(15, 'r') + "…）",
                           "生年月日   -2147483648 年 -2147483648 月 -2147483648 日 "},
        personal_data_case{"the_largest_year", 2,
                           "名前       長い 名前 （" + std::string(31, 'x') + " " + std::string(3, 'y') + "…）",
                           "生年月日   2147483647 年 123 月 -5 日 "}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
