// The terminfo calls the layer makes, kept here: <term.h> defines macros
// (columns, lines, cursor_address, ...) that would clash with names elsewhere.
#pragma once

// setupterm for TERM on standard output, replacing any entry set up
// before; false when there is no entry.
bool terminfo_setup();

// A string capability of the entry set up, or null when it lacks it.
const char *terminfo_string(const char *name);

// A number capability, or -1 when the entry lacks it.
int terminfo_number(const char *name);

// A parameterized capability with one or two parameters filled in
// (tiparm); null when it cannot be formatted.
const char *terminfo_format(const char *format, int first, int second = 0);
