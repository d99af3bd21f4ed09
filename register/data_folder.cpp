/*
 * Creates either of two chosen folder paths along with its missing parents, and hands the errno of
 * a failed step back to the caller.
 */
#include "register/data_folder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr mode_t DATA_FOLDER_MODE = 0700;

} // namespace

char data_folder[PATH_MAX];
char user_data_folder[PATH_MAX];

namespace {

int make_folder_and_parents(const char *folder)
{
    if (folder[0] == '\0')
        return 0;
    char prefix[PATH_MAX];
    std::strcpy(prefix, folder);
    // Each missing folder from the top down; those that exist keep their mode.
    for (char *slash = std::strchr(prefix + 1, '/');; slash = std::strchr(slash + 1, '/')) {
        // Ending the string at the slash makes prefix name one parent: "/a/b" gives "/a" first,
        // then, with no slash left, "/a/b" itself.
        if (slash != nullptr)
            *slash = '\0';
        if (mkdir(prefix, DATA_FOLDER_MODE) != 0 && errno != EEXIST)
            return errno;
        if (slash == nullptr)
            return 0;
        *slash = '/';
    }
}

} // namespace

int make_data_folder()
{
    return make_folder_and_parents(data_folder);
}

int make_user_data_folder()
{
    return make_folder_and_parents(user_data_folder);
}
