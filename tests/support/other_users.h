// Users other than the one the tests run as, for the tests of what a second
// local user can do: ids that no account or group has, taken in forked
// children with setresuid. Only root can; the tests skip otherwise.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

struct two_users {
    uid_t victim;
    uid_t attacker;
};

// Two ids, at first or above, that no account and no group has, when this
// process may take them.
std::optional<two_users> two_unused_users(uid_t first);

// Turns this process into the user, with the group of the same number and
// no others. False when that is not permitted.
bool become_user(uid_t user);

// Runs what in a child process as the user. True when it returned true.
bool as_user(uid_t user, const std::function<bool()> &what);
