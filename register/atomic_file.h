// Replacing a file so that it is never seen truncated or half written.
#pragma once

#include <cstddef>

// One piece of the new file's bytes.
struct file_part {
    const char *bytes;
    std::size_t length;
};

// Writes the parts, one after another, to a new file beside the file at path (beside its target when
// path is a symbolic link, which then stays), gives it the old file's
// owner, group and permission bits, flushes it to the disk and renames it over the old one,
// then flushes the directory. Returns 0, or the errno of the step that
// failed; before the rename a failure leaves the old file as it was and
// removes the new one.
int replace_file_atomically(const char *path, const file_part *parts, std::size_t count);

// Removes the temporary files of killed saves beside path's target: names of
// the pattern ".numeria-PID-N.tmp" whose process no longer exists. Meant to
// run under the save's lock, so that no live save's file can be taken.
void remove_stale_temporaries(const char *path);
