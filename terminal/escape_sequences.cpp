#include "terminal/escape_sequences.h"

#include <cstring>

#include "terminal/terminfo.h"

// Walks the "%" operators and refuses a format that names a parameter above the given count,
// handles strings or breaks off inside an operator. "\033[%i%p1%d;%p2%dH" passes with 2 parameters
// and fails with 1, at "%p2".
bool format_takes_numbers(const char *format, int parameters)
{
    for (const char *at = format; *at != '\0'; ++at) {
        if (*at != '%')
            continue;
        ++at;
        if (*at == 'p') {
            if (at[1] < '1' || at[1] - '0' > parameters)
                return false;
            ++at;
        } else if (*at == 'P' || *at == 'g') {
            // The letter after these names a variable; it is stepped over so that it is not read
            // as text.
            if (at[1] == '\0')
                return false;
            ++at;
        } else if (*at == '\'') {
            // The quoted character may itself be "%", so the walk goes straight to the closing
            // quote.
            if (at[1] == '\0' || at[2] != '\'')
                return false;
            at += 2;
        } else if (*at == '{') {
            at = std::strchr(at, '}');
            if (at == nullptr)
                return false;
        } else if (*at == 'l' || *at == 's') {
            // "%l" takes the length of a string and "%s" prints one, but only numbers are ever
            // passed.
            return false;
        } else {
            // %[[:]flags][width[.precision]][doxXs]: only "s" takes a string.
            const char *conversion = at;
            // The colon is what permits "-" and "+" as flags, since "%-" and "%+" alone are
            // arithmetic. The test for the zero byte is needed because strchr also finds the end
            // of its string.
            if (*conversion == ':')
                for (++conversion; *conversion != '\0' && std::strchr("-+# ", *conversion);
                     ++conversion) {
                }
            else
                while (*conversion == '#' || *conversion == ' ')
                    ++conversion;
            while ((*conversion >= '0' && *conversion <= '9') || *conversion == '.')
                ++conversion;
            if (*conversion == '\0' || *conversion == 's')
                return false;
            // Operators without flags or width, such as "%i", "%d" or "%%", end here too, with
            // conversion still on their letter; the loop then steps past it.
            at = conversion;
        }
    }
    return true;
}

namespace {

// A capability, how many numbers the program formats it with (0: it is sent
// as it is), and the sequence taken where the entry lacks it.
struct capability_fallback {
    const char *name;
    int parameters;
    // Besides standing in for a missing capability, it tells usable_capability how many numbers
    // the entry's own format may take.
    const char *fallback;
};

constexpr capability_fallback CLEAR = {"clear", 0, "\033[H\033[2J"};
constexpr capability_fallback CLEAR_TO_ROW_END = {"el", 0, "\033[K"};
constexpr capability_fallback CURSOR_ADDRESS = {"cup", 2, "\033[%i%p1%d;%p2%dH"};
constexpr capability_fallback HOME = {"home", 0, "\033[H"};
constexpr capability_fallback CARRIAGE_RETURN = {"cr", 0, "\r"};
constexpr capability_fallback UP_ONE = {"cuu1", 0, "\033[A"};
constexpr capability_fallback DOWN_ONE = {"cud1", 0, "\n"};
constexpr capability_fallback RIGHT_ONE = {"cuf1", 0, "\033[C"};
constexpr capability_fallback LEFT_ONE = {"cub1", 0, "\b"};
constexpr capability_fallback UP = {"cuu", 1, "\033[%p1%dA"};
constexpr capability_fallback DOWN = {"cud", 1, "\033[%p1%dB"};
constexpr capability_fallback RIGHT = {"cuf", 1, "\033[%p1%dC"};
constexpr capability_fallback LEFT = {"cub", 1, "\033[%p1%dD"};
constexpr capability_fallback NORMAL = {"sgr0", 0, "\033[0m"};
constexpr capability_fallback BACKGROUND = {"setab", 1, "\033[4%p1%dm"};
constexpr capability_fallback FOREGROUND = {"setaf", 1, "\033[3%p1%dm"};
constexpr capability_fallback REVERSE = {"rev", 0, "\033[7m"};
constexpr capability_fallback HIDE_CURSOR = {"civis", 0, "\033[?25l"};
constexpr capability_fallback SHOW_CURSOR = {"cnorm", 0, "\033[?25h"};
constexpr capability_fallback ENTER_FULL_SCREEN = {"smcup", 0, "\033[?1049h"};
constexpr capability_fallback LEAVE_FULL_SCREEN = {"rmcup", 0, "\033[?1049l"};
// Sent only where the entry has them: a terminal without them has no
// keypad mode to leave.
constexpr capability_fallback KEYPAD_ON = {"smkx", 0, ""};
constexpr capability_fallback KEYPAD_OFF = {"rmkx", 0, ""};
// Shortcuts, taken only where the entry has them.
constexpr capability_fallback STANDOUT = {"smso", 0, ""};
constexpr capability_fallback STANDOUT_OFF = {"rmso", 0, ""};
constexpr char POSITIVE_IMAGE[] = "\033[27m";
constexpr capability_fallback REPEAT = {"rep", 2, ""};
constexpr capability_fallback ERASE_CHARACTERS = {"ech", 1, ""};
constexpr capability_fallback CLEAR_TO_ROW_START = {"el1", 0, ""};

// The entry's capability, or null when it lacks it or it is of no use: a
// format that takes other parameters than the numbers the program gives (a
// string, or one never passed: any at all for one sent as it is) is taken
// as absent, whether or not it has a fallback; tiparm would read them from
// arguments never passed, and crash.
const char *usable_capability(const capability_fallback &capability)
{
    const char *value = terminfo_string(capability.name);
    if (value != nullptr && !format_takes_numbers(value, capability.parameters))
        return nullptr;
    return value;
}

// The capability (delays removed) when the entry has it and it fits,
// else the fallback.
void load_capability(char (&target)[SEQUENCE_BYTES], const capability_fallback &capability,
                     bool use_terminfo)
{
    const char *value = nullptr;
    if (use_terminfo) {
        value = usable_capability(capability);
        // Measured with the delays still in it, and one byte must remain for the zero.
        if (value && std::strlen(value) >= SEQUENCE_BYTES)
            value = nullptr;
    }
    std::strcpy(target, value ? value : capability.fallback);
    strip_terminfo_delays(target);
    // An entry that held nothing but delays is empty by now, so the fallback is used after all.
    if (target[0] == '\0')
        std::strcpy(target, capability.fallback);
}

} // namespace

bool terminfo_can_address_cursor()
{
    return usable_capability(CURSOR_ADDRESS) != nullptr;
}

// Works in place: to never gets ahead of from, as text is only removed. "\033[H$<50>" becomes
// "\033[H".
void strip_terminfo_delays(char *text)
{
    char *to = text;
    for (const char *from = text; *from;) {
        if (from[0] == '$' && from[1] == '<') {
            const char *end = std::strchr(from, '>');
            // A "$<" that is never closed is copied as ordinary text.
            if (end) {
                from = end + 1;
                continue;
            }
        }
        *to++ = *from++;
    }
    *to = '\0';
}

namespace {

// Writes number in decimals at target, as %d prints it; returns its length.
std::size_t put_decimal(char *target, int number)
{
    char reversed[12];
    std::size_t length = 0;
    unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        reversed[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::size_t at = 0;
    if (number < 0)
        target[at++] = '-';
    while (length > 0)
        target[at++] = reversed[--length];
    return at;
}

// A format of text, "%%", "%i" and parameters printed as decimals
// ("%p1%d", "%p2%d"), less a constant ("%p2%{1}%-%d") or as a character
// ("%p1%c"), as most entries' cursor address, counted moves and repeat
// are, filled in as tiparm fills it, without its cost (tiparm analyses the
// whole format at each call); false for any other format, and for one
// that would not fit.
bool format_decimals(char (&target)[SEQUENCE_BYTES], const char *format, int first, int second)
{
    int parameters[2] = {first, second};
    bool incremented = false;  // a second %i does nothing, as in tiparm
    std::size_t length = 0;
    for (const char *at = format; *at != '\0'; ++at) {
        // The longest a step adds: a number of 11 characters.
        if (length + 12 >= SEQUENCE_BYTES || (at[0] == '$' && at[1] == '<'))
            return false;
        if (*at != '%') {
            target[length++] = *at;
        } else if (at[1] == '%') {
            target[length++] = '%';
            at += 1;
        } else if (at[1] == 'i') {
            if (!incremented) {
                ++parameters[0];
                ++parameters[1];
            }
            incremented = true;
            at += 1;
        } else if (at[1] == 'p' && (at[2] == '1' || at[2] == '2') && at[3] == '%' && at[4] == 'd') {
            length += put_decimal(target + length, parameters[at[2] - '1']);
            at += 4;
        } else if (at[1] == 'p' && (at[2] == '1' || at[2] == '2') && at[3] == '%' && at[4] == 'c') {
            // A printable character only: tiparm has ways of its own with 0.
            const int character = parameters[at[2] - '1'];
            if (character < 0x20 || character > 0x7E)
                return false;
            target[length++] = static_cast<char>(character);
            at += 4;
        } else if (at[1] == 'p' && (at[2] == '1' || at[2] == '2') && std::strncmp(at + 3, "%{", 2) == 0
                   && at[5] >= '0' && at[5] <= '9' && at[6] == '}' && std::strncmp(at + 7, "%-%d", 4) == 0) {
            length += put_decimal(target + length, parameters[at[2] - '1'] - (at[5] - '0'));
            at += 10;
        } else {
            return false;
        }
    }
    target[length] = '\0';
    return true;
}

} // namespace

void format_sequence(char (&target)[SEQUENCE_BYTES], const char *format, int first, int second)
{
    if (format_decimals(target, format, first, second))
        return;
    target[0] = '\0';
    const char *text = terminfo_format(format, first, second);
    if (text && std::strlen(text) < SEQUENCE_BYTES)
        std::strcpy(target, text);
    strip_terminfo_delays(target);
}

void load_terminal_sequences(terminal_sequences &sequences, bool use_terminfo)
{
    struct loaded {
        // A pointer to the whole array, not to its first character, keeps the size that
        // load_capability's parameter demands.
        char (*target)[SEQUENCE_BYTES];
        const capability_fallback &capability;
    };
    const loaded every[] = {
        {&sequences.clear, CLEAR},
        {&sequences.clear_to_row_end, CLEAR_TO_ROW_END},
        {&sequences.cursor_address, CURSOR_ADDRESS},
        {&sequences.home, HOME},
        {&sequences.carriage_return, CARRIAGE_RETURN},
        {&sequences.up_one, UP_ONE},
        {&sequences.down_one, DOWN_ONE},
        {&sequences.right_one, RIGHT_ONE},
        {&sequences.left_one, LEFT_ONE},
        {&sequences.up, UP},
        {&sequences.down, DOWN},
        {&sequences.right, RIGHT},
        {&sequences.left, LEFT},
        {&sequences.normal, NORMAL},
        {&sequences.background, BACKGROUND},
        {&sequences.foreground, FOREGROUND},
        {&sequences.reverse, REVERSE},
        {&sequences.hide_cursor, HIDE_CURSOR},
        {&sequences.show_cursor, SHOW_CURSOR},
        {&sequences.enter_full_screen, ENTER_FULL_SCREEN},
        {&sequences.leave_full_screen, LEAVE_FULL_SCREEN},
        {&sequences.keypad_on, KEYPAD_ON},
        {&sequences.keypad_off, KEYPAD_OFF},
        {&sequences.repeat, REPEAT},
        {&sequences.erase_characters, ERASE_CHARACTERS},
        {&sequences.clear_to_row_start, CLEAR_TO_ROW_START},
    };
    for (const loaded &one : every)
        load_capability(*one.target, one.capability, use_terminfo);
    // The end of standout ends reverse alone only where standout is reverse
    // and its end is ECMA-48's positive image: elsewhere (vt100's "\033[m")
    // it ends the colours too.
    char standout[SEQUENCE_BYTES];
    // Must come after the loop, since the test below compares it with sequences.reverse as loaded.
    // An entry with "\033[7m" and "\033[27m" keeps reverse_off; one that ends standout with
    // "\033[m" has it emptied.
    load_capability(standout, STANDOUT, use_terminfo);
    load_capability(sequences.reverse_off, STANDOUT_OFF, use_terminfo);
    if (std::strcmp(standout, sequences.reverse) != 0
        || std::strcmp(sequences.reverse_off, POSITIVE_IMAGE) != 0)
        sequences.reverse_off[0] = '\0';
}
