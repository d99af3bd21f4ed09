// The recovery file beside the person file, its name the person file's with
// ".save" appended: where a hang-up, a termination or a break puts the
// table when it holds unsaved changes, for the next start to offer. Its
// source also defines leave_on_signal (console/signal_exit.h).
#pragma once

#include <climits>

struct recovery_file_state {
    char path[PATH_MAX];  // empty when the person file has no usable path
    bool taken;           // the table came from it at start-up
};

extern recovery_file_state recovery_file;

// Sets the recovery file's path from the person file's.
void set_recovery_target(const char *person_file_path);

bool recovery_file_exists();

// Loads the table from the recovery file. It then counts as unsaved, and the
// recovery file goes once a save of the person file succeeded. Returns 0, or
// the errno of the read.
int take_persons_from_recovery_file();

// After a successful save of the person file.
void forget_recovery_file_once_saved();
