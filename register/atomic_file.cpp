#include "register/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int LINK_DEPTH_LIMIT = 40;
constexpr int TEMPORARY_NAME_ATTEMPTS = 100;
constexpr mode_t NEW_FILE_MODE = 0666;
constexpr mode_t PERMISSION_BITS = 07777;

// Copies text into destination; false when it does not fit.
bool copy_text(char *destination, std::size_t size, const char *text)
{
    std::size_t length = std::strlen(text);
    if (length >= size)
        return false;
    std::memcpy(destination, text, length + 1);
    return true;
}

// The length of path's directory part, its last slash included (0: none).
std::size_t directory_length(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
}

// Follows symbolic links from path to the file that is to be replaced,
// which need not exist yet. Returns 0 or an errno.
int resolve_link_target(const char *path, char *target, std::size_t size)
{
    if (!copy_text(target, size, path))
        return ENAMETOOLONG;
    for (int depth = 0; depth < LINK_DEPTH_LIMIT; ++depth) {
        struct stat status {};
        if (lstat(target, &status) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode))
            return 0;
        char link[PATH_MAX];
        ssize_t link_length = readlink(target, link, sizeof link);
        if (link_length < 0)
            return errno;
        if (static_cast<std::size_t>(link_length) >= sizeof link)
            return ENAMETOOLONG;
        link[link_length] = '\0';
        // A relative link is read from the directory the link lies in.
        std::size_t kept = link[0] == '/' ? 0 : directory_length(target);
        if (kept + static_cast<std::size_t>(link_length) >= size)
            return ENAMETOOLONG;
        std::memcpy(target + kept, link, static_cast<std::size_t>(link_length) + 1);
    }
    return ELOOP;
}

int write_all(int descriptor, const char *bytes, std::size_t length)
{
    while (length > 0) {
        ssize_t written = write(descriptor, bytes, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Creates a file of a name nobody else uses in target's directory.
// Returns the descriptor, or -1 with errno set.
int create_temporary(const char *target, char *temporary, std::size_t size)
{
    std::size_t kept = directory_length(target);
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        int length = std::snprintf(temporary, size, "%.*s.numeria-%ld-%d.tmp",
                                   static_cast<int>(kept), target,
                                   static_cast<long>(getpid()), attempt);
        if (length < 0 || static_cast<std::size_t>(length) >= size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // The umask applies, so a new person file gets 0666 & ~umask.
        int descriptor = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Everything up to and including the close; the caller renames on 0.
int fill_temporary(int descriptor, bool replaces_old, mode_t old_mode, const file_part *parts,
                   std::size_t count)
{
    int error = 0;
    if (replaces_old && fchmod(descriptor, old_mode & PERMISSION_BITS) != 0)
        error = errno;
    for (std::size_t part = 0; part < count && error == 0; ++part)
        error = write_all(descriptor, parts[part].bytes, parts[part].length);
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    // The descriptor is gone after close whatever it reports.
    if (close(descriptor) != 0 && error == 0)
        error = errno;
    return error;
}

int sync_directory_of(const char *target)
{
    char directory[PATH_MAX];
    std::size_t kept = directory_length(target);
    if (kept == 0) {
        copy_text(directory, sizeof directory, ".");
    } else {
        std::memcpy(directory, target, kept);
        directory[kept] = '\0';
    }
    int descriptor = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int error = 0;
    // Some file systems cannot flush a directory; that is no failure.
    if (fsync(descriptor) != 0 && errno != EINVAL)
        error = errno;
    close(descriptor);
    return error;
}

} // namespace

int replace_file_atomically(const char *path, const file_part *parts, std::size_t count)
{
    if (path[0] == '\0')
        return ENOENT;
    char target[PATH_MAX];
    int error = resolve_link_target(path, target, sizeof target);
    if (error != 0)
        return error;
    struct stat old_status {};
    bool replaces_old = stat(target, &old_status) == 0;
    if (!replaces_old && errno != ENOENT)
        return errno;
    // A file the user may not write stays as it is, as it would if it were
    // opened for writing: the rename alone would not ask.
    if (replaces_old && faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0)
        return errno;

    char temporary[PATH_MAX];
    int descriptor = create_temporary(target, temporary, sizeof temporary);
    if (descriptor < 0)
        return errno;
    error = fill_temporary(descriptor, replaces_old, old_status.st_mode, parts, count);
    if (error == 0 && rename(temporary, target) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary);
        return error;
    }
    return sync_directory_of(target);
}
