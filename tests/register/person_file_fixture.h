// Temporary directories and files for the person-file tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

// A fresh directory under the system's temporary directory, removed with
// everything in it when the test ends.
struct scratch_directory {
    scratch_directory();
    ~scratch_directory();
    scratch_directory(const scratch_directory &) = delete;
    scratch_directory &operator=(const scratch_directory &) = delete;

    std::string path(const std::string &name) const { return root + "/" + name; }
    // The names in the directory, sorted, without "." and "..".
    std::vector<std::string> names() const;

    std::string root;
};

void write_file(const std::string &path, const std::string &bytes);
std::string read_file(const std::string &path);
// The file's bytes replaced at once, as another copy's save replaces them.
void replace_file(const std::string &path, const std::string &bytes);

// One person as the tests write it into the table and expect it back.
struct person_record {
    std::string family_kanji;
    std::string given_kanji;
    std::string family_romaji;
    std::string given_romaji;
    long year;
    long month;
    long day;
    bool operator==(const person_record &) const = default;
};

void PrintTo(const person_record &person, std::ostream *out);

// Zero in every byte, as when the program starts.
void clear_person_table();
void store_person(int slot, const person_record &person);
person_record stored_person(int slot);

// A test of the person file: the table as the program starts, the output
// captured afresh, and a scratch directory for the file.
class person_file_test : public testing::Test {
protected:
    void SetUp() override;
    std::string file() const { return directory.path("numeria.DAT"); }
    scratch_directory directory;
};
