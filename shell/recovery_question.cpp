#include "shell/recovery_question.h"

#include <climits>
#include <unistd.h>

#include "console/console.h"
#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "register/system_reason.h"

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
    int error = take_persons_from_recovery_file();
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
