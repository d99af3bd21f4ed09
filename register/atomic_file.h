// Replacing a file so that it is never seen truncated or half written.
#pragma once

#include <climits>
#include <cstddef>

#include "register/private_file.h"

// Writes the parts, one after another, to a new private file beside the
// opened one, gives it the old file's owner, group, permission bits and
// extended attributes (ACLs, security labels), all read from the
// descriptor, flushes it to the disk and renames it onto the name (a
// symbolic link there is replaced, never resolved), then flushes the
// folder. A regular file of more than one name (hard links) is written in
// place through the descriptor instead, after a durable copy beside it that
// is removed once the write is synced; another user's such file in a
// folder others may write is refused (SEVERAL_NAMES_OF_ANOTHER_USER).
// Just before the rename or the write, the name must still be the one
// opened, or REPLACED_WHILE_CHECKED. Returns 0, or the errno or reason of
// the step that failed; before the rename a failure leaves the old file as
// it was and removes the new one.
int replace_opened_file(opened_person_file *file, const file_part *parts, std::size_t count);

// The name, in the person file's folder, of the copy that a failed write
// in place left; empty after any other save.
extern char save_copy_left[NAME_MAX + 1];

// Removes the temporary files of killed saves beside path: the user's
// regular files named ".numeria-PID-....tmp" whose process no longer
// exists. Meant to run under the save's lock, so that no live save's file
// can be taken.
void remove_stale_temporaries(const char *path);
