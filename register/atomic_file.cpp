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

// A temporary file is named TEMPORARY_PREFIX, the process number, "-",
// random letters and TEMPORARY_SUFFIX: hidden, and told to be stale by its
// process.
constexpr char TEMPORARY_PREFIX[] = ".numeria-";
constexpr char TEMPORARY_SUFFIX[] = ".tmp";
constexpr std::size_t TEMPORARY_NAME_BYTES = 64;
constexpr mode_t PERMISSION_BITS = 07777;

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
// file is private from its creation; only once it has the old file's owner
// and group does it get the old file's bits, which the renamed file would
// show anyway (a change of owner would clear set-user-ID bits).
int fill_temporary(int descriptor, bool replaces_old, const struct stat &old_status,
                   const file_part *parts, std::size_t count)
{
    int error = replaces_old ? keep_owner(descriptor, old_status) : 0;
    mode_t old_bits = old_status.st_mode & PERMISSION_BITS;
    if (error == 0 && replaces_old && old_bits != PRIVATE_FILE_MODE
        && fchmod(descriptor, old_bits) != 0)
        error = errno;
    if (error == 0)
        error = write_parts(descriptor, parts, count);
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    // The descriptor is gone after close whatever it reports.
    if (close(descriptor) != 0 && error == 0)
        error = errno;
    return error;
}

int sync_folder(int folder)
{
    // Some file systems cannot flush a directory; that is no failure.
    return fsync(folder) != 0 && errno != EINVAL ? errno : 0;
}

// The process number in a name of the temporaries' pattern; -1 for any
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
    const char *letters = position;
    while ((*position >= '0' && *position <= '9') || (*position >= 'A' && *position <= 'Z')
           || (*position >= 'a' && *position <= 'z'))
        ++position;
    if (position == letters || std::strcmp(position, TEMPORARY_SUFFIX) != 0)
        return -1;
    return process;
}

bool process_is_gone(long process)
{
    return process > 0 && kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

int replace_in_folder(int folder, const char *name, const file_part *parts, std::size_t count)
{
    struct stat old_status {};
    int error = person_file_status(folder, name, &old_status);
    bool replaces_old = error == 0;
    if (error != 0 && error != ENOENT)
        return error;
    // A file the user may not write stays as it is, as it would if it were
    // opened for writing: the rename alone would not ask.
    if (replaces_old && faccessat(folder, name, W_OK, AT_EACCESS) != 0)
        return errno;

    char prefix[TEMPORARY_NAME_BYTES];
    std::snprintf(prefix, sizeof prefix, "%s%ld-", TEMPORARY_PREFIX, static_cast<long>(getpid()));
    char temporary[TEMPORARY_NAME_BYTES];
    int descriptor =
        create_randomly_named_file(folder, nullptr, prefix, TEMPORARY_SUFFIX, temporary,
                                   sizeof temporary);
    if (descriptor < 0)
        return errno;
    error = fill_temporary(descriptor, replaces_old, old_status, parts, count);
    if (error == 0 && renameat(folder, temporary, folder, name) != 0)
        error = errno;
    if (error != 0) {
        unlinkat(folder, temporary, 0);
        return error;
    }
    return sync_folder(folder);
}

} // namespace

void remove_stale_temporaries(const char *path)
{
    int folder = -1;
    const char *name = nullptr;
    if (path[0] == '\0' || open_folder_of(path, &folder, &name) != 0)
        return;
    DIR *directory = fdopendir(folder);
    if (directory == nullptr) {
        close(folder);
        return;
    }
    while (const dirent *entry = readdir(directory)) {
        if (!process_is_gone(temporary_owner(entry->d_name)))
            continue;
        // Another user's file of that name is theirs to keep.
        struct stat status {};
        if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_uid == geteuid())
            unlinkat(folder, entry->d_name, 0);
    }
    // The folder's descriptor goes with the listing.
    closedir(directory);
}

int replace_file_atomically(const char *path, const file_part *parts, std::size_t count)
{
    if (path[0] == '\0')
        return ENOENT;
    int folder = -1;
    const char *name = nullptr;
    int error = open_folder_of(path, &folder, &name);
    if (error != 0)
        return error;
    if (name[0] == '\0')
        error = EISDIR;
    else
        error = replace_in_folder(folder, name, parts, count);
    close(folder);
    return error;
}
