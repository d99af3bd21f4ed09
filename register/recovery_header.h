// The first line of a recovery file: when it was written, how many persons
// it holds, and the person file its table was loaded from or last saved to
// (the base), so that the next start can tell whether that file changed
// since, and how its hash was taken (a line without "hash=" holds the hash
// of bytes that earlier versions wrote; the field is last, so that those
// versions read the line and find the hash not theirs). It begins with a zero byte, which no line a person can type or the
// writer makes begins with; the loader passes over it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "register/file_identity.h"

// What a recovery file's table was made from.
enum recovery_base_kind : unsigned char {
    BASE_NO_FILE,  // the person file did not exist
    BASE_FILE,     // the person file of this identity and hash
    // Not known: the table came from a recovery file made from another
    // version of the person file, or of one that cannot be told.
    BASE_UNKNOWN,
};

struct recovery_header {
    bool present;
    long long written;  // seconds since the epoch
    int persons;
    recovery_base_kind base_kind;
    file_identity base;  // BASE_FILE only
    std::uint64_t base_hash;
    content_hash_kind base_hash_kind;
};

// The longest header line, its line end included.
inline constexpr std::size_t RECOVERY_HEADER_MAX_BYTES = 256;

// The header's line, CR LF included, into line (RECOVERY_HEADER_MAX_BYTES).
// Returns its length.
std::size_t format_recovery_header(const recovery_header &header, char *line, std::size_t size);

// The length of the header line that bytes begin with, its line end
// included, and *header; 0 (and no header present) when they begin with
// none.
std::size_t read_recovery_header(const char *bytes, std::size_t length, recovery_header *header);
