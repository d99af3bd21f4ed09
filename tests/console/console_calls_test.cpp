#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/help_waits.h"
#include "console/key_codes.h"
#include "console/key_table.h"
#include "console/sjis.h"
#include "console/text_from_host.h"
#include "support/byte_streams.h"
#include "support/capture_stream.h"

namespace {

struct cursor_case {
    std::int16_t column;
    std::int16_t row;
    const char *expected;
    friend void PrintTo(const cursor_case &c, std::ostream *os) { *os << "column " << c.column << ", row " << c.row; }
};

class cursor_addressing : public testing::TestWithParam<cursor_case> {};

TEST_P(cursor_addressing, writes_row_then_column_from_one)
{
    capture_reset();
    move_cursor(GetParam().column, GetParam().row);
    EXPECT_PRED_FORMAT2(same_bytes, GetParam().expected, captured_output());
}

INSTANTIATE_TEST_SUITE_P(positions, cursor_addressing,
                         testing::Values(cursor_case{0, 0, "\033[1;1H"}, cursor_case{60, 0, "\033[1;61H"},
                                         cursor_case{23, 21, "\033[22;24H"},
                                         cursor_case{79, 24, "\033[25;80H"}));

struct prompt_case {
    const char *name;
    // Both waits have the same signature, so one loop can run them through this pointer.
    std::int16_t (*wait)();
    const char *expected;
};

// The text starts at row 21, column 23 or 19 counted from zero. The closing 37 sets the colour
// back to white, so that what is written next does not take the star's yellow.
const prompt_case PROMPTS[] = {
    {"continue", wait_key_continue,
     "\033[36m\033[22;24H何かキーを押したら先に進むのだぁ！\033[33m☆\033[37m"},
    {"title", wait_key_title,
     "\033[36m\033[22;20H何かキーを押したらタイトルに戻るのだぁ！\033[33m☆\033[37m"},
};

// Any key ends the wait, and only that key is taken and given back.
const char *const ANY_KEYS[] = {"x", "\r", "\x1b", "\n", "\v", "誕"};

TEST(key_waits, write_the_prompt_and_take_one_key)
{
    for (const prompt_case &prompt : PROMPTS) {
        for (const char *key : ANY_KEYS) {
            capture_reset();
            capture_keys(std::string(key) + "z");
            std::int16_t taken = prompt.wait();
            EXPECT_PRED_FORMAT2(same_bytes, prompt.expected, captured_output()) << prompt.name;
            // The first byte of the key is the key that came.
            EXPECT_EQ(taken, static_cast<unsigned char>(key[0])) << prompt.name;
            EXPECT_EQ(capture_keys_left(), 1u) << prompt.name << " with key " << key;
        }
    }
}

TEST(key_waits, the_end_of_input_quits_as_the_menu_does)
{
    capture_reset();
    try {
        wait_key_continue();
        FAIL() << "the wait returned without a key";
    } catch (const program_exit &exit) {
        EXPECT_EQ(exit.status, 0);
    }
    EXPECT_PRED_FORMAT2(same_bytes, std::string(PROMPTS[0].expected) + "\033[2J\033[>5l",
                        captured_output());
}

// On the reading's screens the help key opens the box, the next key closes
// it and does nothing else, and the wait goes on; the box is put away by the terminal side, so nothing is written after
// it. The other pauses (start-up, recovery) take it as any key.
struct help_wait_case {
    const char *name;
    std::int16_t (*wait)();
    std::string_view keys;
    std::int16_t expected;
    std::size_t boxes;
    friend void PrintTo(const help_wait_case &c, std::ostream *os) { *os << c.name; }
};

class help_waits : public testing::TestWithParam<help_wait_case> {};

TEST_P(help_waits, show_the_box_and_wait_again)
{
    const help_wait_case &c = GetParam();
    capture_reset();
    capture_keys(std::string(c.keys) + "z");
    EXPECT_EQ(c.wait(), c.expected);
    EXPECT_EQ(capture_keys_left(), 1u);
    const std::vector<std::size_t> &keeps = captured_screen_keeps();
    const std::vector<std::size_t> &restores = captured_screen_restores();
    ASSERT_EQ(keeps.size(), c.boxes);
    ASSERT_EQ(restores.size(), c.boxes);
    for (std::size_t box = 0; box < c.boxes; ++box) {
        ASSERT_LT(keeps[box], restores[box]);
        const std::string drawn = captured_output().substr(keeps[box], restores[box] - keeps[box]);
        EXPECT_NE(drawn.find("【 キー操作 】"), std::string::npos) << drawn;
        EXPECT_NE(drawn.find("\033[33mEsc         \033[37m:タイトルに戻る"), std::string::npos) << drawn;
        EXPECT_NE(drawn.find("何かキーを押したら閉じるのだぁ！"), std::string::npos) << drawn;
    }
    if (c.boxes > 0) {
        EXPECT_EQ(restores.back(), captured_output().size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    reading, help_waits,
    testing::Values(help_wait_case{"continue_after_f1", wait_reading_continue, "\x1f" "c" "x", 'x', 1},
                    help_wait_case{"title_after_question_mark", wait_reading_title, "?c\033", PC_KEY_ESCAPE, 1},
                    help_wait_case{"a_help_key_only_closes_the_box", read_reading_key, "\x1f\x1f?cx", 'x', 2},
                    help_wait_case{"escape_closes_the_box_only", read_reading_key, "\x1f\033\r", '\r', 1},
                    help_wait_case{"start_up_pause_takes_f1_as_any_key", wait_key_continue, "\x1f",
                                   PC_KEY_F1, 0},
                    help_wait_case{"start_up_pause_takes_question_mark", wait_key_title, "?", '?', 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct answer_case {
    const char *name;
    const char *answers;
    // A view and not a C string, because one case holds a zero byte, at which a C string would
    // end.
    std::string_view keys;
    std::int16_t expected;
    friend void PrintTo(const answer_case &c, std::ostream *os) { *os << c.name; }
};

class answer_keys : public testing::TestWithParam<answer_case> {};

// Every question waits here: the answer is taken, the key after it stays
// queued, and nothing is written.
TEST_P(answer_keys, take_an_answer_in_either_case_or_escape)
{
    capture_reset();
    capture_keys(std::string(GetParam().keys) + "z");
    EXPECT_EQ(read_answer_key(GetParam().answers), GetParam().expected);
    EXPECT_EQ(capture_keys_left(), 1u);
    EXPECT_EQ(captured_output(), "");
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    questions, answer_keys,
    testing::Values(answer_case{"upper_case_yes", "YN", "Y", 'Y'}, answer_case{"lower_case_no", "YN", "n", 'N'},
                    answer_case{"escape", "YN", "\033", PC_KEY_ESCAPE},
                    answer_case{"other_keys_passed_over", "YN", "x\r\n 誕y", 'Y'},
                    answer_case{"letter_not_asked_for_passed_over", "YN", "mMn", 'N'},
                    answer_case{"third_answer", "YMN", "m", 'M'},
                    answer_case{"zero_byte_is_no_answer", "YN", "\0N"sv, 'N'},
                    // A Japanese input method left on types the letters full width.
                    answer_case{"full_width_upper_yes", "YN", "Ｙ", 'Y'},
                    answer_case{"full_width_lower_yes", "YN", "ｙ", 'Y'},
                    answer_case{"full_width_upper_no", "YN", "Ｎ", 'N'},
                    answer_case{"full_width_lower_no", "YN", "ｎ", 'N'},
                    answer_case{"full_width_upper_third", "YMN", "Ｍ", 'M'},
                    answer_case{"full_width_lower_third", "YMN", "ｍ", 'M'},
                    answer_case{"full_width_letter_not_asked_for", "YN", "ｍＭｙ", 'Y'},
                    answer_case{"full_width_upper_first_letter", "AZ", "Ａ", 'A'},
                    answer_case{"full_width_lower_first_letter", "AZ", "ａ", 'A'},
                    answer_case{"full_width_upper_last_letter", "AZ", "Ｚ", 'Z'},
                    answer_case{"full_width_lower_last_letter", "AZ", "ｚ", 'Z'},
                    // The trail byte of a full-width character is no key of its own.
                    answer_case{"trail_byte_of_a_kanji_is_no_answer", "YN", "\x83Nn"sv, 'N'}),
    [](const testing::TestParamInfo<answer_case> &info) { return std::string(info.param.name); });

// A line, Escape after some typing, the end of input: only a line fills
// the buffer.
TEST(line_input, tells_a_line_from_escape_and_the_end_of_input)
{
    struct {
        const char *keys;
        line_result result;
        const char *buffer;
    } const cases[] = {
        {"typed\r", LINE_READ, "typed"},
        {"ty\033ped\r", LINE_ESCAPED, "kept"},
        {"", LINE_ENDED, "kept"},
        // F1 shows the form's keys; the key that closes them is not typed.
        {"ty\x1f" "c" "ped\r", LINE_READ, "typed"},
        {"\x1f" "c" "\x1f" "\033" "ok\r", LINE_READ, "ok"},
        {"ty\x1f" "c" "\033", LINE_ESCAPED, "kept"},
    };
    for (const auto &c : cases) {
        capture_reset();
        capture_keys(c.keys);
        char buffer[8] = "kept";
        EXPECT_EQ(read_line(buffer, sizeof buffer, sizeof buffer - 1), c.result) << c.keys;
        EXPECT_STREQ(buffer, c.buffer) << c.keys;
        EXPECT_EQ(captured_screen_keeps().size(), captured_screen_restores().size()) << c.keys;
        if (std::strchr(c.keys, '\x1f') != nullptr) {
            EXPECT_NE(captured_output().find("\033[33mCtrl-U      \033[37m:全部消す"), std::string::npos)
                << c.keys;
        }
    }
}

struct cut_case {
    const char *name;
    std::int16_t column;
    // The first column that may not be written: from column 10 to end column 13 there is room for
    // three characters.
    std::int16_t end_column;
    const char *text;
    const char *expected;
    friend void PrintTo(const cut_case &c, std::ostream *os) { *os << c.name; }
};

class cut_lines : public testing::TestWithParam<cut_case> {};

TEST_P(cut_lines, stop_before_the_end_column_keeping_the_sequences)
{
    const cut_case &c = GetParam();
    capture_reset();
    print_cut(c.column, c.end_column, "%s", c.text);
    EXPECT_PRED_FORMAT2(same_bytes, c.expected, captured_output());
}

// With end column 5, "ab赤馬" keeps 赤 in columns 2 and 3 and drops 馬, which would need 4 and 5. Once
// a character is cut, the rest of its line goes too: in "abcd赤e" the e would fit in column 4 but
// is dropped. Sequences after the cut still go out, so the colour ends as the caller meant. A line
// feed ends the cut: from column 70, "abcdefghij" fills the row to 79, k and l are lost, and
// "mnop" starts at column 0.
INSTANTIATE_TEST_SUITE_P(
    texts, cut_lines,
    testing::Values(
        cut_case{"a_line_that_fits_is_unchanged", 15, 66,
                 "   1 赤馬             太郎              1969/12/18 ",
                 "   1 赤馬             太郎              1969/12/18 "},
        cut_case{"ascii_cut", 0, 5, "abcdefg", "abcde"},
        cut_case{"from_a_column", 10, 13, "abcdef", "abc"},
        cut_case{"a_double_byte_character_ending_on_the_edge_stays", 0, 6, "ab赤馬x", "ab赤馬"},
        cut_case{"a_double_byte_character_over_the_edge_goes_whole", 0, 5, "ab赤馬", "ab赤"},
        cut_case{"nothing_after_the_first_character_cut", 0, 5, "abcd赤e", "abcd"},
        cut_case{"half_width_kana_take_one_column", 0, 3, "ｱｲｳｴ", "ｱｲｳ"},
        cut_case{"sequences_after_the_cut_are_kept", 0, 3, "ab\033[33mcd\033[37me",
                 "ab\033[33mc\033[37m"},
        cut_case{"sequences_take_no_column", 0, 2, "\033[>5h\033[47mabc", "\033[>5h\033[47mab"},
        cut_case{"a_line_feed_starts_again_at_column_0", 70, 80, "abcdefghijkl\nmnop", "abcdefghij\nmnop"},
        cut_case{"a_lone_lead_byte_takes_one_column", 0, 2, "a\x88", "a\x88"},
        cut_case{"an_unfinished_escape_is_a_character", 0, 2, "ab\033[", "ab"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(cut_lines, take_the_format_arguments)
{
    capture_reset();
    print_cut(0, 6, "%s %ld/%d", "ab", 1234L, 5);
    EXPECT_PRED_FORMAT2(same_bytes, "ab 123", captured_output());
}

// A text longer than the print buffer is cut where the buffer ends: no
// byte beyond it is sent.
TEST(printing, a_text_longer_than_the_buffer_sends_only_its_start)
{
    const std::string text(9000, 'a');
    capture_reset();
    print("%s", text.c_str());
    const std::string sent = captured_output();
    EXPECT_GT(sent.size(), 4000u);
    EXPECT_LT(sent.size(), text.size());
    EXPECT_EQ(sent, text.substr(0, sent.size()));
}

// A zero byte (Ctrl-@, Ctrl-Space) is no key of any screen: the rows'
// unused codes are zero too, and must not take it.
TEST(key_table, a_zero_byte_does_nothing_on_any_screen)
{
    for (int screen = KEYS_ON_TITLE_MENU; screen <= KEYS_ON_PAIR; ++screen)
        EXPECT_EQ(key_action_of(static_cast<key_screen>(screen), 0), ACTION_NONE) << "screen " << screen;
}

// Every control byte of a name shows as "?"; characters stay whole, also
// those whose second byte looks like ASCII (表 is 95 5C).
TEST(printable_copies, show_control_bytes_as_question_marks)
{
    struct {
        const char *text;
        // Counts the terminator: size 4 leaves room for "abc", and size 1 for the empty string
        // alone.
        std::size_t size;
        const char *shown;
    } const cases[] = {
        {"赤\x1b[2J馬", 16, "赤?[2J馬"},
        {"a\x01\x07\x08\x7f" "b", 16, "a????b"},
        {"表示ｱ", 16, "表示ｱ"},
        {"abcdef", 4, "abc"},
        {"abc", 1, ""},
    };
    for (const auto &c : cases) {
        char shown[16];
        // Leftover zeros could hide a missing terminator, so the buffer starts without any.
        std::memset(shown, 'X', sizeof shown);
        printable_copy(shown, c.size, c.text);
        EXPECT_STREQ(shown, c.shown) << c.text;
    }
}

} // namespace

namespace {

// A path is the user's data too: a folder whose name holds an escape
// sequence or a line feed must not clear or move the screen it is shown on.
TEST(host_texts, show_control_bytes_as_question_marks)
{
    struct {
        const char *text;
        const char *shown;
    } const cases[] = {
        {"/tmp/a\x1b[2Jb/numeria.DAT", "/tmp/a?[2Jb/numeria.DAT"},
        {"/tmp/a\nb\tc\x7f/x", "/tmp/a?b?c?/x"},
        {"/home/表示/numeria.DAT", "/home/表示/numeria.DAT"},
    };
    for (const auto &c : cases) {
        // Longer than every path above, so nothing is cut and only the replacing is tested.
        char shown[64];
        text_from_host(c.text, shown, sizeof shown);
        EXPECT_STREQ(shown, c.shown) << c.text;
    }
}

} // namespace
