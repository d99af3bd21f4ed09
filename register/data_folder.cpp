#include "register/data_folder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr mode_t DATA_FOLDER_MODE = 0700;

} // namespace

char data_folder[PATH_MAX];

int make_data_folder()
{
    if (data_folder[0] == '\0')
        return 0;
    char prefix[PATH_MAX];
    std::strcpy(prefix, data_folder);
    // Each missing folder from the top down; those that exist keep their mode.
    for (char *slash = std::strchr(prefix + 1, '/');; slash = std::strchr(slash + 1, '/')) {
        if (slash != nullptr)
            *slash = '\0';
        if (mkdir(prefix, DATA_FOLDER_MODE) != 0 && errno != EEXIST)
            return errno;
        if (slash == nullptr)
            return 0;
        *slash = '/';
    }
}
