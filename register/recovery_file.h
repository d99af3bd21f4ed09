// The recovery file beside the person file, its name the person file's with
// ".save" appended: where a hang-up, a termination, a break or the end of
// input puts the table when it holds unsaved changes, for the next start to
// offer. One that stands already is never replaced by another copy's: the
// next goes to ".save.1", ".save.2" and so on. Its source also defines
// keep_unsaved_persons (console/signal_exit.h).
#pragma once

#include <climits>

// How many recovery files one person file may have: ".save" and
// ".save.1" to ".save.99".
inline constexpr int RECOVERY_FILES = 100;

struct recovery_file_state {
    char person_file[PATH_MAX];  // empty when the person file has no usable path
    char path[PATH_MAX];         // the one found at start-up, or empty
    bool taken;                  // the table came from it at start-up
    int no_target_reason;        // why person_file is empty
};

extern recovery_file_state recovery_file;

// Sets the recovery files' names from the person file's.
void set_recovery_target(const char *person_file_path);

// True when a recovery file stands beside the person file; path names the
// first of them.
bool recovery_file_exists();

// Loads the table from the recovery file. It then counts as unsaved, and the
// recovery file goes once a save of the person file succeeded. Returns 0, or
// the errno of the read.
int take_persons_from_recovery_file();

// After a successful save of the person file.
void forget_recovery_file_once_saved();
