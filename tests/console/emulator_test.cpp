// The translator's UTF-8 output shown by a terminal emulator that draws
// East Asian Ambiguous characters one column wide, as most Western set-ups do.
#include <string>

#include <gtest/gtest.h>
#include <vterm.h>

#include "host_terminal_support.h"

namespace {

struct emulator {
    VTerm *terminal = vterm_new(SCREEN_ROWS, SCREEN_COLUMNS);
    VTermScreen *screen = nullptr;
    VTermScreenCallbacks callbacks{};
    int title_changes = 0;
    int bells = 0;

    emulator()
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

    char32_t cell(int row, int column) const
    {
        VTermScreenCell found{};
        vterm_screen_get_cell(screen, VTermPos{row, column}, &found);
        return found.chars[0];
    }

    std::u32string row_text(int row, int from, int count) const
    {
        std::u32string text;
        for (int column = from; column < from + count; ++column)
            text.push_back(cell(row, column) ? cell(row, column) : U' ');
        return text;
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
    shown.feed(screen.write("\033[4;11H■"));
    EXPECT_EQ(shown.cursor().row, 3);
    EXPECT_EQ(shown.cursor().col, 12);
}

TEST(emulated_screen, a_bar_of_four_squares_spans_eight_columns)
{
    open_translator screen("UTF-8");
    emulator shown;
    shown.feed(screen.write("\033[3;6H■■■■text☆end"));
    EXPECT_EQ(shown.row_text(2, 5, 17), U"■ ■ ■ ■ text☆ end");
    EXPECT_EQ(shown.cursor().col, 5 + 8 + 4 + 2 + 3);
}

TEST(emulated_screen, a_square_written_over_text_covers_both_its_columns)
{
    open_translator screen("UTF-8");
    emulator shown;
    shown.feed(screen.write("\033[1;1Habcdef\033[1;2H■"));
    EXPECT_EQ(shown.row_text(0, 0, 6), U"a■ def");
    EXPECT_EQ(shown.cursor().col, 3);
}

TEST(emulated_screen, kanji_need_no_help)
{
    open_translator screen("UTF-8");
    emulator shown;
    shown.feed(screen.write("\033[1;1H誕生数x"));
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
    open_translator screen("UTF-8");
    emulator shown;
    shown.feed(screen.write("\033[2;1H" + HOSTILE_TEXT));
    const std::u32string expected = U"A?]0;evil??]52;c;ZXZpbA==??B";
    EXPECT_EQ(shown.row_text(1, 0, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(shown.cursor().col, static_cast<int>(expected.size()));
    EXPECT_EQ(shown.title_changes, 0);
    EXPECT_EQ(shown.bells, 0);
}

} // namespace
