// The person table as a file's bytes: one line per person, the lines past
// the hundredth kept as they are, written whole and atomically.
#pragma once

#include "register/file_identity.h"

// Reads the file into slots 0 upward and sets person_count; the lines that
// find no slot go to kept_lines. *identity is the file that was read.
// Only a regular file of at most PERSON_FILE_MAX_BYTES that is not the
// running program is read, and opening it never waits; a symbolic link is
// followed as open_person_file (private_file.h) has it. Returns 0, or the
// errno or the reason of system_reason.h why it was not read (EFBIG: it grew
// past the bound while read), the table then partly read.
int read_table_file(const char *path, file_identity *identity);

// The same from a descriptor open for reading, which it closes.
int read_table_from(int descriptor, file_identity *identity);

// Replaces the file at path with slots 0 to person_count - 1 and the kept
// lines after them. Returns 0 or an errno; on a failure the old file stays.
int write_table_file(const char *path);

// Writes the same bytes into a new file's descriptor and flushes them to
// the disk; the caller closes it. 0 or an errno.
int write_table_into(int descriptor);
