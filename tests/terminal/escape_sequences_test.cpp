/*
 * Checks which escape sequences load_terminal_sequences takes from a terminfo entry and which
 * fallbacks it puts in, using installed entries, no entry, and entries compiled on the spot with
 * tic. A test that uses an entry first sets TERM, and TERMINFO for a compiled one, then calls
 * terminfo_setup, and only then loads; guard objects put the environment back when the test ends.
 * The helpers that strip delays, tell whether a format takes numbers only, and fill in a format
 * are tested apart, the last against what terminfo_format returns.
 */
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "terminal/escape_sequences.h"
#include "terminal/renderer.h"
#include "terminal/terminfo.h"

namespace {

// Sets an environment variable for one test and puts it back.
struct variable_set {
    // Kept as a pointer, not copied, and read again in the destructor, so the name must outlive
    // the object; a literal does.
    const char *variable;
    std::string saved;
    // Tells a variable that was unset from one set to nothing: saved is empty for both, but only
    // the second may be set again afterwards.
    bool had;
    variable_set(const char *name, const char *value) : variable(name)
    {
        // The old value is copied into saved before setenv runs, because setenv may change or free
        // what getenv's pointer refers to.
        const char *old = std::getenv(variable);
        had = old != nullptr;
        saved = old ? old : "";
        // The last argument, 1, makes setenv replace a value that is already there; with 0 a TERM
        // from the developer's shell would stay in force.
        setenv(variable, value, 1);
    }
    ~variable_set()
    {
        if (had)
            setenv(variable, saved.c_str(), 1);
        else
            unsetenv(variable);
    }
};

// terminfo_setup takes no name, so the type reaches it through TERM. The object must exist before
// that call and be a named variable; a temporary would restore TERM at the end of its own
// statement.
struct terminal_type : variable_set {
    explicit terminal_type(const char *name) : variable_set("TERM", name) {}
};

// Entries of terminfo's source form, compiled with tic into a folder of
// their own that goes with them; compiled is false where tic cannot.
struct compiled_entries {
    // Stays empty until mkdtemp has made the folder; the destructor goes by that to know whether
    // there is anything to remove.
    std::string folder;
    bool compiled = false;
    explicit compiled_entries(const std::string &source)
    {
        // mkdtemp writes the name it chose over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char made[] = "/tmp/numeria-terminfo-XXXXXX";
        if (mkdtemp(made) == nullptr)
            return;
        folder = made;
        const std::string path = folder + "/entries.src";
        std::FILE *file = std::fopen(path.c_str(), "w");
        if (file == nullptr)
            return;
        std::fputs(source.c_str(), file);
        // Closing flushes the buffered text; tic runs as another process and would otherwise find
        // an empty or cut source.
        std::fclose(file);
        // tic writes the compiled entries below folder. Its exit status is 0 only on success, so a
        // missing tic or a rejected source both leave compiled false, and the tests that need the
        // entry skip themselves.
        compiled = std::system(("tic -o " + folder + " " + path + " 2>/dev/null").c_str()) == 0;
    }
    ~compiled_entries()
    {
        // Without a folder the command would have no path to work on, so it is not run. The
        // entry's source lies inside the folder and goes with it.
        if (!folder.empty())
            std::system(("rm -rf " + folder).c_str());
    }
    // A copy would hold the same folder name, and whichever object ended first would remove the
    // folder the other still uses.
    compiled_entries(const compiled_entries &) = delete;
    compiled_entries &operator=(const compiled_entries &) = delete;
};

TEST(terminal_sequences, come_from_the_terminfo_entry)
{
    terminal_type type("xterm-256color");
    ASSERT_TRUE(terminfo_setup());
    terminal_sequences sequences{};
    load_terminal_sequences(sequences, true);
    EXPECT_STREQ(sequences.clear, "\033[H\033[2J");
    EXPECT_STREQ(sequences.show_cursor, "\033[?12l\033[?25h");
    // The parameters are a row and a column counted from 0, and the entry's %i adds one to both:
    // 21 and 23 become 22;24.
    EXPECT_STREQ(terminfo_format(sequences.cursor_address, 21, 23), "\033[22;24H");
    EXPECT_STREQ(sequences.down_one, "\n");
    EXPECT_STREQ(sequences.left_one, "\b");
    EXPECT_STREQ(terminfo_format(sequences.right, 7), "\033[7C");
    // The renderer's pens: normal, black, the colour; reverse after it.
    auto painter = std::make_unique<renderer>();
    ASSERT_TRUE(renderer_open(*painter, &sequences, charset_from_codeset("UTF-8")));
    // The codes of the three parts are expected in one sequence, 0;40;37, with the entry's \033(B
    // kept in front of it. Reverse then only adds ;7 at the end.
    EXPECT_STREQ(painter->full_pen[COLOUR_WHITE], "\033(B\033[0;40;37m");
    EXPECT_STREQ(painter->full_pen[COLOUR_REVERSED_WHITE], "\033(B\033[0;40;37;7m");
    // A colour pen holds the foreground alone, with neither reset nor background. The program's
    // colour number is not the terminal's: index 1 comes out as 32, which is setaf's 2.
    EXPECT_STREQ(painter->colour_pen[1], "\033[32m");
    renderer_close(*painter);
}

// A VT100 entry has delays, which only tputs would honour, and no colours
// or cursor hiding.
TEST(terminal_sequences, drop_delays_and_fill_in_what_the_entry_lacks)
{
    terminal_type type("vt100");
    ASSERT_TRUE(terminfo_setup());
    terminal_sequences sequences{};
    load_terminal_sequences(sequences, true);
    EXPECT_STREQ(sequences.clear, "\033[H\033[J");
    EXPECT_STREQ(terminfo_format(sequences.cursor_address, 0, 0), "\033[1;1H");
    EXPECT_STREQ(sequences.normal, "\033[m\017");
    // Compared as the unfilled format: the fallback is a terminfo format too, so later code can
    // fill it in just like one from an entry.
    EXPECT_STREQ(sequences.foreground, "\033[3%p1%dm");
    EXPECT_STREQ(sequences.hide_cursor, "\033[?25l");
    EXPECT_STREQ(sequences.enter_full_screen, "\033[?1049h");
}

// A terminal type nobody knows gets the ECMA-48 sequences.
TEST(terminal_sequences, fall_back_without_an_entry)
{
    terminal_sequences sequences{};
    // The false says that no entry is loaded, so neither TERM nor terminfo_setup is needed here.
    // The fallback address still counts from 0: row 21 and column 0 give 22;1.
    load_terminal_sequences(sequences, false);
    EXPECT_STREQ(terminfo_format(sequences.cursor_address, 21, 0), "\033[22;1H");
    EXPECT_STREQ(sequences.carriage_return, "\r");
    EXPECT_STREQ(sequences.leave_full_screen, "\033[?1049l");
}

// The keypad's mode and the shortcuts come from the entry alone: xterm has
// them all; screen's standout is italics, so its rmso is not the end of
// reverse, and it has neither rep nor ech; without an entry none is sent.
struct shortcut_case {
    const char *name;
    const char *type;  // null: no entry
    const char *keypad_on;
    const char *keypad_off;
    // An empty string in this and the other expected fields means that load_terminal_sequences
    // must leave the field empty and put no fallback there.
    const char *reverse_off;
    const char *repeat;
    const char *erase;
    friend void PrintTo(const shortcut_case &c, std::ostream *os) { *os << c.name; }
};

class terminal_shortcuts : public testing::TestWithParam<shortcut_case> {};

TEST_P(terminal_shortcuts, are_the_entrys_own)
{
    const shortcut_case &c = GetParam();
    terminal_type type(c.type ? c.type : "no-such-terminal");
    // With a null type the && stops before terminfo_setup, so entry is false and the load runs
    // without one.
    bool entry = c.type && terminfo_setup();
    // Where a type is named its setup must succeed; otherwise the fields below would be compared
    // with those of a load without an entry.
    ASSERT_EQ(entry, c.type != nullptr);
    terminal_sequences sequences{};
    load_terminal_sequences(sequences, entry);
    EXPECT_STREQ(sequences.keypad_on, c.keypad_on);
    EXPECT_STREQ(sequences.keypad_off, c.keypad_off);
    EXPECT_STREQ(sequences.reverse_off, c.reverse_off);
    EXPECT_STREQ(sequences.repeat, c.repeat);
    EXPECT_STREQ(sequences.erase_characters, c.erase);
}

// The repeat format prints the character once and asks for the rest, one less than the count: 'x'
// and 5 give "x\033[4b".
INSTANTIATE_TEST_SUITE_P(
    entries, terminal_shortcuts,
    testing::Values(shortcut_case{"xterm", "xterm-256color", "\033[?1h\033=", "\033[?1l\033>",
                                  "\033[27m", "%p1%c\033[%p2%{1}%-%db", "\033[%p1%dX"},
                    shortcut_case{"screen", "screen-256color", "\033[?1h\033=", "\033[?1l\033>", "", "", ""},
                    shortcut_case{"vt100", "vt100", "\033[?1h\033=", "\033[?1l\033>", "", "", ""},
                    shortcut_case{"no_entry", nullptr, "", "", "", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

struct delay_case {
    const char *text;
    const char *expected;
    friend void PrintTo(const delay_case &c, std::ostream *os) { *os << testing::PrintToString(std::string(c.text)); }
};

class terminfo_delays : public testing::TestWithParam<delay_case> {};

TEST_P(terminfo_delays, are_removed)
{
    // strip_terminfo_delays works in place, so it gets a writable copy. The string's own size does
    // not follow the new zero byte, which is why the result is compared through c_str().
    std::string text = GetParam().text;
    strip_terminfo_delays(text.data());
    EXPECT_STREQ(text.c_str(), GetParam().expected);
}

// A mark is cut out only when it is whole, from $< to >, including the * and / flags. A dollar
// sign without < and a mark that never closes are plain text and stay.
INSTANTIATE_TEST_SUITE_P(marks, terminfo_delays,
                         testing::Values(delay_case{"\033[H$<50>", "\033[H"}, delay_case{"a$<2*/>b$<1>", "ab"},
                                         delay_case{"cost $5", "cost $5"}, delay_case{"a$<2", "a$<2"}));

struct format_case {
    const char *name;
    const char *format;
    // How many numbers the caller would pass. A format that asks for a higher parameter fails even
    // if it prints it as a decimal: %p3 with 2, or %p2 with 1.
    int parameters;
    bool takes_numbers;
    friend void PrintTo(const format_case &c, std::ostream *os) { *os << c.name; }
};

// The cases that pass include conditionals, arithmetic, variables and flags. In the one with a
// test, 5 is below 8 and gives "35", while 9 goes to the second branch and gives "91", 9 less 8
// after the 9. Those that fail use a parameter as a string (%s or %l), ask for one that is not
// passed, or break off inside a percent code.
const format_case FORMAT_CASES[] = {
    {"cup_of_xterm", "\033[%i%p1%d;%p2%dH", 2, true},
    {"cup_of_the_vt52", "\033Y%p1%' '%+%c%p2%' '%+%c", 2, true},
    {"with_a_constant_and_a_test", "%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%;", 1, true},
    {"padded_and_flagged", "\033[%p1%:-3d;%p1%#x;%p1%3.2dm%%", 1, true},
    {"variables", "%p1%Pa%ga%d", 1, true},
    {"a_string_parameter", "%p1%s", 2, false},
    {"a_string_with_flags", "\033]%p1%:-10s\007", 1, false},
    {"a_string_length", "%p1%l%d", 1, false},
    {"a_parameter_never_passed", "\033[%p1%d;%p3%dH", 2, false},
    {"the_second_of_one", "\033[%p2%dA", 1, false},
    {"a_lone_percent_at_the_end", "\033[%p1%d%", 1, false},
    {"an_open_constant", "%{12", 1, false},
};

class terminfo_format_check : public testing::TestWithParam<format_case> {};

TEST_P(terminfo_format_check, tells_a_format_of_numbers_only)
{
    EXPECT_EQ(format_takes_numbers(GetParam().format, GetParam().parameters), GetParam().takes_numbers);
}

INSTANTIATE_TEST_SUITE_P(formats, terminfo_format_check, testing::ValuesIn(FORMAT_CASES),
                         [](const testing::TestParamInfo<format_case> &info) {
                             return std::string(info.param.name);
                         });

// Holds no expected text: the test works it out from terminfo_format for each pair of numbers, so
// a new format needs only a name and the format itself.
struct filled_format_case {
    const char *name;
    const char *format;
    friend void PrintTo(const filled_format_case &c, std::ostream *os) { *os << c.name; }
};

// Formats of decimals alone are filled in without tiparm; the others by
// it. Either way the sequence is tiparm's, delays removed.
const filled_format_case FILLED_FORMAT_CASES[] = {
    {"address_of_xterm", "\033[%i%p1%d;%p2%dH"},
    {"address_column_first", "\033[%i%p2%d;%p1%dH"},
    {"address_from_zero", "\033[%p1%d;%p2%dH"},
    {"counted_move", "\033[%p1%dA"},
    {"percent_signs", "%%\033[%p1%d%%"},
    {"incremented_twice", "%i%i\033[%p1%d;%p2%dH"},
    {"address_of_the_vt52", "\033Y%p1%' '%+%c%p2%' '%+%c"},
    {"with_a_delay", "\033[%p1%dA$<5>"},
    {"padded", "\033[%p1%3dA"},
    {"repeat_of_xterm", "%p1%c\033[%p2%{1}%-%db"},
    {"less_another_constant", "\033[%p1%{7}%-%dX"},
    {"less_a_constant_of_two_digits", "\033[%p1%{12}%-%dX"},
    {"characters", "%p2%c%p1%c"},
    {"longer_than_a_sequence", "\033[0000000000000000000000000000000000000000000000000000000;%p1%dH"},
};

class filled_format : public testing::TestWithParam<filled_format_case> {};

TEST_P(filled_format, is_what_tiparm_gives)
{
    const char *format = GetParam().format;
    // The first numbers lie on both sides of a change in digit count (9 and 10, 99 and 1000) and
    // include a negative one. They also reach below the constants some formats subtract: with
    // %{12}%- the number 32 gives 20, and 9 gives -3.
    for (int first : {0, 1, 9, 10, 32, 79, 99, 126, 127, 1000, -3})
        for (int second : {0, 7, 24, 65}) {
            const char *by_tiparm = terminfo_format(format, first, second);
            // A result without room for its zero byte in SEQUENCE_BYTES, or none at all, must come
            // out as an empty string. The length is taken before the delays are stripped. The text
            // is copied here because tiparm reuses its buffer, and format_sequence may call it
            // again.
            std::string expected = by_tiparm && std::strlen(by_tiparm) < SEQUENCE_BYTES ? by_tiparm : "";
            strip_terminfo_delays(expected.data());
            // Stripping only moves the zero byte forward. The comparison below takes the whole
            // std::string, so the bytes left behind that zero must be cut off first.
            expected.resize(std::strlen(expected.c_str()));
            char filled[SEQUENCE_BYTES];
            format_sequence(filled, format, first, second);
            EXPECT_EQ(testing::PrintToString(std::string(filled)), testing::PrintToString(expected))
                << first << ", " << second;
        }
}

INSTANTIATE_TEST_SUITE_P(formats, filled_format, testing::ValuesIn(FILLED_FORMAT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// An entry of the user's own (TERMINFO) whose movements take strings: the
// program's fallbacks take their place, and its usable cursor address stays.
TEST(terminal_sequences, a_format_that_takes_no_numbers_counts_as_absent)
{
    // Each movement fails in its own way: cuu prints its parameter as a string, cud asks for a
    // third parameter where one is passed, and setaf takes the length of a string. The doubled
    // backslashes leave \E for tic to turn into ESC.
    compiled_entries entries("oddmoves|movements that take strings,\n"
                             "\tcup=\\E[%i%p1%d;%p2%dH, cuu=%p1%s, cud=\\E[%p3%dB, setaf=\\E[3%p1%l%dm,\n"
                             "\tclear=\\E[H\\E[2J, cols#80, lines#25,\n");
    if (!entries.compiled)
        GTEST_SKIP() << "tic cannot compile a terminfo entry here";
    // Declared after entries and so destroyed before it: TERMINFO is put back while the folder
    // still exists. Both variables must be set before terminfo_setup looks the entry up.
    variable_set terminfo("TERMINFO", entries.folder.c_str());
    terminal_type type("oddmoves");
    bool set_up = terminfo_setup();
    terminal_sequences sequences{};
    if (set_up)
        load_terminal_sequences(sequences, true);
    // Asked only after a successful setup. If setup failed, the assertion below ends the test
    // before the fields, still all zero, are compared.
    bool can_address = set_up && terminfo_can_address_cursor();
    ASSERT_TRUE(set_up);
    EXPECT_STREQ(sequences.up, "\033[%p1%dA");
    EXPECT_STREQ(sequences.down, "\033[%p1%dB");
    EXPECT_STREQ(sequences.foreground, "\033[3%p1%dm");
    EXPECT_STREQ(sequences.cursor_address, "\033[%i%p1%d;%p2%dH");
    EXPECT_TRUE(can_address);
}

struct length_case {
    const char *name;
    // Must be at least 7: the test builds the capability from a sequence of 7 bytes and length - 7
    // letters, and the unsigned subtraction would wrap for less.
    std::size_t length;  // of the entry's clear
    bool taken;
    friend void PrintTo(const length_case &c, std::ostream *os) { *os << c.name; }
};

class capability_length : public testing::TestWithParam<length_case> {};

// A capability is taken while it fits its buffer with the zero byte that
// ends it; a longer one counts as absent.
TEST_P(capability_length, is_taken_only_where_it_fits)
{
    const length_case &c = GetParam();
    // "\E[H\E[2J" is 7 bytes; the rest is text to make up the length.
    const std::string clear = "\\E[H\\E[2J" + std::string(c.length - 7, 'x');
    compiled_entries entries("longclear|a long clear,\n\tclear=" + clear + ", el=\\E[K, cols#80, lines#25,\n");
    if (!entries.compiled)
        GTEST_SKIP() << "tic cannot compile a terminfo entry here";
    variable_set terminfo("TERMINFO", entries.folder.c_str());
    terminal_type type("longclear");
    const bool set_up = terminfo_setup();
    terminal_sequences sequences{};
    if (set_up)
        load_terminal_sequences(sequences, true);
    ASSERT_TRUE(set_up);
    // The fallback is the same 7 bytes without the letters, so the x's alone show which of the two
    // was taken. At SEQUENCE_BYTES - 1 there are SEQUENCE_BYTES - 8 of them.
    const std::string expected = c.taken ? "\033[H\033[2J" + std::string(c.length - 7, 'x') : "\033[H\033[2J";
    // strnlen stops at the field's size, so a field filled to its last byte without a zero fails
    // the comparison instead of being read past its end.
    EXPECT_EQ(std::string(sequences.clear, strnlen(sequences.clear, sizeof sequences.clear)), expected);
    EXPECT_STREQ(sequences.clear_to_row_end, "\033[K");
}

INSTANTIATE_TEST_SUITE_P(
    entries, capability_length,
    testing::Values(length_case{"longest_that_fits", SEQUENCE_BYTES - 1, true},
                    length_case{"one_byte_too_long", SEQUENCE_BYTES, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Every capability the program takes from an entry, with the numbers it
// formats it with and the sequence that must stand in for a hostile one.
struct capability_case {
    const char *name;
    // How many numbers the program passes when it fills the format in; 0 for a sequence that is
    // sent as it stands.
    int parameters;
    // A pointer to member, so that one test body can read whichever buffer the case is about. It
    // fits only fields that are arrays of SEQUENCE_BYTES characters.
    char (terminal_sequences::*field)[SEQUENCE_BYTES];
    // Empty where there is no substitute and the field must stay empty. smso and rmso name the
    // same field because a hostile value in either one must leave reverse_off empty.
    const char *fallback;  // reverse_off for smso and rmso
};

constexpr capability_case CAPABILITY_CASES[] = {
    {"clear", 0, &terminal_sequences::clear, "\033[H\033[2J"},
    {"el", 0, &terminal_sequences::clear_to_row_end, "\033[K"},
    {"cup", 2, &terminal_sequences::cursor_address, "\033[%i%p1%d;%p2%dH"},
    {"home", 0, &terminal_sequences::home, "\033[H"},
    {"cr", 0, &terminal_sequences::carriage_return, "\r"},
    {"cuu1", 0, &terminal_sequences::up_one, "\033[A"},
    {"cud1", 0, &terminal_sequences::down_one, "\n"},
    {"cuf1", 0, &terminal_sequences::right_one, "\033[C"},
    {"cub1", 0, &terminal_sequences::left_one, "\b"},
    {"cuu", 1, &terminal_sequences::up, "\033[%p1%dA"},
    {"cud", 1, &terminal_sequences::down, "\033[%p1%dB"},
    {"cuf", 1, &terminal_sequences::right, "\033[%p1%dC"},
    {"cub", 1, &terminal_sequences::left, "\033[%p1%dD"},
    {"sgr0", 0, &terminal_sequences::normal, "\033[0m"},
    {"setab", 1, &terminal_sequences::background, "\033[4%p1%dm"},
    {"setaf", 1, &terminal_sequences::foreground, "\033[3%p1%dm"},
    {"rev", 0, &terminal_sequences::reverse, "\033[7m"},
    {"civis", 0, &terminal_sequences::hide_cursor, "\033[?25l"},
    {"cnorm", 0, &terminal_sequences::show_cursor, "\033[?25h"},
    {"smcup", 0, &terminal_sequences::enter_full_screen, "\033[?1049h"},
    {"rmcup", 0, &terminal_sequences::leave_full_screen, "\033[?1049l"},
    {"smkx", 0, &terminal_sequences::keypad_on, ""},
    {"rmkx", 0, &terminal_sequences::keypad_off, ""},
    {"smso", 0, &terminal_sequences::reverse_off, ""},
    {"rmso", 0, &terminal_sequences::reverse_off, ""},
    {"rep", 2, &terminal_sequences::repeat, ""},
    {"ech", 1, &terminal_sequences::erase_characters, ""},
    {"el1", 0, &terminal_sequences::clear_to_row_start, ""},
};

// What a hostile entry gives a capability: tiparm would take a number the
// program passes as a string pointer, or read an argument never passed.
enum hostile_kind { BARE_STRING, STRING_PARAMETER, ONE_PARAMETER_TOO_MANY };

// Gives the value in terminfo's source form, with \E still as two characters for tic to translate.
std::string hostile_value(hostile_kind kind, int parameters)
{
    switch (kind) {
    case BARE_STRING:
        return "\\E[%s";
    case STRING_PARAMETER:
        return "\\E[%p1%s";
    case ONE_PARAMETER_TOO_MANY:
        break;
    }
    // One past what is passed: cup, filled with 2 numbers, gets %p3, and clear, filled with none,
    // gets %p1.
    return "\\E[%p" + std::to_string(parameters + 1) + "%dX";
}

// Indexed by hostile_kind, so the order must follow the enum's.
const char *const HOSTILE_NAMES[] = {"bare_string", "string_parameter", "one_parameter_too_many"};

// Used both to write the entry and to choose it through TERM, so the two cannot drift apart. cup
// with ONE_PARAMETER_TOO_MANY gives hostile-cup-2.
std::string entry_name(const capability_case &capability, hostile_kind kind)
{
    return std::string("hostile-") + capability.name + "-" + std::to_string(kind);
}

// One entry per capability and kind, each xterm's but for that capability,
// compiled once into a TERMINFO folder of the suite's own.
class hostile_capability
    : public testing::TestWithParam<std::tuple<capability_case, hostile_kind>> {
protected:
    // Static because each parameterised test runs in an object of its own, while tic should run
    // once for all of them.
    static inline std::unique_ptr<compiled_entries> entries;

    static void SetUpTestSuite()
    {
        std::string source;
        // A capability set before use= wins over the one in the entry it refers to, so each entry
        // differs from xterm-256color in a single value. Putting use= first would lose the hostile
        // one.
        for (const capability_case &capability : CAPABILITY_CASES)
            for (hostile_kind kind : {BARE_STRING, STRING_PARAMETER, ONE_PARAMETER_TOO_MANY})
                source += entry_name(capability, kind) + "|hostile,\n\t" + capability.name + "="
                    + hostile_value(kind, capability.parameters) + ", use=xterm-256color,\n";
        entries = std::make_unique<compiled_entries>(source);
    }

    // Destroys the object, and with it the folder, as soon as the suite ends, not when the
    // program's static objects go.
    static void TearDownTestSuite() { entries.reset(); }
};

TEST_P(hostile_capability, counts_as_absent)
{
    const auto &[capability, kind] = GetParam();
    if (!entries || !entries->compiled)
        GTEST_SKIP() << "tic cannot compile a terminfo entry here";
    variable_set terminfo("TERMINFO", entries->folder.c_str());
    const std::string name = entry_name(capability, kind);
    terminal_type type(name.c_str());
    const bool set_up = terminfo_setup();
    const char *taken = set_up ? terminfo_string(capability.name) : nullptr;
    // Copied before the load, so that the check below looks at the value exactly as the entry gave
    // it.
    const std::string entry_value = taken ? taken : "";
    terminal_sequences sequences{};
    if (set_up)
        load_terminal_sequences(sequences, true);
    const bool can_address = set_up && terminfo_can_address_cursor();
    ASSERT_TRUE(set_up);
    // Proves that the test reached the case it is about. Each hostile value contains a percent
    // sign; an entry without one would give the expected fallback for the wrong reason.
    ASSERT_NE(entry_value.find('%'), std::string::npos) << "the entry lost its hostile value";
    EXPECT_STREQ(sequences.*capability.field, capability.fallback);
    // Addressing the cursor depends on cup alone: a hostile cup makes it impossible, and a hostile
    // value anywhere else must not.
    EXPECT_EQ(can_address, std::string(capability.name) != "cup");
    // The rest of the entry is still taken.
    if (std::string(capability.name) != "clear") {
        EXPECT_STREQ(sequences.clear, "\033[H\033[2J");
    }
    if (std::string(capability.name) != "el") {
        EXPECT_STREQ(sequences.clear_to_row_end, "\033[K");
    }
}

// Combine pairs each capability with each kind. Test names may hold only letters, digits and
// underscores, so they are put together from HOSTILE_NAMES, as in cup_one_parameter_too_many, and
// not from entry_name with its hyphens.
INSTANTIATE_TEST_SUITE_P(
    entries, hostile_capability,
    testing::Combine(testing::ValuesIn(CAPABILITY_CASES),
                     testing::Values(BARE_STRING, STRING_PARAMETER, ONE_PARAMETER_TOO_MANY)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_"
               + HOSTILE_NAMES[std::get<1>(info.param)];
    });

} // namespace
