#include "shell/recovery_question.h"

#include <climits>

#include "console/console.h"
#include "register/person_file.h"
#include "register/recovery_file.h"

void ask_about_recovery_file(const char *person_file_path)
{
    set_recovery_target(person_file_path);
    if (!recovery_file_exists())
        return;
    char shown[PATH_MAX];
    text_from_host(recovery_file.path, shown, sizeof shown);
    print("\n記録していないデータ(\033[33m%s\033[37m)が残っています\n\n", shown);
    print("このデータを読み込みますか？(Y/N):");
    // N and Escape keep the file, to be asked about at the next start.
    if (read_yes_no_key() != 'Y')
        return;
    if (int error = take_persons_from_recovery_file(); error != 0)
        fail_load(recovery_file.path, error);
}
