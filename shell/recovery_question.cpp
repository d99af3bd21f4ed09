#include "shell/recovery_question.h"

#include <climits>
#include <cstring>
#include <unistd.h>

#include "console/console.h"
#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "register/system_reason.h"

namespace {

// The name alone: the person file's folder is named just above.
void show_passed_over(const char *path, int reason)
{
    const char *slash = std::strrchr(path, '/');
    char shown[PATH_MAX];
    text_from_host(slash != nullptr ? slash + 1 : path, shown, sizeof shown);
    print("\033[33m%s\033[37m は読み込みません: %s\n", shown, read_refusal_reason(reason));
}

// One line for each file of a recovery file's name that is not offered.
// True when any was shown.
bool show_files_passed_over()
{
    int count = recovery_file.passed_over_count;
    if (count > 0)
        print("\n");
    for (int index = 0; index < count && index < PASSED_OVER_NAMED; ++index)
        show_passed_over(recovery_file.passed_over[index].path, recovery_file.passed_over[index].reason);
    if (count > PASSED_OVER_NAMED)
        print("ほかに %d 個のファイルを読み込みません\n", count - PASSED_OVER_NAMED);
    return count > 0;
}

} // namespace

void ask_about_recovery_file(const char *person_file_path)
{
    set_recovery_target(person_file_path);
    bool offered = recovery_file_exists();
    bool passed_over = show_files_passed_over();
    if (!offered) {
        // The lines would be gone with the title screen at once.
        if (passed_over)
            wait_key_continue();
        return;
    }
    char shown[PATH_MAX];
    text_from_host(recovery_file.path, shown, sizeof shown);
    print("\n記録していないデータ(\033[33m%s\033[37m)が残っています\n\n", shown);
    print("このデータを読み込みますか？(Y/N):");
    // N and Escape keep the file, to be asked about at the next start.
    if (read_yes_no_key() != 'Y')
        return;
    int reason = 0;
    int descriptor = open_recovery_file(&reason);
    if (descriptor < 0) {
        // It changed since it was found: the person file's table stays.
        print("\n\n");
        show_passed_over(recovery_file.path, reason);
        wait_key_continue();
        return;
    }
    int error = take_persons_from_recovery_file(descriptor);
    if (error == 0)
        return;
    // The recovery file stays for another start; the table is the person
    // file's again, as on N.
    print(" \033[33m読めません（%s）\033[37m", save_failure_reason(error));
    wait_key_continue();
    person_count = 0;
    loaded_file.length = 0;
    loaded_file.lines = 0;
    if (access(person_file_path, F_OK) == 0)
        load_person_file(person_file_path);
}
