#include "register/file_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr long LOCK_WAIT_MS = 5000;
constexpr long LOCK_POLL_MS = 10;
constexpr long NANOSECONDS_PER_MS = 1000000;
// Each attempt that finds its file replaced or removed meanwhile tries again.
constexpr int LOCK_ATTEMPTS = 20;
constexpr mode_t LOCK_FILE_MODE = 0666;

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

// True while path still names the file the descriptor has open: a save
// that ran meanwhile renames a new file over the one that was locked.
bool still_named(const char *path, int descriptor)
{
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && stat(path, &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool is_missing(const char *path)
{
    struct stat status {};
    return stat(path, &status) != 0 && errno == ENOENT;
}

} // namespace

int lock_person_file(const char *path, person_file_lock *lock)
{
    lock->descriptor = -1;
    int length = std::snprintf(lock->lock_path, sizeof lock->lock_path, "%s.lock", path);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof lock->lock_path)
        return ENAMETOOLONG;
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        // Opening never blocks, whatever the path names.
        int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        bool on_lock_file = descriptor < 0;
        if (on_lock_file) {
            if (errno != ENOENT)
                return errno;
            descriptor = open(lock->lock_path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                              LOCK_FILE_MODE);
            if (descriptor < 0)
                return errno;
        }
        if (int error = take_flock(descriptor); error != 0) {
            close(descriptor);
            return error;
        }
        bool held = on_lock_file ? still_named(lock->lock_path, descriptor) && is_missing(path)
                                 : still_named(path, descriptor);
        if (held) {
            lock->descriptor = descriptor;
            lock->on_lock_file = on_lock_file;
            return 0;
        }
        close(descriptor);
    }
    return EAGAIN;
}

void unlock_person_file(person_file_lock *lock)
{
    if (lock->descriptor < 0)
        return;
    // Whoever waits on the removed file finds it gone and locks anew.
    if (lock->on_lock_file && still_named(lock->lock_path, lock->descriptor))
        unlink(lock->lock_path);
    close(lock->descriptor);
    lock->descriptor = -1;
}
