// A person file in UTF-8, as a modern editor saves it: read converted, said
// so at start-up, and rewritten in Shift-JIS only when the user agrees; one
// with characters that Shift-JIS lacks is only read.
#include <string>

#include "menu_steps.h"
#include "picker_steps.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

const std::string BOM = "\xEF\xBB\xBF";
const std::string YAMADA = person_line("山田", "太郎", "yamada", "tarou", 1990, 1, 2);
const std::string SUZUKI = person_line("鈴木", "花子", "suzuki", "hanako", 1985, 5, 6);
// Valid UTF-8 that also reads as Shift-JIS (上偀 as 荳雁÷): the reading with
// the more common characters wins.
const std::string BOTH_WAYS = person_line("上偀", "上偀", "ue", "ue", 1970, 3, 4);
// Everyday names whose UTF-8 bytes also make Shift-JIS (菴占陸 鄒主調).
const std::string COMMON_NAMES = person_line("佐藤", "美咲", "satou", "misaki", 1991, 4, 5)
    + person_line("伊藤", "三郎", "itou", "saburou", 1950, 6, 7);
// Shift-JIS whose bytes are also UTF-8 (莉子 as 从q).
const std::string SHIFT_JIS_BOTH_WAYS = to_sjis(person_line("莉子", "莉子", "riko", "riko", 2001, 8, 9));
const std::string HALF_WIDTH = person_line("ﾃｽ", "ﾃｽ", "tesu", "tesu", 1980, 9, 10);
// 𠮷 (the 吉 with a longer lower stroke) has no CP932 code.
const std::string UNHELD = person_line("𠮷田", "一郎", "yoshida", "ichirou", 1960, 7, 8);

constexpr const char *UTF8_NOTE = "DATAFILEはUTF-8で書かれています（記録するときにシフトJISにするか尋ねます）";
constexpr const char *UNHELD_NOTE = "DATAFILEはUTF-8で、シフトJISにない文字があります（読むだけで記録できません）";
constexpr const char *CONTINUE_PROMPT = "何かキーを押したら先に進むのだぁ！";
constexpr const char *REWRITE_QUESTION = "DATAFILEはUTF-8です。ファイル全体をシフトJISで記録しますか";
constexpr const char *REWRITE_ANSWERS = "Y:シフトJISで記録  N:記録しないで戻る";

// The picker's first rows: number, family and given name.
constexpr int PICKER_FIRST_ROW = 3;
constexpr int FAMILY_COLUMN = 20;
constexpr int GIVEN_COLUMN = 37;

struct charset_case {
    const char *name;
    std::string bytes;
    const char *note;  // on the start-up screen, none for Shift-JIS
    const char *family[2];
    const char *given[2];
    friend void PrintTo(const charset_case &c, std::ostream *out) { *out << c.name; }
};

const charset_case CHARSET_CASES[] = {
    {"utf8_with_a_byte_order_mark", BOM + YAMADA + SUZUKI, UTF8_NOTE, {"山田", "鈴木"}, {"太郎", "花子"}},
    {"utf8_without_a_byte_order_mark", YAMADA + SUZUKI, UTF8_NOTE, {"山田", "鈴木"}, {"太郎", "花子"}},
    // One line that Shift-JIS cannot have been written as makes the file UTF-8.
    {"valid_both_ways_beside_utf8", BOTH_WAYS + YAMADA, UTF8_NOTE, {"上偀", "山田"}, {"上偀", "太郎"}},
    {"valid_both_ways_alone_read_as_the_likelier", BOTH_WAYS, UTF8_NOTE, {"上偀", nullptr}, {"上偀", nullptr}},
    {"utf8_common_names_valid_as_shift_jis", COMMON_NAMES, UTF8_NOTE, {"佐藤", "伊藤"}, {"美咲", "三郎"}},
    {"shift_jis_valid_as_utf8", SHIFT_JIS_BOTH_WAYS, nullptr, {"莉子", nullptr}, {"莉子", nullptr}},
    {"shift_jis", to_sjis(YAMADA), nullptr, {"山田", nullptr}, {"太郎", nullptr}},
    // Half-width kana alone that are also UTF-8 (ﾃｽ as ý): Shift-JIS.
    {"shift_jis_half_width_kana_valid_as_utf8", to_sjis(HALF_WIDTH), nullptr, {"ﾃｽ", nullptr},
     {"ﾃｽ", nullptr}},
    {"utf8_with_a_character_outside_shift_jis", UNHELD + SUZUKI, UNHELD_NOTE, {"????田", "鈴木"},
     {"一郎", "花子"}},
};

// The start-up's note on the file's character set, waited on with a key;
// the title screen after it.
testing::AssertionResult note_shown(screen_session &app, const char *note)
{
    if (auto shown = app.wait_until(
            [&] {
                return app.screen().shows(23, 21, CONTINUE_PROMPT)
                    || bool(title_screen_shown(app.screen(), 0));
            },
            "the start-up's prompt or the title screen");
        !shown)
        return shown;
    if (!app.screen().shows(23, 21, CONTINUE_PROMPT))
        return testing::AssertionFailure() << "no prompt after the start-up:\n" << app.screen().describe();
    if (!app.screen().shows(0, 1, note))
        return testing::AssertionFailure() << "no note:\n" << app.screen().describe();
    return testing::AssertionSuccess();
}

testing::AssertionResult past_start_up(screen_session &app, const char *note)
{
    if (note != nullptr) {
        if (auto shown = note_shown(app, note); !shown)
            return shown;
        app.send("x");
    }
    return wait_for_title_screen(app, 0);
}

class person_file_charsets : public testing::TestWithParam<charset_case> {};

TEST_P(person_file_charsets, names_show_as_written_and_the_start_up_says_how_it_was_read)
{
    const charset_case &file = GetParam();
    session_options options;
    options.person_file = file.bytes;
    screen_session app(options);
    // Without the note the test goes on to the names, to show them.
    if (file.note != nullptr && note_shown(app, file.note))
        app.send("x");
    else
        EXPECT_EQ(file.note, nullptr) << "no note on the character set";
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    if (file.note == nullptr) {
        EXPECT_EQ(app.raw_output().find("UTF-8"), std::string::npos);
    }
    ASSERT_TRUE(choose_reading_item(app));
    ASSERT_TRUE(picker_shown(app));
    for (int row = 0; row < 2 && file.family[row] != nullptr; ++row) {
        EXPECT_TRUE(app.screen().shows(FAMILY_COLUMN, PICKER_FIRST_ROW + row, file.family[row]))
            << app.screen().describe();
        EXPECT_TRUE(app.screen().shows(GIVEN_COLUMN, PICKER_FIRST_ROW + row, file.given[row]))
            << app.screen().describe();
    }
    EXPECT_EQ(app.read_person_file(), file.bytes);
}

INSTANTIATE_TEST_SUITE_P(utf8_person_file_screen, person_file_charsets,
                         testing::ValuesIn(CHARSET_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// From the title screen (item 0) to the rewrite question.
testing::AssertionResult save_asks_about_rewriting(screen_session &app, int from)
{
    if (auto moved = move_to_item(app, from, 2); !moved)
        return moved;
    app.send(KEY_ENTER);
    return app.wait_until([&] { return bool(question_shown(app, REWRITE_QUESTION, REWRITE_ANSWERS)); },
                          "the rewrite question");
}

TEST(utf8_person_file_screen, yes_writes_the_whole_file_in_shift_jis)
{
    session_options options;
    options.person_file = BOM + YAMADA + SUZUKI;
    screen_session app(options);
    ASSERT_TRUE(past_start_up(app, UTF8_NOTE));
    ASSERT_TRUE(save_asks_about_rewriting(app, 0));
    app.send("Y");
    ASSERT_TRUE(app.wait_until([&] { return app.read_person_file() == to_sjis(YAMADA + SUZUKI); },
                               "the file in Shift-JIS"));
    ASSERT_TRUE(wait_for_title_after_save(app, 2, app.person_file_path()));
    // Asked once: the file is the program's own now.
    ASSERT_TRUE(save_from_title(app, 2));
    EXPECT_EQ(app.read_person_file(), to_sjis(YAMADA + SUZUKI));
}

struct keep_answer {
    const char *name;
    const char *key;
};

const keep_answer KEEP_ANSWERS[] = {{"n", "N"}, {"escape", KEY_ESCAPE}, {"full_width_n", "ｎ"}};

class rewrite_declined : public testing::TestWithParam<keep_answer> {};

TEST_P(rewrite_declined, keeps_the_file_and_the_persons_unsaved)
{
    session_options options;
    options.person_file = YAMADA;
    screen_session app(options);
    ASSERT_TRUE(past_start_up(app, UTF8_NOTE));
    ASSERT_TRUE(register_from_menu(app, {"e", "g", "f", "h", "1", "2", "3"}));
    ASSERT_TRUE(save_asks_about_rewriting(app, 0));
    app.send(GetParam().key);
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    EXPECT_EQ(app.read_person_file(), YAMADA);
    ASSERT_TRUE(move_to_item(app, 2, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until([&] { return bool(question_shown(app, QUIT_QUESTION, QUIT_ANSWERS)); },
                               "the quit question"));
    EXPECT_EQ(app.read_person_file(), YAMADA);
}

INSTANTIATE_TEST_SUITE_P(utf8_person_file_screen, rewrite_declined, testing::ValuesIn(KEEP_ANSWERS),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(utf8_person_file_screen, a_file_with_characters_outside_shift_jis_is_never_saved)
{
    session_options options;
    options.person_file = UNHELD + SUZUKI;
    screen_session app(options);
    ASSERT_TRUE(past_start_up(app, UNHELD_NOTE));
    ASSERT_TRUE(register_from_menu(app, {"e", "g", "f", "h", "1", "2", "3"}));
    ASSERT_TRUE(move_to_item(app, 0, 2));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_text(19, 21, "何かキーを押したらタイトルに戻るのだぁ！"));
    EXPECT_EQ(app.screen().row_text(0), "File Open Error");
    EXPECT_EQ(app.screen().row_text(2), "シフトJISにない文字があるUTF-8のファイルです（読むだけです）");
    EXPECT_EQ(app.read_person_file(), UNHELD + SUZUKI);
    app.send("x");
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    ASSERT_TRUE(move_to_item(app, 2, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_until([&] { return bool(question_shown(app, QUIT_QUESTION, QUIT_ANSWERS)); },
                               "the quit question"));
}

} // namespace
