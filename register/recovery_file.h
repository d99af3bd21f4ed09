// The recovery file beside the person file, its name the person file's with
// ".save" appended: where a hang-up, a termination, a break or the end of
// input puts the table when it holds unsaved changes, for the next start to
// offer. Nothing that stands already is ever replaced or written through:
// when ".save" is taken, by another copy's file or by anything else, the
// table goes to ".save." and random letters, made new as mkstemp makes a
// file. Its mode is 0600, or narrower when the person file's is, from the
// open call on.
#pragma once

#include <climits>
#include <ctime>

#include "register/recovery_header.h"

// The recovery files passed over at a start that are named one by one.
inline constexpr int PASSED_OVER_NAMED = 8;

// A file of a recovery file's name that is not offered, and why (a reason
// of system_reason.h or an errno).
struct passed_over_file {
    char path[PATH_MAX];
    int reason;
};

struct recovery_file_state {
    char person_file[PATH_MAX];  // empty when the person file has no usable path
    char path[PATH_MAX];         // the one found at start-up, or empty
    bool taken;                  // the table came from it at start-up
    passed_over_file passed_over[PASSED_OVER_NAMED];
    int passed_over_count;       // all of them, named or not
    int no_target_reason;        // why person_file is empty
    char claimed_from[PATH_MAX]; // the name it had before this copy claimed it
    // The path whose folder and name a recovery file takes in the user's
    // data folder (empty: none), and the one path was found beside.
    char data_anchor[PATH_MAX];
    char found_anchor[PATH_MAX];
};

extern recovery_file_state recovery_file;

// Sets the recovery files' names from the person file's.
void set_recovery_target(const char *person_file_path);

// True when a recovery file that may be offered stands beside the person
// file: a regular file of the user's that nobody else may write (checked
// on the open descriptor); path names it (".save" before the others, else
// the oldest). The files of recovery names that fail the checks are
// counted in passed_over, never read.
bool recovery_file_exists();

// Opens the recovery file found, with the same checks. The descriptor, or
// -1 with *reason set (the file changed since it was found).
int open_recovery_file(int *reason);

// What a recovery file says of itself: its first line (none in a file of
// an older version), and when it was last written.
struct recovery_offer {
    recovery_header header;
    timespec written;
    bool base_changed;  // the person file is not the one its table came from
    bool base_unknown;  // no first line, or a base not known: that cannot be told
};

// Reads that from the recovery file's descriptor, leaving it at its start.
// 0 or an errno.
int describe_recovery_file(int descriptor, recovery_offer *offer);

// Claims the recovery file found for this copy alone: renamed to a name of
// this process's (".save.claimed<PID>"), which no other copy offers while
// the process lives, then opened with the checks of open_own_file. The
// descriptor, or -1 with *reason set: ENOENT when another copy took it
// first.
int claim_recovery_file(int *reason);

// Gives a claimed recovery file its name back, for the next start (it could
// not be read).
void release_recovery_file();

// Loads the table from the recovery file's descriptor, which it closes. The
// table then counts as unsaved, and the recovery file goes once a save of
// the person file succeeded. When the person file changed since the table's
// base (or that cannot be told), the first save finds it changed and asks
// before writing. Returns 0, or the errno of the read.
int take_persons_from_recovery_file(int descriptor);

// After a successful save of the person file.
void forget_recovery_file_once_saved();

// With unsaved changes the table goes to a recovery file. Returns the line
// (PC-98 bytes) that names the file or says why it could not be written,
// for the farewell; null when nothing was unsaved. What keep_unsaved_persons
// (console/signal_exit.h) does for the console's waits.
const char *keep_table_in_recovery_file();
