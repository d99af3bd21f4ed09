// The save item as a terminal shows it: a good save, and one that fails.
#include <unistd.h>

#include <string>

#include "screen_harness.h"
#include "title_screen_check.h"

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
    const std::string lines =
        to_sjis("赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\r\n仮名_ 花子_ kamei_ hanako_ -5 2 3\r\n");
    session_options options;
    // Lines ending in LF alone are read too, and written back with CR LF; a
    // blank line holds nobody and is not written back as a person.
    options.person_file = to_sjis("赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\n\n仮名_ 花子_ kamei_ hanako_ -5 2 3");
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(choose_save_item(app));
    ASSERT_TRUE(app.wait_until([&] { return app.read_person_file() == lines; },
                               "the person file rewritten"));
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(2, app.person_file_path())));
}

// The person file turns into a link to a folder that does not exist: the
// save cannot create its file there.
TEST(person_file_screen, a_failed_save_shows_the_reason_and_returns_to_the_menu)
{
    session_options options;
    options.person_file = to_sjis("赤馬_ 太郎_ akauma_ tarou_ 1969 12 18\r\n");
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    const std::string path = app.person_file_path();
    const std::string target = app.directory() + "/missing/persons.DAT";
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);

    ASSERT_TRUE(choose_save_item(app));
    // The file is not the one loaded any more: the save asks first.
    ASSERT_TRUE(app.wait_for_text(15, 14, "DATAFILEが他のプログラムで書き換えられています"));
    app.send("Y");
    ASSERT_TRUE(app.wait_for_text(19, 21, PROMPT));
    const emulated_screen &screen = app.screen();
    EXPECT_EQ(screen.row_text(0), "File Open Error");
    EXPECT_TRUE(screen.shows(0, 1, path));
    EXPECT_TRUE(screen.shows(0, 2, "ファイルまたはディレクトリがありません"));
    EXPECT_EQ(screen.foreground(0, 0), COLOUR_WHITE);
    EXPECT_EQ(screen.foreground(19, 21), COLOUR_CYAN);
    EXPECT_EQ(screen.foreground(59, 21), COLOUR_YELLOW);

    app.send("x");
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    EXPECT_TRUE(app.running());
    char link[4096] = {};
    ASSERT_GT(readlink(path.c_str(), link, sizeof link - 1), 0);
    EXPECT_EQ(std::string(link), target);
    EXPECT_NE(access((app.directory() + "/missing").c_str(), F_OK), 0);
}

} // namespace
