#include "register/atomic_file.h"

#include "register/fitting_name.h"
#include "register/system_reason.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A temporary file is named TEMPORARY_PREFIX, the process number, "-",
// random letters and TEMPORARY_SUFFIX: hidden, and told to be stale by its
// process.
constexpr char TEMPORARY_PREFIX[] = ".numeria-";
constexpr char TEMPORARY_SUFFIX[] = ".tmp";
constexpr std::size_t TEMPORARY_NAME_BYTES = 64;
constexpr mode_t PERMISSION_BITS = 07777;
// A person file of several names is written in place, after a copy of it
// named after it with this between, which stays when the write fails.
constexpr char COPY_INFIX[] = ".numeria-copy-";
// Room for a file's extended attributes: their names, and one value.
constexpr std::size_t ATTRIBUTE_NAMES_BYTES = 65536;
constexpr std::size_t ATTRIBUTE_VALUE_BYTES = 65536;
constexpr std::size_t COPY_CHUNK_BYTES = 65536;

// The old file's extended attributes (ACLs and security labels among
// them) onto the new one. A file system without any is no failure.
int keep_extended_attributes(int old_descriptor, int descriptor)
{
    static char names[ATTRIBUTE_NAMES_BYTES];
    static char value[ATTRIBUTE_VALUE_BYTES];
    ssize_t length = flistxattr(old_descriptor, names, sizeof names);
    if (length < 0)
        return errno == ENOTSUP ? 0 : errno;
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        ssize_t size = fgetxattr(old_descriptor, names + at, value, sizeof value);
        if (size < 0)
            return errno;
        if (fsetxattr(descriptor, names + at, value, static_cast<std::size_t>(size), 0) != 0)
            return errno;
    }
    return 0;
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
// file is private from its creation; only once it has the old file's owner
// and group does it get the old file's bits, which the renamed file would
// show anyway (a change of owner would clear set-user-ID bits).
int fill_temporary(int descriptor, int old_descriptor, const struct stat &old_status,
                   const file_part *parts, std::size_t count, struct stat *written)
{
    bool replaces_old = old_descriptor >= 0;
    int error = replaces_old ? keep_owner(descriptor, old_status) : 0;
    mode_t old_bits = old_status.st_mode & PERMISSION_BITS;
    if (error == 0 && replaces_old && old_bits != PRIVATE_FILE_MODE
        && fchmod(descriptor, old_bits) != 0)
        error = errno;
    // After the bits: an access ACL sets them again as it has them.
    if (error == 0 && replaces_old)
        error = keep_extended_attributes(old_descriptor, descriptor);
    if (error == 0)
        error = write_parts(descriptor, parts, count);
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    if (error == 0 && fstat(descriptor, written) != 0)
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

int copy_bytes(int from, int to)
{
    static char chunk[COPY_CHUNK_BYTES];
    for (;;) {
        ssize_t got = read(from, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        const file_part part = {chunk, static_cast<std::size_t>(got)};
        if (int error = write_parts(to, &part, 1); error != 0)
            return error;
    }
}

// The old bytes into a new file beside it, flushed to the disk. 0 or an
// errno; the copy's name in copy.
int make_durable_copy(int folder, const char *name, int old_descriptor, char *copy, std::size_t size)
{
    char prefix[NAME_MAX + 1];
    fitting_name(name, COPY_INFIX, RANDOM_NAME_LETTERS, prefix, sizeof prefix);
    int descriptor = create_randomly_named_file(folder, nullptr, prefix, "", copy, size);
    if (descriptor < 0)
        return errno;
    int error = copy_bytes(old_descriptor, descriptor);
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    if (close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = sync_folder(folder);
    if (error != 0)
        unlinkat(folder, copy, 0);
    return error;
}

// A file of several names stays one file: written in place through the
// descriptor that was checked, after a durable copy that is removed once
// the new bytes are on the disk. A failure while writing leaves the copy,
// named in save_copy_left.
int write_in_place(const opened_person_file &file, const file_part *parts, std::size_t count)
{
    char copy[NAME_MAX + 1];
    int error = make_durable_copy(file.folder, file.name, file.descriptor, copy, sizeof copy);
    if (error != 0)
        return error;
    // The last moment the name can be looked at before the file changes.
    if (!name_still_is(file.folder, file.name, file.named)) {
        unlinkat(file.folder, copy, 0);
        return REPLACED_WHILE_CHECKED;
    }
    off_t length = 0;
    for (std::size_t part = 0; part < count; ++part)
        length += static_cast<off_t>(parts[part].length);
    int descriptor = file.descriptor;
    error = lseek(descriptor, 0, SEEK_SET) < 0 ? errno : write_parts(descriptor, parts, count);
    if (error == 0 && ftruncate(descriptor, length) != 0)
        error = errno;
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    if (error != 0) {
        std::snprintf(save_copy_left, sizeof save_copy_left, "%s", copy);
        return error;
    }
    unlinkat(file.folder, copy, 0);
    return sync_folder(file.folder);
}

// Why the opened file is not to be saved over; 0 when it may be.
int refusal_to_save(const opened_person_file &file)
{
    if (S_ISDIR(file.status.st_mode))
        return EISDIR;
    if (!S_ISREG(file.status.st_mode))
        return NOT_A_REGULAR_FILE;
    // Another user's file of several names in a shared folder: one of the
    // names may be anybody's way to it, so no name tells which file the
    // user meant. It is not guessed.
    struct stat folder_status {};
    if (file.status.st_nlink > 1 && file.status.st_uid != geteuid()
        && (fstat(file.folder, &folder_status) != 0 || folder_is_shared(folder_status)))
        return SEVERAL_NAMES_OF_ANOTHER_USER;
    return 0;
}

int replace_in_folder(opened_person_file *file, const file_part *parts, std::size_t count)
{
    bool replaces_old = file->descriptor >= 0;
    // A file the user may not write stays as it is, although the rename
    // alone would not ask.
    int error = replaces_old ? file->write_refusal : 0;
    if (error == 0 && replaces_old)
        error = refusal_to_save(*file);
    if (error != 0)
        return error;
    if (replaces_old && file->status.st_nlink > 1) {
        error = write_in_place(*file, parts, count);
        if (error == 0 && fstat(file->descriptor, &file->written) != 0)
            error = errno;
        return error;
    }

    char prefix[TEMPORARY_NAME_BYTES];
    std::snprintf(prefix, sizeof prefix, "%s%ld-", TEMPORARY_PREFIX, static_cast<long>(getpid()));
    char temporary[TEMPORARY_NAME_BYTES];
    int descriptor =
        create_randomly_named_file(file->folder, nullptr, prefix, TEMPORARY_SUFFIX, temporary,
                                   sizeof temporary);
    if (descriptor < 0)
        return errno;
    // Its attributes are read from the descriptor that was checked.
    error = fill_temporary(descriptor, file->descriptor, file->status, parts, count, &file->written);
    // The name is the old file's still, or the rename would put the new
    // file where the old one is not (and the old one somewhere else).
    if (error == 0 && !name_as_opened(*file))
        error = REPLACED_WHILE_CHECKED;
    if (error == 0 && renameat(file->folder, temporary, file->folder, file->name) != 0)
        error = errno;
    if (error != 0) {
        unlinkat(file->folder, temporary, 0);
        return error;
    }
    return sync_folder(file->folder);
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

char save_copy_left[NAME_MAX + 1];

int replace_opened_file(opened_person_file *file, const file_part *parts, std::size_t count)
{
    save_copy_left[0] = '\0';
    return replace_in_folder(file, parts, count);
}
