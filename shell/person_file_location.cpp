/*
 * Decides which person file the program works on and gives its path, trying the sources in a fixed
 * order until one applies. A file the user names ends the search even when its path does not fit,
 * so that no other file is used in its place. Paths are built in the caller's buffers, and a
 * helper that cannot fit its result reports false. The search also sets the shared data_folder and
 * user_data_folder.
 */
#include "shell/person_file_location.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

#include "register/data_folder.h"

namespace {

// Without a dot, because person_file_path_for keeps the dot of the program's own name.
constexpr char DATA_EXTENSION[] = "DAT";
constexpr char FILE_VARIABLE[] = "NUMERIA_FILE";
constexpr char DATA_HOME_VARIABLE[] = "XDG_DATA_HOME";
constexpr char DATA_HOME_BELOW_HOME[] = ".local/share";
constexpr char DATA_FOLDER_NAME[] = "numeria";
constexpr char DATA_FILE_NAME[] = "numeria.DAT";

// Joins the parts into destination; false (and an empty text) when they do not fit.
bool join_path(char *destination, std::size_t size, const char *directory, const char *name)
{
    int length = directory[0] == '\0' ? std::snprintf(destination, size, "%s", name)
                                       : std::snprintf(destination, size, "%s/%s", directory, name);
    // snprintf returns the length the whole text needs, without its zero byte. A length equal to
    // size therefore means the text was cut: "a" and "bcdefg" need 8 bytes and fit only from a
    // size of 9.
    if (length < 0 || static_cast<std::size_t>(length) >= size) {
        destination[0] = '\0';
        return false;
    }
    return true;
}

// A name as given, made absolute from the current directory.
bool absolute_path(const char *name, char *path, std::size_t size)
{
    char directory[PATH_MAX];
    // When the current directory cannot be found, the name is kept relative instead of failing.
    if (name[0] == '/' || getcwd(directory, sizeof directory) == nullptr)
        return join_path(path, size, "", name);
    return join_path(path, size, directory, name);
}

bool is_set(const char *value)
{
    return value != nullptr && value[0] != '\0';
}

// The user's home folder: HOME, else the password database's entry.
const char *home_folder()
{
    const char *home = std::getenv("HOME");
    if (is_set(home) && home[0] == '/')
        return home;
    // Static because the returned pw_dir points into these bytes after the function has ended. A
    // later call may overwrite them, so the caller copies the path at once.
    static char entry_bytes[4096];
    static passwd entry;
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, entry_bytes, sizeof entry_bytes, &found) != 0 || found == nullptr
        || !is_set(found->pw_dir))
        return nullptr;
    return found->pw_dir;
}

bool find_data_folder(char *folder, std::size_t size)
{
    const char *data_home = std::getenv(DATA_HOME_VARIABLE);
    char base[PATH_MAX];
    // A relative value is passed over for the home folder, but an absolute one that is too long
    // fails without trying the home folder.
    if (is_set(data_home) && data_home[0] == '/') {
        if (!join_path(base, sizeof base, "", data_home))
            return false;
    } else {
        const char *home = home_folder();
        if (home == nullptr || !join_path(base, sizeof base, home, DATA_HOME_BELOW_HOME))
            return false;
    }
    return join_path(folder, size, base, DATA_FOLDER_NAME);
}

person_file_source named(person_file_source source, bool fits, char *path)
{
    if (fits)
        return source;
    path[0] = '\0';
    return NAMED_PATH_TOO_LONG;
}

} // namespace

person_file_source find_person_file(const char *file_option, const char *argument_zero, char *path,
                                    std::size_t size)
{
    // Emptied first, so that it stays empty when an earlier source supplies the path.
    data_folder[0] = '\0';
    path[0] = '\0';
    if (!find_data_folder(user_data_folder, sizeof user_data_folder))
        user_data_folder[0] = '\0';
    // A null test is enough here, since the option parser refuses an empty file value.
    if (file_option != nullptr)
        return named(FROM_OPTION, absolute_path(file_option, path, size), path);
    const char *variable = std::getenv(FILE_VARIABLE);
    if (is_set(variable))
        return named(FROM_ENVIRONMENT, absolute_path(variable, path, size), path);

    // This source counts only if the file exists already. Otherwise the path built here is
    // overwritten below.
    char program_path[PATH_MAX];
    if (find_program_path(argument_zero, program_path, sizeof program_path)
        && person_file_path_for(program_path, path, size) && access(path, F_OK) == 0)
        return BESIDE_PROGRAM;

    if (!find_data_folder(data_folder, sizeof data_folder)
        || !join_path(path, size, data_folder, DATA_FILE_NAME)) {
        // The folder may have been found and only the file name not fit, so both are emptied
        // together.
        data_folder[0] = '\0';
        path[0] = '\0';
        return NO_PERSON_FILE_PATH;
    }
    return IN_DATA_FOLDER;
}

bool person_file_path_for(const char *program_path, char *path, std::size_t size)
{
    path[0] = '\0';
    const char *slash = std::strrchr(program_path, '/');
    const char *name = slash ? slash + 1 : program_path;
    std::size_t name_length = std::strlen(name);
    // Only the last path component is examined, so a dot in a directory name does not count.
    // "NUMERIA.EXE" has its dot fourth from the end: three bytes are dropped and "DAT" follows the
    // kept dot. "numeria" has none and becomes "numeria.DAT".
    bool three_letter_extension = name_length >= 4 && name[name_length - 4] == '.';
    std::size_t kept = std::strlen(program_path) - (three_letter_extension ? 3 : 0);
    const char *suffix = three_letter_extension ? DATA_EXTENSION : ".DAT";
    // Equality is refused too, because the zero byte needs a place; the second memcpy copies it
    // with the suffix.
    if (kept + std::strlen(suffix) >= size)
        return false;
    std::memcpy(path, program_path, kept);
    std::memcpy(path + kept, suffix, std::strlen(suffix) + 1);
    return true;
}

bool find_program_path(const char *argument_zero, char *path, std::size_t size)
{
    // readlink writes no zero byte, so one byte of the buffer is held back for it. Size must be at
    // least 1.
    ssize_t length = readlink("/proc/self/exe", path, size - 1);
    if (length > 0) {
        path[length] = '\0';
        return true;
    }
    path[0] = '\0';
    if (argument_zero == nullptr || argument_zero[0] == '\0')
        return false;
    if (argument_zero[0] == '/')
        return join_path(path, size, "", argument_zero);
    if (std::strchr(argument_zero, '/') == nullptr)
        return false; // found through PATH: no directory to derive from
    char directory[PATH_MAX];
    if (getcwd(directory, sizeof directory) == nullptr)
        return false;
    return join_path(path, size, directory, argument_zero);
}
