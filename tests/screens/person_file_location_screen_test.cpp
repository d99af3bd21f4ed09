// Where the program keeps its persons: the start-up message names the file
// it chose, that file's persons are loaded, and the save item writes them
// back there and nowhere else.
#include <algorithm>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "registration_form_check.h"
#include "menu_steps.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// Places below the session's directory; the program runs in elsewhere/.
constexpr const char *BESIDE = "numeria.DAT";
constexpr const char *DATA_FOLDER_FILE = "home/.local/share/numeria/numeria.DAT";
constexpr const char *XDG_FILE = "xdg/numeria/numeria.DAT";
constexpr const char *NAMED = "named.DAT";
constexpr const char *NAMED_HERE = "elsewhere/named.DAT";
constexpr const char *FROM_VARIABLE = "variable.DAT";
constexpr const char *FROM_VARIABLE_HERE = "elsewhere/variable.DAT";

struct location_case {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<const char *> files;  // made before the start, one person each
    const char *chosen;               // the one the program must use
    friend void PrintTo(const location_case &c, std::ostream *os) { *os << c.name; }
};

const std::string D = SESSION_DIRECTORY;

const location_case LOCATION_CASES[] = {
    {"file_option_separate", {"--file", D + "/" + NAMED}, {}, {NAMED, BESIDE}, NAMED},
    {"file_option_short", {"-f", D + "/" + NAMED}, {}, {NAMED, DATA_FOLDER_FILE}, NAMED},
    {"file_option_relative_to_the_current_directory", {"--file=named.DAT"}, {},
     {NAMED_HERE, NAMED, BESIDE}, NAMED_HERE},
    {"numeria_file", {}, {"NUMERIA_FILE=" + D + "/" + FROM_VARIABLE}, {FROM_VARIABLE, BESIDE},
     FROM_VARIABLE},
    {"numeria_file_relative", {}, {"NUMERIA_FILE=variable.DAT"}, {FROM_VARIABLE_HERE, FROM_VARIABLE},
     FROM_VARIABLE_HERE},
    {"file_option_wins_over_numeria_file", {"--file=" + D + "/" + NAMED},
     {"NUMERIA_FILE=" + D + "/" + FROM_VARIABLE}, {NAMED, FROM_VARIABLE}, NAMED},
    {"beside_the_program_wins_over_the_data_folder", {}, {}, {BESIDE, DATA_FOLDER_FILE}, BESIDE},
    {"data_folder_under_home", {}, {}, {DATA_FOLDER_FILE}, DATA_FOLDER_FILE},
    {"data_folder_under_xdg_data_home", {}, {"XDG_DATA_HOME=" + D + "/xdg"},
     {XDG_FILE, DATA_FOLDER_FILE}, XDG_FILE},
    {"a_relative_xdg_data_home_is_ignored", {}, {"XDG_DATA_HOME=xdg"},
     {DATA_FOLDER_FILE, "elsewhere/xdg/numeria/numeria.DAT"}, DATA_FOLDER_FILE},
};

// A person of its own for each place, its line ending in LF alone: a save
// rewrites it with CR LF.
std::string lf_person_line(int index)
{
    const char *const FAMILIES[] = {"akauma", "kamei", "suzuki", "tanaka"};
    return std::string(FAMILIES[index]) + "_ taro_ " + FAMILIES[index] + "_ tarou_ 1969 12 18";
}

std::string read_bytes(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The message as it stood before the menu cleared it: the output up to its
// last two characters (one of its two endings), in an emulator of its own.
// Its line end need not be sent: the title's picture goes on in the same write.
std::string start_up_message(const screen_session &app)
{
    const std::string &raw = app.raw_output();
    std::size_t end = std::string::npos;
    for (const std::string last : {"ます", "せん"})
        if (std::size_t found = raw.find(last); found != std::string::npos)
            end = std::min(end, found + last.size());
    emulated_screen message(80, 25);
    message.feed(std::string_view(raw).substr(0, end));
    std::string shown = message.contents();
    std::erase(shown, '\n');
    return shown;
}

testing::AssertionResult choose_save_item(screen_session &app)
{
    for (int item = 1; item <= 2; ++item) {
        app.send(KEY_DOWN);
        if (testing::AssertionResult moved = wait_for_title_screen(app, item); !moved)
            return moved;
    }
    app.send(KEY_ENTER);
    return testing::AssertionSuccess();
}

class person_file_location : public testing::TestWithParam<location_case> {};

TEST_P(person_file_location, the_chosen_file_is_named_loaded_and_saved)
{
    const location_case &c = GetParam();
    session_options options;
    options.arguments = c.arguments;
    options.environment = c.environment;
    std::map<std::string, std::string> before;
    options.before_start = [&](const std::string &directory) {
        int index = 0;
        for (const char *file : c.files) {
            const fs::path path = fs::path(directory) / file;
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << lf_person_line(index) << "\n";
            before[file] = lf_person_line(index++) + "\n";
        }
    };
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    const fs::path chosen = fs::path(app.directory()) / c.chosen;
    EXPECT_EQ(start_up_message(app), "DATAFILE(" + chosen.string() + ")を読み込みます");

    // Saved unchanged, the file keeps its bytes, its LF line end too: a new
    // file stands at the chosen path. Looked at before the save, which may
    // be done before the test looks again.
    struct stat old_file {};
    ASSERT_EQ(stat(chosen.c_str(), &old_file), 0);
    ASSERT_TRUE(choose_save_item(app));
    ASSERT_TRUE(app.wait_until(
        [&] {
            struct stat now {};
            return stat(chosen.c_str(), &now) == 0 && now.st_ino != old_file.st_ino;
        },
        "the chosen file saved"));
    EXPECT_EQ(read_bytes(chosen), before[c.chosen]);
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(1, chosen.string())));
    for (const auto &[file, bytes] : before) {
        if (file != c.chosen) {
            EXPECT_EQ(read_bytes(fs::path(app.directory()) / file), bytes) << file << " was touched";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(person_file_location_screen, person_file_location,
                         testing::ValuesIn(LOCATION_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

mode_t mode_of(const fs::path &path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Enter on データ登録 (highlighted), the example person typed in and
// confirmed, back on the title screen.
testing::AssertionResult register_akauma_tarou(screen_session &app)
{
    return register_from_menu(app, {"赤馬", "akauma", "太郎", "tarou", "1969", "12", "18"});
}

// With no file anywhere the data folder is named; the first save makes it,
// private to the user, and the file in it.
TEST(person_file_location_screen, the_first_save_makes_the_data_folder_with_mode_0700)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    const fs::path file = fs::path(app.home_directory()) / ".local/share/numeria/numeria.DAT";
    EXPECT_EQ(start_up_message(app), "DATAFILE(" + file.string() + ")が見つかりません");

    // Saving with nobody registered writes nothing, makes no folder, and
    // says there is nobody.
    ASSERT_TRUE(choose_save_item(app));
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, NOBODY_WORD));
    EXPECT_FALSE(fs::exists(fs::path(app.home_directory()) / ".local"));

    app.send(std::string(KEY_UP) + KEY_UP);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_akauma_tarou(app));
    EXPECT_FALSE(fs::exists(file)) << "registering alone saved the file";

    ASSERT_TRUE(choose_save_item(app));
    ASSERT_TRUE(app.wait_until([&] { return fs::exists(file); }, "the person file written"));
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(1, file.string())));
    EXPECT_EQ(read_bytes(file), to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));
    for (const char *folder : {".local", ".local/share", ".local/share/numeria"})
        EXPECT_EQ(mode_of(fs::path(app.home_directory()) / folder), 0700u) << folder;
}

// A new user's first registration, then Ctrl-C before any save: the
// recovery file makes the data folder as a save would.
TEST(person_file_location_screen, a_break_before_the_first_save_makes_the_data_folder_for_the_recovery_file)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_akauma_tarou(app));
    app.send(KEY_CTRL_C);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 130);
    const fs::path folder = fs::path(app.home_directory()) / ".local/share/numeria";
    EXPECT_EQ(without_recovery_header(read_bytes(folder / "numeria.DAT.save")),
              to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));
    EXPECT_FALSE(fs::exists(folder / "numeria.DAT"));
    EXPECT_EQ(mode_of(folder), 0700u);
}

} // namespace
