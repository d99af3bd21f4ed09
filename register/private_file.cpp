#include "register/private_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "register/system_reason.h"
#include "terminal/write_all.h"

namespace {

constexpr char NAME_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t NAME_LETTER_COUNT = sizeof NAME_LETTERS - 1;
// 62^8 names: no folder holds enough planted ones to matter.
constexpr std::size_t RANDOM_LETTERS = RANDOM_NAME_LETTERS;
constexpr int RANDOM_NAME_ATTEMPTS = 100;
constexpr mode_t WRITABLE_BY_OTHERS_BITS = S_IWGRP | S_IWOTH;

// count may be at most RANDOM_LETTERS, the size of the local buffer. No closing zero is written;
// the caller provides it.
void random_letters(char *letters, std::size_t count)
{
    unsigned char bytes[RANDOM_LETTERS];
    std::size_t got = 0;
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so it is called
    // until count is reached. Another failure leaves the rest to the fallback below.
    while (got < count) {
        ssize_t read = getrandom(bytes + got, count - got, 0);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    // Without the kernel's randomness the names are guessable, never unsafe:
    // creation stays exclusive.
    for (std::size_t index = got; index < count; ++index)
        bytes[index] = static_cast<unsigned char>(getpid() + static_cast<pid_t>(index) * 7);
    // The remainder picks the letter: a byte of 200 gives 200 % 62 = 14, the letter O.
    for (std::size_t index = 0; index < count; ++index)
        letters[index] = NAME_LETTERS[bytes[index] % NAME_LETTER_COUNT];
}

// True when a link in the folder may be followed: nobody but the folder's
// owner could have put it there, or it is the user's own.
bool link_may_be_followed(int folder, const struct stat &link_status)
{
    struct stat folder_status {};
    return fstat(folder, &folder_status) == 0
        && (!folder_is_shared(folder_status) || link_status.st_uid == geteuid());
}

// Why a file is not the user's own to read; 0 when it is.
int own_file_refusal(const struct stat &status)
{
    // The type is judged before owner and mode, so another user's directory is reported as EISDIR.
    if (S_ISLNK(status.st_mode))
        return ELOOP;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return NOT_A_REGULAR_FILE;
    if (status.st_uid != geteuid())
        return NOT_THE_USERS_FILE;
    if ((status.st_mode & WRITABLE_BY_OTHERS_BITS) != 0)
        return WRITABLE_BY_OTHERS;
    return 0;
}

// Links followed from the person file's name, one after another, at most.
constexpr int MOST_LINKS_FOLLOWED = 8;

// The entry itself, opened O_PATH without following it: nothing of the
// file is opened, whatever it is. *status its fstat. -1 with *reason set.
int look_at(int folder, const char *name, struct stat *status, int *reason)
{
    int descriptor = openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        *reason = errno;
        return -1;
    }
    if (fstat(descriptor, status) != 0) {
        *reason = errno;
        close(descriptor);
        return -1;
    }
    *reason = 0;
    return descriptor;
}

// The file the O_PATH descriptor has, opened with flags: through
// /proc/self/fd, which reaches that very file whatever its name leads to
// now; where /proc is not there, by its name again, taken only when it is
// the same file. Closes the O_PATH descriptor. *status the fstat of the
// new one. -1 with *reason set.
int open_looked_at(int folder, const char *name, int path_descriptor, int flags,
                   struct stat *status, int *reason)
{
    struct stat looked {};
    char own_path[sizeof "/proc/self/fd/" + 12];
    std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", path_descriptor);
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int descriptor = fstat(path_descriptor, &looked) != 0 ? -1 : open(own_path, flags);
    if (descriptor < 0 && errno == ENOENT)
        descriptor = openat(folder, name, flags | O_NOFOLLOW);
    *reason = descriptor < 0 ? errno : 0;
    close(path_descriptor);
    if (descriptor < 0)
        return -1;
    if (fstat(descriptor, status) != 0)
        *reason = errno;
    else if (status->st_dev != looked.st_dev || status->st_ino != looked.st_ino)
        *reason = REPLACED_WHILE_CHECKED;
    if (*reason == 0)
        return descriptor;
    close(descriptor);
    return -1;
}

int open_entry(int folder, const char *name, int *write_refusal, struct stat *status,
               struct stat *named, int *reason, int depth);

// Follows the link that path_descriptor (O_PATH) has open: its text read
// from that very link, its target opened as a name of the folder the text
// leads to, under the same rules.
int follow_link(int folder, int path_descriptor, int *write_refusal, struct stat *status,
                int *reason, int depth)
{
    char target[PATH_MAX];
    ssize_t length = readlinkat(path_descriptor, "", target, sizeof target - 1);
    *reason = length < 0 ? errno : 0;
    close(path_descriptor);
    if (length < 0)
        return -1;
    target[length] = '\0';
    char *slash = std::strrchr(target, '/');
    const char *last = slash != nullptr ? slash + 1 : target;
    if (last[0] == '\0') {
        *reason = EISDIR;
        return -1;
    }
    int target_folder = folder;
    if (slash != nullptr) {
        // "/name" lies in "/"; a relative text is taken from the link's
        // folder, as the kernel does.
        if (slash == target)
            slash[1] = '\0';
        else
            *slash = '\0';
        target_folder = openat(folder, target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (target_folder < 0) {
            *reason = errno;
            return -1;
        }
    }
    struct stat ignored {};
    int descriptor = open_entry(target_folder, last, write_refusal, status, &ignored, reason, depth + 1);
    if (target_folder != folder)
        close(target_folder);
    return descriptor;
}

int open_entry(int folder, const char *name, int *write_refusal, struct stat *status,
               struct stat *named, int *reason, int depth)
{
    int path_descriptor = look_at(folder, name, status, reason);
    if (path_descriptor < 0)
        return -1;
    *named = *status;
    if (S_ISLNK(status->st_mode)) {
        if (depth >= MOST_LINKS_FOLLOWED) {
            *reason = ELOOP;
        } else if (!link_may_be_followed(folder, *status)) {
            *reason = FOREIGN_LINK;
        } else {
            return follow_link(folder, path_descriptor, write_refusal, status, reason, depth);
        }
        close(path_descriptor);
        return -1;
    }
    // A device is never opened: what it would do is not a person file's.
    if (S_ISCHR(status->st_mode) || S_ISBLK(status->st_mode) || S_ISSOCK(status->st_mode)) {
        *reason = NOT_A_REGULAR_FILE;
        close(path_descriptor);
        return -1;
    }
    if (write_refusal == nullptr)
        return open_looked_at(folder, name, path_descriptor, O_RDONLY, status, reason);
    // For a save: open for writing when the user may write it, else for
    // reading, the reason kept for when it comes to writing.
    int again = dup(path_descriptor);
    int descriptor = again < 0 ? -1 : open_looked_at(folder, name, again, O_RDWR, status, reason);
    *write_refusal = descriptor < 0 ? *reason : 0;
    if (descriptor >= 0 || *reason == REPLACED_WHILE_CHECKED) {
        close(path_descriptor);
        return descriptor;
    }
    return open_looked_at(folder, name, path_descriptor, O_RDONLY, status, reason);
}

} // namespace

bool folder_is_shared(const struct stat &folder_status)
{
    return (folder_status.st_mode & WRITABLE_BY_OTHERS_BITS) != 0;
}

int open_folder_of(const char *path, int *folder, const char **name)
{
    // The name points into path and lives only as long as path does. A path ending in a slash
    // gives an empty name.
    const char *slash = std::strrchr(path, '/');
    *name = slash != nullptr ? slash + 1 : path;
    char directory[PATH_MAX];
    if (slash == nullptr) {
        std::strcpy(directory, ".");
    } else {
        // "/name" lies in "/".
        std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
        // Equal is too long already, as the closing zero needs a byte.
        if (length >= sizeof directory)
            return ENAMETOOLONG;
        std::memcpy(directory, path, length);
        directory[length] = '\0';
    }
    *folder = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return *folder < 0 ? errno : 0;
}

int create_private_file(int folder, const char *name, mode_t mode)
{
    // The mask can only narrow the mode: 0644 becomes 0600, while 0400 stays.
    return openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                  mode & PRIVATE_FILE_MODE);
}

int create_randomly_named_file(int folder, const char *first, const char *prefix,
                               const char *suffix, char *name, std::size_t size, mode_t mode)
{
    // Attempt -1 stands for the given first name; the random attempts start at 0, so a taken first
    // name costs none of them.
    for (int attempt = first != nullptr ? -1 : 0; attempt < RANDOM_NAME_ATTEMPTS; ++attempt) {
        char letters[RANDOM_LETTERS + 1] = {};
        random_letters(letters, RANDOM_LETTERS);
        int length = attempt < 0 ? std::snprintf(name, size, "%s", first)
                                 : std::snprintf(name, size, "%s%s%s", prefix, letters, suffix);
        // snprintf returns the length the full name needs, so a name that was cut is refused here
        // and never created.
        if (length < 0 || static_cast<std::size_t>(length) >= size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int descriptor = create_private_file(folder, name, mode);
        // Only a taken name is worth another try; any other error goes straight back with its
        // errno.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

int open_own_file(int folder, const char *name, int *reason)
{
    // Looked at without opening it (a FIFO or a device is never opened),
    // every check on that look, then the very file looked at opened.
    struct stat looked {};
    int path_descriptor = look_at(folder, name, &looked, reason);
    if (path_descriptor < 0)
        return -1;
    *reason = own_file_refusal(looked);
    if (*reason != 0) {
        close(path_descriptor);
        return -1;
    }
    struct stat opened {};
    return open_looked_at(folder, name, path_descriptor, O_RDONLY, &opened, reason);
}

int open_person_file_at(int folder, const char *name, int *write_refusal, struct stat *status,
                        struct stat *named, int *reason)
{
    return open_entry(folder, name, write_refusal, status, named, reason, 0);
}

bool name_still_is(int folder, const char *name, const struct stat &named)
{
    struct stat now {};
    return fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == named.st_dev
        && now.st_ino == named.st_ino;
}

int person_file_status(int folder, const char *name, struct stat *status)
{
    struct stat named {};
    int reason = 0;
    int descriptor = open_person_file_at(folder, name, nullptr, status, &named, &reason);
    if (descriptor >= 0)
        close(descriptor);
    return reason;
}

int open_person_file(const char *path, int *reason)
{
    int folder = -1;
    const char *name = nullptr;
    *reason = open_folder_of(path, &folder, &name);
    if (*reason != 0)
        return -1;
    struct stat status {};
    struct stat named {};
    // "folder/" names the folder itself.
    int descriptor = -1;
    if (name[0] == '\0')
        *reason = EISDIR;
    else
        descriptor = open_person_file_at(folder, name, nullptr, &status, &named, reason);
    close(folder);
    return descriptor;
}

int open_person_file_for_save(const char *path, opened_person_file *file)
{
    *file = {};
    file->folder = -1;
    file->descriptor = -1;
    if (path[0] == '\0')
        return ENOENT;
    int error = open_folder_of(path, &file->folder, &file->name);
    if (error != 0)
        return error;
    if (file->name[0] == '\0') {
        close_person_file_for_save(file);
        return EISDIR;
    }
    file->descriptor = open_person_file_at(file->folder, file->name, &file->write_refusal,
                                           &file->status, &file->named, &error);
    file->name_taken = file->descriptor >= 0 || file->named.st_ino != 0;
    if (file->descriptor < 0 && error != ENOENT) {
        close_person_file_for_save(file);
        return error;
    }
    return 0;
}

void close_person_file_for_save(opened_person_file *file)
{
    if (file->descriptor >= 0)
        close(file->descriptor);
    if (file->folder >= 0)
        close(file->folder);
    file->descriptor = -1;
    file->folder = -1;
}

bool name_as_opened(const opened_person_file &file)
{
    if (file.name_taken)
        return name_still_is(file.folder, file.name, file.named);
    struct stat status {};
    return fstatat(file.folder, file.name, &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

int write_parts(int descriptor, const file_part *parts, std::size_t count)
{
    for (std::size_t part = 0; part < count; ++part) {
        // The first error ends the writing; parts written before it stay in the file, and the
        // descriptor stays open for the caller.
        int error = write_all(descriptor, parts[part].bytes, parts[part].length);
        if (error != 0)
            return error;
    }
    return 0;
}
