/*
 * Prepares the byte strings that drive the terminal, preferring what the terminfo lookup gives and
 * falling back to built-in sequences capability by capability. load_terminal_sequences fills the
 * plain strings first, then joins normal, background, colour and reverse into one finished string
 * per attribute. cursor_address and scroll_region stay formats whose parameters are still open.
 */
#include "console/escape_sequences.h"

#include <cstring>

#include "console/terminfo.h"

namespace {

struct capability_fallback {
    const char *name;
    const char *fallback;
};

constexpr capability_fallback CLEAR = {"clear", "\033[H\033[2J"};
constexpr capability_fallback CURSOR_ADDRESS = {"cup", "\033[%i%p1%d;%p2%dH"};
constexpr capability_fallback NORMAL = {"sgr0", "\033[0m"};
constexpr capability_fallback BACKGROUND = {"setab", "\033[4%p1%dm"};
constexpr capability_fallback FOREGROUND = {"setaf", "\033[3%p1%dm"};
constexpr capability_fallback REVERSE = {"rev", "\033[7m"};
constexpr capability_fallback HIDE_CURSOR = {"civis", "\033[?25l"};
constexpr capability_fallback SHOW_CURSOR = {"cnorm", "\033[?25h"};
constexpr capability_fallback ENTER_FULL_SCREEN = {"smcup", "\033[?1049h"};
constexpr capability_fallback LEAVE_FULL_SCREEN = {"rmcup", "\033[?1049l"};
constexpr capability_fallback SCROLL_REGION = {"csr", "\033[%i%p1%d;%p2%dr"};

// The capability (delays removed) when the entry has it and it fits,
// else the fallback.
void load_capability(char (&target)[SEQUENCE_BYTES], const capability_fallback &capability,
                     bool use_terminfo)
{
    const char *value = nullptr;
    if (use_terminfo) {
        value = terminfo_string(capability.name);
        // The length is tested with the delays still in it: 63 characters fit beside the zero
        // byte, while 64 or more give the fallback, since a shortened sequence would reach the
        // terminal broken.
        if (value && std::strlen(value) >= SEQUENCE_BYTES)
            value = nullptr;
    }
    std::strcpy(target, value ? value : capability.fallback);
    strip_terminfo_delays(target);
    // An entry of nothing but a delay, such as "$<5>", is empty by now and counts as missing.
    if (target[0] == '\0')
        std::strcpy(target, capability.fallback);
}

// Adds text whole or not at all, so that target never ends in half a sequence; target must already
// hold a terminated string.
void append(char *target, std::size_t size, const char *text)
{
    std::size_t used = std::strlen(target);
    std::size_t length = std::strlen(text);
    if (used + length < size)
        std::memcpy(target + used, text, length + 1);
}

// A parameterized capability with its one parameter filled in.
void append_with_parameter(char *target, std::size_t size, const char *format, int parameter)
{
    const char *text = terminfo_format(format, parameter);
    if (text) {
        char stripped[SEQUENCE_BYTES];
        // The copy is needed because stripping edits in place; strncpy writes no zero byte when
        // text fills the array, hence the next line.
        std::strncpy(stripped, text, sizeof stripped - 1);
        stripped[sizeof stripped - 1] = '\0';
        strip_terminfo_delays(stripped);
        append(target, size, stripped);
    }
}

} // namespace

void strip_terminfo_delays(char *text)
{
    // to never gets ahead of from, so writing over the same array loses nothing unread.
    char *to = text;
    for (const char *from = text; *from;) {
        if (from[0] == '$' && from[1] == '<') {
            const char *end = std::strchr(from, '>');
            // A "$<" with no ">" after it is kept as text.
            if (end) {
                from = end + 1;
                continue;
            }
        }
        *to++ = *from++;
    }
    *to = '\0';
}

void load_terminal_sequences(terminal_sequences &sequences, bool use_terminfo)
{
    load_capability(sequences.clear, CLEAR, use_terminfo);
    load_capability(sequences.cursor_address, CURSOR_ADDRESS, use_terminfo);
    load_capability(sequences.hide_cursor, HIDE_CURSOR, use_terminfo);
    load_capability(sequences.show_cursor, SHOW_CURSOR, use_terminfo);
    load_capability(sequences.normal, NORMAL, use_terminfo);
    load_capability(sequences.enter_full_screen, ENTER_FULL_SCREEN, use_terminfo);
    load_capability(sequences.leave_full_screen, LEAVE_FULL_SCREEN, use_terminfo);
    load_capability(sequences.scroll_region, SCROLL_REGION, use_terminfo);

    char background[SEQUENCE_BYTES];
    char foreground[SEQUENCE_BYTES];
    char reverse[SEQUENCE_BYTES];
    load_capability(background, BACKGROUND, use_terminfo);
    load_capability(foreground, FOREGROUND, use_terminfo);
    load_capability(reverse, REVERSE, use_terminfo);
    for (int index = 0; index < ATTRIBUTE_COUNT; ++index) {
        char *target = sequences.attribute[index];
        std::size_t size = sizeof sequences.attribute[index];
        // normal comes first because it would undo any colour set before it, so it must be loaded
        // before this loop. Four parts of at most 63 characters make 252, which fits the 256
        // bytes. With the fallbacks, colour 5 gives "\033[0m\033[40m\033[35m".
        std::strcpy(target, sequences.normal);
        append_with_parameter(target, size, background, 0);
        append_with_parameter(target, size, foreground, ATTRIBUTE_CODES[index].colour);
        if (ATTRIBUTE_CODES[index].reversed)
            append(target, size, reverse);
    }
}
