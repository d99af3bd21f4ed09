/*
 * Feeds bytes to a key decoder as a terminal or a pipe would send them and compares the keys that
 * come out, each key being a string of one or more bytes. Most cases are tables run through
 * open_decoder, whose feed gives the keys the bytes complete and whose timeout stands for a pause
 * in the input. A decoder keeps unfinished input between calls, so the tests also look at whether
 * it is waiting, for how long, and what a later read makes of the rest. Other cases vary the
 * source, the codeset and the point where a sequence is split.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/keys.h"
#include "host_terminal_support.h"

namespace {

using keys = std::vector<std::string>;

// Down and up are the control bytes of Ctrl-J and Ctrl-K, so after decoding an arrow cannot be
// told from the control key.
const std::string DOWN = "\x0a";
const std::string UP = "\x0b";
const std::string ENTER = "\x0d";
// Stands for a character that CP932 cannot hold. Plain literals in the test sources are CP932, so
// this is two bytes and yet one key.
const std::string GETA = "〓";
// The PC_KEY_ codes are single byte values; the (1, value) form makes a string of that one byte.
const std::string RIGHT(1, PC_KEY_CURSOR_RIGHT);
const std::string LEFT(1, PC_KEY_CURSOR_LEFT);
const std::string HOME(1, PC_KEY_HOME);
const std::string END(1, PC_KEY_END);
const std::string DELETE(1, PC_KEY_DELETE);
const std::string PAGE_UP(1, PC_KEY_PAGE_UP);
const std::string PAGE_DOWN(1, PC_KEY_PAGE_DOWN);
const std::string F1(1, PC_KEY_F1);

struct key_case {
    const char *name;
    std::string input;
    // One string per key, in order. An empty list means that the bytes are taken in without giving
    // a key.
    keys expected;
    friend void PrintTo(const key_case &c, std::ostream *os) { *os << c.name; }
};

// The fixture for several tables below: each INSTANTIATE_TEST_SUITE_P with its own prefix runs the
// same test on another group of inputs.
class utf8_keys : public testing::TestWithParam<key_case> {};

// The input arrives in one read; nothing is left waiting afterwards.
TEST_P(utf8_keys, decode_to_pc98_keys)
{
    open_decoder keyboard("UTF-8");
    EXPECT_EQ(keyboard.feed(GetParam().input), GetParam().expected);
    // A decoder still waiting here would join the next key to bytes left over from this one, even
    // if the keys so far were right.
    EXPECT_FALSE(key_decoder_waiting(keyboard.state));
}

// A modifier is read and ignored: \033[1;5B is the same down key as \033[B. Before a tilde, 1 and
// 7 are Home, 4 and 8 End, 3 Delete, 5 and 6 the page keys, but a ? or > in front makes the
// sequence a private one that gives nothing. The keypad's letters mostly lie 0x40 above their
// characters, as p (0x70) does for 0 (0x30), but X stands for =, which does not follow that.
INSTANTIATE_TEST_SUITE_P(
    cursor_keys, utf8_keys,
    testing::Values(key_case{"csi_down", "\033[B", {DOWN}}, key_case{"csi_up", "\033[A", {UP}},
                    key_case{"ss3_down", "\033OB", {DOWN}}, key_case{"ss3_up", "\033OA", {UP}},
                    key_case{"ctrl_down", "\033[1;5B", {DOWN}}, key_case{"shift_up", "\033[1;2A", {UP}},
                    key_case{"ss3_with_modifier", "\033O5B", {DOWN}},
                    key_case{"alt_prefix_up", "\033\033[A", {UP}},
                    key_case{"ctrl_j_and_ctrl_k", "\n\v", {DOWN, UP}},
                    key_case{"enter_and_keypad_enter", "\r\033OM", {ENTER, ENTER}},
                    key_case{"keypad_digits_in_application_mode", "\033Op\033Oq\033Oy", {"0", "1", "9"}},
                    key_case{"keypad_signs_in_application_mode", "\033Oj\033Ok\033Ol\033Om\033On\033Oo\033OX",
                             {"*", "+", ",", "-", ".", "/", "="}},
                    key_case{"right_and_left", "\033[C\033[D\033OC\033OD", {RIGHT, LEFT, RIGHT, LEFT}},
                    key_case{"ctrl_right_and_shift_left", "\033[1;5C\033[1;2D", {RIGHT, LEFT}},
                    key_case{"home_and_end_xterm", "\033[H\033[F\033OH\033OF", {HOME, END, HOME, END}},
                    key_case{"home_and_end_vt220_and_rxvt", "\033[1~\033[4~\033[7~\033[8~",
                             {HOME, END, HOME, END}},
                    key_case{"delete_with_and_without_modifier", "\033[3~\033[3;5~", {DELETE, DELETE}},
                    key_case{"page_up_and_down", "\033[5~\033[6~", {PAGE_UP, PAGE_DOWN}},
                    key_case{"insert_and_private_tilde_ignored", "\033[2~\033[?3~\033[>5~x", {"x"}},
                    key_case{"shift_tab_goes_back_as_up", "\033[Z", {UP}}),
    [](const auto &info) { return std::string(info.param.name); });

// F1 as the terminals send it: terminfo's kf1 of xterm and the VT220
// family, rxvt's, the Linux console's, and with a modifier.
INSTANTIATE_TEST_SUITE_P(
    help_key, utf8_keys,
    testing::Values(key_case{"ss3_p", "\033OPx", {F1, "x"}}, key_case{"csi_11_tilde", "\033[11~x", {F1, "x"}},
                    key_case{"linux_console", "\033[[Ax", {F1, "x"}},
                    key_case{"shift_f1_csi", "\033[1;2Px", {F1, "x"}},
                    key_case{"ctrl_slash", "\x1f", {F1}}),
    [](const auto &info) { return std::string(info.param.name); });

// A variation selector picks a glyph and is no character: no key comes of
// it, whichever key it follows.
INSTANTIATE_TEST_SUITE_P(
    variation_selectors, utf8_keys,
    testing::Values(key_case{"ideographic", utf8(u8"\u845B\U000E0100x"), {"葛", "x"}},
                    key_case{"last_ideographic", utf8(u8"\u8FBB\U000E01EF"), {"辻"}},
                    key_case{"standard", utf8(u8"\u8FBB\uFE00\uFE0F"), {"辻"}},
                    key_case{"next_to_them_kept", utf8(u8"\uFDFF\U000E01F0"), {GETA, GETA}}),
    [](const auto &info) { return std::string(info.param.name); });

// Every other sequence is read whole and dropped: none of its bytes
// becomes a key, and the key after it is read as itself.
INSTANTIATE_TEST_SUITE_P(
    swallowed, utf8_keys,
    testing::Values(key_case{"function_key", "\033[15~x", {"x"}}, key_case{"f2_ss3", "\033OQx", {"x"}},
                    key_case{"function_keys_numbered_past_the_editing_keys",
                              "\033[12~\033[24~\033[13;2~x", {"x"}},
                    key_case{"x10_mouse", "\033[M !!x", {"x"}},
                    key_case{"sgr_mouse", "\033[<0;10;5Mx", {"x"}},
                    key_case{"private_report_ending_in_a", "\033[?1;2Ax", {"x"}},
                    key_case{"focus_in_and_out", "\033[I\033[Ox", {"x"}},
                    key_case{"paste_markers", "\033[200~ab\033[201~", {"a", "b"}},
                    key_case{"osc_reply_with_st", "\033]11;rgb:0000/0000/0000\033\\x", {"x"}},
                    key_case{"osc_reply_with_bel", "\033]0;title\ax", {"x"}},
                    key_case{"dcs_string", "\033P1$r0m\033\\x", {"x"}},
                    key_case{"string_ended_by_a_sequence", "\033]0;t\033[B", {DOWN}},
                    key_case{"alt_letter", "\033ax", {"x"}},
                    key_case{"alt_character", "\033" + utf8(u8"é") + "x", {"x"}},
                    key_case{"csi_cut_by_a_control", "\033[1\rx", {ENTER, "x"}},
                    key_case{"linux_console_f2_to_f5", "\033[[B\033[[C\033[[D\033[[Ex", {"x"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A character is one key however many bytes it takes, and half-width kana shrink from three UTF-8
// bytes to one. \xc2\x9b is U+009B, the one-character form of CSI; it is dropped without starting
// a sequence, so the x after it is still a key. In the cut character, x cannot continue \xe3\x83:
// those two bytes are dropped and x is read afresh.
INSTANTIATE_TEST_SUITE_P(
    characters, utf8_keys,
    testing::Values(key_case{"kana_is_one_key", utf8(u8"デx"), {"デ", "x"}},
                    key_case{"kanji", utf8(u8"誕"), {"誕"}},
                    key_case{"half_width_kana_is_one_byte", utf8(u8"ｱ"), {"ｱ"}},
                    key_case{"not_in_cp932", utf8(u8"é😀"), {GETA, GETA}},
                    key_case{"c1_control_dropped", "\xc2\x9bx", {"x"}},
                    key_case{"invalid_bytes_dropped", "\xff\xc0x", {"x"}},
                    // Overlong forms begin no character: neither byte is one.
                    key_case{"overlong_forms_dropped", "\xc0\x80\xc1\xbf" "x", {"x"}},
                    key_case{"cut_character_dropped", "\xe3\x83x", {"x"}},
                    key_case{"editing_keys", "\x7f\x08\x15", {"\x7f", "\x08", "\x15"}},
                    key_case{"ctrl_z_is_a_key", "\x1a", {"\x1a"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(key_decoding, a_lone_escape_is_escape_after_the_timeout)
{
    open_decoder keyboard("UTF-8");
    // No key yet: the byte may be the start of a sequence, and only the next byte or a pause can
    // decide.
    EXPECT_EQ(keyboard.feed("\033"), keys{});
    EXPECT_TRUE(key_decoder_waiting(keyboard.state));
    EXPECT_EQ(keyboard.timeout(), keys{"\x1b"});
    EXPECT_FALSE(key_decoder_waiting(keyboard.state));
    // What comes after the timeout is ordinary keys.
    EXPECT_EQ(keyboard.feed("[B"), (keys{"[", "B"}));
}

// Holds for the default source, a terminal, where the first ESC only counts as a prefix to the
// second. From a pipe the same two bytes are two Escape keys.
TEST(key_decoding, escape_twice_is_one_escape)
{
    open_decoder keyboard("UTF-8");
    keyboard.feed("\033\033");
    EXPECT_EQ(keyboard.timeout(), keys{"\x1b"});
}

// A pause turns only a lone ESC into the Escape key. Once a bracket has followed, the unfinished
// sequence gives nothing, and the decoder is ready for the next key.
TEST(key_decoding, a_sequence_cut_short_by_the_timeout_is_dropped)
{
    open_decoder keyboard("UTF-8");
    EXPECT_EQ(keyboard.feed("\033[1;5"), keys{});
    EXPECT_EQ(keyboard.timeout(), keys{});
    EXPECT_EQ(keyboard.feed("x"), keys{"x"});
}

struct wait_case {
    const char *name;
    std::string input;
    // Both bounds are inclusive. The case with nothing unfinished sets both to -1, so there the
    // answer must be exactly -1.
    int shortest_ms;  // the wait for the next byte lies between these
    int longest_ms;
    friend void PrintTo(const wait_case &c, std::ostream *os) { *os << c.name; }
};

class key_waits : public testing::TestWithParam<wait_case> {};

// A lone ESC is the Escape key soon; once a sequence has begun, its bytes
// may come slowly (ssh, a busy machine: 60 ms apart and more) and are still
// one sequence.
TEST_P(key_waits, for_the_next_byte)
{
    open_decoder keyboard("UTF-8");
    // The keys are ignored here; the call only brings the decoder into the state whose wait is
    // asked for.
    keyboard.feed(GetParam().input);
    const int wait_ms = key_decoder_timeout_ms(keyboard.state);
    EXPECT_GE(wait_ms, GetParam().shortest_ms);
    EXPECT_LE(wait_ms, GetParam().longest_ms);
}

// Ranges and not exact values, so the decoder's timeouts can be tuned without touching the table.
// The two ranges do not overlap: a wait right for a lone escape is too short for a sequence that
// has begun.
constexpr int ESCAPE_KEY_SHORTEST = 20;
constexpr int ESCAPE_KEY_LONGEST = 100;
constexpr int SEQUENCE_SHORTEST = 300;
constexpr int SEQUENCE_LONGEST = 2000;

// What has begun decides the wait, not the last byte: \033]0;t\033 ends in ESC too, but inside a
// string, where the ESC may be half of its terminator, so it gets the long wait. Half a UTF-8
// character does as well.
INSTANTIATE_TEST_SUITE_P(
    timeouts, key_waits,
    testing::Values(wait_case{"nothing_unfinished", "x", -1, -1},
                    wait_case{"lone_escape", "\033", ESCAPE_KEY_SHORTEST, ESCAPE_KEY_LONGEST},
                    wait_case{"escape_after_escape", "\033\033", ESCAPE_KEY_SHORTEST, ESCAPE_KEY_LONGEST},
                    wait_case{"csi_begun", "\033[", SEQUENCE_SHORTEST, SEQUENCE_LONGEST},
                    wait_case{"csi_parameters", "\033[1;5", SEQUENCE_SHORTEST, SEQUENCE_LONGEST},
                    wait_case{"ss3_begun", "\033O", SEQUENCE_SHORTEST, SEQUENCE_LONGEST},
                    wait_case{"string_begun", "\033]11;rgb:00", SEQUENCE_SHORTEST, SEQUENCE_LONGEST},
                    wait_case{"string_terminator_begun", "\033]0;t\033", SEQUENCE_SHORTEST, SEQUENCE_LONGEST},
                    wait_case{"mouse_report", "\033[M ", SEQUENCE_SHORTEST, SEQUENCE_LONGEST},
                    wait_case{"linux_console_function_key", "\033[[", SEQUENCE_SHORTEST, SEQUENCE_LONGEST},
                    wait_case{"utf8_character", "\xe3\x83", SEQUENCE_SHORTEST, SEQUENCE_LONGEST}),
    [](const auto &info) { return std::string(info.param.name); });

struct source_case {
    const char *name;
    std::string input;
    // The two lists differ only where an ESC begins no sequence of its own; the remaining cases
    // give the same keys twice to show that the source changes nothing else.
    keys from_terminal;
    keys from_pipe;
    friend void PrintTo(const source_case &c, std::ostream *os) { *os << c.name; }
};

class keys_by_source : public testing::TestWithParam<source_case> {};

// At a terminal an ESC with another byte is Alt with a key (dropped); a pipe
// has no Alt key, so there it is Escape and the byte a key of its own.
// Sequences read the same both ways. The input ends with a pause.
TEST_P(keys_by_source, decode_as_their_source_sends_them)
{
    const source_case &c = GetParam();
    open_decoder terminal("UTF-8", KEYS_FROM_TERMINAL);
    keys from_terminal = terminal.feed(c.input);
    // The pause settles an ESC still pending at the end of the input, so its key is added after
    // those that feed returned. Without this step a lone escape would give an empty list.
    for (const std::string &key : terminal.timeout())
        from_terminal.push_back(key);
    EXPECT_EQ(from_terminal, c.from_terminal);

    // A second decoder, so that nothing the first one kept can affect the pipe's reading.
    open_decoder pipe("UTF-8", KEYS_FROM_PIPE);
    keys from_pipe = pipe.feed(c.input);
    for (const std::string &key : pipe.timeout())
        from_pipe.push_back(key);
    EXPECT_EQ(from_pipe, c.from_pipe);
}

const std::string ESC = "\x1b";

// With \033\033[B a terminal means Alt with the down arrow and gives one key, while a pipe gives
// Escape and then the arrow. The strings opened by ESC with ], P, _, ^ or X are swallowed from
// both sources, up to a BEL or an ESC with a backslash.
INSTANTIATE_TEST_SUITE_P(
    escapes, keys_by_source,
    testing::Values(
        source_case{"escape_then_line_feed", "\033\n", {}, {ESC, DOWN}},
        source_case{"escape_then_enter", "\033\r", {}, {ESC, ENTER}},
        source_case{"escape_then_ctrl_k", "\033\v", {}, {ESC, UP}},
        source_case{"escape_then_letter", "\033ax", {"x"}, {ESC, "a", "x"}},
        source_case{"escape_then_backspace", "\033\x7f", {}, {ESC, "\x7f"}},
        source_case{"escape_then_character", "\033" + utf8(u8"デ"), {}, {ESC, "デ"}},
        source_case{"escape_then_arrow", "\033\033[B", {DOWN}, {ESC, DOWN}},
        source_case{"escape_twice", "\033\033", {ESC}, {ESC, ESC}},
        source_case{"escape_three_times", "\033\033\033", {ESC}, {ESC, ESC, ESC}},
        source_case{"lone_escape", "\033", {ESC}, {ESC}},
        source_case{"csi_arrow", "\033[1;5Ax", {UP, "x"}, {UP, "x"}},
        source_case{"ss3_enter", "\033OM", {ENTER}, {ENTER}},
        source_case{"function_key", "\033[15~x", {"x"}, {"x"}},
        source_case{"f1", "\033OPx", {F1, "x"}, {F1, "x"}},
        source_case{"osc_string", "\033]0;t\ax", {"x"}, {"x"}},
        source_case{"dcs_string", "\033P1$r0m\033\\x", {"x"}, {"x"}},
        source_case{"apc_pm_sos_strings", "\033_a\a\033^b\a\033Xc\ax", {"x"}, {"x"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct split_case {
    const char *name;
    // Must end inside a sequence or character: the test requires that this part alone gives no key
    // and leaves the decoder waiting.
    std::string first;
    std::string second;
    keys expected;
    friend void PrintTo(const split_case &c, std::ostream *os) { *os << c.name; }
};

class split_keys : public testing::TestWithParam<split_case> {};

// No timeout comes between the two reads, so the decoder has to carry on from the state the first
// one left.
TEST_P(split_keys, join_across_reads)
{
    open_decoder keyboard("UTF-8");
    EXPECT_EQ(keyboard.feed(GetParam().first), keys{});
    EXPECT_TRUE(key_decoder_waiting(keyboard.state));
    EXPECT_EQ(keyboard.feed(GetParam().second), GetParam().expected);
}

// The second part may hold more than the rest of the first key: ~ completes the Delete begun by
// \033[3, and \033[5~ after it is a Page Up of its own. \xe3\x83 and \x87 together are the three
// bytes of one kana.
INSTANTIATE_TEST_SUITE_P(
    reads, split_keys,
    testing::Values(split_case{"escape_then_bracket", "\033", "[B", {DOWN}},
                    split_case{"inside_the_parameters", "\033[1;", "5A", {UP}},
                    split_case{"delete_before_its_tilde", "\033[3", "~\033[5~", {DELETE, PAGE_UP}},
                    split_case{"page_down_inside_its_number", "\033[", "6~", {PAGE_DOWN}},
                    split_case{"mouse_report", "\033[M ", "!!x", {"x"}},
                    split_case{"string_terminator", "\033]0;t\033", "\\x", {"x"}},
                    split_case{"utf8_character", "\xe3\x83", "\x87", {"デ"}},
                    split_case{"linux_console_function_key", "\033[[", "Bx", {"x"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The input is in the codeset named and the keys are CP932 whatever that codeset is; the support
// header says that plain literals are CP932 already.
struct locale_case {
    const char *name;
    const char *codeset;
    std::string input;
    keys expected;
    friend void PrintTo(const locale_case &c, std::ostream *os) { *os << c.name; }
};

class locale_keys : public testing::TestWithParam<locale_case> {};

TEST_P(locale_keys, give_cp932_characters)
{
    open_decoder keyboard(GetParam().codeset);
    EXPECT_EQ(keyboard.feed(GetParam().input), GetParam().expected);
}

// EUC-JP writes a half-width kana as \x8e and a byte, and the key is that byte alone: \x8e\xb1
// gives \xb1. In Shift-JIS \xa1 and \xdf are whole characters, so neither may be taken for the
// first byte of a pair.
INSTANTIATE_TEST_SUITE_P(
    codesets, locale_keys,
    testing::Values(locale_case{"shift_jis_unchanged", "SHIFT_JIS", "デｱx", {"デ", "ｱ", "x"}},
                    locale_case{"shift_jis_arrow", "SHIFT_JIS", "\033[B", {DOWN}},
                    // The first and the last half-width kana, the full stop and ﾟ.
                    locale_case{"shift_jis_half_width_bounds", "SHIFT_JIS", "\xa1\xdf", {"\xa1", "\xdf"}},
                    locale_case{"euc_jp_kana", "EUC-JP", "\xa5\xc7\x8e\xb1", {"デ", "ｱ"}},
                    locale_case{"euc_jp_wave_dash", "EUC-JP", "\xa1\xc1", {"～"}},
                    // IBM's kanji through JIS X 0212's prefix: 髙 is three bytes.
                    locale_case{"euc_jp_three_bytes", "EUC-JP", "\x8f\xf4\xfb" "x", {"\xfb\xfc", "x"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct unheld_case {
    const char *name;
    std::string input;  // one character, UTF-8
    // 0 marks a character that CP932 does hold, for which the decoder must report no code point.
    std::uint32_t code_point;
    friend void PrintTo(const unheld_case &c, std::ostream *os) { *os << c.name; }
};

class unheld_keys : public testing::TestWithParam<unheld_case> {};

// A character that CP932 cannot hold is "〓" with its code point, so that
// a reply can name it; every other key has none.
TEST_P(unheld_keys, keep_their_code_point)
{
    open_decoder keyboard("UTF-8");
    key_event key{};
    bool done = false;
    // Only the last byte's answer is kept: a character of several bytes is complete, and key
    // filled in, when its final byte goes in. The cast keeps bytes from 0x80 up from turning
    // negative where char is signed.
    for (char byte : GetParam().input)
        done = feed_key_byte(keyboard.state, static_cast<unsigned char>(byte), key);
    ASSERT_TRUE(done);
    // 赤 is the table's one character with code point 0, so it is the key expected there; another
    // held character would need its own expected text here.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(key.bytes), key.length), GetParam().code_point ? GETA : std::string("赤"));
    EXPECT_EQ(key.unheld, GetParam().code_point);
}

// One unheld character for each longer UTF-8 form. For two bytes, \xc5\x8d carries 5 and 0x0D, and
// 5 * 64 + 13 is 0x014D. The four-byte one lies above 0xFFFF, so unheld needs more than 16 bits.
INSTANTIATE_TEST_SUITE_P(
    table, unheld_keys,
    testing::Values(unheld_case{"two_bytes", utf8(u8"ō"), 0x014D}, unheld_case{"three_bytes", utf8(u8"ゔ"), 0x3094},
                    unheld_case{"four_bytes", utf8(u8"𠮷"), 0x20BB7}, unheld_case{"held", utf8(u8"赤"), 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
