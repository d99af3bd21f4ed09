// The lock two saves of one person file take in turn, so that neither can
// come between the other's check of the file and its rename: flock on the
// person file itself, or on "<path>.lock" beside it while it does not exist
// (made new with mode 0600, or another save's regular file; never a link;
// its name shortened with a hash where it would not fit the folder's limit).
#pragma once

#include <climits>

#include "register/private_file.h"

struct person_file_lock {
    int descriptor;
    bool on_lock_file;
    char lock_path[PATH_MAX];
    // The person file as the lock opened it, for the save to use: the
    // file locked is the file checked and written.
    opened_person_file person_file;
};

// Waits a few seconds at most for another save to end. Returns 0 with the
// lock held and the person file open in lock->person_file (its descriptor
// -1 while there is none), or an errno or a reason of system_reason.h
// (EWOULDBLOCK: somebody keeps holding it).
int lock_person_file(const char *path, person_file_lock *lock);

// Lets the lock go and closes the person file; a lock file is removed first.
void unlock_person_file(person_file_lock *lock);
