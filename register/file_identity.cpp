/*
 * Tells whether a file is still the same one, by its stat data or by a 64-bit hash of its
 * contents. One hash takes single bytes, the other 32-byte stripes spread over four lanes. The
 * word hash can also be built in steps: start_hash_of_words, add_to_hash_of_words for whole
 * stripes, then end_hash_of_words with the remainder. For the same bytes and kind, the stepwise,
 * in-memory and open-file routes give the same value.
 */
#include "register/file_identity.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ULL;
constexpr std::uint64_t FNV_PRIME = 1099511628211ULL;
// A whole number of the word hash's stripes, so that a file read in chunks
// hashes as its bytes in one piece.
constexpr std::size_t HASH_CHUNK_BYTES = 65536;

// Odd constants with well-mixed bits (those of the 64-bit xxHash).
constexpr std::uint64_t PRIME_1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t PRIME_2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t PRIME_3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t PRIME_4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t PRIME_5 = 0x27D4EB2F165667C5ULL;
constexpr int LANES = 4;
constexpr std::size_t WORD_BYTES = 8;
constexpr std::size_t STRIPE_BYTES = LANES * WORD_BYTES;
static_assert(STRIPE_BYTES == WORD_HASH_STRIPE_BYTES);
static_assert(HASH_CHUNK_BYTES % STRIPE_BYTES == 0);

// This is FNV-1a: XOR first, then multiply. Passing the returned hash back in continues it, so the
// input may be split anywhere.
std::uint64_t continue_byte_hash(std::uint64_t hash, const char *bytes, std::size_t length)
{
    for (std::size_t index = 0; index < length; ++index) {
        hash ^= static_cast<unsigned char>(bytes[index]);
        hash *= FNV_PRIME;
    }
    return hash;
}

// Little-endian on every host, so that a recovery file's hash means the
// same bytes wherever it is read.
std::uint64_t word_at(const char *bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

std::uint64_t lane_step(std::uint64_t lane, std::uint64_t word)
{
    return std::rotl(lane + word * PRIME_2, 31) * PRIME_1;
}

using word_hash = words_hashed;
static_assert(sizeof word_hash{}.lanes / sizeof word_hash{}.lanes[0] == LANES);

// Whole stripes only: length a multiple of STRIPE_BYTES.
void add_stripes(word_hash &state, const char *bytes, std::size_t length)
{
    std::uint64_t a = state.lanes[0];
    std::uint64_t b = state.lanes[1];
    std::uint64_t c = state.lanes[2];
    std::uint64_t d = state.lanes[3];
    // Bytes 0 to 7 of a stripe go to a, 8 to 15 to b, and so on. A length that is no multiple of
    // 32 would make the last round read past the end.
    for (std::size_t at = 0; at < length; at += STRIPE_BYTES) {
        a = lane_step(a, word_at(bytes + at));
        b = lane_step(b, word_at(bytes + at + WORD_BYTES));
        c = lane_step(c, word_at(bytes + at + 2 * WORD_BYTES));
        d = lane_step(d, word_at(bytes + at + 3 * WORD_BYTES));
    }
    state.lanes[0] = a;
    state.lanes[1] = b;
    state.lanes[2] = c;
    state.lanes[3] = d;
    state.length += length;
}

// The lanes, the length and the last bytes (fewer than a stripe) into one
// value whose every bit depends on every input bit.
std::uint64_t end_word_hash(const word_hash &state, const char *rest, std::size_t length)
{
    // The sum is the total length, for 70 bytes 64 from the stripes and 6 from the rest. The lanes
    // are folded in even when no stripe was added, so the result is not that of xxHash64.
    std::uint64_t hash = PRIME_5 + state.length + length;
    for (int lane = 0; lane < LANES; ++lane) {
        hash ^= lane_step(0, state.lanes[lane]);
        hash = hash * PRIME_1 + PRIME_4;
    }
    std::size_t at = 0;
    // Of 29 remaining bytes, three words are taken here and the last five bytes singly below.
    for (; at + WORD_BYTES <= length; at += WORD_BYTES) {
        hash ^= lane_step(0, word_at(rest + at));
        hash = std::rotl(hash, 27) * PRIME_1 + PRIME_4;
    }
    for (; at < length; ++at) {
        hash ^= static_cast<unsigned char>(rest[at]) * PRIME_5;
        hash = std::rotl(hash, 11) * PRIME_1;
    }
    // Multiplication carries changes only towards higher bits; the right shifts bring them back
    // down to the low ones.
    hash ^= hash >> 33;
    hash *= PRIME_2;
    hash ^= hash >> 29;
    hash *= PRIME_3;
    hash ^= hash >> 32;
    return hash;
}

// Reads until buffer is full or the file ends: only the last chunk of a
// file is short, as the word hash's chunks must be.
ssize_t read_chunk(int descriptor, char *buffer, std::size_t size, off_t at)
{
    std::size_t filled = 0;
    while (filled < size) {
        // pread takes its own position and leaves the descriptor's file offset alone, so a caller
        // that is reading or writing through it is not disturbed. A short read just goes round
        // again.
        ssize_t got = pread(descriptor, buffer + filled, size - filled, at + static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(filled);
}

} // namespace

words_hashed start_hash_of_words()
{
    // The sum and the difference wrap modulo 2 to the 64th, as unsigned arithmetic does.
    return {{PRIME_1 + PRIME_2, PRIME_2, 0, 0 - PRIME_1}, 0};
}

// The length must be a multiple of WORD_HASH_STRIPE_BYTES; a shorter tail belongs in
// end_hash_of_words.
void add_to_hash_of_words(words_hashed &state, const char *bytes, std::size_t length)
{
    add_stripes(state, bytes, length);
}

// rest is what follows the last whole stripe, 0 to 31 bytes. A longer rest would give another
// value than hash_of_words does for the same bytes.
std::uint64_t end_hash_of_words(const words_hashed &state, const char *rest, std::size_t length)
{
    return end_word_hash(state, rest, length);
}

file_identity identity_of_status(const struct stat &status)
{
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

file_identity identity_of_path(const char *path)
{
    struct stat status {};
    // Whatever makes stat fail, the result has exists false. A symbolic link is followed, so the
    // identity is its target's.
    if (stat(path, &status) != 0)
        return {};
    return identity_of_status(status);
}

bool same_identity(const file_identity &first, const file_identity &second)
{
    // Two absent files count as the same, and an absent one never matches a present one.
    if (!first.exists || !second.exists)
        return first.exists == second.exists;
    // Device and inode change when another file is renamed onto the path; size and modification
    // time show a write in place.
    return first.device == second.device && first.inode == second.inode
        && first.size == second.size && first.modified.tv_sec == second.modified.tv_sec
        && first.modified.tv_nsec == second.modified.tv_nsec;
}

std::uint64_t hash_of_bytes(const char *bytes, std::size_t length)
{
    return continue_byte_hash(FNV_OFFSET, bytes, length);
}

std::uint64_t hash_of_words(const char *bytes, std::size_t length)
{
    word_hash state = start_hash_of_words();
    std::size_t whole = length - length % STRIPE_BYTES;
    add_stripes(state, bytes, whole);
    return end_word_hash(state, bytes + whole, length - whole);
}

// Hashes from the start of the file wherever the descriptor's offset stands. On a read error it
// returns false and leaves *hash untouched.
bool hash_of_open_file(int descriptor, content_hash_kind kind, std::uint64_t *hash)
{
    // One buffer serves all calls, so two threads must not be in here at once.
    static char chunk[HASH_CHUNK_BYTES];
    std::uint64_t byte_hash = FNV_OFFSET;
    word_hash words = start_hash_of_words();
    for (off_t at = 0;;) {
        ssize_t got = read_chunk(descriptor, chunk, sizeof chunk, at);
        if (got < 0)
            return false;
        auto length = static_cast<std::size_t>(got);
        if (kind == HASH_OF_BYTES)
            byte_hash = continue_byte_hash(byte_hash, chunk, length);
        // A short chunk marks the end of the file. A file of exactly 65536 bytes gets here on the
        // second round with length 0, its stripes already added and the rest empty.
        if (length < sizeof chunk) {
            std::size_t whole = length - length % STRIPE_BYTES;
            if (kind == HASH_OF_WORDS)
                add_stripes(words, chunk, whole);
            *hash = kind == HASH_OF_BYTES ? byte_hash : end_word_hash(words, chunk + whole, length - whole);
            return true;
        }
        if (kind == HASH_OF_WORDS)
            add_stripes(words, chunk, length);
        at += got;
    }
}
