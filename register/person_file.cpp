#include "register/person_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include "console/colours.h"
#include "console/console.h"
#include "console/exit_status.h"
#include "console/messages.h"
#include "console/sequences.h"
#include "console/stream.h"
#include "console/text_from_host.h"
#include "register/atomic_file.h"
#include "register/file_lock.h"
#include "register/loaded_file.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "register/system_reason.h"
#include "register/table_file.h"

person_file_state person_file_seen;

void fail_load(const char *path, int error)
{
    print("File Open Error\n");
    char shown[PATH_MAX];
    text_from_host(path, shown, sizeof shown);
    // The farewell is PC-98 text, shown in the terminal's codeset as the
    // screens are: the message comes in the locale's.
    char format[256];
    text_from_host(translated("File Open Error: %s: %s"), format, sizeof format);
    char line[PATH_MAX + 512];
    std::snprintf(line, sizeof line, format, shown, message_reason(error, REASON_OF_A_READ));
    char farewell[sizeof line + 1];
    std::snprintf(farewell, sizeof farewell, "%s\n", line);
    stream_exit(STATUS_UNREADABLE_FILE, farewell);
}

void show_save_error(const char *path, int error)
{
    print(CONSOLE_CLEAR_SCREEN);
    print(CONSOLE_WHITE);
    print("File Open Error\n");
    char shown[PATH_MAX];
    text_from_host(path, shown, sizeof shown);
    print("%s\n", shown);
    print("%s\n", save_failure_reason(error));
    // A write in place that failed: the old bytes are in a copy beside it.
    if (save_copy_left[0] != '\0') {
        text_from_host(save_copy_left, shown, sizeof shown);
        print("元のデータは %s にあります\n", shown);
    }
    wait_key_title();
}

namespace {

// Under the lock, on the person file the lock opened: the check of what
// was opened against the file as last seen, then the write on that file.
save_result save_locked(const char *path, opened_person_file &file, bool overwrite_changed,
                        int *error)
{
    bool exists = file.descriptor >= 0;
    file_identity now = exists ? identity_of_status(file.status) : file_identity{};
    // The same identity may be another file: one saved within the same tick
    // of the clock, with the same size, into an inode used again. Its bytes
    // tell.
    std::uint64_t hash = 0;
    bool hashed = exists && hash_of_open_file(file.descriptor, HASH_OF_WORDS, &hash);
    if (!hashed)
        hash = 0;
    bool as_seen = (same_identity(now, person_file_seen.loaded)
                    && (!now.exists || (hashed && hash == person_file_seen.loaded_hash)))
        || (overwrite_changed && same_identity(now, person_file_seen.found_changed)
            && hash == person_file_seen.found_changed_hash);
    if (!as_seen) {
        person_file_seen.found_changed = now;
        person_file_seen.found_changed_hash = hash;
        return SAVE_FILE_CHANGED;
    }
    remove_stale_temporaries(path);
    *error = write_table_file(&file);
    if (*error != 0)
        return SAVE_FAILED;
    person_file_seen.loaded_hash = take_written_file_as_loaded();
    person_file_seen.base_unknown = false;
    person_file_seen.loaded = identity_of_status(file.written);
    return SAVE_DONE;
}

// A UTF-8 file's bytes become the Shift-JIS that the table holds.
file_charset take_in_table_charset()
{
    file_charset charset = charset_of_file(loaded_file.room.bytes, loaded_file.length);
    if (charset != FILE_IN_SHIFT_JIS) {
        charset = convert_file_from_utf8(loaded_file.room.bytes, &loaded_file.length);
        find_loaded_persons();
    }
    return charset;
}

} // namespace

int read_person_file(const char *path)
{
    int error = read_table_persons(path);
    if (error == 0)
        take_in_table_charset();
    return error;
}

void load_person_file(const char *path)
{
    if (int error = take_person_file(path); error != 0)
        fail_load(path, error);
}

int take_person_file(const char *path)
{
    file_identity loaded{};
    int error = read_table_file(path, &loaded);
    if (error != 0)
        return error;
    person_file_seen.loaded = loaded;
    person_file_seen.loaded_hash = hash_of_words(loaded_file.room.bytes, loaded_file.length);
    person_file_seen.base_unknown = false;
    person_file_seen.read_as = take_in_table_charset();
    remember_table_as_saved();
    return 0;
}

save_result save_person_file(const char *path, bool overwrite_changed)
{
    int error = 0;
    save_result result = save_person_file_quietly(path, overwrite_changed, &error);
    if (result == SAVE_FAILED)
        show_save_error(path, error);
    return result;
}

save_result save_person_file_quietly(const char *path, bool overwrite_changed, int *error)
{
    if (person_count <= 0 && !table_has_changes())
        return SAVE_NOTHING_TO_DO;
    if (person_file_seen.read_as == FILE_IN_UTF8_UNHELD) {
        *error = CHARACTERS_WITHOUT_SHIFT_JIS;
        return SAVE_FAILED;
    }
    person_file_lock lock{};
    *error = path[0] == '\0' ? NO_PERSON_FILE_PATH : lock_person_file(path, &lock);
    save_result result = SAVE_FAILED;
    if (*error == 0) {
        result = save_locked(path, lock.person_file, overwrite_changed, error);
        unlock_person_file(&lock);
    }
    if (result == SAVE_DONE) {
        remember_table_as_saved();
        forget_recovery_file_once_saved();
    }
    return result;
}
