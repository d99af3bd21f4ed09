// Which file a path names, as far as telling "the same file, unchanged" goes.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

struct file_identity {
    bool exists;
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
};

file_identity identity_of_status(const struct stat &status);

// The file at path (links followed); a path that names nothing, or that
// cannot be looked at, gives an identity that does not exist.
file_identity identity_of_path(const char *path);

// Both name no file, or both the same file with the same size and time.
bool same_identity(const file_identity &first, const file_identity &second);
