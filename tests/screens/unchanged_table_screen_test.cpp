// Unsaved means changed: an edit or a deletion undone leaves nothing to
// save; a save that cannot be made, and a recovery file that cannot be read,
// say why and the program goes on with the persons it holds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "menu_steps.h"
#include "picker_steps.h"
#include "registration_form_check.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

const std::string FIRST_LINE = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
const std::string SECOND_LINE = to_sjis(person_line("仮名", "花子", "kamei", "hanako", 1991, 2, 3));
const std::vector<std::string> SECOND = {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"};
constexpr int LIST_COLUMN = 15;
constexpr int LIST_FIRST_ROW = 3;

testing::AssertionResult wait_for_picker_row(screen_session &app, int row, const std::string &text)
{
    return app.wait_until(
        [&] {
            return app.screen().shows(LIST_COLUMN, LIST_FIRST_ROW + row, text)
                && picker_is_shown(app.screen());
        },
        "the picker with row " + std::to_string(row) + " " + text);
}

// Quitting from the title with item `from` highlighted must end the
// program at once: nothing is unsaved.
void expect_quit_asks_nothing(screen_session &app, int from)
{
    ASSERT_TRUE(move_to_item(app, from, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_exit()) << "the quit question was asked";
    EXPECT_EQ(app.exit_status(), 0);
}

TEST(unchanged_table_screen, an_edit_that_changes_nothing_leaves_nothing_unsaved)
{
    session_options options;
    options.person_file = FIRST_LINE + SECOND_LINE;
    screen_session app(options);
    ASSERT_TRUE(choose_reading_item(app));
    ASSERT_TRUE(wait_for_picker_row(app, 1, "   2 仮名"));
    ASSERT_TRUE(edit_in_picker(app, 0, {"赤馬", "akauma", "太郎", "tarou", "1969", "12", "18"}, {}));
    ASSERT_TRUE(wait_for_picker_row(app, 0, "   1 赤馬"));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    expect_quit_asks_nothing(app, 1);
    EXPECT_EQ(app.read_person_file(), FIRST_LINE + SECOND_LINE);
}

TEST(unchanged_table_screen, a_deletion_undone_by_registering_again_leaves_nothing_unsaved)
{
    session_options options;
    options.person_file = FIRST_LINE + SECOND_LINE;
    screen_session app(options);
    ASSERT_TRUE(choose_reading_item(app));
    ASSERT_TRUE(wait_for_picker_row(app, 1, "   2 仮名"));
    app.send(KEY_END);
    app.send("D");
    ASSERT_TRUE(app.wait_for_text(22, 20, "この人（仮名 花子）を削除しますか？(Y/N):"));
    app.send("Y");
    ASSERT_TRUE(app.wait_until([&] { return !app.screen().shows(LIST_COLUMN, LIST_FIRST_ROW + 1, "   2"); },
                               "the second person gone"));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    ASSERT_TRUE(move_to_item(app, 1, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    expect_quit_asks_nothing(app, 0);
}

// No home folder of a usable length: there is no person file to save to.
// The save says so, and the program goes on reading keys with the persons
// still unsaved.
TEST(unchanged_table_screen, a_save_without_a_usable_path_says_why_and_goes_on)
{
    session_options options;
    options.environment = {"HOME=/" + std::string(4070, 'h'), "XDG_DATA_HOME", "NUMERIA_FILE"};
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    ASSERT_TRUE(move_to_item(app, 0, 2));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_text(19, 21, "何かキーを押したらタイトルに戻るのだぁ！"));
    EXPECT_EQ(app.screen().row_text(0), "File Open Error");
    EXPECT_EQ(app.screen().row_text(2), "DATAFILEの場所を決められません（HOMEがないか長すぎます）");
    app.send("x");
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    ASSERT_TRUE(move_to_item(app, 2, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(question_shown(app, QUIT_QUESTION, QUIT_ANSWERS));
    EXPECT_TRUE(app.running());
}

// A recovery file past the size bound cannot be read, even by root: Y
// shows why on the question's line, then the program goes on with the
// person file, and the recovery file stays.
TEST(unchanged_table_screen, an_unreadable_recovery_file_answered_y_says_why_and_goes_on)
{
    session_options options;
    options.person_file = FIRST_LINE;
    std::string recovery;
    options.before_start = [&](const std::string &directory) {
        recovery = directory + "/numeria.DAT.save";
        int descriptor = open(recovery.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(ftruncate(descriptor, 17 * 1024 * 1024), 0);
        close(descriptor);
    };
    screen_session app(options);
    ASSERT_TRUE(app.wait_until(
        [&] { return app.screen().contents().find("このデータを読み込みますか？") != std::string::npos; },
        "the recovery question"));
    app.send("Y");
    ASSERT_TRUE(app.wait_until(
        [&] {
            return app.screen().contents().find("読めません（16 MiB より大きいファイルです）")
                != std::string::npos;
        },
        "the reason"));
    EXPECT_TRUE(app.running());
    app.send("x");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    EXPECT_EQ(access(recovery.c_str(), F_OK), 0);
    // The table is the person file's: nothing unsaved.
    expect_quit_asks_nothing(app, 0);
}

} // namespace
