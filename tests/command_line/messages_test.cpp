// What the program says outside the full screen, in the user's language:
// English in the C locales, the catalogue's Japanese in the Japanese ones,
// in the locale's encoding.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// Runs each failing command in each of four locales and compares standard error, converted to
// UTF-8, with the line expected in that language. The expected line is built in two steps: the
// inner message of a usage error takes the option names first, then the outer line takes the
// finished parts. Further tests check the start and end of the help, a list without a person file,
// and the Japanese words used in the help, the catalogue and the manual page.
struct message_locale {
    const char *name;
    const char *locale;   // LANG
    const char *codeset;  // of the output
    bool japanese;
    friend void PrintTo(const message_locale &c, std::ostream *os) { *os << c.name; }
};

// The plain C locale can be read as UTF-8 here because its messages are English in ASCII, which is
// the same bytes in both.
const message_locale MESSAGE_LOCALES[] = {
    {"c", "C", "UTF-8", false},
    {"c_utf8", "C.UTF-8", "UTF-8", false},
    {"ja_utf8", "ja_JP.UTF-8", "UTF-8", true},
    {"ja_euc_jp", "ja_JP.EUC-JP", "EUC-JP-MS", true},
};

// A part of a message in English, and what stands for it in Japanese: the
// same text (a name), the catalogue's (a message), or the screen's own
// words (the reason of a failure, which the catalogue does not repeat).
struct message_part {
    std::string english;
    // The default lets a part be written with its English text alone, as {"suzuki"} is, for names
    // and paths that no language changes.
    const char *japanese = nullptr;  // null: as in English
};
// A marker recognised by its address, not its text: use this constant in the table, since an equal
// string written out there need not compare equal.
constexpr const char *FROM_CATALOGUE = "(the catalogue's)";

// One message: what to run, and the line as the English source text gives
// it, each "%s" filled from parts.
struct message_case {
    const char *name;
    std::vector<std::string> arguments;  // "@" stands for the test's folder
    std::vector<std::string> environment;
    int status;
    const char *message;
    std::vector<message_part> parts;
    friend void PrintTo(const message_case &c, std::ostream *os) { *os << c.name; }
};

// Usage errors end with status 2, a name that matches no one with 1, a person file that cannot be
// read with 255. Where a part holds a "%s" of its own, it must be the first part, as only that one
// is filled with the option names.
const message_case MESSAGE_CASES[] = {
    {"unknown_option", {"--frobnicate"}, {}, 2, "numeria: %s (see 'numeria --help')\n",
     {{"unknown option '--%s'", FROM_CATALOGUE}}},
    {"needs_a_value", {"--reading"}, {}, 2, "numeria: %s (see 'numeria --help')\n",
     {{"option '--%s' needs a value", FROM_CATALOGUE}}},
    {"options_that_exclude_each_other", {"--list", "--reading=1"}, {}, 2,
     "numeria: %s (see 'numeria --help')\n",
     {{"options '--%s' and '--%s' exclude each other", FROM_CATALOGUE}}},
    {"no_match", {"--file=@/persons.DAT", "--reading", "suzuki"}, {}, 1,
     "numeria: no person matches '%s'\n", {{"suzuki"}}},
    {"missing_file_of_the_option", {"--file=@/mistyped.DAT", "--list"}, {}, 255,
     "numeria: cannot read the person file '%s': %s\n",
     {{"@/mistyped.DAT"}, {"No such file or directory", "ファイルまたはフォルダがありません"}}},
    {"missing_file_of_the_variable", {"--reading", "1"}, {"NUMERIA_FILE=@/mistyped.DAT"}, 255,
     "numeria: cannot read the person file '%s': %s\n",
     {{"@/mistyped.DAT"}, {"No such file or directory", "ファイルまたはフォルダがありません"}}},
    {"person_file_that_is_a_folder", {"--file=@", "--list"}, {}, 255,
     "numeria: cannot read the person file '%s': %s\n", {{"@"}, {"Is a directory", "フォルダです"}}},
    {"person_file_of_another_kind", {"--file=/dev/null", "--reading", "1"}, {}, 255,
     "numeria: cannot read the person file '%s': %s\n",
     {{"/dev/null"}, {"not a regular file", "通常のファイルではありません"}}},
};

// With the folder /tmp/x, "--file=@/persons.DAT" becomes "--file=/tmp/x/persons.DAT". Each search
// starts again at the front of the text, so the folder's own path must hold no "@".
std::string in_folder(std::string text, const fs::path &folder)
{
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@'))
        text.replace(at, 1, folder.string());
    return text;
}

class message_in_locale
    : public testing::TestWithParam<std::tuple<message_case, message_locale>> {
protected:
    // A failed ASSERT here keeps GoogleTest from running the test body, so a locale that is not
    // ready is reported as such and not as a wrong message.
    void SetUp() override
    {
        ASSERT_TRUE(locale_ready(locales, std::get<1>(GetParam()).locale));
        // The names are plain ASCII, so unlike in the tests with kanji names no conversion to
        // Shift-JIS is needed.
        std::ofstream(folder / "persons.DAT", std::ios::binary)
            << person_line("akauma", "tarou", "akauma", "tarou", 1969, 12, 18);
    }

    std::string language(const std::string &english) const
    {
        return std::get<1>(GetParam()).japanese ? catalogue_text(english) : english;
    }

    // Must stay above folder, which refers to its path: members are initialised in the order of
    // their declaration.
    test_folder made;
    const fs::path &folder = made.path;
    const fs::path locales = japanese_locales();
};

TEST_P(message_in_locale, is_the_catalogues_line_in_the_locales_encoding)
{
    const auto &[c, where] = GetParam();
    std::vector<std::string> arguments;
    for (const std::string &argument : c.arguments)
        arguments.push_back(in_folder(argument, folder));
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LOCPATH=" + locales.string(),
                                            std::string("LANG=") + where.locale};
    // The case's own variables may name the folder too, as NUMERIA_FILE=@/mistyped.DAT does.
    for (const std::string &variable : c.environment)
        environment.push_back(in_folder(variable, folder));
    std::vector<std::string> parts;
    for (const message_part &part : c.parts) {
        // English locales and parts without a Japanese text keep the English one. The marker asks
        // for the catalogue's translation, and any other text is taken as it stands.
        std::string text = !where.japanese || part.japanese == nullptr ? part.english
                           : part.japanese == FROM_CATALOGUE           ? catalogue_text(part.english)
                                                                       : part.japanese;
        parts.push_back(in_folder(text, folder));
    }
    // The options' names fill the inner message of a usage error.
    std::vector<std::string> names;
    // "--reading=1" gives "reading". Without a "=" find returns npos, and npos - 2 is still longer
    // than any argument, so "--frobnicate" gives "frobnicate" whole. The order of the command line
    // is kept, as the message on two options names them in that order.
    for (const std::string &argument : c.arguments)
        if (argument.rfind("--", 0) == 0)
            names.push_back(argument.substr(2, argument.find('=') - 2));
    // "unknown option '--%s'" becomes "unknown option '--frobnicate'" before the outer line takes
    // it in. Parts without a "%s", such as paths, are left alone, and the names collected above go
    // unused.
    if (!parts.empty() && parts[0].find("%s") != std::string::npos)
        parts[0] = filled(parts[0], names);

    const run_result result = run_program(arguments, environment, folder);
    EXPECT_EQ(result.status, c.status) << result.error;
    EXPECT_EQ(result.output, "");
    // The program's bytes are converted, not the expected text, so a message written in the wrong
    // encoding does not match.
    EXPECT_EQ(to_utf8(result.error, where.codeset), filled(language(c.message), parts));
}

INSTANTIATE_TEST_SUITE_P(messages, message_in_locale,
                         testing::Combine(testing::ValuesIn(MESSAGE_CASES),
                                          testing::ValuesIn(MESSAGE_LOCALES)),
                         [](const auto &info) {
                             // Gives names such as "unknown_option_in_ja_utf8". GoogleTest wants
                             // them unique and made of letters, digits and underscores.
                             return std::string(std::get<0>(info.param).name) + "_in_"
                                    + std::get<1>(info.param).name;
                         });

// The help follows the same rule, paragraph by paragraph; the person file
// that does not exist yet where the program keeps it is no mistake.
TEST(messages, help_and_default_person_file_follow_the_locale)
{
    test_folder made;
    const fs::path locales = japanese_locales();
    ASSERT_TRUE(locale_ready(locales, "ja_JP.UTF-8"));
    for (const char *locale : {"C", "ja_JP.UTF-8"}) {
        const std::vector<std::string> environment = {
            "PATH=/usr/bin:/bin", "LOCPATH=" + locales.string(), std::string("LANG=") + locale};
        run_result help = run_program({"--help"}, environment, made.path);
        EXPECT_EQ(help.status, 0) << help.error;
        // The whole synopsis is looked up as one text, so a change to any of its lines has to be
        // made here as well.
        const std::string usage = "Usage: numeria [-f FILE | --file=FILE] [-h | --help] [-V | --version]\n"
                                  "       numeria [-f FILE] --list [--json | --csv]\n"
                                  "       numeria [-f FILE] --import CSV-FILE\n"
                                  "       numeria [-f FILE] --reading NUMBER|NAME [--json | --html]\n"
                                  "               [--color[=WHEN]] [--date=YYYY-MM-DD]\n"
                                  "       numeria [-f FILE] --explain NUMBER|NAME [--date=YYYY-MM-DD]\n"
                                  "       numeria [-f FILE] --timeline NUMBER|NAME [--from AGE] [--years COUNT]\n"
                                  "               [--json] [--date=YYYY-MM-DD]\n"
                                  "       numeria [-f FILE] --compatibility NUMBER|NAME NUMBER|NAME\n"
                                  "               [--json | --html] [--color[=WHEN]] [--date=YYYY-MM-DD]\n";
        const std::string footer = "See man numeria for more.\n";
        bool japanese = std::string(locale) != "C";
        std::string first = japanese ? catalogue_text(usage) : usage;
        std::string last = japanese ? catalogue_text(footer) : footer;
        EXPECT_EQ(help.output.substr(0, first.size()), first) << locale;
        // Stops the test when the output is shorter than the footer: the subtraction below would
        // wrap around and substr would throw.
        ASSERT_GE(help.output.size(), last.size());
        EXPECT_EQ(help.output.substr(help.output.size() - last.size()), last) << locale;

        // Neither --file nor NUMERIA_FILE is given, so a missing person file means an empty list
        // and status 0. The same absence gives 255 where the user named the file.
        run_result list = run_program({"--list"}, environment, made.path);
        EXPECT_EQ(list.status, 0) << list.error;
        EXPECT_EQ(list.output, "");
        EXPECT_EQ(list.error, "");
    }
}

// One word for each thing in Japanese, as the screens have it: the menu's
// データ記録 for saving, and データファイル for the file the screens call
// DATAFILE, which the manual page ties to it.
struct japanese_text_case {
    const char *name;
    // A function and not the text itself, so the program runs and the files are read only when the
    // test calls it.
    std::string (*text)();
    friend void PrintTo(const japanese_text_case &c, std::ostream *os) { *os << c.name; }
};

// The status is not checked here. A help that failed to print lacks the word the test looks for,
// and fails there.
std::string japanese_help()
{
    test_folder made;
    const run_result result = run_program(
        {"--help"}, {"PATH=/usr/bin:/bin", "LOCPATH=" + japanese_locales().string(), "LANG=ja_JP.UTF-8"},
        made.path);
    return result.output;
}

std::string catalogue() { return read_file(NUMERIA_CATALOGUE); }
std::string japanese_manual() { return read_file(NUMERIA_JAPANESE_MANUAL); }

const japanese_text_case JAPANESE_TEXTS[] = {
    {"help", japanese_help},
    {"catalogue", catalogue},
    {"manual_page", japanese_manual},
};

class japanese_words : public testing::TestWithParam<japanese_text_case> {};

TEST_P(japanese_words, are_one_for_each_thing)
{
    ASSERT_TRUE(locale_ready(japanese_locales(), "ja_JP.UTF-8"));
    const std::string text = GetParam().text();
    EXPECT_NE(text.find("データファイル"), std::string::npos);
    // Each of these is a rival wording, and one occurrence anywhere in the text is enough to fail.
    for (const char *other : {"保存", "人物ファイル", "他の"})
        EXPECT_EQ(text.find(other), std::string::npos) << other;
}

INSTANTIATE_TEST_SUITE_P(messages, japanese_words, testing::ValuesIn(JAPANESE_TEXTS),
                         [](const auto &info) { return std::string(info.param.name); });

// A plain test may share the name of the parameterised suite, because that one runs under the
// prefix "messages/".
TEST(japanese_words, the_manual_page_ties_the_file_to_the_screens_name)
{
    EXPECT_NE(japanese_manual().find("データファイル (DATAFILE)"), std::string::npos);
}

} // namespace
