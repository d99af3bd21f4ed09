// The translator's UTF-8 output shown by a terminal emulator that draws
// East Asian Ambiguous characters one column wide, as most Western set-ups do.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vterm.h>

#include "console/terminfo.h"
#include "host_terminal_support.h"

namespace {

// A libvterm screen that also counts title changes and bells. It has to stay where it was made,
// because the library keeps pointers to callbacks and to the object itself.
struct emulator {
    VTerm *terminal;
    VTermScreen *screen = nullptr;
    VTermScreenCallbacks callbacks{};
    int title_changes = 0;
    int bells = 0;

    explicit emulator(int rows = SCREEN_ROWS) : terminal(vterm_new(rows, SCREEN_COLUMNS))
    {
        // Set before any input, or the bytes of a kanji would be read as separate characters.
        vterm_set_utf8(terminal, 1);
        screen = vterm_obtain_screen(terminal);
        // A lambda that captures nothing converts to the C function pointer libvterm wants; the
        // object comes back through the user pointer. Returning 1 reports the event as handled.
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
        // The screen must be reset before its first use.
        vterm_screen_reset(screen, 1);
    }
    // Frees the screen and the state as well, which belong to the terminal.
    ~emulator() { vterm_free(terminal); }

    void feed(const std::string &bytes) { vterm_input_write(terminal, bytes.data(), bytes.size()); }

    VTermPos cursor() const
    {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
        return position;
    }

    char32_t cell(int row, int column) const
    {
        VTermScreenCell found{};
        vterm_screen_get_cell(screen, VTermPos{row, column}, &found);
        return found.chars[0];
    }

    std::u32string row_text(int row, int from, int count) const
    {
        std::u32string text;
        // A cell never written holds 0 and is turned into a space, so it compares equal to a
        // written blank.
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
        // For a blank row the search gives npos, and npos + 1 is 0, so the result is empty.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

TEST(emulated_screen, draws_the_square_one_column_wide)
{
    // The check below means something only if the emulator does that.
    emulator raw;
    raw.feed(utf8(u8"■"));
    EXPECT_EQ(raw.cursor().col, 1);
}

TEST(emulated_screen, a_square_leaves_the_cursor_two_columns_on)
{
    open_translator screen("UTF-8");
    emulator shown;
    // The sequence counts from one, so the square is drawn at row 3, column 10. The emulator alone
    // would stop at column 11; the translator's output has to bring it to 12.
    shown.feed(screen.write("\033[4;11H■"));
    EXPECT_EQ(shown.cursor().row, 3);
    EXPECT_EQ(shown.cursor().col, 12);
}

TEST(emulated_screen, a_bar_of_four_squares_spans_eight_columns)
{
    open_translator screen("UTF-8");
    emulator shown;
    // From column 5 the squares take 8 columns, "text" 4, the star 2 and "end" 3, which puts the
    // cursor at 22.
    shown.feed(screen.write("\033[3;6H■■■■text☆end"));
    EXPECT_EQ(shown.row_text(2, 5, 17), U"■ ■ ■ ■ text☆ end");
    EXPECT_EQ(shown.cursor().col, 5 + 8 + 4 + 2 + 3);
}

TEST(emulated_screen, a_square_written_over_text_covers_both_its_columns)
{
    open_translator screen("UTF-8");
    emulator shown;
    // The square goes to column 1 and covers b and c. The c must turn blank, or it would stay
    // visible beside the narrow square.
    shown.feed(screen.write("\033[1;1Habcdef\033[1;2H■"));
    EXPECT_EQ(shown.row_text(0, 0, 6), U"a■ def");
    EXPECT_EQ(shown.cursor().col, 3);
}

TEST(emulated_screen, kanji_need_no_help)
{
    open_translator screen("UTF-8");
    emulator shown;
    // Three kanji fill columns 0 to 5, as the emulator draws them two wide by itself.
    shown.feed(screen.write("\033[1;1H誕生数x"));
    EXPECT_EQ(shown.cell(0, 6), U'x');
    EXPECT_EQ(shown.cursor().col, 7);
}

// Two operating system commands, one for the title and one numbered 52, each ended by a bell byte,
// then a bell of its own. A and B show whether the text around them survives.
const std::string HOSTILE_TEXT = "A\033]0;evil\a\033]52;c;ZXZpbA==\a\aB";

TEST(emulated_screen, the_hostile_text_would_act_if_sent_raw)
{
    // Proves that the counters rise for this text, without which the zeros expected in the next
    // test would mean nothing.
    emulator raw;
    raw.feed(HOSTILE_TEXT);
    EXPECT_GT(raw.title_changes, 0);
    EXPECT_GT(raw.bells, 0);
}

TEST(emulated_screen, control_sequences_in_text_show_as_question_marks)
{
    open_translator screen("UTF-8");
    emulator shown;
    shown.feed(screen.write("\033[2;1H" + HOSTILE_TEXT));
    const std::u32string expected = U"A?]0;evil??]52;c;ZXZpbA==??B";
    EXPECT_EQ(shown.row_text(1, 0, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(shown.cursor().col, static_cast<int>(expected.size()));
    EXPECT_EQ(shown.title_changes, 0);
    EXPECT_EQ(shown.bells, 0);
}

struct scrolling_case {
    const char *name;
    int terminal_rows;
    friend void PrintTo(const scrolling_case &c, std::ostream *os) { *os << c.name; }
};

class emulated_scrolling : public testing::TestWithParam<scrolling_case> {};

// Text running past the bottom in line feeds and wraps: the terminal, its
// scroll region set to the screen's rows as at start-up, scrolls where the
// translator does, so its cursor is always where the translator has it, and
// the screen shows the last rows written.
TEST_P(emulated_scrolling, keeps_the_terminal_where_the_translator_has_it)
{
    const int terminal_rows = GetParam().terminal_rows;
    // A terminal taller than the screen uses only SCREEN_ROWS of its rows, a smaller one uses all
    // it has.
    const int rows = std::min(terminal_rows, SCREEN_ROWS);
    open_translator screen("UTF-8");
    // The translator and the terminal must agree on the rows before the first write, or they would
    // scroll at different lines. The region's bounds are given from zero, hence rows - 1.
    translator_set_rows(screen.state, rows);
    emulator shown(terminal_rows);
    shown.feed(terminfo_format(fallback_sequences().scroll_region, 0, rows - 1));

    std::vector<std::string> pieces;
    std::vector<std::string> written;
    for (int line = 0; line < 30; ++line) {
        written.push_back("L" + std::to_string(line));
        pieces.push_back(written.back() + "\n");
    }
    // The 80 x fill a row exactly, so the y must start the next one without a line feed. After 79
    // y one column is left, too few for デ.
    written.push_back(std::string(80, 'x'));
    written.push_back(std::string(79, 'y'));
    pieces.push_back(written[written.size() - 2] + written.back());
    pieces.push_back("デz");  // does not fit after the y: starts the next row
    for (const std::string &piece : pieces) {
        shown.feed(screen.write(piece));
        // Checked after every piece, so that a failure names the write at which the two part.
        EXPECT_EQ(shown.cursor().row, screen.state.row) << "after " << piece;
        EXPECT_EQ(shown.cursor().col, screen.state.column) << "after " << piece;
    }

    EXPECT_EQ(shown.cursor().row, rows - 1);
    EXPECT_EQ(shown.cell(rows - 1, 0), U'デ');
    EXPECT_EQ(shown.cell(rows - 1, 2), U'z');
    for (int row = 0; row < rows - 1; ++row)
        EXPECT_EQ(shown.ascii_row(row), written[written.size() - (rows - 1) + row]) << "row " << row;
    // Runs only for the taller terminal: the rows below the scroll region must stay untouched.
    for (int row = rows; row < terminal_rows; ++row)
        EXPECT_EQ(shown.ascii_row(row), "") << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(rows, emulated_scrolling,
                         testing::Values(scrolling_case{"console_size", 25}, scrolling_case{"smallest", 22},
                                         scrolling_case{"taller", 30}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
