// The person table as a file's bytes: one line per person; every line that
// holds no change, the lines past the hundredth among them, kept as it was
// read; written whole and atomically.
#pragma once

#include <cstddef>

#include "register/file_identity.h"

// Reads the file into loaded_file, and its persons into slots 0 upward, and
// sets person_count. *identity is the file that was read.
// Only a regular file of at most PERSON_FILE_MAX_BYTES that is not the
// running program is read, and opening it never waits; a symbolic link is
// followed as open_person_file (private_file.h) has it. Returns 0, or the
// errno or the reason of system_reason.h why it was not read (EFBIG: it grew
// past the bound while read), the table then partly read.
int read_table_file(const char *path, file_identity *identity);

// The same as far as the table's persons go, for a printout: the bytes up
// to the line end of the line that takes the last slot, an end-of-file
// mark or the file's end; none past them is read. Not for a save, which
// writes the lines past them too.
int read_table_persons(const char *path);

// The same as read_table_file from a descriptor open for reading, which
// it closes.
int read_table_from(int descriptor, file_identity *identity);

// Takes the persons anew from loaded_file's bytes, after they were
// converted (a UTF-8 file into Shift-JIS).
void find_loaded_persons();

struct opened_person_file;

// Replaces the opened person file (atomic_file.h) with the loaded file, each person's line as
// slots 0 to person_count - 1 now hold it: an unchanged person's line as
// it was read, a changed one written anew, a deleted one left out, new
// persons after the last person line. Returns 0, an errno, or
// LARGER_THAN_PERSON_FILE_BOUND (the loader would refuse the result); on
// a failure the old file stays.
int write_table_file(opened_person_file *file);

// After write_table_file saved the person file: what it wrote becomes the
// loaded file, its lines the table's persons. Gives hash_of_words of its
// bytes, taken while they were built.
std::uint64_t take_written_file_as_loaded();

// Writes first_line (a recovery file's header), then the same bytes, into
// a new file's descriptor and flushes them to the disk; the caller closes
// it. 0 or an errno.
int write_table_into(int descriptor, const char *first_line, std::size_t first_length);
