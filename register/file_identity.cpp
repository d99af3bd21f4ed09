#include "register/file_identity.h"

file_identity identity_of_status(const struct stat &status)
{
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

file_identity identity_of_path(const char *path)
{
    struct stat status {};
    if (stat(path, &status) != 0)
        return {};
    return identity_of_status(status);
}

bool same_identity(const file_identity &first, const file_identity &second)
{
    if (!first.exists || !second.exists)
        return first.exists == second.exists;
    return first.device == second.device && first.inode == second.inode
        && first.size == second.size && first.modified.tv_sec == second.modified.tv_sec
        && first.modified.tv_nsec == second.modified.tv_nsec;
}
