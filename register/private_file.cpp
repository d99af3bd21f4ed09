/*
 * Creates and opens files by a name within an already opened folder, so that the checks on a name
 * and the open that follows refer to the same folder. open_folder_of splits a path into that
 * descriptor and the name. New files come from an exclusive create, under random names where
 * needed; existing ones are checked by type, owner and mode, or, for the person file, by whether a
 * link may be followed. Failures come back as an errno or as one of the program's own reasons.
 */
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
// Less one for the string's closing zero, which must not get into a name.
constexpr std::size_t NAME_LETTER_COUNT = sizeof NAME_LETTERS - 1;
// 62^8 names: no folder holds enough planted ones to matter.
constexpr std::size_t RANDOM_LETTERS = 8;
// A bound, so that the search for a free name ends with EEXIST at last.
constexpr int RANDOM_NAME_ATTEMPTS = 100;
constexpr mode_t WRITABLE_BY_OTHERS_BITS = S_IWGRP | S_IWOTH;
// O_NONBLOCK keeps the open of a FIFO without a writer from waiting, and O_CLOEXEC keeps the
// descriptor out of programs started by exec.
constexpr int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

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
bool link_may_be_followed(int folder, const char *name)
{
    struct stat folder_status {};
    struct stat link_status {};
    // Without following, the status is that of the link itself, whose owner counts here, not its
    // target's. If either look fails, the link is refused.
    if (fstat(folder, &folder_status) != 0
        || fstatat(folder, name, &link_status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // In a folder of mode 0755 a link of any owner passes; in one of mode 0775 it must belong to
    // the effective user.
    return (folder_status.st_mode & WRITABLE_BY_OTHERS_BITS) == 0
        || link_status.st_uid == geteuid();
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

} // namespace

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
    // Looked at before it is opened, so that a FIFO or a device is never
    // opened at all; then checked again on the descriptor that is read.
    struct stat named {};
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
        *reason = errno;
        return -1;
    }
    *reason = own_file_refusal(named);
    if (*reason != 0)
        return -1;
    int descriptor = openat(folder, name, READ_FLAGS | O_NOFOLLOW);
    if (descriptor < 0) {
        *reason = errno;
        return -1;
    }
    struct stat opened {};
    *reason = fstat(descriptor, &opened) != 0 ? errno : own_file_refusal(opened);
    // Device and inode together identify a file. Another file put under the name between the look
    // and the open is refused even if it would pass the checks itself.
    if (*reason == 0 && (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino))
        *reason = REPLACED_WHILE_CHECKED;
    if (*reason == 0)
        return descriptor;
    // The reason is already stored, so an errno changed by close cannot reach the caller.
    close(descriptor);
    return -1;
}

int person_file_status(int folder, const char *name, struct stat *status)
{
    if (fstatat(folder, name, status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISLNK(status->st_mode))
        return 0;
    if (!link_may_be_followed(folder, name))
        return FOREIGN_LINK;
    // The second look follows the link and overwrites the link's own status with its target's. A
    // link that leads nowhere gives ENOENT.
    return fstatat(folder, name, status, 0) == 0 ? 0 : errno;
}

int open_person_file(const char *path, int *reason)
{
    int descriptor = open(path, READ_FLAGS | O_NOFOLLOW);
    *reason = descriptor < 0 ? errno : 0;
    // O_NOFOLLOW makes the open of a link fail with ELOOP, which serves as the test for one. Every
    // other outcome, success included, is final here.
    if (*reason != ELOOP)
        return descriptor;
    // A symbolic link: followed only when the rule allows.
    int folder = -1;
    const char *name = nullptr;
    *reason = open_folder_of(path, &folder, &name);
    if (*reason != 0)
        return -1;
    descriptor = -1;
    // Judged and then opened through the same folder descriptor, this time without O_NOFOLLOW. On
    // success *reason keeps the 0 that open_folder_of left.
    if (!link_may_be_followed(folder, name))
        *reason = FOREIGN_LINK;
    else if ((descriptor = openat(folder, name, READ_FLAGS)) < 0)
        *reason = errno;
    close(folder);
    return descriptor;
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
