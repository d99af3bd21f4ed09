/*
 * Searches for two ids that are free as both user and group, and runs callbacks under such an id
 * in a forked child, so the parent keeps its own.
 */
#include "support/other_users.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr uid_t IDS_LOOKED_AT = 1000;

} // namespace

std::optional<two_users> two_unused_users(uid_t first)
{
    if (geteuid() != 0)
        return std::nullopt;
    std::vector<uid_t> found;
    for (uid_t id = first; id < first + IDS_LOOKED_AT && found.size() < 2; ++id)
        if (getpwuid(id) == nullptr && getgrgid(id) == nullptr)
            found.push_back(id);
    // The trial child shows whether switching users is really permitted, which being root does not
    // guarantee.
    if (found.size() < 2 || !as_user(found[0], [] { return true; }))
        return std::nullopt;
    return two_users{found[0], found[1]};
}

bool become_user(uid_t user)
{
    // The user id goes last, since giving up root also gives up the right to change groups.
    return setgroups(0, nullptr) == 0 && setresgid(user, user, user) == 0
        && setresuid(user, user, user) == 0;
}

bool as_user(uid_t user, const std::function<bool()> &what)
{
    pid_t child = fork();
    if (child == 0)
        _exit(become_user(user) && what() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}
