#include "register/person_file_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "support/capture_stream.h"

namespace {

// Unlinks each entry first and descends only where that fails, as it does for a directory. A
// symbolic link is thus removed itself and its target is left alone.
void remove_tree(const std::string &path)
{
    if (DIR *directory = opendir(path.c_str())) {
        while (dirent *entry = readdir(directory)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            std::string child = path + "/" + name;
            if (unlink(child.c_str()) != 0)
                remove_tree(child);
        }
        closedir(directory);
    }
    rmdir(path.c_str());
}

} // namespace

scratch_directory::scratch_directory()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/person-file-XXXXXX";
    // mkdtemp() writes the chosen name over the X's, so it needs a writable, zero-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
    root = buffer.data();
}

scratch_directory::~scratch_directory()
{
    remove_tree(root);
}

std::vector<std::string> scratch_directory::names() const
{
    std::vector<std::string> found;
    if (DIR *directory = opendir(root.c_str())) {
        while (dirent *entry = readdir(directory)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                found.push_back(name);
        }
        closedir(directory);
    }
    // readdir() gives names in no fixed order; sorting lets tests compare whole lists.
    std::sort(found.begin(), found.end());
    return found;
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::string read_file(const std::string &path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void PrintTo(const person_record &person, std::ostream *out)
{
    *out << "{" << testing::PrintToString(person.family_kanji) << ", "
         << testing::PrintToString(person.given_kanji) << ", "
         << testing::PrintToString(person.family_romaji) << ", "
         << testing::PrintToString(person.given_romaji) << ", " << person.year << ", "
         << person.month << ", " << person.day << "}";
}

void clear_person_table()
{
    std::memset(&person_table, 0, sizeof person_table);
    person_count = 0;
    person_table_changes = 0;
    saved_table = {};
    loaded_file.length = 0;
    loaded_file.lines = 0;
    person_file_seen = {};
    recovery_file = {};
}

// Leaves person_count alone, so the caller has to set it, and does not check slot. snprintf() cuts
// a name to one byte less than the given size and ends it with a zero; it counts bytes, not
// characters.
void store_person(int slot, const person_record &person)
{
    std::snprintf(person_table.family_kanji[slot], KANJI_NAME_BYTES, "%s",
                  person.family_kanji.c_str());
    std::snprintf(person_table.given_kanji[slot], KANJI_NAME_BYTES, "%s",
                  person.given_kanji.c_str());
    std::snprintf(person_table.family_romaji[slot], ROMAJI_NAME_BYTES, "%s",
                  person.family_romaji.c_str());
    std::snprintf(person_table.given_romaji[slot], ROMAJI_NAME_BYTES, "%s",
                  person.given_romaji.c_str());
    person_table.birth_year[slot] = static_cast<std::int32_t>(person.year);
    person_table.birth_month[slot] = static_cast<std::int32_t>(person.month);
    person_table.birth_day[slot] = static_cast<std::int32_t>(person.day);
}

person_record stored_person(int slot)
{
    return {person_table.family_kanji[slot], person_table.given_kanji[slot],
            person_table.family_romaji[slot], person_table.given_romaji[slot],
            person_table.birth_year[slot], person_table.birth_month[slot],
            person_table.birth_day[slot]};
}

void replace_file(const std::string &path, const std::string &bytes)
{
    write_file(path + ".other", bytes);
    ASSERT_EQ(rename((path + ".other").c_str(), path.c_str()), 0);
}

void person_file_test::SetUp()
{
    clear_person_table();
    capture_reset();
}
