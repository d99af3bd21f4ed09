#include "register/atomic_file.h"

#include "register/system_reason.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int LINK_DEPTH_LIMIT = 40;
constexpr int TEMPORARY_NAME_ATTEMPTS = 100;
// A temporary file is named TEMPORARY_PREFIX, the process number, "-", the
// attempt and TEMPORARY_SUFFIX: hidden, and told to be stale by its process.
constexpr char TEMPORARY_PREFIX[] = ".numeria-";
constexpr char TEMPORARY_SUFFIX[] = ".tmp";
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
        int length = std::snprintf(temporary, size, "%.*s%s%ld-%d%s", static_cast<int>(kept),
                                   target, TEMPORARY_PREFIX, static_cast<long>(getpid()), attempt,
                                   TEMPORARY_SUFFIX);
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

// The old file's owner and group, which another user's file keeps when root
// saves it. OWNER_NOT_KEPT when that is not permitted.
int keep_owner(int descriptor, const struct stat &old_status)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return errno;
    if (status.st_uid == old_status.st_uid && status.st_gid == old_status.st_gid)
        return 0;
    if (fchown(descriptor, old_status.st_uid, old_status.st_gid) == 0)
        return 0;
    return errno == EPERM ? OWNER_NOT_KEPT : errno;
}

// Everything up to and including the close; the caller renames on 0. The
// owner comes first: a change of owner clears the set-user-ID bits.
int fill_temporary(int descriptor, bool replaces_old, const struct stat &old_status,
                   const file_part *parts, std::size_t count)
{
    int error = replaces_old ? keep_owner(descriptor, old_status) : 0;
    if (error == 0 && replaces_old && fchmod(descriptor, old_status.st_mode & PERMISSION_BITS) != 0)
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

// The directory target lies in ("." for a bare name), into directory
// (PATH_MAX bytes).
void directory_of(const char *target, char *directory)
{
    std::size_t kept = directory_length(target);
    if (kept == 0) {
        copy_text(directory, PATH_MAX, ".");
    } else {
        std::memcpy(directory, target, kept);
        directory[kept] = '\0';
    }
}

int sync_directory_of(const char *target)
{
    char directory[PATH_MAX];
    directory_of(target, directory);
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

// The process number in a name of create_temporary's pattern; -1 for any
// other name.
long temporary_owner(const char *name)
{
    if (std::strncmp(name, TEMPORARY_PREFIX, sizeof TEMPORARY_PREFIX - 1) != 0)
        return -1;
    const char *position = name + sizeof TEMPORARY_PREFIX - 1;
    long process = 0;
    int digits = 0;
    for (; *position >= '0' && *position <= '9' && digits < 10; ++position, ++digits)
        process = process * 10 + (*position - '0');
    if (digits == 0 || *position++ != '-')
        return -1;
    const char *attempt = position;
    while (*position >= '0' && *position <= '9')
        ++position;
    if (position == attempt || std::strcmp(position, TEMPORARY_SUFFIX) != 0)
        return -1;
    return process;
}

bool process_is_gone(long process)
{
    return process > 0 && kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

} // namespace

void remove_stale_temporaries(const char *path)
{
    char target[PATH_MAX];
    if (path[0] == '\0' || resolve_link_target(path, target, sizeof target) != 0)
        return;
    char directory_path[PATH_MAX];
    directory_of(target, directory_path);
    DIR *directory = opendir(directory_path);
    if (directory == nullptr)
        return;
    while (const dirent *entry = readdir(directory)) {
        if (!process_is_gone(temporary_owner(entry->d_name)))
            continue;
        struct stat status {};
        if (fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode))
            unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
}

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
    error = fill_temporary(descriptor, replaces_old, old_status, parts, count);
    if (error == 0 && rename(temporary, target) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary);
        return error;
    }
    return sync_directory_of(target);
}
