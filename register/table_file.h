// The person table as a file's bytes: one line per person, the lines past
// the hundredth kept as they are, written whole and atomically.
#pragma once

#include "register/file_identity.h"

// Reads the file into slots 0 upward and sets person_count; the lines that
// find no slot go to kept_lines. *identity is the file that was read.
// Returns 0, or the errno of what failed (EFBIG: more lines past the
// hundredth than can be kept), the table then partly read.
int read_table_file(const char *path, file_identity *identity);

// Replaces the file at path with slots 0 to person_count - 1 and the kept
// lines after them. Returns 0 or an errno; on a failure the old file stays.
int write_table_file(const char *path);
