/*
 * Clears the screen, records today's date, resets the tallies and then loads the person file if
 * there is one. What it found stays in found_at_start, from which the title menu makes its first
 * words.
 */
#include "shell/start_up.h"

#include <climits>
#include <ctime>
#include <unistd.h>

#include "console/colours.h"
#include "console/console.h"
#include "console/sequences.h"
#include "console/text_from_host.h"
#include "numerology/letter_values.h"
#include "register/person_file.h"
#include "register/person_table.h"

// Zero at first, which is FILE_NOT_LOOKED_FOR with no persons, so the title says nothing about the
// file until a load was tried.
start_up_finding found_at_start;

namespace {

// Said after the file is read, and waited on: the menu would clear it at once.
constexpr const char *UTF8_NOTE =
    "DATAFILEはUTF-8で書かれています（記録するときにシフトJISにするか尋ねます）\n";
constexpr const char *UNHELD_NOTE =
    "DATAFILEはUTF-8で、シフトJISにない文字があります（読むだけで記録できません）\n";

void tell_file_charset()
{
    if (person_file_seen.read_as == FILE_IN_SHIFT_JIS)
        return;
    // Any value other than Shift-JIS and UTF-8 gets the note that the file can only be read.
    print("%s", person_file_seen.read_as == FILE_IN_UTF8 ? UTF8_NOTE : UNHELD_NOTE);
    wait_key_continue();
}

} // namespace

void record_today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 125 and 0 become 2025 and 1.
    today_year = local.tm_year + 1900;
    today_month = local.tm_mon + 1;
    today_day = local.tm_mday;
}

void announce_and_load_person_file(const char *path)
{
    char shown[PATH_MAX];
    text_from_host(path, shown, sizeof shown);
    // An empty path counts as not there. F_OK tests existence alone, so a file without read
    // permission still goes on to load_person_file.
    bool exists = path[0] != '\0' && access(path, F_OK) == 0;
    if (!exists) {
        print("DATAFILE(" CONSOLE_YELLOW "%s" CONSOLE_WHITE ")が見つかりません\n", shown);
        found_at_start = {FILE_NOT_THERE, 0};
        return;
    }
    print("DATAFILE(" CONSOLE_YELLOW "%s" CONSOLE_WHITE ")を読み込みます\n", shown);
    load_person_file(path);
    found_at_start = {FILE_READ, person_count};
    tell_file_charset();
}

void start_up(const char *path)
{
    print(CONSOLE_CLEAR_SCREEN);
    record_today();
    reset_tallies();
    announce_and_load_person_file(path);
}
