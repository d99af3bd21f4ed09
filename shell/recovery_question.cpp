#include "shell/recovery_question.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "console/colours.h"
#include "console/console.h"
#include "console/text_from_host.h"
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
    print(CONSOLE_YELLOW "%s" CONSOLE_WHITE " は読み込みません: %s\n", shown,
          read_refusal_reason(reason));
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

// When the recovery file was written, how many persons it holds, and
// whether the person file changed since its table was taken from it.
void show_offer(const recovery_offer &offer)
{
    std::tm local{};
    time_t written = offer.written.tv_sec;
    localtime_r(&written, &local);
    char count[32] = "人数不明";
    if (offer.header.present)
        std::snprintf(count, sizeof count, "%d 人", offer.header.persons);
    print("  %d年%d月%d日 %02d:%02d に書き出し  %s\n", local.tm_year + 1900, local.tm_mon + 1,
          local.tm_mday, local.tm_hour, local.tm_min, count);
    print("  %s\n\n", offer.base_unknown   ? "DATAFILEがその後書き換えられたかはわかりません"
                     : offer.base_changed ? "DATAFILEはその後書き換えられています"
                                          : "DATAFILEはその後書き換えられていません");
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
    int reason = 0;
    int descriptor = open_recovery_file(&reason);
    recovery_offer offer{};
    if (descriptor >= 0 && (reason = describe_recovery_file(descriptor, &offer)) != 0) {
        close(descriptor);
        descriptor = -1;
    }
    if (descriptor < 0) {
        // It changed since it was found: the person file's table stays.
        print("\n\n");
        show_passed_over(recovery_file.path, reason);
        wait_key_continue();
        return;
    }
    char shown[PATH_MAX];
    text_from_host(recovery_file.path, shown, sizeof shown);
    print("\n記録していないデータ(" CONSOLE_YELLOW "%s" CONSOLE_WHITE ")が残っています\n", shown);
    show_offer(offer);
    print("このデータを読み込みますか？(Y/N  ESC:N):");
    // N and Escape keep the file, to be asked about at the next start.
    bool taking = read_answer_key("YN") == 'Y';
    close(descriptor);
    if (!taking)
        return;
    descriptor = claim_recovery_file(&reason);
    if (descriptor < 0)
        release_recovery_file();
    if (descriptor < 0) {
        print("\n" CONSOLE_YELLOW "%s" CONSOLE_WHITE,
              reason == ENOENT ? "このデータはほかのコピーが読み込みました" : read_refusal_reason(reason));
        wait_key_continue();
        return;
    }
    int error = take_persons_from_recovery_file(descriptor);
    if (error == 0)
        return;
    // The recovery file stays for another start; the table is the person
    // file's again, as on N.
    release_recovery_file();
    print("\n" CONSOLE_YELLOW "読めません（%s）" CONSOLE_WHITE, save_failure_reason(error));
    wait_key_continue();
    person_count = 0;
    loaded_file.length = 0;
    loaded_file.lines = 0;
    if (access(person_file_path, F_OK) == 0)
        load_person_file(person_file_path);
}
