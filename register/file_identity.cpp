#include "register/file_identity.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ULL;
constexpr std::uint64_t FNV_PRIME = 1099511628211ULL;
constexpr std::size_t HASH_CHUNK_BYTES = 65536;

std::uint64_t continue_hash(std::uint64_t hash, const char *bytes, std::size_t length)
{
    for (std::size_t index = 0; index < length; ++index) {
        hash ^= static_cast<unsigned char>(bytes[index]);
        hash *= FNV_PRIME;
    }
    return hash;
}

} // namespace

file_identity identity_of_status(const struct stat &status)
{
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

file_identity identity_of_path(const char *path)
{
    struct stat status {};
    if (stat(path, &status) != 0)
        return {};
    return identity_of_status(status);
}

bool same_identity(const file_identity &first, const file_identity &second)
{
    if (!first.exists || !second.exists)
        return first.exists == second.exists;
    return first.device == second.device && first.inode == second.inode
        && first.size == second.size && first.modified.tv_sec == second.modified.tv_sec
        && first.modified.tv_nsec == second.modified.tv_nsec;
}

std::uint64_t hash_of_bytes(const char *bytes, std::size_t length)
{
    return continue_hash(FNV_OFFSET, bytes, length);
}

bool hash_of_open_file(int descriptor, std::uint64_t *hash)
{
    static char chunk[HASH_CHUNK_BYTES];
    std::uint64_t value = FNV_OFFSET;
    for (off_t at = 0;;) {
        ssize_t got = pread(descriptor, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            *hash = value;
            return got == 0;
        }
        value = continue_hash(value, chunk, static_cast<std::size_t>(got));
        at += got;
    }
}
