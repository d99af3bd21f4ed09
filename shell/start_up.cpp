#include "shell/start_up.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "console/console.h"
#include "numerology/reduction.h"
#include "register/person_file.h"
#include "register/person_table.h"

char data_file_path[PATH_MAX];

namespace {

constexpr char DATA_EXTENSION[] = "DAT";

// Joins the parts into destination; false (and an empty text) when they do not fit.
bool join_path(char *destination, std::size_t size, const char *directory, const char *name)
{
    int length = directory[0] == '\0' ? std::snprintf(destination, size, "%s", name)
                                       : std::snprintf(destination, size, "%s/%s", directory, name);
    if (length < 0 || static_cast<std::size_t>(length) >= size) {
        destination[0] = '\0';
        return false;
    }
    return true;
}

} // namespace

void record_today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    today_year = local.tm_year + 1900;
    today_month = local.tm_mon + 1;
    today_day = local.tm_mday;
}

bool person_file_path_for(const char *program_path, char *path, std::size_t size)
{
    path[0] = '\0';
    const char *slash = std::strrchr(program_path, '/');
    const char *name = slash ? slash + 1 : program_path;
    std::size_t name_length = std::strlen(name);
    bool three_letter_extension = name_length >= 4 && name[name_length - 4] == '.';
    std::size_t kept = std::strlen(program_path) - (three_letter_extension ? 3 : 0);
    const char *suffix = three_letter_extension ? DATA_EXTENSION : ".DAT";
    if (kept + std::strlen(suffix) >= size)
        return false;
    std::memcpy(path, program_path, kept);
    std::memcpy(path + kept, suffix, std::strlen(suffix) + 1);
    return true;
}

bool find_program_path(const char *argument_zero, char *path, std::size_t size)
{
    ssize_t length = readlink("/proc/self/exe", path, size - 1);
    if (length > 0) {
        path[length] = '\0';
        return true;
    }
    path[0] = '\0';
    if (argument_zero == nullptr || argument_zero[0] == '\0')
        return false;
    if (argument_zero[0] == '/')
        return join_path(path, size, "", argument_zero);
    if (std::strchr(argument_zero, '/') == nullptr)
        return false; // found through PATH: no directory to derive from
    char directory[PATH_MAX];
    if (getcwd(directory, sizeof directory) == nullptr)
        return false;
    return join_path(path, size, directory, argument_zero);
}

void announce_and_load_person_file(const char *path)
{
    char shown[PATH_MAX];
    text_from_host(path, shown, sizeof shown);
    bool exists = path[0] != '\0' && access(path, F_OK) == 0;
    if (!exists) {
        print("DATAFILE(\033[33m%s\033[37m)が見つかりません\n", shown);
        return;
    }
    print("DATAFILE(\033[33m%s\033[37m)を読み込みます\n", shown);
    load_person_file(path);
}

void start_up(const char *argument_zero)
{
    print("\033[2J");
    record_today();
    reset_tallies();
    char program_path[PATH_MAX];
    if (!find_program_path(argument_zero, program_path, sizeof program_path)
        || !person_file_path_for(program_path, data_file_path, sizeof data_file_path))
        data_file_path[0] = '\0';
    announce_and_load_person_file(data_file_path);
}
