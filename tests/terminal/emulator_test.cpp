// The renderer's UTF-8 output shown by a terminal emulator that draws East
// Asian Ambiguous characters one column wide, as most Western set-ups do:
// what it shows is the model, cell for cell.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <iconv.h>
#include <vterm.h>

#include "host_terminal_support.h"
#include "register/person_table.h"
#include "terminal/line_editor.h"
#include "shell/title_menu.h"
#include "support/capture_stream.h"

namespace {

struct emulator {
    VTerm *terminal;
    VTermScreen *screen = nullptr;
    VTermScreenCallbacks callbacks{};
    int rows;
    int title_changes = 0;
    int bells = 0;

    explicit emulator(int rows_ = SCREEN_ROWS) : terminal(vterm_new(rows_, SCREEN_COLUMNS)), rows(rows_)
    {
        vterm_set_utf8(terminal, 1);
        screen = vterm_obtain_screen(terminal);
        callbacks.settermprop = [](VTermProp property, VTermValue *, void *user) {
            if (property == VTERM_PROP_TITLE || property == VTERM_PROP_ICONNAME)
                ++static_cast<emulator *>(user)->title_changes;
            return 1;
        };
        callbacks.bell = [](void *user) {
            ++static_cast<emulator *>(user)->bells;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }
    ~emulator() { vterm_free(terminal); }

    void feed(const std::string &bytes) { vterm_input_write(terminal, bytes.data(), bytes.size()); }

    VTermPos cursor() const
    {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
        return position;
    }

    VTermScreenCell cell_at(int row, int column) const
    {
        VTermScreenCell found{};
        vterm_screen_get_cell(screen, VTermPos{row, column}, &found);
        return found;
    }

    char32_t cell(int row, int column) const { return cell_at(row, column).chars[0]; }

    std::u32string row_text(int row, int from, int count) const
    {
        std::u32string text;
        for (int column = from; column < from + count; ++column)
            text.push_back(cell(row, column) ? cell(row, column) : U' ');
        return text;
    }

    // A row of ASCII text without its trailing blanks.
    std::string ascii_row(int row) const
    {
        std::string text;
        for (int column = 0; column < SCREEN_COLUMNS; ++column)
            text.push_back(cell(row, column) > 0 && cell(row, column) < 0x80
                               ? static_cast<char>(cell(row, column)) : ' ');
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

TEST(emulated_screen, draws_the_square_one_column_wide)
{
    // The checks below mean something only if the emulator does that.
    emulator raw;
    raw.feed(utf8(u8"■"));
    EXPECT_EQ(raw.cursor().col, 1);
}

TEST(emulated_screen, a_square_leaves_the_cursor_two_columns_on)
{
    drawn_screen screen("UTF-8");
    emulator shown;
    shown.feed(screen.show("\033[4;11H■"));
    EXPECT_EQ(shown.cursor().row, 3);
    EXPECT_EQ(shown.cursor().col, 12);
}

TEST(emulated_screen, a_bar_of_four_squares_spans_eight_columns)
{
    drawn_screen screen("UTF-8");
    emulator shown;
    shown.feed(screen.show("\033[3;6H■■■■text☆end"));
    EXPECT_EQ(shown.row_text(2, 5, 17), U"■ ■ ■ ■ text☆ end");
    EXPECT_EQ(shown.cursor().col, 5 + 8 + 4 + 2 + 3);
}

TEST(emulated_screen, a_square_written_over_text_covers_both_its_columns)
{
    drawn_screen screen("UTF-8");
    emulator shown;
    shown.feed(screen.show("\033[1;1Habcdef"));
    shown.feed(screen.show("\033[1;2H■"));
    EXPECT_EQ(shown.row_text(0, 0, 6), U"a■ def");
    EXPECT_EQ(shown.cursor().col, 3);
}

TEST(emulated_screen, kanji_need_no_help)
{
    drawn_screen screen("UTF-8");
    emulator shown;
    shown.feed(screen.show("\033[1;1H誕生数x"));
    EXPECT_EQ(shown.cell(0, 6), U'x');
    EXPECT_EQ(shown.cursor().col, 7);
}

const std::string HOSTILE_TEXT = "A\033]0;evil\a\033]52;c;ZXZpbA==\a\aB";

TEST(emulated_screen, the_hostile_text_would_act_if_sent_raw)
{
    emulator raw;
    raw.feed(HOSTILE_TEXT);
    EXPECT_GT(raw.title_changes, 0);
    EXPECT_GT(raw.bells, 0);
}

TEST(emulated_screen, control_sequences_in_text_show_as_question_marks)
{
    drawn_screen screen("UTF-8");
    emulator shown;
    shown.feed(screen.show("\033[2;1H" + HOSTILE_TEXT));
    const std::u32string expected = U"A?]0;evil??]52;c;ZXZpbA==??B";
    EXPECT_EQ(shown.row_text(1, 0, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(shown.cursor().col, static_cast<int>(expected.size()));
    EXPECT_EQ(shown.title_changes, 0);
    EXPECT_EQ(shown.bells, 0);
}

// The code point a model cell's character should show as; '?' for bytes
// that are no character.
char32_t expected_character(iconv_t to_ucs4, const screen_cell &cell)
{
    if (cell.part == CELL_SINGLE && cell.bytes[0] >= 0x20 && cell.bytes[0] < 0x7F)
        return cell.bytes[0];
    char in[2] = {static_cast<char>(cell.bytes[0]), static_cast<char>(cell.bytes[1])};
    char32_t out = 0;
    char *from = in;
    char *to = reinterpret_cast<char *>(&out);
    std::size_t from_left = cell.part == CELL_SINGLE ? 1 : 2;
    std::size_t to_left = sizeof out;
    iconv(to_ucs4, nullptr, nullptr, nullptr, nullptr);
    if (iconv(to_ucs4, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1) || out < 0x20
        || (out >= 0x7F && out < 0xA0))
        return U'?';
    return out;
}

// The emulated terminal shows the model: every character, its colour and
// its reverse, and the cursor where the model has it when shown.
testing::AssertionResult shows_the_model(const emulator &shown, const screen_model &model)
{
    iconv_t to_ucs4 = iconv_open("UCS-4LE", "CP932");
    auto failure = [&](int column, int row, const std::string &what) {
        iconv_close(to_ucs4);
        return testing::AssertionFailure()
               << "cell (" << column << ", " << row << "): " << what << "\nrow: " << shown.ascii_row(row);
    };
    for (int row = 0; row < model.rows; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const screen_cell &cell = model.cells[row][column];
            const VTermScreenCell got = shown.cell_at(row, column);
            char32_t expected = expected_character(to_ucs4, cell);
            char32_t character = got.chars[0] ? got.chars[0] : U' ';
            if (cell.part == CELL_RIGHT) {
                const VTermScreenCell left = shown.cell_at(row, column - 1);
                if (expected == U'?' && character != U'?')
                    return failure(column, row, "the second \"?\" of a pair no codeset has");
                if (expected != U'?' && left.width == 1 && character != U' ')
                    return failure(column, row, "the blank after a narrow sign");
                if (left.width == 2)
                    continue;  // the second cell of a wide character has no attributes of its own
            } else if (character != expected) {
                return failure(column, row, "U+" + std::to_string(character) + " where U+"
                                                + std::to_string(expected) + " belongs");
            }
            const colour_code &code = COLOUR_CODES[cell.attribute];
            if (!VTERM_COLOR_IS_INDEXED(&got.fg) || got.fg.indexed.idx != code.colour)
                return failure(column, row, "colour " + std::to_string(got.fg.indexed.idx) + " for "
                                                + std::to_string(code.colour));
            if (static_cast<bool>(got.attrs.reverse) != code.reversed)
                return failure(column, row, code.reversed ? "not reversed" : "reversed");
        }
    }
    iconv_close(to_ucs4);
    if (model.cursor_visible) {
        int column = std::min(model.column, SCREEN_COLUMNS - 1);
        if (shown.cursor().col != column || shown.cursor().row != model.row)
            return testing::AssertionFailure()
                   << "cursor at (" << shown.cursor().col << ", " << shown.cursor().row << "), not ("
                   << column << ", " << model.row << ")";
    }
    return testing::AssertionSuccess();
}

struct scrolling_case {
    const char *name;
    int terminal_rows;
    friend void PrintTo(const scrolling_case &c, std::ostream *os) { *os << c.name; }
};

class emulated_scrolling : public testing::TestWithParam<scrolling_case> {};

// Text running past the bottom in line feeds and wraps: the model scrolls
// its rows, and the terminal, drawn from it, shows the last rows written
// and nothing below the screen's rows.
TEST_P(emulated_scrolling, shows_the_rows_the_model_scrolled_to)
{
    const int terminal_rows = GetParam().terminal_rows;
    const int rows = std::min(terminal_rows, SCREEN_ROWS);
    drawn_screen screen("UTF-8");
    model_set_rows(*screen.model, rows);
    emulator shown(terminal_rows);

    std::vector<std::string> pieces;
    std::vector<std::string> written;
    for (int line = 0; line < 30; ++line) {
        written.push_back("L" + std::to_string(line));
        pieces.push_back(written.back() + "\n");
    }
    written.push_back(std::string(80, 'x'));
    written.push_back(std::string(79, 'y'));
    pieces.push_back(written[written.size() - 2] + written.back());
    pieces.push_back("デz");  // does not fit after the y: starts the next row
    for (const std::string &piece : pieces) {
        shown.feed(screen.show(piece));
        ASSERT_TRUE(shows_the_model(shown, *screen.model)) << "after " << piece;
    }

    EXPECT_EQ(shown.cursor().row, rows - 1);
    EXPECT_EQ(shown.cell(rows - 1, 0), U'デ');
    EXPECT_EQ(shown.cell(rows - 1, 2), U'z');
    for (int row = 0; row < rows - 1; ++row)
        EXPECT_EQ(shown.ascii_row(row), written[written.size() - (rows - 1) + row]) << "row " << row;
    for (int row = rows; row < terminal_rows; ++row)
        EXPECT_EQ(shown.ascii_row(row), "") << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(rows, emulated_scrolling,
                         testing::Values(scrolling_case{"console_size", 25}, scrolling_case{"smallest", 22},
                                         scrolling_case{"taller", 30}),
                         [](const auto &info) { return std::string(info.param.name); });

struct unshowable_case {
    const char *name;
    const char *codeset;
    unsigned char key[2];  // a two-byte key the terminal's codeset cannot show
    friend void PrintTo(const unshowable_case &c, std::ostream *os) { *os << c.name; }
};

class unshowable_key : public testing::TestWithParam<unshowable_case> {};

// A typed key shown as "??" (an unassigned Shift-JIS code; the geta that a
// Latin-1 letter becomes, which a Latin-1 terminal lacks) that does not fit
// at column 79: it goes to the next row whole, on the screen as in the
// editor, and two Backspaces leave nothing of it.
TEST_P(unshowable_key, at_the_row_end_moves_whole_and_erases_clean)
{
    const unshowable_case &c = GetParam();
    drawn_screen screen(c.codeset);
    emulator shown;
    auto editor = std::make_unique<line_editor>();
    screen.write("\033[4;1H");
    line_editor_begin(*editor, 256, *screen.model);
    std::vector<key_event> keys(79, key_event{{'a', 0}, 1});
    keys.push_back(key_event{{c.key[0], c.key[1]}, 2});
    for (const key_event &key : keys)
        line_editor_key(*editor, *screen.model, key);
    shown.feed(screen.draw());
    EXPECT_EQ(shown.ascii_row(4), "??");
    EXPECT_EQ(shown.cursor().row, 4);
    EXPECT_EQ(shown.cursor().col, 2);
    const key_event backspace{{0x7F, 0}, 1};
    for (int times = 0; times < 2; ++times) {
        line_editor_key(*editor, *screen.model, backspace);
        shown.feed(screen.draw());
    }
    EXPECT_EQ(std::string(editor->text, editor->length), std::string(78, 'a'));
    EXPECT_EQ(shown.ascii_row(3), std::string(78, 'a'));
    EXPECT_EQ(shown.ascii_row(4), "");
    EXPECT_EQ(shown.cursor().row, 3);
    EXPECT_EQ(shown.cursor().col, 78);
    EXPECT_TRUE(shows_the_model(shown, *screen.model));
}

INSTANTIATE_TEST_SUITE_P(
    keys, unshowable_key,
    testing::Values(unshowable_case{"unassigned_code_on_a_shift_jis_terminal", "SHIFT_JIS", {0x85, 0x40}},
                    unshowable_case{"geta_on_a_latin_1_terminal", "ISO-8859-1", {0x81, 0xAC}}),
    [](const auto &info) { return std::string(info.param.name); });

void add_person(int index, const char *family, const char *given, const char *family_romaji,
                const char *given_romaji)
{
    std::strcpy(person_table.family_kanji[index], family);
    std::strcpy(person_table.given_kanji[index], given);
    std::strcpy(person_table.family_romaji[index], family_romaji);
    std::strcpy(person_table.given_romaji[index], given_romaji);
    person_table.birth_year[index] = 1960 + index;
    person_table.birth_month[index] = 1 + index % 12;
    person_table.birth_day[index] = 1 + index % 28;
}

// The whole program, its screens drawn by difference at every wait for a
// key or a line, as the terminal layer draws them: a registration that
// scrolls the form, the picker paged down and up, a reading of all five
// screens and their pauses, and the title between them. After every
// picture the emulated terminal shows the model, cell for cell, and so does
// a terminal that showed nothing before, the picture drawn on it whole.
TEST(emulated_screen, every_screen_of_the_program_is_drawn_as_the_model_holds_it)
{
    today_year = 1995;
    today_month = 6;
    today_day = 1;
    person_count = 20;
    for (int index = 0; index < person_count; ++index)
        add_person(index, "赤馬", "太郎", "akauma", "tarou");
    const std::string long_reply = std::string(150, 'a') + " " + std::string(100, 'b');
    std::string keys = "\r";  // the registration form
    // Three replies refused and asked again, so that the form scrolls.
    const char *dates[] = {"abc\r1969", "13\r12", "40\r18"};
    for (int field = 0; field < 7; ++field)
        keys += (field >= 4 ? std::string(dates[field - 4]) : long_reply) + "\r";
    keys += "N";
    keys += "\n\r";  // a reading: the picker
    keys += std::string(17, '\n') + std::string(3, '\013') + "\r";
    keys += std::string(8, 'x');  // the personal data screen, the results and their pauses
    keys += "\n\n";  // on the title again
    capture_reset();
    capture_keys(keys);
    try {
        run_main_menu("/nowhere/numeria.DAT");
    } catch (const program_exit &) {
    }
    const std::string &output = captured_output();
    std::vector<std::size_t> pictures = captured_waits();
    pictures.push_back(output.size());  // the end: the cleared screen
    ASSERT_GT(pictures.size(), 30u);

    drawn_screen screen("UTF-8");
    emulator shown;
    // Each picture also drawn whole onto a terminal that showed nothing.
    drawn_screen whole("UTF-8");
    auto out = std::make_unique<output_buffer>();
    std::size_t done = 0;
    for (std::size_t picture = 0; picture < pictures.size(); ++picture) {
        shown.feed(screen.show(std::string_view(output).substr(done, pictures[picture] - done)));
        done = pictures[picture];
        ASSERT_TRUE(shows_the_model(shown, *screen.model)) << "picture " << picture;
        emulator unknown;
        out->length = 0;
        renderer_forget(*whole.painter);
        render(*whole.painter, *screen.model, *out);
        unknown.feed(std::string(out->bytes, out->length));
        ASSERT_TRUE(shows_the_model(unknown, *screen.model)) << "picture " << picture << " drawn whole";
    }
    EXPECT_GT(screen.model->scrolls, 0) << "the form never scrolled";
    person_count = 0;
}

} // namespace
