#include "register/file_lock.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "register/fitting_name.h"
#include "register/private_file.h"
#include "register/system_reason.h"

namespace {

// Another program that holds the lock longer is not waited for: the save
// says so and the persons stay unsaved.
constexpr long LOCK_WAIT_MS = 3000;
constexpr long LOCK_POLL_MS = 10;
constexpr long NANOSECONDS_PER_MS = 1000000;
// Each attempt that finds its file replaced or removed meanwhile tries again.
constexpr int LOCK_ATTEMPTS = 20;
constexpr char LOCK_SUFFIX[] = ".lock";

int take_flock(int descriptor)
{
    for (long waited = 0;;) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || waited >= LOCK_WAIT_MS)
            return errno;
        timespec pause{0, LOCK_POLL_MS * NANOSECONDS_PER_MS};
        nanosleep(&pause, nullptr);
        waited += LOCK_POLL_MS;
    }
}

// True while path (not followed) still names the file the descriptor has
// open: a save that ran meanwhile removes the lock file it held.
bool still_named(const char *path, int descriptor)
{
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && lstat(path, &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The lock file, made private and new, or another save's as it stands: a
// regular file, never a link someone put there. -1 with *reason set, which
// is 0 when it went meanwhile and is to be looked for again.
int open_lock_file(const char *lock_path, int *reason)
{
    int descriptor = create_private_file(AT_FDCWD, lock_path);
    *reason = descriptor < 0 ? errno : 0;
    if (*reason != EEXIST)
        return descriptor;
    descriptor = open(lock_path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    *reason = descriptor < 0 && errno != ENOENT ? errno : 0;
    struct stat status {};
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(descriptor);
        *reason = NOT_A_REGULAR_FILE;
        return -1;
    }
    return descriptor;
}

} // namespace

int lock_person_file(const char *path, person_file_lock *lock)
{
    lock->descriptor = -1;
    lock->person_file = {};
    lock->person_file.folder = -1;
    lock->person_file.descriptor = -1;
    // Beside the person file, its name fitted to the folder's limit.
    const char *slash = std::strrchr(path, '/');
    const char *name = slash != nullptr ? slash + 1 : path;
    char lock_name[NAME_MAX + 1];
    fitting_name(name, LOCK_SUFFIX, 0, lock_name, sizeof lock_name);
    int length = std::snprintf(lock->lock_path, sizeof lock->lock_path, "%.*s%s",
                               static_cast<int>(name - path), path, lock_name);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof lock->lock_path)
        return ENAMETOOLONG;
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        // Opening never blocks, whatever the path names.
        opened_person_file &file = lock->person_file;
        int reason = open_person_file_for_save(path, &file);
        if (reason != 0)
            return reason;
        bool on_lock_file = file.descriptor < 0;
        int descriptor = file.descriptor;
        if (on_lock_file) {
            descriptor = open_lock_file(lock->lock_path, &reason);
            if (reason != 0) {
                close_person_file_for_save(&file);
                return reason;
            }
            if (descriptor < 0) {
                close_person_file_for_save(&file);
                continue;
            }
        }
        if (int error = take_flock(descriptor); error != 0) {
            if (on_lock_file)
                close(descriptor);
            close_person_file_for_save(&file);
            return error;
        }
        // The person file is still as opened: no other save made it
        // meanwhile, nor renamed a new one over the one locked.
        bool held = name_as_opened(file)
            && (!on_lock_file || still_named(lock->lock_path, descriptor));
        if (held) {
            lock->descriptor = descriptor;
            lock->on_lock_file = on_lock_file;
            return 0;
        }
        if (on_lock_file)
            close(descriptor);
        close_person_file_for_save(&file);
    }
    return EAGAIN;
}

void unlock_person_file(person_file_lock *lock)
{
    if (lock->descriptor < 0)
        return;
    // Whoever waits on the removed file finds it gone and locks anew.
    if (lock->on_lock_file) {
        if (still_named(lock->lock_path, lock->descriptor))
            unlink(lock->lock_path);
        close(lock->descriptor);
    }
    close_person_file_for_save(&lock->person_file);
    lock->descriptor = -1;
}
