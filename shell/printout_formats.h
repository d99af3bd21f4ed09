// The printout commands and formats as tables: the option that chooses
// each, and the commands each format goes with. printout_command.cpp
// checks the command line and picks the writer from them; the texts that
// list which format goes with which command (the help, the README, the
// manual pages) are checked against them.
#pragma once

#include "console/messages.h"
#include "shell/options.h"
#include "shell/printout_command.h"

// The options that choose what is printed; at most one is given.
struct printout_command {
    option_id id;
    const char *name;
    printout_kind kind;
};
inline constexpr printout_command PRINTOUT_COMMANDS[] = {
    {OPTION_LIST, "list", PRINT_LIST},
    {OPTION_READING, "reading", PRINT_READING},
    {OPTION_EXPLAIN, "explain", PRINT_EXPLAIN},
    {OPTION_TIMELINE, "timeline", PRINT_TIMELINE},
    {OPTION_COMPATIBILITY, "compatibility", PRINT_COMPATIBILITY},
    {OPTION_IMPORT, "import", PRINT_IMPORT},
};

constexpr unsigned kind_bit(printout_kind kind)
{
    return 1U << kind;
}

// Each printout format: the option that chooses it, the commands it goes
// with, the message that names those commands, and whether it is written
// in UTF-8 whatever the locale. One row per format, in the enum's order;
// two options of formats exclude each other.
struct printout_format_row {
    printout_format format;
    option_id id;  // OPTION_COUNT: chosen by no option
    const char *name;
    unsigned kinds;
    const char *needs;
    bool utf8;
};
inline constexpr printout_format_row PRINTOUT_FORMATS[] = {
    {FORMAT_TEXT, OPTION_COUNT, "text",
     kind_bit(PRINT_LIST) | kind_bit(PRINT_READING) | kind_bit(PRINT_EXPLAIN) | kind_bit(PRINT_TIMELINE)
         | kind_bit(PRINT_COMPATIBILITY) | kind_bit(PRINT_IMPORT),
     nullptr, false},
    {FORMAT_JSON, OPTION_JSON, "json",
     kind_bit(PRINT_LIST) | kind_bit(PRINT_READING) | kind_bit(PRINT_TIMELINE) | kind_bit(PRINT_COMPATIBILITY),
     message_text("option '--%s' needs '--list', '--reading', '--timeline' or '--compatibility'"), true},
    {FORMAT_HTML, OPTION_HTML, "html", kind_bit(PRINT_READING) | kind_bit(PRINT_COMPATIBILITY),
     message_text("option '--%s' needs '--reading' or '--compatibility'"), true},
    {FORMAT_CSV, OPTION_CSV, "csv", kind_bit(PRINT_LIST), message_text("option '--%s' needs '--list'"), true},
};

constexpr bool formats_in_order()
{
    if (sizeof PRINTOUT_FORMATS / sizeof PRINTOUT_FORMATS[0] != FORMAT_COUNT)
        return false;
    for (int format = 0; format < FORMAT_COUNT; ++format)
        if (PRINTOUT_FORMATS[format].format != format)
            return false;
    return true;
}
static_assert(formats_in_order(), "one row per printout format, in the enum's order");
