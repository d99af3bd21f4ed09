// Which file a path names, as far as telling "the same file, unchanged" goes.
#pragma once

#include <cstddef>
#include <cstdint>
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

// A hash of a file's bytes (64-bit FNV-1a), to tell a file rewritten with
// the same size within one tick of the clock into an inode used again.
std::uint64_t hash_of_bytes(const char *bytes, std::size_t length);

// The hash of the bytes of the open file, read from its start; false when
// it cannot be read.
bool hash_of_open_file(int descriptor, std::uint64_t *hash);
