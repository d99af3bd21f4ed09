// Replacing a file so that it is never seen truncated or half written.
#pragma once

#include <climits>
#include <cstddef>

#include "register/private_file.h"

// Writes the parts, one after another, to a new private file beside path,
// gives it the old file's owner, group and permission bits, flushes it to
// the disk and renames it onto path as given (a symbolic link there is
// replaced, never resolved by the program itself), then flushes the
// folder. Returns 0, or the errno of the step that failed; before the
// rename a failure leaves the old file as it was and removes the new one.
// It keeps the old file's extended attributes (ACLs, security labels). A
// file of more than one name (hard links) is written in place instead,
// after a durable copy beside it that is removed once the write is synced.
int replace_file_atomically(const char *path, const file_part *parts, std::size_t count);

// The name, in the person file's folder, of the copy that a failed write
// in place left; empty after any other save.
extern char save_copy_left[NAME_MAX + 1];

// Removes the temporary files of killed saves beside path: the user's
// regular files named ".numeria-PID-....tmp" whose process no longer
// exists. Meant to run under the save's lock, so that no live save's file
// can be taken.
void remove_stale_temporaries(const char *path);
