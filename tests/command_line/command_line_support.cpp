/*
 * Runs the program under test as a child process and hands back what it printed, with helpers that
 * prepare or take apart text for the tests' checks. A run goes from start_program, which forks
 * with both outputs sent to files, to finish_program, which waits and reads those files; both must
 * be given the same folder and named output, as run_program does. The conversion, catalogue and
 * fill helpers report a failure as a text in parentheses, so a failed comparison shows the reason.
 */
#include "command_line_support.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

test_folder::test_folder()
{
    // mkdtemp writes the name it chose over the X's, so this must be a writable array. After a
    // failure path stays empty, which the destructor tests.
    char pattern[] = "/tmp/numeria-command-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        ADD_FAILURE() << "no folder for the test below /tmp";
    else
        path = pattern;
}

test_folder::~test_folder()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty())
        fs::remove_all(path, ignored);
}

std::string read_file(const fs::path &path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Starts the program in a session of its own (no controlling terminal).
pid_t start_program(const std::vector<std::string> &arguments,
                    const std::vector<std::string> &environment, const fs::path &folder,
                    const fs::path &named_output)
{
    const fs::path output = named_output.empty() ? folder / "stdout" : named_output;
    const fs::path error = folder / "stderr";
    std::vector<std::string> argv_strings = {NUMERIA_BINARY};
    argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
    // These pointers lead into argv_strings, which must not grow or change from here until execve.
    // All of it is built before the fork, so the child has only system calls left to make.
    std::vector<char *> argv;
    for (std::string &argument : argv_strings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment_strings = environment;
    environment_strings.push_back("ASAN_OPTIONS=detect_leaks=0");
    environment_strings.push_back("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1");
    environment_strings.push_back("HOME=" + folder.string());
    std::vector<char *> envp;
    for (std::string &entry : environment_strings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int in = open("/dev/null", O_RDONLY);
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Status 126 tells that the redirections failed, 127 that the program could not be
        // executed.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

run_result finish_program(pid_t pid, const fs::path &folder, const fs::path &named_output)
{
    run_result result;
    int wait_status = 0;
    // A failed fork must not reach waitpid, where -1 means any child. The result then keeps its
    // status of -1.
    if (pid < 0 || waitpid(pid, &wait_status, 0) != pid)
        return result;
    // A death by signal is told as a shell does: SIGTERM, 15, gives 143.
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    if (named_output.empty())
        result.output = read_file(folder / "stdout");
    result.error = read_file(folder / "stderr");
    return result;
}

run_result run_program(const std::vector<std::string> &arguments,
                       const std::vector<std::string> &environment, const fs::path &folder,
                       const fs::path &named_output)
{
    return finish_program(start_program(arguments, environment, folder, named_output), folder, named_output);
}

std::string to_utf8(const std::string &bytes, const char *codeset)
{
    iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return "(iconv cannot open " + std::string(codeset) + ")";
    // Four bytes is the longest UTF-8 character, so this leaves four for each byte read; the
    // unused rest is cut off below.
    std::string converted(bytes.size() * 4, '\0');
    char *in = const_cast<char *>(bytes.data());
    std::size_t in_left = bytes.size();
    char *out = converted.data();
    std::size_t out_left = converted.size();
    std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1))
        return "(not " + std::string(codeset) + ")";
    converted.resize(converted.size() - out_left);
    return converted;
}

std::string from_utf8(const std::string &text, const char *codeset)
{
    iconv_t converter = iconv_open(codeset, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return "(iconv cannot open " + std::string(codeset) + ")";
    std::string converted(text.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(text.data());
    std::size_t in_left = text.size();
    char *out = converted.data();
    std::size_t out_left = converted.size();
    std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    iconv_close(converter);
    // A character that codeset lacks, a broken sequence and a full buffer all end here.
    if (done == static_cast<std::size_t>(-1))
        return "(no " + std::string(codeset) + " for " + text + ")";
    converted.resize(converted.size() - out_left);
    return converted;
}

std::string first_line(const std::string &text)
{
    // Without a line feed find gives npos, and substr then takes the whole text.
    return text.substr(0, text.find('\n'));
}

namespace {

// The text of a quoted line of a catalogue ("...\n"), escapes undone.
std::string quoted_text(const std::string &line)
{
    std::string text;
    std::size_t start = line.find('"');
    for (std::size_t at = start + 1; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\' || at + 1 == line.size()) {
            text += line[at];
            continue;
        }
        char escaped = line[++at];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return text;
}

} // namespace

std::string catalogue_text(const std::string &english)
{
    std::istringstream lines(read_file(NUMERIA_CATALOGUE));
    std::string id;
    std::string text;
    std::string *filling = nullptr;
    // An entry is complete only when the next msgid or the end of the file is reached, since its
    // text may go on over several quoted lines. The empty id is refused because a catalogue's
    // header uses it.
    auto found = [&] { return filling == &text && id == english && !english.empty(); };
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("msgid ", 0) == 0) {
            if (found())
                return text;
            id.clear();
            text.clear();
            filling = &id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            filling = &text;
        } else if (line.empty() || line[0] != '"') {
            // Comments and blank lines are passed over; a line that begins with a quote falls
            // through and continues the string being filled.
            continue;
        }
        if (filling != nullptr)
            *filling += quoted_text(line);
    }
    return found() ? text : "(no entry in the catalogue for " + english + ")";
}

std::string filled(std::string format, const std::vector<std::string> &parts)
{
    std::size_t at = 0;
    for (const std::string &part : parts) {
        at = format.find("%s", at);
        if (at == std::string::npos)
            return format + " (more parts than places)";
        format.replace(at, 2, part);
        // Stepping past the inserted part keeps a "%s" inside it from being filled: "%s, %s" with
        // the parts "%s" and "b" gives "%s, b".
        at += part.size();
    }
    return format;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // "a\n\nb\n" gives "a", "" and "b": blank lines are kept, but the last line end adds none.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}
