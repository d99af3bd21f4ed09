/*
 * Looks capabilities up in curses' current entry, cur_term: terminfo_setup must succeed before the
 * lookups, which fold the library's two failure values into one.
 */
#include "terminal/terminfo.h"

#include <cstring>

#include <term.h>
#include <unistd.h>

namespace {

// Older curses headers take non-const names.
struct capability_name {
    char text[16];
};

// The zeroed copy keeps its last byte, so the name stays terminated; one longer than 15 characters
// is cut.
capability_name name_of(const char *name)
{
    capability_name copy{};
    std::strncpy(copy.text, name, sizeof copy.text - 1);
    return copy;
}

} // namespace

bool terminfo_setup()
{
    // A second set-up would otherwise leave the first entry allocated.
    if (cur_term)
        del_curterm(cur_term);
    int error = 0;
    return setupterm(nullptr, STDOUT_FILENO, &error) == 0;
}

const char *terminfo_string(const char *name)
{
    capability_name copy = name_of(name);
    const char *value = tigetstr(copy.text);
    return value == reinterpret_cast<char *>(-1) ? nullptr : value;
}

int terminfo_number(const char *name)
{
    capability_name copy = name_of(name);
    int value = tigetnum(copy.text);
    // tigetnum's -2, for a name that is no number capability, becomes -1 too.
    return value < 0 ? -1 : value;
}

const char *terminfo_format(const char *format, int first, int second)
{
    return tiparm(format, first, second);
}
