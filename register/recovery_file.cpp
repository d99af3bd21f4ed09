#include "register/recovery_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

#include "console/messages.h"
#include "console/stream.h"
#include "console/text_from_host.h"
#include "register/data_folder.h"
#include "register/fitting_name.h"
#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "register/recovery_header.h"
#include "register/private_file.h"
#include "register/system_reason.h"
#include "register/table_file.h"

recovery_file_state recovery_file;

namespace {

constexpr char RECOVERY_SUFFIX[] = ".save";
constexpr char RECOVERY_SUFFIX_AND_DOT[] = ".save.";
// The random part of a further recovery file's name:
// create_randomly_named_file writes 8 letters or digits; up to 16 are
// recognised, ".save.1" of old among them.
constexpr std::size_t LONGEST_RANDOM_PART = 16;
constexpr std::size_t NAME_BYTES = NAME_MAX + 1;
// A recovery file a copy took is renamed ".save.claimed<PID>".
constexpr char CLAIMED_MARK[] = "claimed";
// A farewell's format, as the catalogue gives it, in Shift-JIS.
constexpr std::size_t FORMAT_BYTES = 256;

// True for the name of a recovery file that a copy still running took.
bool claimed_by_a_running_copy(const char *name, const char *base)
{
    std::size_t prefix = std::strlen(base) + sizeof RECOVERY_SUFFIX - 1 + 1;
    if (std::strncmp(name + prefix, CLAIMED_MARK, sizeof CLAIMED_MARK - 1) != 0)
        return false;
    long process = 0;
    for (const char *digit = name + prefix + sizeof CLAIMED_MARK - 1; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9')
            return false;
        process = process * 10 + (*digit - '0');
    }
    return process > 0 && (kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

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

// The folder part of anchor (the person file's path, or its stand-in in the
// data folder) as given ("" for a bare name) and name.
void join_folder_path(const char *anchor, const char *name, char *path, std::size_t size)
{
    const char *slash = std::strrchr(anchor, '/');
    int folder_length = slash != nullptr ? static_cast<int>(slash - anchor) + 1 : 0;
    std::snprintf(path, size, "%.*s%s", folder_length, anchor, name);
}

void pass_over(const char *anchor, const char *name, int reason)
{
    if (recovery_file.passed_over_count < PASSED_OVER_NAMED) {
        passed_over_file &file = recovery_file.passed_over[recovery_file.passed_over_count];
        join_folder_path(anchor, name, file.path, sizeof file.path);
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

// The part of a recovery file's name before ".save": the person file's
// name, or for a name too long to take ".save" and the longest random part
// within the folder's limit, its start and a hash of it.
void recovery_base(const char *person_file_name, char *base, std::size_t size)
{
    fitting_name(person_file_name, "", sizeof RECOVERY_SUFFIX + LONGEST_RANDOM_PART, base, size);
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

// What the table now is and comes from, for a recovery file's first line.
recovery_header header_of_table()
{
    recovery_header header{};
    header.present = true;
    header.written = static_cast<long long>(time(nullptr));
    header.persons = person_count;
    // A table taken from a recovery file of another base is made from no
    // file that can be named: the file this copy loaded is not its base.
    if (person_file_seen.base_unknown) {
        header.base_kind = BASE_UNKNOWN;
        return header;
    }
    header.base_kind = person_file_seen.loaded.exists ? BASE_FILE : BASE_NO_FILE;
    if (header.base_kind == BASE_FILE) {
        header.base = person_file_seen.loaded;
        header.base_hash = person_file_seen.loaded_hash;
        header.base_hash_kind = HASH_OF_WORDS;
    }
    return header;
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
    // The part before ".save" is recovery_base's: the same room is left.
    char first[NAME_BYTES];
    char prefix[NAME_BYTES];
    fitting_name(base, RECOVERY_SUFFIX, 1 + LONGEST_RANDOM_PART, first, sizeof first);
    fitting_name(base, RECOVERY_SUFFIX_AND_DOT, LONGEST_RANDOM_PART, prefix, sizeof prefix);
    return create_randomly_named_file(folder, first, prefix, "", name, size,
                                      recovery_mode(folder, base));
}

// Why the folder opened as the user's data folder is not to be written
// into; 0 when it is the user's and nobody else may write it.
int data_folder_refusal(int folder)
{
    struct stat status {};
    if (fstat(folder, &status) != 0)
        return errno;
    if (status.st_uid != geteuid())
        return NOT_THE_USERS_FILE;
    return folder_is_shared(status) ? WRITABLE_BY_OTHERS : 0;
}

// Writes the table to a recovery file of its own, its path into path.
// Nothing is replaced, so no lock is needed: two copies ending at once
// each make a file of their own. 0 or an errno.
int write_recovery_file(const char *anchor, char *path, std::size_t size)
{
    // The first name tried, for the farewell of a file not made.
    std::snprintf(path, size, "%s%s", anchor, RECOVERY_SUFFIX);
    int folder = -1;
    const char *base = nullptr;
    int error = open_folder_of(anchor, &folder, &base);
    if (error != 0)
        return error;
    // The data folder is the user's own: one that is not (a name led
    // elsewhere) gets no persons.
    if (anchor == recovery_file.data_anchor && (error = data_folder_refusal(folder)) != 0) {
        close(folder);
        return error;
    }
    char name[NAME_BYTES];
    int descriptor = create_recovery_file(folder, base, name, sizeof name);
    if (descriptor < 0) {
        error = errno;
        close(folder);
        return error;
    }
    join_folder_path(anchor, name, path, size);
    char header[RECOVERY_HEADER_MAX_BYTES];
    std::size_t header_length = format_recovery_header(header_of_table(), header, sizeof header);
    error = write_table_into(descriptor, header, header_length);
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

// The person file's full path as one name for the data folder, "%" as
// "%25" and "/" as "%2F", so that two person files never share one; a
// path too long for a name gives its last part and a hash of the whole.
void data_folder_name(const char *person_file, char *name, std::size_t size)
{
    std::size_t longest = sizeof RECOVERY_SUFFIX + LONGEST_RANDOM_PART;
    std::size_t length = 0;
    const char *byte = person_file;
    for (; *byte != '\0' && length + 3 + longest < size; ++byte) {
        if (*byte == '/' || *byte == '%') {
            std::snprintf(name + length, size - length, "%%%02X", static_cast<unsigned char>(*byte));
            length += 3;
        } else {
            name[length++] = *byte;
        }
    }
    name[length] = '\0';
    if (*byte == '\0')
        return;
    constexpr int HASH_PART = 17;  // "-" and 16 hexadecimal digits
    std::snprintf(name, size, "%.*s-%016llx", static_cast<int>(size - longest - HASH_PART - 1),
                  name_of(person_file),
                  static_cast<unsigned long long>(hash_of_bytes(person_file, std::strlen(person_file))));
}

// The recovery file of least rank and age beside anchor into
// recovery_file.path; false when there is none.
bool find_recovery_file(const char *anchor)
{
    int folder = -1;
    const char *name = nullptr;
    if (open_folder_of(anchor, &folder, &name) != 0)
        return false;
    char base[NAME_BYTES];
    recovery_base(name, base, sizeof base);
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
        if (rank < 0 || (rank == 1 && claimed_by_a_running_copy(entry->d_name, base)))
            continue;
        int reason = 0;
        int descriptor = open_own_file(folder, entry->d_name, &reason);
        if (descriptor < 0) {
            pass_over(anchor, entry->d_name, reason);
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
    join_folder_path(anchor, best_name, recovery_file.path, sizeof recovery_file.path);
    std::snprintf(recovery_file.found_anchor, sizeof recovery_file.found_anchor, "%s", anchor);
    return true;
}

} // namespace

void set_recovery_target(const char *person_file_path)
{
    recovery_file.path[0] = '\0';
    recovery_file.claimed_from[0] = '\0';
    recovery_file.person_file[0] = '\0';
    recovery_file.passed_over_count = 0;
    std::size_t length = strnlen(person_file_path, sizeof recovery_file.person_file);
    recovery_file.no_target_reason = length == 0 ? NO_PERSON_FILE_PATH : ENAMETOOLONG;
    if (length == 0 || length >= sizeof recovery_file.person_file)
        return;
    std::memcpy(recovery_file.person_file, person_file_path, length + 1);
    recovery_file.data_anchor[0] = '\0';
    if (user_data_folder[0] != '\0') {
        char name[NAME_BYTES];
        data_folder_name(person_file_path, name, sizeof name);
        int written = std::snprintf(recovery_file.data_anchor, sizeof recovery_file.data_anchor,
                                    "%s/%s", user_data_folder, name);
        if (written < 0 || static_cast<std::size_t>(written) + sizeof RECOVERY_SUFFIX
                                   + LONGEST_RANDOM_PART >= sizeof recovery_file.data_anchor)
            recovery_file.data_anchor[0] = '\0';
    }
    // Every path must fit, so that no recovery file is written to a path cut
    // short: ".save." and the longest random part (the names are fitted).
    std::size_t longest = sizeof RECOVERY_SUFFIX + LONGEST_RANDOM_PART;
    if (length + longest >= PATH_MAX)
        recovery_file.person_file[0] = '\0';
}

bool recovery_file_exists()
{
    recovery_file.path[0] = '\0';
    recovery_file.passed_over_count = 0;
    if (recovery_file.person_file[0] == '\0')
        return false;
    // Every start asks this: one pass over each folder, not a look-up for
    // each of the names a recovery file may have. Beside the person file
    // first, then where one goes that could not be written there.
    return find_recovery_file(recovery_file.person_file)
        || (recovery_file.data_anchor[0] != '\0' && find_recovery_file(recovery_file.data_anchor));
}

int claim_recovery_file(int *reason)
{
    int folder = -1;
    const char *name = nullptr;
    *reason = open_folder_of(recovery_file.path, &folder, &name);
    if (*reason != 0)
        return -1;
    char base[NAME_BYTES];
    recovery_base(name_of(recovery_file.found_anchor), base, sizeof base);
    char claimed[NAME_BYTES];
    int length = std::snprintf(claimed, sizeof claimed, "%s%s.%s%ld", base, RECOVERY_SUFFIX,
                               CLAIMED_MARK, static_cast<long>(getpid()));
    int descriptor = -1;
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof claimed)
        *reason = ENAMETOOLONG;
    else if (std::strcmp(claimed, name) != 0
        && renameat2(folder, name, folder, claimed, RENAME_NOREPLACE) != 0) {
        *reason = errno;
    } else {
        std::memcpy(recovery_file.claimed_from, recovery_file.path, sizeof recovery_file.path);
        join_folder_path(recovery_file.found_anchor, claimed, recovery_file.path,
                         sizeof recovery_file.path);
        descriptor = open_own_file(folder, claimed, reason);
    }
    close(folder);
    return descriptor;
}

void release_recovery_file()
{
    if (recovery_file.claimed_from[0] != '\0'
        && renameat2(AT_FDCWD, recovery_file.path, AT_FDCWD, recovery_file.claimed_from,
                     RENAME_NOREPLACE)
               == 0)
        std::memcpy(recovery_file.path, recovery_file.claimed_from, sizeof recovery_file.path);
    recovery_file.claimed_from[0] = '\0';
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

namespace {

// The hash of bytes of the person file loaded at start-up, for a header
// written before the hash over words: read again from the file, while it
// is still the file loaded (the loaded bytes may since be converted from
// UTF-8). False when it cannot be told.
bool loaded_hash_of_bytes(std::uint64_t *hash)
{
    int reason = 0;
    int descriptor = open_person_file(recovery_file.person_file, &reason);
    if (descriptor < 0)
        return false;
    struct stat status {};
    bool hashed = fstat(descriptor, &status) == 0
        && same_identity(identity_of_status(status), person_file_seen.loaded)
        && hash_of_open_file(descriptor, HASH_OF_BYTES, hash);
    close(descriptor);
    return hashed;
}

// The person file loaded at start-up against the base a header names: the
// whole identity and the hash, for a hash alone matches any file of the
// same bytes.
bool base_changed(const recovery_header &header)
{
    if (header.base_kind == BASE_UNKNOWN)
        return true;
    if ((header.base_kind == BASE_FILE) != person_file_seen.loaded.exists)
        return true;
    if (header.base_kind != BASE_FILE)
        return false;
    if (!same_identity(header.base, person_file_seen.loaded))
        return true;
    std::uint64_t loaded_hash = person_file_seen.loaded_hash;
    if (header.base_hash_kind == HASH_OF_BYTES && !loaded_hash_of_bytes(&loaded_hash))
        return true;
    return header.base_hash != loaded_hash;
}

} // namespace

int describe_recovery_file(int descriptor, recovery_offer *offer)
{
    *offer = {};
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return errno;
    offer->written = status.st_mtim;
    char first[RECOVERY_HEADER_MAX_BYTES];
    ssize_t got = pread(descriptor, first, sizeof first, 0);
    if (got < 0)
        return errno;
    read_recovery_header(first, static_cast<std::size_t>(got), &offer->header);
    offer->base_unknown = !offer->header.present || offer->header.base_kind == BASE_UNKNOWN;
    offer->base_changed = !offer->base_unknown && base_changed(offer->header);
    if (offer->header.present)
        offer->written = {static_cast<time_t>(offer->header.written), 0};
    return 0;
}

int take_persons_from_recovery_file(int descriptor)
{
    file_identity read_file{};
    int error = read_table_from(descriptor, &read_file);
    if (error != 0)
        return error;
    // A person file saved since the table's base must not be overwritten
    // unasked: no file is this identity, so the save finds it changed.
    if (!loaded_file.header.present || base_changed(loaded_file.header)) {
        person_file_seen.loaded = {true, 0, 0, -1, {0, 0}};
        person_file_seen.base_unknown = true;
    }
    person_table_changes |= CHANGED_BY_REGISTRATION;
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

const char *keep_table_in_recovery_file()
{
    if (!table_has_changes())
        return nullptr;
    static char farewell[3 * PATH_MAX + 256];
    static char path[PATH_MAX];
    static char data_path[PATH_MAX + sizeof RECOVERY_SUFFIX];
    path[0] = '\0';
    data_path[0] = '\0';
    stream_defer_breaks(true);
    // A new user's data folder is made by the first save; a recovery file
    // may come before it.
    make_data_folder();
    int error = recovery_file.person_file[0] == '\0'
                    ? recovery_file.no_target_reason
                    : write_recovery_file(recovery_file.person_file, path, sizeof path);
    // Beside a person file in a folder the user cannot write (a shared,
    // read-only one), the data folder keeps them.
    int data_error = 0;
    if (error != 0 && recovery_file.data_anchor[0] != '\0') {
        std::snprintf(data_path, sizeof data_path, "%s%s", recovery_file.data_anchor, RECOVERY_SUFFIX);
        data_error = make_user_data_folder();
        if (data_error == 0)
            data_error = write_recovery_file(recovery_file.data_anchor, data_path, sizeof data_path);
    }
    stream_defer_breaks(false);
    char format[FORMAT_BYTES];
    char shown[PATH_MAX];
    text_from_host(path[0] != '\0' ? path : recovery_file.person_file, shown, sizeof shown);
    char data_shown[PATH_MAX];
    text_from_host(data_path[0] != '\0' ? data_path : recovery_file.data_anchor, data_shown,
                   sizeof data_shown);
    // A message in the user's language, shown as the screens are: the
    // catalogue's text comes in the locale's codeset.
    if (error == 0 || (recovery_file.data_anchor[0] != '\0' && data_error == 0)) {
        stream_host_text(translated("Saved the unsaved data: %s\n"), format, sizeof format);
        std::snprintf(farewell, sizeof farewell, format, error == 0 ? shown : data_shown);
    } else if (recovery_file.data_anchor[0] != '\0') {
        stream_host_text(translated("Could not save the unsaved data: %s: %s; %s: %s\n"), format,
                         sizeof format);
        std::snprintf(farewell, sizeof farewell, format, shown,
                      message_reason(error, REASON_OF_A_WRITE), data_shown,
                      message_reason(data_error, REASON_OF_A_WRITE));
    } else {
        stream_host_text(translated("Could not save the unsaved data: %s: %s\n"), format,
                         sizeof format);
        std::snprintf(farewell, sizeof farewell, format, shown,
                      message_reason(error, REASON_OF_A_WRITE));
    }
    return farewell;
}
