// What the program writes without its screen: the help, the version and
// usage errors, in the locale's encoding.
#pragma once

// Exit statuses of the whole program.
inline constexpr int STATUS_DONE = 0;
inline constexpr int STATUS_USAGE_ERROR = 2;

// Writes the help to standard output; STATUS_DONE, or 1 when it could not
// be written (a closed pipe, a full disk).
int print_help();

// Writes "numeria 1.0" to standard output; as print_help.
int print_version();

// Writes "numeria: " and the problem, with a pointer to --help, as one line
// to standard error; STATUS_USAGE_ERROR.
int report_usage_error(const char *problem);
