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

// A hash of bytes taken one at a time (64-bit FNV-1a): short texts such as
// names, and the person file's hash in recovery files written before the
// hash over words.
std::uint64_t hash_of_bytes(const char *bytes, std::size_t length);

// How a file's bytes were hashed, as a recovery file's header records it.
enum content_hash_kind : unsigned char {
    HASH_OF_WORDS,  // hash_of_words, what this program writes
    HASH_OF_BYTES,  // hash_of_bytes, in headers without a hash field
};

// A hash of a file's bytes, to tell a file rewritten with the same size
// within one tick of the clock into an inode used again: 64-bit words in
// four independent lanes, so that a big file hashes at memory speed.
std::uint64_t hash_of_words(const char *bytes, std::size_t length);

// hash_of_words of bytes that come in pieces, taken a stripe at a time as
// they come: what was made can be hashed while it is still in the cache.
constexpr std::size_t WORD_HASH_STRIPE_BYTES = 32;
struct words_hashed {
    std::uint64_t lanes[4];
    std::uint64_t length;  // bytes taken so far, whole stripes
};
words_hashed start_hash_of_words();
// length: a multiple of WORD_HASH_STRIPE_BYTES.
void add_to_hash_of_words(words_hashed &state, const char *bytes, std::size_t length);
// With the last bytes, fewer than a stripe.
std::uint64_t end_hash_of_words(const words_hashed &state, const char *rest, std::size_t length);

// The hash of the bytes of the open file, read from its start; false when
// it cannot be read.
bool hash_of_open_file(int descriptor, content_hash_kind kind, std::uint64_t *hash);
