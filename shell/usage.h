// What the program writes without its screen: the help, the version and
// usage errors, in the locale's encoding.
#pragma once

// Writes the help to standard output; STATUS_DONE, or what
// report_write_error gives when it could not be written (a full disk).
int print_help();

// Writes "numeria 1.0" to standard output; as print_help.
int print_version();

// Writes "numeria: cannot write the output: " and the reason for the error
// number as one line to standard error; STATUS_FAILURE.
int report_write_error(int error);

// Writes "numeria: " and the problem, with a pointer to --help, as one line
// to standard error; STATUS_USAGE_ERROR.
int report_usage_error(const char *problem);

// Writes "numeria: standard output is closed" and why nothing runs as one
// line to standard error; STATUS_FAILURE.
int report_closed_output();
