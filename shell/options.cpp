/*
 * Turns argv into a command_line, stopping at the first usage error. parse_command_line hands each
 * option argument to parse_long or parse_short, which look its name up in OPTIONS and settle where
 * its value comes from; take then records it. Both parsers share the caller's index and leave it
 * on the last argument they used, so that the loop's own step lands on the next unread one. Errors
 * go through fail, whose false the callers pass straight up.
 */
#include "shell/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

#include "console/messages.h"
#include "console/sjis.h"
#include "terminal/encoding.h"

namespace {

// Rows are found by name, so their order is free; the id picks the slot in given[] and value[]. A
// VALUE_PAIR row must keep 0 as its short name, since parse_short treats every kind but
// VALUE_REQUIRED as a flag.
constexpr option_spec OPTIONS[] = {
    {OPTION_FILE, 'f', "file", VALUE_REQUIRED},
    {OPTION_HELP, 'h', "help", VALUE_NONE},
    {OPTION_VERSION, 'V', "version", VALUE_NONE},
    {OPTION_LIST, 0, "list", VALUE_NONE},
    {OPTION_READING, 0, "reading", VALUE_REQUIRED},
    {OPTION_JSON, 0, "json", VALUE_NONE},
    {OPTION_COLOR, 0, "color", VALUE_OPTIONAL},
    {OPTION_DATE, 0, "date", VALUE_REQUIRED},
    {OPTION_EXPLAIN, 0, "explain", VALUE_REQUIRED},
    {OPTION_TIMELINE, 0, "timeline", VALUE_REQUIRED},
    {OPTION_FROM, 0, "from", VALUE_REQUIRED},
    {OPTION_YEARS, 0, "years", VALUE_REQUIRED},
    {OPTION_HTML, 0, "html", VALUE_NONE},
    {OPTION_CSV, 0, "csv", VALUE_NONE},
    {OPTION_COMPATIBILITY, 0, "compatibility", VALUE_PAIR},
    {OPTION_IMPORT, 0, "import", VALUE_REQUIRED},
};

static_assert(sizeof OPTIONS / sizeof OPTIONS[0] == OPTION_COUNT, "one row per option id");

// The name need not end at length: for "--file=F" it is "file=F" with length 4. Comparing the
// lengths as well keeps "fil" from matching "file".
const option_spec *find_long(const char *name, std::size_t length)
{
    for (const option_spec &option : OPTIONS)
        if (std::strlen(option.long_name) == length && std::strncmp(option.long_name, name, length) == 0)
            return &option;
    return nullptr;
}

const option_spec *find_short(char name)
{
    for (const option_spec &option : OPTIONS)
        if (option.short_name != 0 && option.short_name == name)
            return &option;
    return nullptr;
}

// Control bytes are replaced after formatting, so the argument quoted through what is covered too;
// a message longer than the buffer is cut.
bool fail(command_line &line, const char *format, const char *what)
{
    char problem[USAGE_PROBLEM_BYTES];
    std::snprintf(problem, sizeof problem, format, what);
    printable_argument(problem, line.problem, sizeof line.problem);
    return false;
}

bool take(command_line &line, const option_spec &option, const char *value)
{
    // An empty value can come from "--file=" or from an empty next argument; both are refused
    // here, before anything is recorded.
    if (option.value == VALUE_REQUIRED && (value == nullptr || value[0] == '\0'))
        return fail(line, translated("option '--%s' needs a value"), option.long_name);
    line.given[option.id] = true;
    line.value[option.id] = value;
    return true;
}

// "--name" or "--name=value"; *index moves past a value taken from the next
// argument.
bool parse_long(command_line &line, int argc, const char *const *argv, int *index)
{
    const char *name = argv[*index] + 2;
    const char *equals = std::strchr(name, '=');
    std::size_t length = equals ? static_cast<std::size_t>(equals - name) : std::strlen(name);
    const option_spec *option = find_long(name, length);
    if (option == nullptr) {
        // Cutting at length drops any "=value", and half the buffer leaves room for the message
        // around the name.
        char shown[USAGE_PROBLEM_BYTES / 2];
        std::snprintf(shown, sizeof shown, "%.*s", static_cast<int>(length), name);
        return fail(line, translated("unknown option '--%s'"), shown);
    }
    if (option->value == VALUE_PAIR) {
        const char *first = equals != nullptr ? equals + 1 : nullptr;
        // After this step the second value is the argument following *index in both spellings:
        // "--compatibility=A B" moves the index once in all, "--compatibility A B" twice.
        if (first == nullptr && *index + 1 < argc)
            first = argv[++*index];
        if (first == nullptr || first[0] == '\0' || *index + 1 >= argc || argv[*index + 1][0] == '\0')
            return fail(line, translated("option '--%s' needs two values"), option->long_name);
        line.second_value[option->id] = argv[++*index];
        return take(line, *option, first);
    }
    if (equals != nullptr) {
        if (option->value == VALUE_NONE)
            return fail(line, translated("option '--%s' takes no value"), option->long_name);
        return take(line, *option, equals + 1);
    }
    if (option->value == VALUE_REQUIRED) {
        if (*index + 1 >= argc)
            return fail(line, translated("option '--%s' needs a value"), option->long_name);
        return take(line, *option, argv[++*index]);
    }
    // "--color always" arrives here with a null value, and "always" is then refused as an
    // unexpected argument.
    return take(line, *option, nullptr);
}

// "-x", bundled flags "-xy", "-fFILE" or "-f FILE".
bool parse_short(command_line &line, int argc, const char *const *argv, int *index)
{
    for (const char *at = argv[*index] + 1; *at != '\0'; ++at) {
        const option_spec *option = find_short(*at);
        if (option == nullptr) {
            char shown[2] = {*at, '\0'};
            return fail(line, translated("unknown option '-%s'"), shown);
        }
        if (option->value != VALUE_REQUIRED) {
            if (!take(line, *option, nullptr))
                return false;
            continue;
        }
        // The rest of the argument is the value, whatever it holds: "-hfX" gives help and the file
        // "X", "-f=X" the file "=X".
        if (at[1] != '\0')
            return take(line, *option, at + 1);
        if (*index + 1 >= argc)
            return fail(line, translated("option '--%s' needs a value"), option->long_name);
        return take(line, *option, argv[++*index]);
    }
    return true;
}

} // namespace

void printable_argument(const char *text, char *shown, std::size_t size)
{
    if (size == 0)
        return;
    printable_copy(shown, size, text);
    terminal_encoding encoding = charset_from_codeset(nl_langinfo(CODESET)).encoding;
    // An 8-bit terminal obeys C1 bytes too (0x9B is CSI); in UTF-8 they are
    // the characters U+0080 to U+009F, two bytes each.
    bool eight_bit = encoding == ENCODING_OTHER && MB_CUR_MAX == 1;
    for (char *at = shown; *at != '\0'; ++at) {
        unsigned char byte = static_cast<unsigned char>(*at);
        // At the last byte this is the terminator, which the UTF-8 test below does not accept.
        unsigned char next = static_cast<unsigned char>(at[1]);
        bool c1 = byte >= 0x80 && byte <= 0x9F;
        if (eight_bit && c1) {
            *at = CONTROL_BYTE_SHOWN;
        } else if (encoding == ENCODING_UTF8 && byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            at[0] = CONTROL_BYTE_SHOWN;
            at[1] = CONTROL_BYTE_SHOWN;
            ++at;
        }
    }
}

bool parse_command_line(int argc, const char *const *argv, command_line &line)
{
    // The parsers only add to line, so every flag must start false and every pointer null.
    line = command_line{};
    for (int index = 1; index < argc; ++index) {
        const char *argument = argv[index];
        if (std::strcmp(argument, "--") == 0) {
            // A closing "--" with nothing after it is accepted.
            if (index + 1 < argc)
                return fail(line, translated("unexpected argument '%s'"), argv[index + 1]);
            return true;
        }
        // A lone "-" names no option and falls through to the last branch as an unexpected
        // argument.
        bool parsed = true;
        if (std::strncmp(argument, "--", 2) == 0)
            parsed = parse_long(line, argc, argv, &index);
        else if (argument[0] == '-' && argument[1] != '\0')
            parsed = parse_short(line, argc, argv, &index);
        else
            return fail(line, translated("unexpected argument '%s'"), argument);
        if (!parsed)
            return false;
    }
    return true;
}
