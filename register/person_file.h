// The person file: one line per person, Shift-JIS, lines ending in CR LF.
#pragma once

#include <cstdint>

#include "register/file_charset.h"
#include "register/file_identity.h"

// What a save came to.
enum save_result : std::int16_t {
    SAVE_NOTHING_TO_DO = -1,
    SAVE_DONE = 0,
    SAVE_FAILED = 1,
    SAVE_FILE_CHANGED = 2,
};

// The person file as the program last loaded or saved it, and as it was
// found changed by the last save that refused to overwrite it.
struct person_file_state {
    file_identity loaded;
    std::uint64_t loaded_hash;  // of its bytes
    // The table came from a recovery file whose base is not this file:
    // what the table was made from is not known.
    bool base_unknown;
    file_identity found_changed;
    std::uint64_t found_changed_hash;
    // The loaded file's character set. The table always holds Shift-JIS;
    // a UTF-8 file is saved only once the user agreed to its rewriting in
    // Shift-JIS (which then sets FILE_IN_SHIFT_JIS), one with characters
    // Shift-JIS lacks never.
    file_charset read_as;
};

extern person_file_state person_file_seen;

// Loads the file into slots 0 upward and sets person_count; the table then
// counts as saved. A UTF-8 file is read converted into Shift-JIS. A file that cannot be read ends the program with status
// 255.
void load_person_file(const char *path);

// The same without the console: 0, or the error number of a file that
// cannot be opened or read, the table then not to be used.
int take_person_file(const char *path);

// The same without the console, for a printout: 0, or the error number of
// a file that cannot be opened or read. Only the bytes up to the last
// slot's line are read (and their character set told from them); the file
// is not remembered as loaded; a UTF-8 one is read converted all the same.
int read_person_file(const char *path);

// A file that cannot be read: "File Open Error" on the screen, and the
// program ends with status 255, the reason left on the user's screen.
[[noreturn]] void fail_load(const char *path, int error);

// Writes slots 0 to person_count - 1 and the kept lines, under the save's
// lock. SAVE_NOTHING_TO_DO when there is nobody and nothing changed (the
// file is left alone); SAVE_DONE; SAVE_FAILED after the reason was shown;
// SAVE_FILE_CHANGED, with nothing written, when the file is not the one
// last loaded or saved, unless overwrite_changed is given and it is still
// as the refused save found it.
save_result save_person_file(const char *path, bool overwrite_changed = false);

// The same without the console: SAVE_FAILED with *error the errno or the
// reason of system_reason.h, nothing shown.
save_result save_person_file_quietly(const char *path, bool overwrite_changed, int *error);

// A failed save's screen: "File Open Error", the path and the reason, then
// the key prompt.
void show_save_error(const char *path, int error);
