// Running the program as a command, with no terminal at all, and the
// Japanese locales its output is checked in.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/japanese_locales.h"

struct run_result {
    int status = -1;
    std::string output;
    std::string error;
};

// A new empty folder below /tmp for one test, the program's HOME and the
// place of its output; removed with all it holds when the test is done.
struct test_folder {
    test_folder();
    ~test_folder();
    test_folder(const test_folder &) = delete;
    test_folder &operator=(const test_folder &) = delete;
    std::filesystem::path path;
};

std::string read_file(const std::filesystem::path &path);

// The lines of text, without their line ends; a last line without one too.
std::vector<std::string> lines_of(const std::string &text);

// Runs the program in a session of its own (no controlling terminal), with
// standard input from /dev/null and the environment given (HOME is folder).
// Standard output goes to a file in folder, or to output when one is named
// (run_result::output then stays empty).
run_result run_program(const std::vector<std::string> &arguments,
                       const std::vector<std::string> &environment,
                       const std::filesystem::path &folder,
                       const std::filesystem::path &output = {});

// The same in two steps, for a test that acts while the program runs.
pid_t start_program(const std::vector<std::string> &arguments,
                    const std::vector<std::string> &environment, const std::filesystem::path &folder,
                    const std::filesystem::path &output = {});
run_result finish_program(pid_t pid, const std::filesystem::path &folder,
                          const std::filesystem::path &output = {});

// Bytes in codeset as UTF-8, or a text in parentheses saying why not.
std::string to_utf8(const std::string &bytes, const char *codeset);
// UTF-8 text in codeset.
std::string from_utf8(const std::string &text, const char *codeset);

std::string first_line(const std::string &text);

// The Japanese of a message as the catalogue (po/ja.po) gives it, in UTF-8.
std::string catalogue_text(const std::string &english);

// A message's format with each "%s" filled from parts in turn.
std::string filled(std::string format, const std::vector<std::string> &parts);
