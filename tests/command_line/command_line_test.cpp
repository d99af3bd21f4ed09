// The options, read before the terminal is touched: each form's status and
// the first line it writes, with no terminal anywhere near the program.
#include <fcntl.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct run_result {
    int status = -1;
    std::string output;
    std::string error;
};

std::string read_file(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs the program in a session of its own (no controlling terminal).
run_result run_program(const std::vector<std::string> &arguments,
                       const std::vector<std::string> &environment, const fs::path &folder)
{
    const fs::path output = folder / "stdout";
    const fs::path error = folder / "stderr";
    std::vector<std::string> argv_strings = {NUMERIA_BINARY};
    argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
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
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    run_result result;
    int wait_status = 0;
    if (pid < 0 || waitpid(pid, &wait_status, 0) != pid)
        return result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    result.output = read_file(output);
    result.error = read_file(error);
    return result;
}

std::string to_utf8(const std::string &bytes, const char *codeset)
{
    iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return "(iconv cannot open " + std::string(codeset) + ")";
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

std::string first_line(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

enum stream : unsigned char { STANDARD_OUTPUT, STANDARD_ERROR };

struct option_case {
    const char *name;
    std::vector<std::string> arguments;
    const char *locale;   // LANG; the Japanese ones are made for the test
    const char *codeset;  // what the output must be in
    int status;
    stream written;       // the other stays empty
    const char *line;     // the first line written, as UTF-8
};

constexpr const char *HELP_LINE =
    "使い方: numeria [-f ファイル | --file=ファイル] [-h | --help] [-V | --version]";
constexpr const char *VERSION_LINE = "numeria 1.0";
constexpr const char *NO_FILE = "numeria: option '--file' needs a value (see 'numeria --help')";

const option_case OPTION_CASES[] = {
    {"short_help", {"-h"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT, HELP_LINE},
    {"long_help", {"--help"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT, HELP_LINE},
    {"help_in_euc_jp", {"--help"}, "ja_JP.EUC-JP", "EUC-JP", 0, STANDARD_OUTPUT, HELP_LINE},
    {"help_in_shift_jis", {"--help"}, "ja_JP.SJIS", "CP932", 0, STANDARD_OUTPUT, HELP_LINE},
    // As the screens: the C locale's terminal is taken to be UTF-8.
    {"help_in_the_c_locale", {"--help"}, "C", "UTF-8", 0, STANDARD_OUTPUT, HELP_LINE},
    {"short_version", {"-V"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT, VERSION_LINE},
    {"long_version", {"--version"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT, VERSION_LINE},
    {"help_before_version", {"-V", "-h"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT, HELP_LINE},
    {"file_short", {"-f", "persons.DAT", "-V"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT, VERSION_LINE},
    {"file_long_equals", {"--file=persons.DAT", "-V"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT,
     VERSION_LINE},
    {"file_long_separate", {"--file", "persons.DAT", "-V"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT,
     VERSION_LINE},
    {"end_of_options_last", {"--version", "--"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT,
     VERSION_LINE},
    {"file_without_a_value", {"--file"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR, NO_FILE},
    {"file_short_without_a_value", {"-V", "-f"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR, NO_FILE},
    {"file_empty", {"--file="}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR, NO_FILE},
    {"unknown_option", {"--frobnicate"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR,
     "numeria: unknown option '--frobnicate' (see 'numeria --help')"},
    {"unknown_option_wins_over_help", {"--help", "-x"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR,
     "numeria: unknown option '-x' (see 'numeria --help')"},
    {"extra_argument", {"persons.DAT"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR,
     "numeria: unexpected argument 'persons.DAT' (see 'numeria --help')"},
    {"end_of_options_before_a_file_name", {"--", "persons.DAT"}, "C.UTF-8", "UTF-8", 2,
     STANDARD_ERROR, "numeria: unexpected argument 'persons.DAT' (see 'numeria --help')"},
    {"end_of_options_before_an_option", {"--", "--version"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR,
     "numeria: unexpected argument '--version' (see 'numeria --help')"},
    {"a_japanese_argument_quoted_as_given", {"ファイル.DAT"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR,
     "numeria: unexpected argument 'ファイル.DAT' (see 'numeria --help')"},
    {"an_escape_in_an_argument", {"-f", "x", "\033[2J"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR,
     "numeria: unexpected argument '?[2J' (see 'numeria --help')"},
};

// The Japanese locales are compiled once into the build folder; parallel
// tests each build into a folder of their own and the first rename wins.
fs::path japanese_locales()
{
    const fs::path locales = NUMERIA_TEST_LOCALES;
    fs::create_directories(locales);
    for (const auto &[name, charmap] :
         {std::pair{"ja_JP.EUC-JP", "EUC-JP"}, std::pair{"ja_JP.SJIS", "SHIFT_JIS"}}) {
        if (fs::exists(locales / name / "LC_CTYPE"))
            continue;
        std::string building = (locales / "building-XXXXXX").string();
        if (mkdtemp(building.data()) == nullptr)
            continue;
        // Shift-JIS draws a warning (it is not ASCII at 0x5C and 0x7E) and a
        // status of 1; the locale is made all the same.
        const std::string command = "localedef --no-archive -f " + std::string(charmap) + " -i ja_JP "
                                    + building + "/" + name + " >/dev/null 2>&1";
        std::system(command.c_str());
        std::error_code ignored;
        fs::rename(fs::path(building) / name, locales / name, ignored);
        fs::remove_all(building, ignored);
    }
    return locales;
}

class command_line_option : public testing::TestWithParam<option_case> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/numeria-command-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        locales = japanese_locales();
        if (std::string(GetParam().locale).rfind("ja_JP", 0) == 0) {
            ASSERT_TRUE(fs::exists(locales / GetParam().locale / "LC_CTYPE"))
                << "localedef (Debian package locales) could not make " << GetParam().locale;
        }
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path locales;
    fs::path folder;
};

TEST_P(command_line_option, gives_its_status_and_first_line_without_the_terminal)
{
    const option_case &c = GetParam();
    const run_result result = run_program(
        c.arguments, {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LOCPATH=" + locales.string(),
                      std::string("LANG=") + c.locale},
        folder);

    EXPECT_EQ(result.status, c.status) << result.error;
    const std::string &written = c.written == STANDARD_OUTPUT ? result.output : result.error;
    const std::string &other = c.written == STANDARD_OUTPUT ? result.error : result.output;
    EXPECT_EQ(first_line(to_utf8(written, c.codeset)), c.line);
    EXPECT_NE(written.find('\n'), std::string::npos) << "the line has no end";
    EXPECT_EQ(other, "");
    EXPECT_EQ(result.output.find('\033'), std::string::npos) << "an escape byte in the output";
    EXPECT_EQ(result.error.find('\033'), std::string::npos) << "an escape byte in the errors";
    if (c.written == STANDARD_ERROR) {
        EXPECT_EQ(written, std::string(c.line) + "\n") << "not one line";
    }
    // Nothing touched in HOME either: no data folder, no person file.
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        EXPECT_TRUE(entry.path().filename() == "stdout" || entry.path().filename() == "stderr")
            << entry.path();
}

INSTANTIATE_TEST_SUITE_P(options, command_line_option, testing::ValuesIn(OPTION_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
