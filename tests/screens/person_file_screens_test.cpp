// The save item as a terminal shows it: a good save, and one that fails.
#include <sys/stat.h>

#include <unistd.h>

#include <string>

#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

const char PROMPT[] = "何かキーを押したらタイトルに戻るのだぁ！";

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

TEST(person_file_screen, loaded_persons_are_saved_back_byte_for_byte)
{
    // Lines ending in LF alone are read too, and, unchanged, written back as
    // they were; a blank line holds nobody and stays a blank line.
    const std::string lines = to_sjis("赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\n\n仮名_ 花子_ kamei_ hanako_ -5 2 3");
    session_options options;
    options.person_file = lines;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    struct stat before {};
    ASSERT_EQ(stat(app.person_file_path().c_str(), &before), 0);
    ASSERT_TRUE(choose_save_item(app));
    ASSERT_TRUE(app.wait_until(
        [&] {
            struct stat now {};
            return stat(app.person_file_path().c_str(), &now) == 0 && now.st_ino != before.st_ino;
        },
        "the person file rewritten"));
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(2, app.person_file_path())));
    EXPECT_EQ(app.read_person_file(), lines);
}

// The person file turns into a folder: the save cannot put its file there.
TEST(person_file_screen, a_failed_save_shows_the_reason_and_returns_to_the_menu)
{
    session_options options;
    options.person_file = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    const std::string path = app.person_file_path();
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);

    ASSERT_TRUE(choose_save_item(app));
    // The file is not the one loaded any more: the save asks first.
    ASSERT_TRUE(app.wait_for_text(14, 14, "DATAFILEがほかのプログラムで書き換えられています"));
    app.send("Y");
    ASSERT_TRUE(app.wait_for_text(19, 21, PROMPT));
    const emulated_screen &screen = app.screen();
    EXPECT_EQ(screen.row_text(0), "File Open Error");
    EXPECT_TRUE(screen.shows(0, 1, path));
    EXPECT_TRUE(screen.shows(0, 2, "フォルダです"));
    EXPECT_EQ(screen.foreground(0, 0), COLOUR_WHITE);
    EXPECT_EQ(screen.foreground(19, 21), COLOUR_CYAN);
    EXPECT_EQ(screen.foreground(59, 21), COLOUR_YELLOW);

    app.send("x");
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    EXPECT_TRUE(app.running());
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << "the folder is left as it is";
}

} // namespace
