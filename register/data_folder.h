// The user's data folder, when the person file lies in it: made, private,
// only when something is written into it (a save, or a recovery file).
#pragma once

#include <climits>

// The folder chosen for the person file, or empty when the person file
// lies elsewhere.
extern char data_folder[PATH_MAX];

// Creates the data folder and its missing parents, each with mode 0700;
// nothing when data_folder is empty. Returns 0 or the errno of the step
// that failed.
int make_data_folder();

// The user's data folder wherever the person file lies, or empty when
// there is none: where a recovery file goes that cannot be written beside
// the person file.
extern char user_data_folder[PATH_MAX];

// The same for user_data_folder.
int make_user_data_folder();
