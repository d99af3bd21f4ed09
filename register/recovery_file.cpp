#include "register/recovery_file.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "console/signal_exit.h"
#include "console/stream.h"
#include "register/person_table.h"
#include "register/system_reason.h"
#include "register/table_file.h"

recovery_file_state recovery_file;

namespace {

constexpr char RECOVERY_SUFFIX[] = ".save";

} // namespace

void set_recovery_target(const char *person_file_path)
{
    recovery_file.path[0] = '\0';
    if (person_file_path[0] == '\0')
        return;
    int length = std::snprintf(recovery_file.path, sizeof recovery_file.path, "%s%s",
                               person_file_path, RECOVERY_SUFFIX);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof recovery_file.path)
        recovery_file.path[0] = '\0';
}

bool recovery_file_exists()
{
    return recovery_file.path[0] != '\0' && access(recovery_file.path, F_OK) == 0;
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

void leave_on_signal()
{
    if (!person_table_changed)
        stream_exit_on_signal(nullptr);
    static char farewell[2 * PATH_MAX + 256];
    char shown[PATH_MAX];
    stream_host_text(recovery_file.path, shown, sizeof shown);
    int error = recovery_file.path[0] == '\0' ? ENAMETOOLONG : write_table_file(recovery_file.path);
    if (error == 0)
        std::snprintf(farewell, sizeof farewell, "記録していないデータを保存しました: %s\n", shown);
    else
        std::snprintf(farewell, sizeof farewell, "記録していないデータを保存できませんでした: %s: %s\n",
                      shown, save_failure_reason(error));
    stream_exit_on_signal(farewell);
}
