// Taking a recovery file never loses what was saved since: the question
// tells when the file was written, how many persons it holds and whether
// the person file changed since; a changed file is merged (M) rather than
// overwritten; a recovery file is taken by one copy only.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "menu_steps.h"
#include "picker_steps.h"
#include "registration_form_check.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

const std::string FIRST_LINE = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
const std::vector<std::string> TANAKA = {"田中", "tanaka", "角栄", "kakuei", "1918", "5", "4"};
const std::string TANAKA_LINE = to_sjis(person_line("田中", "角栄", "tanaka", "kakuei", 1918, 5, 4));
const std::vector<std::string> NAKAMURA = {"中村", "nakamura", "正", "tadashi", "1970", "1", "2"};
const std::string NAKAMURA_LINE = to_sjis(person_line("中村", "正", "nakamura", "tadashi", 1970, 1, 2));
const std::vector<std::string> YAMADA = {"山田", "yamada", "一郎", "ichirou", "1980", "5", "6"};
const std::string YAMADA_LINE = to_sjis(person_line("山田", "一郎", "yamada", "ichirou", 1980, 5, 6));

const char RECOVERY_QUESTION[] = "このデータを読み込みますか？(Y/N  ESC:N):";
constexpr int RECOVERY_QUESTION_ROW = 6;
const char CHANGED_QUESTION[] = "DATAFILEがほかのプログラムで書き換えられています";
const char CHANGED_ANSWERS[] = "Y:上書きして記録  M:両方の人をまとめて記録  N:記録しないで戻る";

// A folder the sessions share, so that one finds what another left.
struct shared_folder {
    shared_folder()
    {
        char pattern[] = "/tmp/numeria-shared-XXXXXX";
        root = mkdtemp(pattern);
    }
    ~shared_folder() { fs::remove_all(root); }
    std::string person_file() const { return root + "/numeria.DAT"; }
    // The bytes of every recovery file, sorted.
    std::vector<std::string> recovery_files() const
    {
        std::vector<std::string> found;
        for (const auto &entry : fs::directory_iterator(root))
            if (entry.path().filename().string().rfind("numeria.DAT.save", 0) == 0)
                found.push_back(*read_bytes(entry.path().string()));
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string root;
};

session_options on(const shared_folder &folder)
{
    session_options options;
    options.arguments = {"--file=" + folder.person_file()};
    return options;
}

// A copy that registers a person and is hung up.
void register_and_hang_up(const shared_folder &folder, const std::vector<std::string> &person)
{
    screen_session app(on(folder));
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, person));
    app.send_signal(SIGHUP);
    ASSERT_TRUE(app.wait_for_exit());
}

// The question on its row, or below when a long path took two rows.
testing::AssertionResult recovery_question_shown(screen_session &app)
{
    return app.wait_until(
        [&] {
            return app.screen().shows(0, RECOVERY_QUESTION_ROW, RECOVERY_QUESTION)
                || app.screen().shows(0, RECOVERY_QUESTION_ROW + 1, RECOVERY_QUESTION);
        },
        "the recovery question");
}

// The save item, the changed-file question, M, the merged table on the
// picker, then Escape: the save is written.
testing::AssertionResult save_with_merge(screen_session &app, int from,
                                         const std::vector<std::string> &families,
                                         const std::string &path)
{
    if (testing::AssertionResult moved = move_to_item(app, from, 2); !moved)
        return moved;
    app.send(KEY_ENTER);
    if (testing::AssertionResult asked = question_shown(app, CHANGED_QUESTION, CHANGED_ANSWERS); !asked)
        return asked;
    app.send("M");
    if (testing::AssertionResult listed = app.wait_until(
            [&] {
                for (std::size_t index = 0; index < families.size(); ++index)
                    if (!app.screen().shows(20, 3 + static_cast<int>(index), families[index]))
                        return false;
                return picker_is_shown(app.screen());
            },
            "the merged table on the picker");
        !listed)
        return listed;
    app.send(KEY_ESCAPE);
    return wait_for_title_after_save(app, 2, path);
}

// Issue 1: the recovery file is older than a save of the person file.
TEST(recovery_base_screen, a_recovery_file_older_than_a_save_loses_no_one)
{
    shared_folder folder;
    write_bytes(folder.person_file(), FIRST_LINE);
    register_and_hang_up(folder, TANAKA);
    {
        screen_session app(on(folder));
        ASSERT_TRUE(recovery_question_shown(app));
        EXPECT_EQ(app.screen().row_text(3), "  1995年6月1日 12:00 に書き出し  2 人");
        EXPECT_EQ(app.screen().row_text(4), "  DATAFILEはその後書き換えられていません");
        app.send(KEY_ESCAPE);  // as N
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        ASSERT_TRUE(register_from_menu(app, NAKAMURA));
        ASSERT_TRUE(save_from_title(app, 0, folder.person_file()));
    }
    ASSERT_EQ(read_bytes(folder.person_file()), FIRST_LINE + NAKAMURA_LINE);
    screen_session app(on(folder));
    ASSERT_TRUE(recovery_question_shown(app));
    EXPECT_EQ(app.screen().row_text(4), "  DATAFILEはその後書き換えられています");
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_with_merge(app, 0, {"赤馬", "田中", "中村"}, folder.person_file()));
    EXPECT_EQ(read_bytes(folder.person_file()), FIRST_LINE + NAKAMURA_LINE + TANAKA_LINE);
    EXPECT_EQ(folder.recovery_files(), std::vector<std::string>{});
}

// Issue 27: a recovery file written by a copy that had itself taken one
// must not claim the person file as its base. Five starts on one file; the
// last must say it cannot tell, ask at the save, and M keeps all three.
TEST(recovery_base_screen, a_recovery_of_a_taken_recovery_keeps_its_base_unknown)
{
    const std::vector<std::string> qaaa = {"qaaa", "a", "g", "g", "1990", "1", "2"};
    const std::vector<std::string> qxxx = {"qxxx", "a", "g", "g", "1991", "1", "2"};
    const std::vector<std::string> qbbb = {"qbbb", "a", "g", "g", "1992", "1", "2"};
    const std::string qaaa_line = person_line("qaaa", "g", "a", "g", 1990, 1, 2);
    const std::string qxxx_line = person_line("qxxx", "g", "a", "g", 1991, 1, 2);
    const std::string qbbb_line = person_line("qbbb", "g", "a", "g", 1992, 1, 2);
    shared_folder folder;
    {
        screen_session app(on(folder));
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        ASSERT_TRUE(register_from_menu(app, qaaa));
        ASSERT_TRUE(save_from_title(app, 0, folder.person_file()));
        ASSERT_TRUE(move_to_item(app, 2, 3));
        app.send(KEY_ENTER);
        ASSERT_TRUE(app.wait_for_exit());
    }
    {
        screen_session app(on(folder));
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        ASSERT_TRUE(register_from_menu(app, qxxx));
        app.send_signal(SIGTERM);
        ASSERT_TRUE(app.wait_for_exit());
    }
    {
        screen_session app(on(folder));
        ASSERT_TRUE(recovery_question_shown(app));
        app.send("N");
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        ASSERT_TRUE(register_from_menu(app, qbbb));
        ASSERT_TRUE(save_from_title(app, 0, folder.person_file()));
        ASSERT_TRUE(move_to_item(app, 2, 3));
        app.send(KEY_ENTER);
        ASSERT_TRUE(app.wait_for_exit());
    }
    ASSERT_EQ(read_bytes(folder.person_file()), qaaa_line + qbbb_line);
    {
        screen_session app(on(folder));
        ASSERT_TRUE(recovery_question_shown(app));
        EXPECT_EQ(app.screen().row_text(4), "  DATAFILEはその後書き換えられています");
        app.send("Y");
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        app.send_signal(SIGTERM);
        ASSERT_TRUE(app.wait_for_exit());
    }
    ASSERT_EQ(folder.recovery_files().size(), 1u);
    screen_session app(on(folder));
    ASSERT_TRUE(recovery_question_shown(app));
    EXPECT_EQ(app.screen().row_text(3), "  1995年6月1日 12:00 に書き出し  2 人");
    EXPECT_EQ(app.screen().row_text(4), "  DATAFILEがその後書き換えられたかはわかりません");
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_with_merge(app, 0, {"qaaa", "qxxx", "qbbb"}, folder.person_file()));
    EXPECT_EQ(read_bytes(folder.person_file()), qaaa_line + qbbb_line + qxxx_line);
    EXPECT_EQ(folder.recovery_files(), std::vector<std::string>{});
}

// Two recovery files taken at two starts: the first over an unchanged
// person file needs no merge; the second finds it changed and merges.
TEST(recovery_base_screen, two_recovery_files_taken_one_after_the_other_keep_both)
{
    shared_folder folder;
    write_bytes(folder.person_file(), FIRST_LINE);
    {
        screen_session first(on(folder));
        screen_session second(on(folder));
        ASSERT_TRUE(wait_for_title_screen(first, 0));
        ASSERT_TRUE(wait_for_title_screen(second, 0));
        ASSERT_TRUE(register_from_menu(first, TANAKA));
        ASSERT_TRUE(register_from_menu(second, YAMADA));
        first.send_signal(SIGHUP);
        ASSERT_TRUE(first.wait_for_exit());
        second.send_signal(SIGHUP);
        ASSERT_TRUE(second.wait_for_exit());
    }
    ASSERT_EQ(folder.recovery_files().size(), 2u);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        screen_session app(on(folder));
        ASSERT_TRUE(recovery_question_shown(app));
        app.send("Y");
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        if (start == 0) {
            ASSERT_TRUE(save_from_title(app, 0, folder.person_file()));
        } else {
            ASSERT_TRUE(save_with_merge(app, 0, {"赤馬"}, folder.person_file()));
        }
    }
    const std::string saved = *read_bytes(folder.person_file());
    EXPECT_NE(saved.find(TANAKA_LINE), std::string::npos) << saved;
    EXPECT_NE(saved.find(YAMADA_LINE), std::string::npos) << saved;
    EXPECT_EQ(saved.rfind(FIRST_LINE, 0), 0u);
    EXPECT_EQ(saved.size(), FIRST_LINE.size() + TANAKA_LINE.size() + YAMADA_LINE.size());
    EXPECT_EQ(folder.recovery_files(), std::vector<std::string>{});
}

// Two copies on one file: the first saves, the second answers M.
struct merge_case {
    const char *name;
    std::string start;                           // the file both load
    std::function<testing::AssertionResult(screen_session &)> first_change;
    std::function<testing::AssertionResult(screen_session &)> second_change;
    std::vector<std::string> merged_families;   // on the picker
    std::string merged;                          // the file in the end
    friend void PrintTo(const merge_case &c, std::ostream *out) { *out << c.name; }
};

// From the title (item 0): opens the picker, then keys on person `index`.
testing::AssertionResult in_picker(screen_session &app, int index, const std::string &keys)
{
    if (testing::AssertionResult chosen = choose_reading_item(app); !chosen)
        return chosen;
    if (testing::AssertionResult shown = picker_shown(app); !shown)
        return shown;
    for (int step = 0; step < index; ++step)
        app.send(KEY_DOWN);
    app.send(keys);
    return testing::AssertionSuccess();
}

testing::AssertionResult back_to_title(screen_session &app)
{
    if (testing::AssertionResult shown = picker_shown(app); !shown)
        return shown;
    app.send(KEY_ESCAPE);
    if (testing::AssertionResult shown = wait_for_title_screen(app, 1); !shown)
        return shown;
    return move_to_item(app, 1, 0);
}

std::function<testing::AssertionResult(screen_session &)> registering(std::vector<std::string> person)
{
    return [person](screen_session &app) { return register_from_menu(app, person); };
}

// names: as the question names the person.
std::function<testing::AssertionResult(screen_session &)> deleting(int index, std::string names)
{
    return [index, names](screen_session &app) {
        if (testing::AssertionResult opened = in_picker(app, index, "D"); !opened)
            return opened;
        if (testing::AssertionResult asked = app.wait_for_text(22, 20, "この人（" + names + "）を削除しますか？(Y/N):"); !asked)
            return asked;
        app.send("Y");
        return back_to_title(app);
    };
}

// The year of person `index` (whose replies were `person`) retyped: each
// reply starts with the person's value, which Ctrl-U clears.
std::function<testing::AssertionResult(screen_session &)> editing(int index,
                                                                  std::vector<std::string> person,
                                                                  std::string year)
{
    return [index, person, year](screen_session &app) {
        if (testing::AssertionResult chosen = choose_reading_item(app); !chosen)
            return chosen;
        if (testing::AssertionResult edited = edit_in_picker(app, index, person, {{FIELD_BIRTH_YEAR, year}});
            !edited)
            return edited;
        return back_to_title(app);
    };
}

const std::string TANAKA_1920 = to_sjis(person_line("田中", "角栄", "tanaka", "kakuei", 1920, 5, 4));
const std::string TANAKA_1930 = to_sjis(person_line("田中", "角栄", "tanaka", "kakuei", 1930, 5, 4));

const merge_case MERGE_CASES[] = {
    {"each_registers_another_person", FIRST_LINE, registering(NAKAMURA), registering(YAMADA),
     {"赤馬", "山田", "中村"}, FIRST_LINE + NAKAMURA_LINE + YAMADA_LINE},
    {"a_deletion_against_an_edit_keeps_the_edited_person", FIRST_LINE + TANAKA_LINE, deleting(1, "田中 角栄"),
     editing(1, TANAKA, "1920"), {"赤馬", "田中"}, FIRST_LINE + TANAKA_1920},
    {"an_edit_against_a_deletion_keeps_the_edited_person", FIRST_LINE + TANAKA_LINE,
     editing(1, TANAKA, "1920"), deleting(1, "田中 角栄"), {"赤馬", "田中"}, FIRST_LINE + TANAKA_1920},
    {"edits_that_differ_keep_both_versions", FIRST_LINE + TANAKA_LINE, editing(1, TANAKA, "1920"),
     editing(1, TANAKA, "1930"), {"赤馬", "田中", "田中"}, FIRST_LINE + TANAKA_1920 + TANAKA_1930},
    {"the_same_edit_on_both_is_kept_once", FIRST_LINE + TANAKA_LINE, editing(1, TANAKA, "1920"),
     editing(1, TANAKA, "1920"), {"赤馬", "田中"}, FIRST_LINE + TANAKA_1920},
    {"a_deletion_of_an_unchanged_person_stays_deleted", FIRST_LINE + TANAKA_LINE, deleting(1, "田中 角栄"),
     registering(YAMADA), {"赤馬", "山田"}, FIRST_LINE + YAMADA_LINE},
};

class merge_cases : public testing::TestWithParam<merge_case> {};

TEST_P(merge_cases, the_second_copy_answering_m_keeps_both_copies_changes)
{
    const merge_case &c = GetParam();
    shared_folder folder;
    write_bytes(folder.person_file(), c.start);
    screen_session first(on(folder));
    screen_session second(on(folder));
    ASSERT_TRUE(wait_for_title_screen(first, 0));
    ASSERT_TRUE(wait_for_title_screen(second, 0));
    ASSERT_TRUE(c.first_change(first));
    ASSERT_TRUE(save_from_title(first, 0, folder.person_file()));
    ASSERT_TRUE(c.second_change(second));
    ASSERT_TRUE(save_with_merge(second, 0, c.merged_families, folder.person_file()));
    EXPECT_EQ(read_bytes(folder.person_file()), c.merged);
    // Nothing is unsaved now: quitting asks nothing.
    ASSERT_TRUE(move_to_item(second, 2, 3));
    second.send(KEY_ENTER);
    ASSERT_TRUE(second.wait_for_exit());
}

INSTANTIATE_TEST_SUITE_P(recovery_base_screen, merge_cases, testing::ValuesIn(MERGE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Two copies offered one recovery file at the same time: the first to
// answer Y takes it, the other is told and goes on with the person file.
TEST(recovery_base_screen, a_recovery_file_is_taken_by_one_copy_only)
{
    shared_folder folder;
    write_bytes(folder.person_file(), FIRST_LINE);
    register_and_hang_up(folder, TANAKA);
    screen_session first(on(folder));
    screen_session second(on(folder));
    ASSERT_TRUE(recovery_question_shown(first));
    ASSERT_TRUE(recovery_question_shown(second));
    first.send("Y");
    ASSERT_TRUE(wait_for_title_screen(first, 0));
    second.send("Y");
    ASSERT_TRUE(second.wait_until(
        [&] {
            return second.screen().contents().find("このデータはほかのコピーが読み込みました")
                != std::string::npos;
        },
        "told that another copy took it"));
    second.send("x");
    ASSERT_TRUE(wait_for_title_screen(second, 0));
    ASSERT_TRUE(register_from_menu(first, NAKAMURA));
    ASSERT_TRUE(register_from_menu(second, YAMADA));
    // The second hangs up first; the first then saves: its cleanup must
    // remove only the file it took.
    second.send_signal(SIGHUP);
    ASSERT_TRUE(second.wait_for_exit());
    ASSERT_TRUE(save_from_title(first, 0, folder.person_file()));
    EXPECT_EQ(read_bytes(folder.person_file()), FIRST_LINE + TANAKA_LINE + NAKAMURA_LINE);
    std::vector<std::string> left = folder.recovery_files();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(without_recovery_header(left[0]), FIRST_LINE + YAMADA_LINE);
}

} // namespace
