// The command line, read before the terminal is touched: a table of options
// (options.cpp) and what a parse found. To add an option, give it an id here
// and a row in the table; the caller acts on given[] and value[].
#pragma once

#include <cstddef>

enum option_id : unsigned char {
    OPTION_FILE,
    OPTION_HELP,
    OPTION_VERSION,
    OPTION_LIST,
    OPTION_READING,
    OPTION_JSON,
    OPTION_COLOR,
    OPTION_DATE,
    OPTION_EXPLAIN,
    OPTION_TIMELINE,
    OPTION_FROM,
    OPTION_YEARS,
    OPTION_HTML,
    OPTION_CSV,
    OPTION_COMPATIBILITY,
    OPTION_IMPORT,
    OPTION_COUNT,
};

enum option_value : unsigned char {
    VALUE_NONE,      // a flag: "--help"; "--help=x" is a usage error
    VALUE_REQUIRED,  // "--file=F", "--file F", "-f F" or "-fF"; never empty
    VALUE_OPTIONAL,  // "--name" alone or "--name=VALUE", never from the next argument
    VALUE_PAIR,      // "--name A B" or "--name=A B"; neither empty
};

struct option_spec {
    option_id id;
    char short_name;         // 0 when the option has no short form
    const char *long_name;   // without the leading "--"
    option_value value;
};

// One line, without its line end, naming the first problem found; control
// bytes of the arguments it quotes are shown as "?".
inline constexpr std::size_t USAGE_PROBLEM_BYTES = 256;

struct command_line {
    bool given[OPTION_COUNT];
    // The value given last, pointing into argv; null when none was given.
    const char *value[OPTION_COUNT];
    // The second value of a VALUE_PAIR option; null otherwise.
    const char *second_value[OPTION_COUNT];
    char problem[USAGE_PROBLEM_BYTES];
};

// A text of the command line as a message may quote it: every byte that
// the locale's encoding takes as a control (C0 and DEL; C1, in an 8-bit
// locale as a byte and in UTF-8 as a character) as "?", so that an
// argument cannot send sequences to the user's terminal.
void printable_argument(const char *text, char *shown, std::size_t size);

// Reads argv[1] to argv[argc - 1]. Short flags may be bundled ("-hV"); a
// value-taking option takes the next argument whatever it begins with, as
// getopt does; "--" ends the options. The program takes no operands, so
// any argument that is not an option is a usage error. Returns false with
// line.problem set on a usage error; line is filled anew either way.
bool parse_command_line(int argc, const char *const *argv, command_line &line);
