// Persons typed in are never lost without a word: quitting asks, a hang-up or
// a break leaves a recovery file, a second copy's save is not overwritten
// unasked, and lines past the hundredth stay in the file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
// In the order in which the form asks: each name is followed by its romaji, while person_line
// takes both names first and then both romaji.
const std::vector<std::string> SECOND = {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"};
const std::string SECOND_LINE = to_sjis(person_line("仮名", "花子", "kamei", "hanako", 1991, 2, 3));
const std::vector<std::string> THIRD = {"山田", "yamada", "一郎", "ichirou", "1980", "5", "6"};
const std::string THIRD_LINE = to_sjis(person_line("山田", "一郎", "yamada", "ichirou", 1980, 5, 6));

const char CHANGED_QUESTION[] = "DATAFILEがほかのプログラムで書き換えられています";
const char CHANGED_ANSWERS[] = "Y:上書きして記録  M:両方の人をまとめて記録  N:記録しないで戻る";

std::string recovery_path(const screen_session &app)
{
    return app.person_file_path() + ".save";
}

struct quit_case {
    const char *name;
    const char *answer;
    bool quits;
    bool saved;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const quit_case &c, std::ostream *os) { *os << c.name; }
};

const quit_case QUIT_CASES[] = {
    {"y_saves_and_quits", "Y", true, true},
    {"lower_y_saves_and_quits", "y", true, true},
    {"n_quits_without_saving", "N", true, false},
    {"escape_stays_in_the_menu", KEY_ESCAPE, false, false},
    {"full_width_y_saves_and_quits", "Ｙ", true, true},
    {"full_width_lower_n_quits_without_saving", "ｎ", true, false},
};

class quit_with_changes : public testing::TestWithParam<quit_case> {};

TEST_P(quit_with_changes, asks_and_does_what_the_answer_says)
{
    session_options options;
    options.person_file = FIRST_LINE;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    ASSERT_TRUE(move_to_item(app, 0, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(question_shown(app, QUIT_QUESTION, QUIT_ANSWERS));
    // Keys that answer nothing leave the question standing.
    app.send(std::string("x") + KEY_ENTER + KEY_DOWN);
    // Sent without a wait after the stray keys: had one of them answered the question, this key
    // would reach another screen and the checks below would fail.
    app.send(GetParam().answer);
    if (GetParam().quits) {
        ASSERT_TRUE(app.wait_for_exit());
        EXPECT_EQ(app.exit_status(), 0);
        EXPECT_FALSE(app.screen().alternate_screen());
    } else {
        // Item 3 is still highlighted, so the cursor-down sent above did not reach the menu
        // either.
        ASSERT_TRUE(wait_for_title_screen(app, 3));
        EXPECT_TRUE(app.running());
    }
    // A case that does not save expects the bytes the session started with, whether the program
    // has ended or is still running.
    EXPECT_EQ(app.read_person_file(), GetParam().saved ? FIRST_LINE + SECOND_LINE : FIRST_LINE);
    // access gives 0 for an existing file, so this asks that no answer leaves a recovery file
    // behind.
    EXPECT_NE(access(recovery_path(app).c_str(), F_OK), 0);
}

// The names from the table become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(unsaved_persons_screen, quit_with_changes, testing::ValuesIn(QUIT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// After a save nothing is unsaved: quitting asks nothing.
TEST(unsaved_persons_screen, after_a_save_quit_asks_nothing)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    ASSERT_TRUE(move_to_item(app, 0, 2));
    app.send(KEY_ENTER);
    // The session starts without a person file, so the new person's line is all it holds after the
    // save. Waiting for the bytes first tells a save that failed from a word that is missing on
    // the screen.
    ASSERT_TRUE(app.wait_until([&] { return app.read_person_file() == SECOND_LINE; },
                               "the person file written"));
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(1, app.person_file_path())));
    ASSERT_TRUE(move_to_item(app, 2, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 0);
}

// The quit question names every kind of change not saved.
struct unsaved_kind_case {
    const char *name;
    // Made from the menu before the picker is opened; the other two changes follow inside the
    // picker, in the order of the fields.
    bool registration;
    bool correction;  // the first person's year retyped in the picker
    bool deletion;    // then the first person deleted
    const char *question;
    friend void PrintTo(const unsaved_kind_case &c, std::ostream *os) { *os << c.name; }
};

const unsaved_kind_case UNSAVED_KINDS[] = {
    {"a_correction", false, true, false, "修正したデータがまだ記録されていません"},
    {"a_deletion", false, false, true, "削除したデータがまだ記録されていません"},
    {"a_correction_and_a_deletion", false, true, true, "修正・削除したデータがまだ記録されていません"},
    {"a_registration_and_a_deletion", true, false, true, "登録・削除したデータがまだ記録されていません"},
};

class unsaved_kind : public testing::TestWithParam<unsaved_kind_case> {};

TEST_P(unsaved_kind, is_named_by_the_quit_question)
{
    const unsaved_kind_case &c = GetParam();
    session_options options;
    options.person_file = FIRST_LINE + FIRST_LINE;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    if (c.registration) {
        ASSERT_TRUE(register_from_menu(app, SECOND));
    }
    ASSERT_TRUE(move_to_item(app, 0, 1));
    app.send(KEY_ENTER);
    ASSERT_TRUE(picker_shown(app));
    if (c.correction) {
        ASSERT_TRUE(edit_in_picker(app, 0, {"赤馬", "akauma", "太郎", "tarou", "1969", "12", "18"},
                                   {{FIELD_BIRTH_YEAR, "1960"}}));
    }
    if (c.deletion) {
        app.send("D");
        ASSERT_TRUE(app.wait_for_text(22, 20, "この人（赤馬 太郎）を削除しますか？(Y/N):"));
        app.send("Y");
        ASSERT_TRUE(picker_shown(app));
    }
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    ASSERT_TRUE(move_to_item(app, 1, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(question_shown(app, c.question, QUIT_ANSWERS));
}

INSTANTIATE_TEST_SUITE_P(unsaved_persons_screen, unsaved_kind, testing::ValuesIn(UNSAVED_KINDS),
                         [](const auto &info) { return std::string(info.param.name); });

// A save that fails on the way out shows its reason and stays in the menu:
// the person file, missing at the start, becomes a folder.
TEST(unsaved_persons_screen, a_failed_save_on_quitting_returns_to_the_menu)
{
    screen_session app;
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    // The folder of the person file may not exist yet in a session without one, and mkdir makes
    // just the last part of a path.
    std::filesystem::create_directories(
        std::filesystem::path(app.person_file_path()).parent_path());
    // A folder can be neither opened for writing nor replaced by a plain file, whatever the user's
    // rights, so the save fails even when the tests run as root.
    ASSERT_EQ(mkdir(app.person_file_path().c_str(), 0700), 0);
    ASSERT_TRUE(move_to_item(app, 0, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(question_shown(app, QUIT_QUESTION, QUIT_ANSWERS));
    app.send("Y");
    // Something stands at the name now: the save asks first.
    ASSERT_TRUE(question_shown(app, CHANGED_QUESTION, CHANGED_ANSWERS));
    // The second Y answers another question than the first: that one chose to save before
    // quitting, this one to write over what stands at the name.
    app.send("Y");
    ASSERT_TRUE(app.wait_for_text(19, 21, "何かキーを押したらタイトルに戻るのだぁ！"));
    EXPECT_EQ(app.screen().row_text(0), "File Open Error");
    app.send("x");
    // The failed save has also called off the quitting: the title is back on the quit item, with
    // the person still in the table.
    ASSERT_TRUE(wait_for_title_screen(app, 3));
    EXPECT_TRUE(app.running());
}

struct signal_case {
    const char *name;
    int signal_number;  // 0: Ctrl-C typed
    // The shell's convention of 128 plus the signal's number; Ctrl-C stands for SIGINT, which is
    // 2, hence 130.
    int status;
    friend void PrintTo(const signal_case &c, std::ostream *os) { *os << c.name; }
};

const signal_case SIGNAL_CASES[] = {
    {"sighup", SIGHUP, 128 + SIGHUP},
    {"sigterm", SIGTERM, 128 + SIGTERM},
    {"ctrl_c", 0, 130},
};

void send_ending(screen_session &app, const signal_case &c)
{
    // Ctrl-C goes through the terminal as a typed key, the way a user sends it, and the other
    // endings go to the program as signals.
    if (c.signal_number == 0)
        app.send(KEY_CTRL_C);
    else
        app.send_signal(c.signal_number);
}

class signal_with_changes : public testing::TestWithParam<signal_case> {};

// The recovery file holds the whole table; the next start offers it, and Y
// followed by the save item puts it in the person file and removes it.
TEST_P(signal_with_changes, leaves_a_recovery_file_that_the_next_start_offers)
{
    session_options options;
    options.person_file = FIRST_LINE;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    send_ending(app, GetParam());
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), GetParam().status);
    EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));
    EXPECT_FALSE(app.screen().alternate_screen());
    EXPECT_EQ(app.read_person_file(), FIRST_LINE);
    const std::optional<std::string> recovered = read_bytes(recovery_path(app));
    ASSERT_EQ(without_recovery_header(*recovered), FIRST_LINE + SECOND_LINE);
    EXPECT_EQ(app.standard_error(), "Saved the unsaved data: " + recovery_path(app) + "\n");

    // The same person file, moved (its identity kept), is the recovery
    // file's base: the save then writes it unasked.
    session_options again;
    again.before_start = [&](const std::string &directory) {
        ASSERT_EQ(rename(app.person_file_path().c_str(), (directory + "/numeria.DAT").c_str()), 0);
        write_bytes(directory + "/numeria.DAT.save", *recovered);
    };
    screen_session next(again);
    const std::string shown_path = next.person_file_path() + ".save";
    ASSERT_TRUE(next.wait_for_text(0, 6, "このデータを読み込みますか？(Y/N  ESC:N):"));
    EXPECT_EQ(next.screen().row_text(2), "記録していないデータ(" + shown_path + ")が残っています");
    EXPECT_EQ(next.screen().foreground(21, 2), COLOUR_YELLOW);
    next.send("Y");
    ASSERT_TRUE(wait_for_title_screen(next, 0));
    // Taken from the recovery file, the table counts as unsaved.
    ASSERT_TRUE(move_to_item(next, 0, 3));
    next.send(KEY_ENTER);
    ASSERT_TRUE(question_shown(next, QUIT_QUESTION, QUIT_ANSWERS));
    next.send(KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(next, 3));
    ASSERT_TRUE(move_to_item(next, 3, 2));
    next.send(KEY_ENTER);
    ASSERT_TRUE(next.wait_until(
        [&] {
            return next.read_person_file() == without_recovery_header(*recovered)
                && access(shown_path.c_str(), F_OK) != 0;
        },
        "the recovered table saved and its recovery file removed"));
    ASSERT_TRUE(wait_for_title_screen(next, 2, TITLE_DATE_1995_06_01, saved_word(2, next.person_file_path())));
}

INSTANTIATE_TEST_SUITE_P(unsaved_persons_screen, signal_with_changes,
                         testing::ValuesIn(SIGNAL_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// A closed window sends SIGHUP twice (from the shell, then the kernel), and
// a termination may follow a hang-up: the news told again must not cut the
// recovery file short.
TEST(unsaved_persons_screen, a_hang_up_told_again_still_keeps_unsaved_persons)
{
    const int again[] = {SIGHUP, SIGTERM};
    for (int second : again) {
        SCOPED_TRACE(second);
        session_options options;
        options.person_file = FIRST_LINE;
        screen_session app(options);
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        ASSERT_TRUE(register_from_menu(app, SECOND));
        app.send_signal(SIGHUP);
        // Sent at once, without waiting for the first signal's effect, so that it can arrive while
        // the recovery file is being written.
        app.send_signal(second);
        ASSERT_TRUE(app.wait_for_exit());
        // The first signal decides the exit status, even when SIGTERM comes second.
        EXPECT_EQ(app.exit_status(), 128 + SIGHUP);
        EXPECT_EQ(recovery_persons(recovery_path(app)), FIRST_LINE + SECOND_LINE);
        EXPECT_EQ(app.read_person_file(), FIRST_LINE);
    }
}

TEST(unsaved_persons_screen, a_signal_without_changes_writes_nothing)
{
    // Each ending gets a session of its own, as the program is gone after one of them.
    // SCOPED_TRACE names the case in a failure, which the line number alone would not tell.
    for (const signal_case &c : SIGNAL_CASES) {
        SCOPED_TRACE(c.name);
        session_options options;
        options.person_file = FIRST_LINE;
        screen_session app(options);
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        send_ending(app, c);
        ASSERT_TRUE(app.wait_for_exit());
        EXPECT_EQ(app.exit_status(), c.status);
        EXPECT_NE(access(recovery_path(app).c_str(), F_OK), 0);
        // The message about saved data belongs to a recovery file that was written; without one,
        // standard error stays empty.
        EXPECT_EQ(app.standard_error(), "");
        EXPECT_EQ(app.read_person_file(), FIRST_LINE);
    }
}

// N keeps the recovery file for the next start and loads the person file.
TEST(unsaved_persons_screen, declining_the_recovery_file_keeps_it)
{
    session_options options;
    options.person_file = FIRST_LINE;
    options.before_start = [](const std::string &directory) {
        // This file is a bare person line without a header, and the program is expected to offer
        // it all the same.
        write_bytes(directory + "/numeria.DAT.save", SECOND_LINE);
    };
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_text(0, 6, "このデータを読み込みますか？(Y/N  ESC:N):"));
    // The x and the Enter must not count as an answer. If either were taken as Y, the table would
    // count as unsaved and the quit below would stop at a question.
    app.send(std::string("x") + KEY_ENTER + "N");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    // Nothing is unsaved: quitting asks nothing.
    ASSERT_TRUE(move_to_item(app, 0, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 0);
    // The whole file is compared, so a recovery file that had been rewritten in another form would
    // fail as well.
    EXPECT_EQ(read_bytes(recovery_path(app)), SECOND_LINE);
    EXPECT_EQ(app.read_person_file(), FIRST_LINE);
}

// The offer of a recovery file takes Ｙ typed full width as Y: the
// persons are taken, unsaved, and the quit question then saves them on ｙ.
// The recovery file here says nothing of the table it was made from, so
// the save asks about the file, and Ｍ merges.
TEST(unsaved_persons_screen, a_full_width_answer_takes_the_recovery_file)
{
    session_options options;
    options.person_file = FIRST_LINE;
    options.before_start = [](const std::string &directory) {
        write_bytes(directory + "/numeria.DAT.save", FIRST_LINE + SECOND_LINE);
    };
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_text(0, 6, "このデータを読み込みますか？(Y/N  ESC:N):"));
    app.send("Ｙ");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(move_to_item(app, 0, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(question_shown(app, QUIT_QUESTION, QUIT_ANSWERS));
    app.send("ｙ");
    ASSERT_TRUE(question_shown(app, CHANGED_QUESTION, CHANGED_ANSWERS));
    app.send("Ｍ");
    // The merged table is shown in the picker, and saved once it closes.
    ASSERT_TRUE(picker_shown(app));
    EXPECT_TRUE(app.screen().shows(20, 4, "仮名"));
    app.send(KEY_ESCAPE);
    ASSERT_TRUE(app.wait_until([&] { return app.read_person_file() == FIRST_LINE + SECOND_LINE; },
                               "the merged table saved"));
    EXPECT_NE(access(recovery_path(app).c_str(), F_OK), 0);
}

struct second_copy_case {
    const char *name;
    const char *answer;
    bool overwritten;
    friend void PrintTo(const second_copy_case &c, std::ostream *os) { *os << c.name; }
};

const second_copy_case SECOND_COPY_CASES[] = {
    {"y_overwrites", "Y", true},
    {"n_keeps_the_other_copys_file", "N", false},
    {"escape_keeps_the_other_copys_file", KEY_ESCAPE, false},
    {"full_width_lower_y_overwrites", "ｙ", true},
    {"full_width_n_keeps_the_other_copys_file", "Ｎ", false},
};

class second_copy : public testing::TestWithParam<second_copy_case> {};

// Two copies on one person file (the second is given the first's), each
// registering a person and saving.
TEST_P(second_copy, save_over_a_changed_file_asks_first)
{
    session_options first_options;
    first_options.person_file = FIRST_LINE;
    screen_session first(first_options);
    ASSERT_TRUE(wait_for_title_screen(first, 0));
    session_options second_options;
    const std::string shared = first.person_file_path();
    // Each session has a person file of its own by default, so the second is pointed at the first
    // one's with an argument.
    second_options.arguments = {"--file", shared};
    screen_session second(second_options);
    // The second copy must have read the file before the first one saves. Started later, it would
    // know the new contents and have nothing to ask about.
    ASSERT_TRUE(wait_for_title_screen(second, 0));

    ASSERT_TRUE(register_from_menu(first, SECOND));
    ASSERT_TRUE(move_to_item(first, 0, 2));
    first.send(KEY_ENTER);
    ASSERT_TRUE(first.wait_until([&] { return first.read_person_file() == FIRST_LINE + SECOND_LINE; },
                                 "the first copy's save"));
    ASSERT_TRUE(wait_for_title_screen(first, 2, TITLE_DATE_1995_06_01, saved_word(2, first.person_file_path())));

    ASSERT_TRUE(register_from_menu(second, THIRD));
    ASSERT_TRUE(move_to_item(second, 0, 2));
    second.send(KEY_ENTER);
    ASSERT_TRUE(question_shown(second, CHANGED_QUESTION, CHANGED_ANSWERS));
    // While the question stands nothing has been written yet.
    EXPECT_EQ(first.read_person_file(), FIRST_LINE + SECOND_LINE);
    second.send(GetParam().answer);
    // The word under the frame tells the outcome: the count of the second copy's table after a
    // save, and no word when the save was declined.
    ASSERT_TRUE(wait_for_title_screen(
        second, 2, TITLE_DATE_1995_06_01, GetParam().overwritten ? saved_word(2, shared) : ""));
    // Overwriting puts the second copy's table in place of the file and does not merge the two, so
    // the first copy's new person is missing from the result.
    EXPECT_EQ(first.read_person_file(),
              GetParam().overwritten ? FIRST_LINE + THIRD_LINE : FIRST_LINE + SECOND_LINE);

    // The first copy now finds the file changed in its turn, unless it
    // still is as it left it.
    first.send(KEY_ENTER);
    // The save item was still highlighted from the first copy's earlier save, so Enter alone
    // starts another. Only the case that answered Y has changed the file since then.
    if (GetParam().overwritten) {
        ASSERT_TRUE(question_shown(first, CHANGED_QUESTION, CHANGED_ANSWERS));
        first.send("N");
    }
    // Unchanged, the first copy's table is saved again as it stands.
    ASSERT_TRUE(wait_for_title_screen(
        first, 2, TITLE_DATE_1995_06_01, GetParam().overwritten ? "" : saved_word(2, first.person_file_path())));
    // Both ways lead to the same bytes as before: N leaves the second copy's file alone, and
    // saving an unchanged table writes what is there already.
    EXPECT_EQ(first.read_person_file(),
              GetParam().overwritten ? FIRST_LINE + THIRD_LINE : FIRST_LINE + SECOND_LINE);
}

INSTANTIATE_TEST_SUITE_P(unsaved_persons_screen, second_copy, testing::ValuesIn(SECOND_COPY_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(unsaved_persons_screen, a_file_of_120_lines_is_saved_back_byte_for_byte)
{
    std::string lines;
    // Numbered surnames and years from 1900 to 2019 make every line different, so a lost, doubled
    // or moved line shows in the comparison at the end.
    for (int index = 0; index < 120; ++index)
        lines += to_sjis(person_line("姓" + std::to_string(index), "名", "sei", "mei", 1900 + index, 1, 2));
    session_options options;
    options.person_file = lines;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    struct stat before {};
    ASSERT_EQ(stat(app.person_file_path().c_str(), &before), 0);
    ASSERT_TRUE(move_to_item(app, 0, 2));
    app.send(KEY_ENTER);
    // A save replaces the file: a new one stands there once it is done.
    ASSERT_TRUE(app.wait_until(
        [&] {
            struct stat now {};
            // The bytes are the same before and after this save, so they cannot show that it has
            // happened; a new inode number can.
            return stat(app.person_file_path().c_str(), &now) == 0 && now.st_ino != before.st_ino;
        },
        "the person file replaced"));
    // The word counts the persons in the table, which holds 100 of the 120, while the comparison
    // below asks for all 120 lines in the file.
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(100, app.person_file_path())));
    EXPECT_EQ(app.read_person_file(), lines);
}

// Keys piped in register a person, then the input ends: no key can save it
// any more, so it must go to the recovery file as on a hang-up.
TEST(unsaved_persons_screen, the_end_of_the_input_keeps_unsaved_persons)
{
    session_options options;
    options.person_file = FIRST_LINE;
    // With standard input not a terminal, closing it gives the program a real end of input after
    // the keys sent so far.
    options.stdin_is_terminal = false;
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, SECOND));
    app.close_input();
    ASSERT_TRUE(app.wait_for_exit());
    // The end of the input is an ordinary ending with status 0, unlike the hang-up, although the
    // recovery file and the message are the same.
    EXPECT_EQ(app.exit_status(), 0);
    EXPECT_EQ(app.read_person_file(), FIRST_LINE);
    EXPECT_EQ(recovery_persons(recovery_path(app)), FIRST_LINE + SECOND_LINE);
    EXPECT_EQ(app.standard_error(), "Saved the unsaved data: " + recovery_path(app) + "\n");
}

// The recovery files beside a person file: name and bytes.
std::vector<std::string> recovery_files(const std::string &person_file)
{
    // The result holds the persons of each file, without the file names, so a caller compares
    // contents and does not depend on how further recovery files are named.
    std::vector<std::string> found;
    std::filesystem::path path(person_file);
    // rfind with position 0 matches at the start of the name only: "numeria.DAT.save" counts, and
    // so does any name that continues it, but not the person file itself.
    for (const auto &entry : std::filesystem::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().rfind(path.filename().string() + ".save", 0) == 0)
            found.push_back(*recovery_persons(entry.path().string()));
    // A directory is listed in no particular order, so the result is sorted, and the expected list
    // has to be sorted in the same way.
    std::sort(found.begin(), found.end());
    return found;
}

// Two copies on one person file both hang up with unsaved persons: the
// second's recovery file must not take the place of the first's.
TEST(unsaved_persons_screen, a_second_hang_up_keeps_the_first_recovery_file)
{
    session_options first_options;
    first_options.person_file = FIRST_LINE;
    screen_session first(first_options);
    ASSERT_TRUE(wait_for_title_screen(first, 0));
    session_options second_options;
    // Here the path is joined to the option with an equals sign; the test of two saving copies
    // passes it as a separate argument.
    second_options.arguments = {"--file=" + first.person_file_path()};
    screen_session second(second_options);
    ASSERT_TRUE(wait_for_title_screen(second, 0));
    ASSERT_TRUE(register_from_menu(first, SECOND));
    ASSERT_TRUE(register_from_menu(second, THIRD));
    first.send_signal(SIGHUP);
    // The first copy must have ended, with its recovery file complete, before the second is told
    // to hang up; otherwise the second might find the name still free.
    ASSERT_TRUE(first.wait_for_exit());
    second.send_signal(SIGHUP);
    ASSERT_TRUE(second.wait_for_exit());
    std::vector<std::string> expected = {FIRST_LINE + SECOND_LINE, FIRST_LINE + THIRD_LINE};
    std::sort(expected.begin(), expected.end());
    // Comparing whole vectors also checks the number of files: a recovery file that was replaced
    // or merged, or one too many, would fail.
    EXPECT_EQ(recovery_files(first.person_file_path()), expected);
}

} // namespace
