// The program of a screen session run once more as a command beside it, on
// the same person file: standard input from /dev/null, standard output and
// error kept, a UTF-8 locale.
#pragma once

#include <string>
#include <vector>

struct program_run {
    int status = -1;
    std::string output;
    std::string error;
};

// Runs program in folder (its HOME), output and error into files there.
program_run run_program(const std::string &program, const std::string &folder,
                        const std::vector<std::string> &arguments);

