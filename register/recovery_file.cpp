#include "register/recovery_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/signal_exit.h"
#include "console/sjis.h"
#include "console/stream.h"
#include "register/data_folder.h"
#include "register/person_table.h"
#include "register/private_file.h"
#include "register/system_reason.h"
#include "register/table_file.h"

recovery_file_state recovery_file;

namespace {

constexpr char RECOVERY_SUFFIX[] = ".save";
// The random part of a further recovery file's name:
// create_randomly_named_file writes 8 letters or digits; up to 16 are
// recognised, ".save.1" of old among them.
constexpr std::size_t LONGEST_RANDOM_PART = 16;
constexpr std::size_t NAME_BYTES = NAME_MAX + 1;

bool is_name_letter(char letter)
{
    return (letter >= '0' && letter <= '9') || (letter >= 'A' && letter <= 'Z')
        || (letter >= 'a' && letter <= 'z');
}

// 0 for "<base>.save", 1 for "<base>.save.<letters>", -1 for any other name.
int recovery_rank(const char *name, const char *base)
{
    std::size_t base_length = std::strlen(base);
    std::size_t suffix_length = sizeof RECOVERY_SUFFIX - 1;
    if (std::strncmp(name, base, base_length) != 0
        || std::strncmp(name + base_length, RECOVERY_SUFFIX, suffix_length) != 0)
        return -1;
    const char *rest = name + base_length + suffix_length;
    if (rest[0] == '\0')
        return 0;
    if (rest[0] != '.')
        return -1;
    std::size_t letters = 0;
    for (const char *letter = rest + 1; *letter != '\0'; ++letter, ++letters)
        if (!is_name_letter(*letter) || letters >= LONGEST_RANDOM_PART)
            return -1;
    return letters > 0 ? 1 : -1;
}

// The person file's folder part as given ("" for a bare name) and name.
void join_folder_path(const char *name, char *path, std::size_t size)
{
    const char *slash = std::strrchr(recovery_file.person_file, '/');
    int folder_length = slash != nullptr ? static_cast<int>(slash - recovery_file.person_file) + 1 : 0;
    std::snprintf(path, size, "%.*s%s", folder_length, recovery_file.person_file, name);
}

void pass_over(const char *name, int reason)
{
    if (recovery_file.passed_over_count < PASSED_OVER_NAMED) {
        passed_over_file &file = recovery_file.passed_over[recovery_file.passed_over_count];
        join_folder_path(name, file.path, sizeof file.path);
        file.reason = reason;
    }
    ++recovery_file.passed_over_count;
}

// The last part of a path.
const char *name_of(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// True when the candidate (rank, time, name) comes before the best so far.
bool comes_first(int rank, const timespec &time, const char *name, int best_rank,
                 const timespec &best_time, const char *best_name)
{
    if (rank != best_rank)
        return rank < best_rank;
    if (time.tv_sec != best_time.tv_sec)
        return time.tv_sec < best_time.tv_sec;
    if (time.tv_nsec != best_time.tv_nsec)
        return time.tv_nsec < best_time.tv_nsec;
    return std::strcmp(name, best_name) < 0;
}

// No wider than the person file's mode (0600 when there is none), and
// readable by the user, who is to be offered it at the next start.
mode_t recovery_mode(int folder, const char *base)
{
    struct stat person_file {};
    if (person_file_status(folder, base, &person_file) != 0)
        return PRIVATE_FILE_MODE;
    return (person_file.st_mode & PRIVATE_FILE_MODE) | S_IRUSR;
}

// Creates a new recovery file in the folder, its name into name. The
// descriptor, or -1 with errno set.
int create_recovery_file(int folder, const char *base, char *name, std::size_t size)
{
    char first[NAME_BYTES];
    char prefix[NAME_BYTES];
    std::snprintf(first, sizeof first, "%s%s", base, RECOVERY_SUFFIX);
    std::snprintf(prefix, sizeof prefix, "%s%s.", base, RECOVERY_SUFFIX);
    return create_randomly_named_file(folder, first, prefix, "", name, size,
                                      recovery_mode(folder, base));
}

// Writes the table to a recovery file of its own, its path into path.
// Nothing is replaced, so no lock is needed: two copies ending at once
// each make a file of their own. 0 or an errno.
int write_recovery_file(char *path, std::size_t size)
{
    // The first name tried, for the farewell of a file not made.
    std::snprintf(path, size, "%s%s", recovery_file.person_file, RECOVERY_SUFFIX);
    int folder = -1;
    const char *base = nullptr;
    int error = open_folder_of(recovery_file.person_file, &folder, &base);
    if (error != 0)
        return error;
    char name[NAME_BYTES];
    int descriptor = create_recovery_file(folder, base, name, sizeof name);
    if (descriptor < 0) {
        error = errno;
        close(folder);
        return error;
    }
    join_folder_path(name, path, size);
    error = write_table_into(descriptor);
    if (close(descriptor) != 0 && error == 0)
        error = errno;
    if (error != 0)
        unlinkat(folder, name, 0);
    else if (fsync(folder) != 0 && errno != EINVAL)
        error = errno;
    // The file it came from holds a part of what was just written.
    if (error == 0 && recovery_file.taken)
        unlink(recovery_file.path);
    close(folder);
    return error;
}

} // namespace

void set_recovery_target(const char *person_file_path)
{
    recovery_file.path[0] = '\0';
    recovery_file.person_file[0] = '\0';
    recovery_file.passed_over_count = 0;
    std::size_t length = strnlen(person_file_path, sizeof recovery_file.person_file);
    recovery_file.no_target_reason = length == 0 ? NO_PERSON_FILE_PATH : ENAMETOOLONG;
    if (length == 0 || length >= sizeof recovery_file.person_file)
        return;
    std::memcpy(recovery_file.person_file, person_file_path, length + 1);
    // Every name must fit, so that no recovery file is written to a name cut
    // short: ".save." and the longest random part.
    std::size_t longest = sizeof RECOVERY_SUFFIX + LONGEST_RANDOM_PART;
    if (std::strlen(name_of(person_file_path)) + longest >= NAME_BYTES
        || length + longest >= PATH_MAX)
        recovery_file.person_file[0] = '\0';
}

bool recovery_file_exists()
{
    recovery_file.path[0] = '\0';
    recovery_file.passed_over_count = 0;
    if (recovery_file.person_file[0] == '\0')
        return false;
    // Every start asks this: one pass over the folder, not a look-up for
    // each of the names a recovery file may have.
    int folder = -1;
    const char *base = nullptr;
    if (open_folder_of(recovery_file.person_file, &folder, &base) != 0)
        return false;
    // The listing takes the folder's descriptor, and closes it at the end.
    DIR *listing = fdopendir(folder);
    if (listing == nullptr) {
        close(folder);
        return false;
    }
    int best_rank = 2;
    timespec best_time{};
    char best_name[NAME_BYTES] = {};
    while (const dirent *entry = readdir(listing)) {
        int rank = recovery_rank(entry->d_name, base);
        if (rank < 0)
            continue;
        int reason = 0;
        int descriptor = open_own_file(folder, entry->d_name, &reason);
        if (descriptor < 0) {
            pass_over(entry->d_name, reason);
            continue;
        }
        struct stat status {};
        bool seen = fstat(descriptor, &status) == 0;
        close(descriptor);
        if (seen && comes_first(rank, status.st_mtim, entry->d_name, best_rank, best_time, best_name)) {
            best_rank = rank;
            best_time = status.st_mtim;
            std::snprintf(best_name, sizeof best_name, "%s", entry->d_name);
        }
    }
    closedir(listing);
    if (best_name[0] == '\0')
        return false;
    join_folder_path(best_name, recovery_file.path, sizeof recovery_file.path);
    return true;
}

int open_recovery_file(int *reason)
{
    int folder = -1;
    const char *name = nullptr;
    *reason = open_folder_of(recovery_file.path, &folder, &name);
    if (*reason != 0)
        return -1;
    int descriptor = open_own_file(folder, name, reason);
    close(folder);
    return descriptor;
}

int take_persons_from_recovery_file(int descriptor)
{
    file_identity read_file{};
    int error = read_table_from(descriptor, &read_file);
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
// where, or why it could not be written.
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
    int error = recovery_file.person_file[0] == '\0' ? recovery_file.no_target_reason
                                                      : write_recovery_file(path, sizeof path);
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
