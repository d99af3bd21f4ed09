/*
 * Starts a program as a child process with a small environment of its own, waits for it to end and
 * returns its status with what it printed. The child writes into two files of the folder, and
 * these are read back after the wait, when it has finished writing them.
 */
#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

std::string read_whole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// Runs the program with standard output and error into files of folder.
program_run run_program(const std::string &program, const std::string &folder,
                        const std::vector<std::string> &arguments)
{
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    // By reference, since argv keeps pointers into these strings: words must stay unchanged until
    // the spawn.
    for (std::string &word : words)
        argv.push_back(word.data());
    // posix_spawn finds the end of the list by this null.
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + folder,
                                          "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const std::string out_path = folder + "/printed.out";
    const std::string error_path = folder + "/printed.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    program_run run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // An exit with 3 gives 3, a death by SIGKILL (9) gives 137. When the spawn fails, status
        // keeps its -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = read_whole(out_path);
    run.error = read_whole(error_path);
    return run;
}

