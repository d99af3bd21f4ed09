#include "register/recovery_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

#include "console/signal_exit.h"
#include "console/sjis.h"
#include "console/stream.h"
#include "register/data_folder.h"
#include "register/file_lock.h"
#include "register/person_table.h"
#include "register/system_reason.h"
#include "register/table_file.h"

recovery_file_state recovery_file;

namespace {

constexpr char RECOVERY_SUFFIX[] = ".save";

// Recovery file number: ".save" for 0, ".save.N" after it. False when the
// name does not fit.
bool recovery_name(int number, char *path, std::size_t size)
{
    int length = number == 0
                     ? std::snprintf(path, size, "%s%s", recovery_file.person_file, RECOVERY_SUFFIX)
                     : std::snprintf(path, size, "%s%s.%d", recovery_file.person_file,
                                     RECOVERY_SUFFIX, number);
    return length > 0 && static_cast<std::size_t>(length) < size;
}

// The number of a recovery file's name beside the person file named base:
// 0 for "<base>.save", N for "<base>.save.N" (1 to RECOVERY_FILES - 1, as
// recovery_name writes it); -1 for any other name.
int recovery_number(const char *name, const char *base)
{
    std::size_t base_length = std::strlen(base);
    std::size_t suffix_length = sizeof RECOVERY_SUFFIX - 1;
    if (std::strncmp(name, base, base_length) != 0
        || std::strncmp(name + base_length, RECOVERY_SUFFIX, suffix_length) != 0)
        return -1;
    const char *rest = name + base_length + suffix_length;
    if (rest[0] == '\0')
        return 0;
    if (rest[0] != '.' || rest[1] < '1' || rest[1] > '9')
        return -1;
    int number = 0;
    for (const char *digit = rest + 1; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || number >= RECOVERY_FILES)
            return -1;
        number = number * 10 + (*digit - '0');
    }
    return number < RECOVERY_FILES ? number : -1;
}

// Where the table goes now: back into the recovery file it came from (it
// holds all of that file's persons), else the first name that is free.
// Returns an errno, or 0 with the name in path.
int choose_recovery_name(char *path, std::size_t size)
{
    if (recovery_file.taken) {
        std::snprintf(path, size, "%s", recovery_file.path);
        return 0;
    }
    for (int number = 0; number < RECOVERY_FILES; ++number) {
        if (!recovery_name(number, path, size))
            return ENAMETOOLONG;
        if (access(path, F_OK) != 0)
            return 0;
    }
    return EEXIST;
}

} // namespace

void set_recovery_target(const char *person_file_path)
{
    recovery_file.path[0] = '\0';
    recovery_file.person_file[0] = '\0';
    std::size_t length = strnlen(person_file_path, sizeof recovery_file.person_file);
    recovery_file.no_target_reason = length == 0 ? NO_PERSON_FILE_PATH : ENAMETOOLONG;
    if (length == 0 || length >= sizeof recovery_file.person_file)
        return;
    std::memcpy(recovery_file.person_file, person_file_path, length + 1);
    // Every name must fit, so that no recovery file is written to a name cut
    // short.
    char longest[PATH_MAX];
    if (!recovery_name(RECOVERY_FILES - 1, longest, sizeof longest))
        recovery_file.person_file[0] = '\0';
}

bool recovery_file_exists()
{
    recovery_file.path[0] = '\0';
    if (recovery_file.person_file[0] == '\0')
        return false;
    // Every start asks this: one pass over the folder, not a look-up for
    // each of the names a recovery file may have.
    char folder[PATH_MAX];
    std::snprintf(folder, sizeof folder, "%s", recovery_file.person_file);
    char *slash = std::strrchr(folder, '/');
    const char *base = slash != nullptr ? slash + 1 : recovery_file.person_file;
    if (slash != nullptr)
        slash[slash == folder ? 1 : 0] = '\0';
    DIR *listing = opendir(slash != nullptr ? folder : ".");
    if (listing == nullptr)
        return false;
    int lowest = RECOVERY_FILES;
    while (const dirent *entry = readdir(listing)) {
        int number = recovery_number(entry->d_name, base);
        if (number >= 0 && number < lowest)
            lowest = number;
    }
    closedir(listing);
    return lowest < RECOVERY_FILES && recovery_name(lowest, recovery_file.path, sizeof recovery_file.path);
}

int take_persons_from_recovery_file()
{
    file_identity read_file{};
    int error = read_table_file(recovery_file.path, &read_file);
    if (error != 0)
        return error;
    person_table_changed = true;
    recovery_file.taken = true;
    return 0;
}

void forget_recovery_file_once_saved()
{
    if (!recovery_file.taken)
        return;
    unlink(recovery_file.path);
    recovery_file.taken = false;
}

// Writes the unsaved table to a recovery file, and gives the line that says
// where, or why it could not be written. The person file's lock keeps two
// copies ending at once from choosing the same name.
const char *keep_unsaved_persons()
{
    if (!person_table_changed)
        return nullptr;
    static char farewell[2 * PATH_MAX + 256];
    static char path[PATH_MAX];
    path[0] = '\0';
    stream_defer_breaks(true);
    // A new user's data folder is made by the first save; a recovery file
    // may come before it.
    make_data_folder();
    person_file_lock lock{};
    bool locked = recovery_file.person_file[0] != '\0' &&
                  lock_person_file(recovery_file.person_file, &lock) == 0;
    int error = recovery_file.person_file[0] == '\0' ? recovery_file.no_target_reason
                                                      : choose_recovery_name(path, sizeof path);
    if (error == 0)
        error = write_table_file(path);
    if (locked)
        unlock_person_file(&lock);
    stream_defer_breaks(false);
    char shown[PATH_MAX];
    stream_host_text(path[0] != '\0' ? path : recovery_file.person_file, shown, sizeof shown);
    printable_copy(shown, sizeof shown, shown);
    if (error == 0)
        std::snprintf(farewell, sizeof farewell, "記録していないデータを保存しました: %s\n", shown);
    else
        std::snprintf(farewell, sizeof farewell, "記録していないデータを保存できませんでした: %s: %s\n",
                      shown, save_failure_reason(error));
    return farewell;
}
