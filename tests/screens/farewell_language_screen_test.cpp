// The line on standard error that says where the unsaved persons went at
// the end of the input, or why the person file was not loaded, in the
// user's language: English in C.UTF-8, the catalogue's Japanese in
// ja_JP.UTF-8, the reasons of a failure in the screen's own Japanese words
// there.
#include <filesystem>
#include <string>
#include <vector>

#include "command_line/command_line_support.h"
#include "menu_steps.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

const std::string FIRST_LINE = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
const std::vector<std::string> SECOND = {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"};

struct farewell_locale {
    const char *name;
    const char *locale;
    bool japanese;
    friend void PrintTo(const farewell_locale &c, std::ostream *os) { *os << c.name; }
};

const farewell_locale FAREWELL_LOCALES[] = {
    {"c_utf8", "C.UTF-8", false},
    {"ja_utf8", "ja_JP.UTF-8", true},
};

// A reason as the system says it and as the screen says it in Japanese.
struct reason {
    const char *english;
    const char *japanese;
};

const reason NO_SUCH_FILE = {"No such file or directory", "ファイルまたはフォルダがありません"};
const reason NOT_A_FOLDER = {"Not a directory", "フォルダではありません"};
const reason A_FOLDER = {"Is a directory", "フォルダです"};

enum where_kept {
    BESIDE_THE_PERSON_FILE,
    IN_THE_DATA_FOLDER,  // the person file's folder is not there
    NOWHERE,             // nor can the data folder be made
    NOT_LOADED,          // the person file is a folder: the program ends at once
};

struct farewell_case {
    const char *name;
    where_kept where;
    const char *message;
    int status;
    friend void PrintTo(const farewell_case &c, std::ostream *os) { *os << c.name; }
};

const farewell_case FAREWELL_CASES[] = {
    {"beside_the_person_file", BESIDE_THE_PERSON_FILE, "Saved the unsaved data: %s\n", 0},
    {"in_the_data_folder", IN_THE_DATA_FOLDER, "Saved the unsaved data: %s\n", 0},
    {"nowhere", NOWHERE, "Could not save the unsaved data: %s: %s; %s: %s\n", 0},
    {"person_file_not_loaded", NOT_LOADED, "File Open Error: %s: %s", 255},
};

// The data folder's name for a person file: its path as one name.
std::string data_folder_recovery_file(const std::string &data_home, const std::string &person_file)
{
    std::string name;
    for (char byte : person_file)
        name += byte == '/' ? std::string("%2F") : byte == '%' ? std::string("%25") : std::string(1, byte);
    return data_home + "/numeria/" + name + ".save";
}

class farewell_in_locale
    : public testing::TestWithParam<std::tuple<farewell_case, farewell_locale>> {};

TEST_P(farewell_in_locale, is_the_catalogues_line_with_the_reasons_in_its_language)
{
    const auto &[c, where] = GetParam();
    const fs::path locales = japanese_locales();
    ASSERT_TRUE(locale_ready(locales, where.locale));
    test_folder made;
    const std::string root = made.path.string();
    const std::string person_file = root + "/gone/family.DAT";
    const std::string data_home = c.where == NOWHERE ? root + "/a-file/data" : root + "/data";
    if (c.where == NOWHERE)
        write_bytes(root + "/a-file", "a file where a folder would be");

    session_options options;
    options.stdin_is_terminal = false;
    options.with_catalogues = true;
    options.environment = {"LOCPATH=" + locales.string(), std::string("LANG=") + where.locale};
    if (c.where == BESIDE_THE_PERSON_FILE) {
        options.person_file = FIRST_LINE;
    } else if (c.where == NOT_LOADED) {
        options.arguments = {"--file=" + root};
    } else {
        options.arguments = {"--file=" + person_file};
        options.environment.push_back("XDG_DATA_HOME=" + data_home);
    }
    screen_session app(options);
    if (c.where != NOT_LOADED) {
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        ASSERT_TRUE(register_from_menu(app, SECOND));
        app.close_input();
    }
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), c.status);

    auto said = [japanese = where.japanese](const reason &why) { return japanese ? why.japanese : why.english; };
    std::vector<std::string> parts;
    if (c.where == BESIDE_THE_PERSON_FILE)
        parts = {app.person_file_path() + ".save"};
    else if (c.where == IN_THE_DATA_FOLDER)
        parts = {data_folder_recovery_file(data_home, person_file)};
    else if (c.where == NOT_LOADED)
        parts = {root, said(A_FOLDER)};
    else
        parts = {person_file + ".save", said(NO_SUCH_FILE),
                 data_folder_recovery_file(data_home, person_file), said(NOT_A_FOLDER)};
    const std::string message = where.japanese ? catalogue_text(c.message) : c.message;
    const std::string line = filled(message, parts) + (c.where == NOT_LOADED ? "\n" : "");
    EXPECT_EQ(app.standard_error(), line);
}

INSTANTIATE_TEST_SUITE_P(farewells, farewell_in_locale,
                         testing::Combine(testing::ValuesIn(FAREWELL_CASES),
                                          testing::ValuesIn(FAREWELL_LOCALES)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_in_"
                                    + std::get<1>(info.param).name;
                         });

} // namespace
