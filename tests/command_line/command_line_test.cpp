// The options, read before the terminal is touched: each form's status and
// the first line it writes, with no terminal anywhere near the program.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"

namespace {

namespace fs = std::filesystem;

enum stream : unsigned char { STANDARD_OUTPUT, STANDARD_ERROR };

struct option_case {
    const char *name;
    std::vector<std::string> arguments;
    const char *locale;   // LANG; the Japanese ones are made for the test
    const char *codeset;  // what the output must be in
    int status;
    stream written;       // the other stays empty
    const char *line;     // the first line written, as UTF-8
    // GoogleTest finds PrintTo through argument-dependent lookup and shows the case's name in a
    // failure, not a dump of its bytes.
    friend void PrintTo(const option_case &c, std::ostream *os) { *os << c.name; }
};

// Compared as a whole first line, so a change in the program's usage line has to be made here and
// in the Japanese one below.
constexpr const char *HELP_LINE = "Usage: numeria [-f FILE | --file=FILE] [-h | --help] [-V | --version]";
constexpr const char *JAPANESE_HELP_LINE =
    "使い方: numeria [-f ファイル | --file=ファイル] [-h | --help] [-V | --version]";
constexpr const char *VERSION_LINE = "numeria 1.0";
// The option is named by its long form after a bare -f and after an empty --file= as well.
constexpr const char *NO_FILE = "numeria: option '--file' needs a value (see 'numeria --help')";

const option_case OPTION_CASES[] = {
    {"short_help", {"-h"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT, HELP_LINE},
    {"long_help", {"--help"}, "C.UTF-8", "UTF-8", 0, STANDARD_OUTPUT, HELP_LINE},
    {"help_in_euc_jp", {"--help"}, "ja_JP.EUC-JP", "EUC-JP", 0, STANDARD_OUTPUT, JAPANESE_HELP_LINE},
    {"help_in_shift_jis", {"--help"}, "ja_JP.SJIS", "CP932", 0, STANDARD_OUTPUT, JAPANESE_HELP_LINE},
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
    // In an 8-bit locale 0x9B is CSI and 0x85 NEL.
    {"c1_bytes_in_an_8_bit_locale", {"--x\x9b" "2J\x85"}, "en_US.ISO-8859-1", "ISO-8859-1", 2,
     STANDARD_ERROR, "numeria: unknown option '--x?2J?' (see 'numeria --help')"},
    {"c1_characters_in_utf8", {"x\xc2\x9b" "2J\xc3\xa9"}, "C.UTF-8", "UTF-8", 2, STANDARD_ERROR,
     "numeria: unexpected argument 'x??2Jé' (see 'numeria --help')"},
    {"c1_bytes_of_a_path_in_an_8_bit_locale", {"--file", "/etc/passwd/\x9b" "0c", "--list"},
     "en_US.ISO-8859-1", "ISO-8859-1", 255, STANDARD_ERROR,
     "numeria: cannot read the person file '/etc/passwd/?0c': Not a directory"},
};


// GoogleTest builds a new object for each row, so each has an empty folder of its own, which the
// destructor of made removes.
class command_line_option : public testing::TestWithParam<option_case> {
protected:
    // An ASSERT that fails in SetUp keeps the test's body from running, so a locale that is not
    // ready is reported as such and not as a wrong line.
    void SetUp() override { ASSERT_TRUE(locale_ready(locales, GetParam().locale)); }

    test_folder made;
    const fs::path &folder = made.path;
    const fs::path locales = japanese_locales();
};

TEST_P(command_line_option, gives_its_status_and_first_line_without_the_terminal)
{
    const option_case &c = GetParam();
    // LOCPATH is where the C library looks for the locales made for the test; run_program adds
    // HOME and the sanitizers' options to this list.
    const run_result result = run_program(
        c.arguments, {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LOCPATH=" + locales.string(),
                      std::string("LANG=") + c.locale},
        folder);

    EXPECT_EQ(result.status, c.status) << result.error;
    const std::string &written = c.written == STANDARD_OUTPUT ? result.output : result.error;
    const std::string &other = c.written == STANDARD_OUTPUT ? result.error : result.output;
    // When the bytes do not fit the codeset, to_utf8 returns a text in parentheses, so a wrong
    // encoding fails here too.
    EXPECT_EQ(first_line(to_utf8(written, c.codeset)), c.line);
    // first_line gives the same text with or without a line feed at the end, so the feed is looked
    // for separately.
    EXPECT_NE(written.find('\n'), std::string::npos) << "the line has no end";
    EXPECT_EQ(other, "");
    EXPECT_EQ(result.output.find('\033'), std::string::npos) << "an escape byte in the output";
    EXPECT_EQ(result.error.find('\033'), std::string::npos) << "an escape byte in the errors";
    if (c.written == STANDARD_ERROR) {
        // The raw bytes are compared here, not converted ones, so a line expected on standard
        // error must have the same bytes in the case's codeset as in UTF-8.
        EXPECT_EQ(written, std::string(c.line) + "\n") << "not one line";
    }
    // Nothing touched in HOME either: no data folder, no person file.
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        EXPECT_TRUE(entry.path().filename() == "stdout" || entry.path().filename() == "stderr")
            << entry.path();
}

// The row's name becomes the last part of the test's name, so it has to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(options, command_line_option, testing::ValuesIn(OPTION_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
