// A person file in a folder the user cannot write (a shared, read-only
// one): the recovery file goes to the data folder, named after the person
// file's full path, and the next start with that person file offers it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "menu_steps.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// Two tests run the program on a person file whose folder takes no new files, and check where
// unsaved persons go when it is ended early. unwritable_folder builds the directories, names the
// paths and gives each session its options; its destructor removes everything, so it is declared
// before the sessions and outlives them. The first test, run for each entry of ENDINGS, registers
// a second person, ends the session, reads the recovery file and starts again on the same folder
// to see it offered. The other test blocks the data folder as well and reads the error line.
const std::string FIRST_LINE = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
// The replies in the order the form asks, each name followed by its reading. person_line takes
// both names before the readings, so the two constants order the same person differently and must
// be changed together.
const std::vector<std::string> SECOND = {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"};
const std::string SECOND_LINE = to_sjis(person_line("仮名", "花子", "kamei", "hanako", 1991, 2, 3));

// A folder nobody may write into, root included: immutable for root (who
// passes every permission check), mode 0555 for anyone else.
struct unwritable_folder {
    unwritable_folder()
    {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/numeria-shared-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directory(root + "/shared");
        fs::create_directory(root + "/data");
        // The person file has to exist before the next step, after which nothing can be created
        // beside it.
        write_bytes(person_file(), FIRST_LINE);
        ok = geteuid() == 0 ? set_immutable(true) : chmod(shared().c_str(), 0555) == 0;
    }
    // The flag goes first: an immutable folder refuses chmod, and with either lock left on,
    // remove_all could not take the person file out of it.
    ~unwritable_folder()
    {
        if (geteuid() == 0)
            set_immutable(false);
        chmod(shared().c_str(), 0755);
        fs::remove_all(root);
    }
    // Reads the flags, changes one bit and writes them back, so the folder's other flags stay. If
    // reading fails, the && skips the write, the descriptor is still closed and false comes back;
    // from the constructor that makes the tests skip.
    bool set_immutable(bool on)
    {
        int descriptor = open(shared().c_str(), O_RDONLY | O_DIRECTORY);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        close(descriptor);
        return done;
    }
    std::string shared() const { return root + "/shared"; }
    std::string person_file() const { return shared() + "/family.DAT"; }
    std::string data_home() const { return root + "/data"; }
    // Where its recovery file goes: the person file's path as one name.
    std::string recovery_file() const
    {
        std::string name;
        // Escaping % as well as / keeps two paths from sharing a name: /a/b gives %2Fa%2Fb, while
        // a path that already holds %2F gets %252F there.
        for (char byte : person_file())
            name += byte == '/' ? std::string("%2F") : byte == '%' ? std::string("%25") : std::string(1, byte);
        return data_home() + "/numeria/" + name + ".save";
    }
    // Both sessions of a test get the same arguments, so the second looks for the recovery file
    // under the same name.
    session_options options() const
    {
        session_options options;
        options.arguments = {"--file=" + person_file()};
        options.environment = {"XDG_DATA_HOME=" + data_home()};
        return options;
    }
    std::string root;
    bool ok = false;
};

struct ending_case {
    const char *name;
    int signal_number;  // 0: Ctrl-C typed
};

const ending_case ENDINGS[] = {{"ctrl_c", 0}, {"sighup", SIGHUP}};

class recovery_elsewhere : public testing::TestWithParam<ending_case> {};

TEST_P(recovery_elsewhere, goes_to_the_data_folder_and_is_offered_at_the_next_start)
{
    unwritable_folder folder;
    if (!folder.ok)
        GTEST_SKIP() << "cannot make a folder that this user may not write";
    {
        screen_session app(folder.options());
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        ASSERT_TRUE(register_from_menu(app, SECOND));
        if (GetParam().signal_number == 0)
            app.send(KEY_CTRL_C);
        else
            app.send_signal(GetParam().signal_number);
        ASSERT_TRUE(app.wait_for_exit());
        // The shell's convention of 128 plus the signal: 130 for Ctrl-C, 129 for SIGHUP.
        EXPECT_EQ(app.exit_status(), 128 + (GetParam().signal_number == 0 ? SIGINT : GetParam().signal_number));
        EXPECT_EQ(app.standard_error(), "Saved the unsaved data: " + folder.recovery_file() + "\n");
    }
    // The whole list is expected, the person read from the file before the one just registered,
    // not the addition alone.
    EXPECT_EQ(recovery_persons(folder.recovery_file()), FIRST_LINE + SECOND_LINE);
    struct stat status {};
    ASSERT_EQ(stat((folder.data_home() + "/numeria").c_str(), &status), 0);
    // The constructor makes only data, so numeria is the program's own folder, open to its owner
    // alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    screen_session next(folder.options());
    ASSERT_TRUE(next.wait_until(
        [&] {
            std::string shown = next.screen().contents();
            // The long path wraps over several rows; with the line breaks out, the message can be
            // found as one string.
            shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
            return shown.find("記録していないデータ(" + folder.recovery_file() + ")が残っています")
                    != std::string::npos
                && shown.find("このデータを読み込みますか？(Y/N  ESC:N):") != std::string::npos;
        },
        "the data folder's recovery file offered"));
    next.send("Y");
    ASSERT_TRUE(wait_for_title_screen(next, 0));
    // Nothing can be written beside the person file still: quitting asks.
    ASSERT_TRUE(move_to_item(next, 0, 3));
    next.send(KEY_ENTER);
    ASSERT_TRUE(question_shown(next, QUIT_QUESTION, QUIT_ANSWERS));
}

INSTANTIATE_TEST_SUITE_P(recovery_elsewhere_screen, recovery_elsewhere, testing::ValuesIn(ENDINGS),
                         [](const auto &info) { return std::string(info.param.name); });

// Neither beside the person file nor in the data folder: the line says both
// reasons.
TEST(recovery_elsewhere_screen, when_neither_place_can_be_written_both_reasons_are_told)
{
    unwritable_folder folder;
    if (!folder.ok)
        GTEST_SKIP() << "cannot make a folder that this user may not write";
    // A plain file under the folder's name makes every path below it fail, for root too.
    write_bytes(folder.data_home() + "/numeria", "a file where the folder would be");
    screen_session app(folder.options());
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    app.send_signal(SIGHUP);
    ASSERT_TRUE(app.wait_for_exit());
    const std::string error = app.standard_error();
    // rfind from position 0 can match only at the very start, so 0 means the line begins this way.
    // The system's reason after each path is left unchecked.
    EXPECT_EQ(error.rfind("Could not save the unsaved data: " + folder.person_file() + ".save: ", 0), 0u)
        << error;
    EXPECT_NE(error.find("; " + folder.recovery_file() + ": "), std::string::npos) << error;
}

} // namespace
