// The help key on each screen: a box with the screen's keys over it, and
// once a key closes it, the screen as it was, every cell, colour and the
// cursor; the closing key does nothing else.
#include <string>
#include <vector>

#include "screen_harness.h"
#include "registration_form_check.h"
#include "screen_picture.h"
#include "support/person_lines.h"

namespace {

// Two people, so the picker has a second row for the highlight to move to: the first stands on row
// 3, the second on row 4. The second has empty romaji.
const std::string PERSONS = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                            + person_line("空野", "無名", "", "", 1970, 1, 1);

const std::string CONTINUE_PROMPT = "何かキーを押したら先に進むのだぁ！☆";

// The box spans columns 19 to 62: the border is 44 columns wide, a "+" at each end and 42 dashes
// between, so the right edge stands at BOX_COLUMN + 43.
constexpr int BOX_COLUMN = 19;
constexpr int BOX_TOP_ROW = 2;
constexpr int NAME_COLUMN = 22;
constexpr int HELP_COLUMN = 34;
const std::string BOX_BORDER = "+" + std::string(42, '-') + "+";

// A key sent on the way to the screen, and what shows that it is there:
// a text at a place, or (text null) the highlight at a place.
struct step {
    // May be empty: nothing is typed then, and the step only waits for its sign to show. This is
    // how a second sign on the same screen is awaited.
    const char *keys;
    int column;
    int row;
    const char *text;
};

// One line of the box: the key's name at NAME_COLUMN, what it does at HELP_COLUMN.
struct key_entry {
    const char *name;
    const char *help;
};

const std::vector<key_entry> TITLE_KEYS = {{"↑↓", ":選ぶ"}, {"Enter", ":決める"}};
// The longest list, 12 entries: it puts the bottom border on row 19, which still fits the 22 rows
// of the smallest terminal used here.
const std::vector<key_entry> PICKER_KEYS = {
    {"Enter", ":占う"}, {"E", ":修正"},         {"Del/D", ":削除"},     {"/", ":検索"},
    {"n", ":次を検索"}, {"K", ":内訳"},         {"T", ":年表"},         {"Esc", ":戻る"},
    {"↑↓", ":選ぶ"},    {"PgUp/PgDn", ":ページ"}, {"Home/End", ":最初/最後"},
    {"A", ":相性"}};
const std::vector<key_entry> SEARCH_KEYS = {{"Enter", ":決める"}, {"Esc", ":やめる"}};
const std::vector<key_entry> TIMELINE_KEYS = {
    {"PageDown", ":次の12年"}, {"PageUp", ":前の12年"}, {"Esc", ":戻る"}};
const std::vector<key_entry> READING_KEYS = {{"ほかのキー", ":先に進む"}, {"Esc", ":タイトルに戻る"}};

const std::vector<key_entry> FORM_KEYS = {
    {"Enter", ":決める"},    {"↑", ":前の項目に戻る"},  {"Esc", ":タイトルに戻る"},
    {"←→", ":カーソルを動かす"}, {"Home/End", ":行の頭/行の末"}, {"BS/Del", ":1字消す"},
    {"Ctrl-U", ":全部消す"}};

const std::vector<step> TO_TITLE = {{"", 30, 8, nullptr}};
// The form's first reply, half typed, the cursor shown behind it.
const std::string FIRST_PROMPT = form_prompt_line(FIELD_FAMILY_KANJI);
// The step keeps only a pointer into FIRST_PROMPT, so that string has to be defined above this
// list and live as long as it does; a temporary's c_str() would dangle.
const std::vector<step> TO_FORM = {
    {"", 30, 8, nullptr}, {KEY_ENTER, 0, 2, FIRST_PROMPT.c_str()}, {"赤馬", REPLY_COLUMN, 3, "赤馬"}};
const std::vector<step> TO_PICKER = {
    {"", 30, 8, nullptr}, {KEY_DOWN, 30, 9, nullptr}, {KEY_ENTER, 15, 3, nullptr}};
// Runs while the constants of this file are being initialised, so TO_PICKER must stay defined
// above every list built with it. It works on a copy and leaves TO_PICKER as it is.
std::vector<step> after_picker(std::vector<step> more)
{
    std::vector<step> steps = TO_PICKER;
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}
// Two signs for one screen: the heading on row 1, then, with no key sent, the prompt on row 21.
// Waiting for both keeps the next step from starting on a page drawn only in part.
const std::vector<step> TO_PERSONAL_DATA =
    after_picker({{KEY_ENTER, 32, 1, "【 個人データ 】"}, {"", 23, 21, CONTINUE_PROMPT.c_str()}});
std::vector<step> after_personal_data(std::vector<step> more)
{
    std::vector<step> steps = TO_PERSONAL_DATA;
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

struct help_case {
    const char *name;
    std::vector<step> to_screen;
    const char *help_key;
    // In the order of the box's rows: entry 0 is looked for on the first row under the heading's
    // border.
    std::vector<key_entry> keys;
    // A key that would change the screen if it reached it.
    const char *closing_key;
    int columns = 80;
    int rows = 25;
    friend void PrintTo(const help_case &c, std::ostream *os) { *os << c.name; }
};

// The last two values of a case, columns and rows, may be left out and are then 80 and 25. The
// first value becomes part of the test's name, so it may hold only letters, digits and underscores
// and must not occur twice.
const help_case HELP_CASES[] = {
    {"title_f1", TO_TITLE, KEY_F1, TITLE_KEYS, KEY_DOWN},
    {"title_question_mark", TO_TITLE, "?", TITLE_KEYS, KEY_ENTER},
    {"title_f1_on_the_smallest_terminal", TO_TITLE, KEY_F1, TITLE_KEYS, KEY_DOWN, 80, 22},
    {"form_f1", TO_FORM, KEY_F1, FORM_KEYS, "x"},
    {"form_f1_as_the_linux_console_sends_it", TO_FORM, "\033[[A", FORM_KEYS, KEY_BACKSPACE},
    {"form_f1_on_a_larger_terminal", TO_FORM, KEY_F1, FORM_KEYS, KEY_ENTER, 100, 30},
    {"picker_f1", TO_PICKER, KEY_F1, PICKER_KEYS, KEY_DOWN},
    {"picker_f1_as_rxvt_sends_it", TO_PICKER, "\033[11~", PICKER_KEYS, KEY_ESCAPE},
    {"picker_question_mark_on_a_larger_terminal", TO_PICKER, "?", PICKER_KEYS, KEY_DOWN, 100, 30},
    {"picker_full_width_question_mark", TO_PICKER, "？", PICKER_KEYS, "T"},
    {"picker_search_line_f1", after_picker({{"/", 14, 20, "検索:"}}), KEY_F1, SEARCH_KEYS, "a"},
    {"timeline_f1", after_picker({{"T", 31, 1, "【 年齢数の年表 】"}}), KEY_F1, TIMELINE_KEYS,
     KEY_ESCAPE},
    {"working_f1", after_picker({{"K", 32, 1, "【 計算の内訳 】"}}), KEY_F1, READING_KEYS, KEY_ESCAPE},
    {"personal_data_f1", TO_PERSONAL_DATA, KEY_F1, READING_KEYS, KEY_ESCAPE},
    {"personal_data_question_mark", TO_PERSONAL_DATA, "?", READING_KEYS, "x"},
    {"personal_data_f1_on_the_smallest_terminal", TO_PERSONAL_DATA, KEY_F1, READING_KEYS, "x", 80, 22},
    {"character_and_talent_f1", after_personal_data({{"x", 29, 1, "【 誕生数で見る性格 】"}}), KEY_F1,
     READING_KEYS, KEY_ESCAPE},
    {"destiny_tendency_f1",
     after_personal_data({{"x", 29, 1, "【 誕生数で見る性格 】"}, {"x", 33, 1, "【 運命傾向 】"},
                          {"", 23, 21, CONTINUE_PROMPT.c_str()}}),
     KEY_F1, READING_KEYS, KEY_ESCAPE},
    {"life_cycle_f1",
     after_personal_data({{"x", 29, 1, "【 誕生数で見る性格 】"}, {"x", 33, 1, "【 運命傾向 】"},
                          {"", 23, 21, CONTINUE_PROMPT.c_str()},
                          {"x", 24, 1, "【 年齢数で見るライフサイクル 】"},
                          {"", 23, 21, CONTINUE_PROMPT.c_str()}}),
     KEY_F1, READING_KEYS, "x"},
    {"name_tendency_f1",
     after_personal_data({{"x", 29, 1, "【 誕生数で見る性格 】"}, {"x", 33, 1, "【 運命傾向 】"},
                          {"", 23, 21, CONTINUE_PROMPT.c_str()},
                          {"x", 24, 1, "【 年齢数で見るライフサイクル 】"},
                          {"", 23, 21, CONTINUE_PROMPT.c_str()}, {"x", 29, 1, "【 姓名数による傾向 】"},
                          {"", 19, 21, "何かキーを押したらタイトルに戻るのだぁ！☆"}}),
     KEY_F1, READING_KEYS, "x"},
};

class help_key : public testing::TestWithParam<help_case> {};

// Walks to the screen, takes a picture of it, opens the box and checks it row by row, then closes
// it and compares with the picture. The picture is compared whole, so a cell, colour or cursor
// left changed by the box fails the test.
TEST_P(help_key, shows_the_screens_keys_and_puts_the_screen_back)
{
    const help_case &c = GetParam();
    session_options options;
    options.person_file = to_sjis(PERSONS);
    options.columns = c.columns;
    options.rows = c.rows;
    screen_session app(options);
    ASSERT_TRUE(app.wait_for_text(24, 2, "ヌメリア"));
    const emulated_screen &screen = app.screen();
    // Each key waits for the sign of the one before it, so a key is not sent to a screen that has
    // yet to appear.
    for (const step &s : c.to_screen) {
        app.send(s.keys);
        if (s.text != nullptr)
            ASSERT_TRUE(app.wait_for_text(s.column, s.row, s.text));
        else
            ASSERT_TRUE(app.wait_until([&] { return screen.reversed(s.column, s.row); }, "the highlight"));
    }
    // The picture must be of a screen at rest: if a key were still unread, its effect would be
    // missing from the picture and the comparison at the end would fail.
    ASSERT_TRUE(app.wait_for_keys_read());
    const std::vector<std::string> before = screen_picture(screen);

    app.send(c.help_key);
    const int rows = static_cast<int>(c.keys.size());
    // Below the entries come one more row, the closing prompt and the bottom border. With the
    // title's 2 keys: top border on row 2, heading on 3, border on 4, entries on 5 and 6, prompt
    // on 8, bottom border on 9.
    const int last_row = BOX_TOP_ROW + 5 + rows;
    // The checks that follow look once and do not wait, so the box's lowest row is awaited first.
    ASSERT_TRUE(app.wait_for_text(BOX_COLUMN, last_row, BOX_BORDER));
    for (int row : {BOX_TOP_ROW, BOX_TOP_ROW + 2, last_row}) {
        EXPECT_TRUE(screen.shows(BOX_COLUMN, row, BOX_BORDER)) << row << "\n" << screen.describe();
        EXPECT_EQ(screen.foreground(BOX_COLUMN, row), COLOUR_GREEN);
    }
    EXPECT_TRUE(screen.shows(34, BOX_TOP_ROW + 1, "【 キー操作 】")) << screen.describe();
    EXPECT_EQ(screen.foreground(34, BOX_TOP_ROW + 1), COLOUR_WHITE);
    for (int entry = 0; entry < rows; ++entry) {
        // The entries start right under the second border, which is on BOX_TOP_ROW + 2.
        const int row = BOX_TOP_ROW + 3 + entry;
        SCOPED_TRACE(c.keys[entry].name);
        EXPECT_TRUE(screen.shows(BOX_COLUMN, row, "|  ")) << screen.describe();
        EXPECT_TRUE(screen.shows(NAME_COLUMN, row, c.keys[entry].name)) << screen.describe();
        EXPECT_EQ(screen.foreground(NAME_COLUMN, row), COLOUR_YELLOW);
        EXPECT_TRUE(screen.shows(HELP_COLUMN, row, c.keys[entry].help)) << screen.describe();
        EXPECT_EQ(screen.foreground(HELP_COLUMN, row), COLOUR_WHITE);
        // The frame's right edge, column 62, must keep its green beside the entry's text.
        EXPECT_EQ(screen.foreground(BOX_COLUMN + 43, row), COLOUR_GREEN);
    }
    EXPECT_TRUE(screen.shows(24, last_row - 1, "何かキーを押したら閉じるのだぁ！☆")) << screen.describe();
    EXPECT_EQ(screen.foreground(24, last_row - 1), COLOUR_CYAN);
    EXPECT_FALSE(screen.cursor_visible());

    app.send(c.closing_key);
    EXPECT_TRUE(wait_for_picture(app, before, "the screen as it was before the box"));
    // The closing key went nowhere: nothing more is drawn after it.
    ASSERT_TRUE(app.wait_for_keys_read());
    // Compared a second time because the first match may come before a key passed on to the screen
    // has had its effect; by now such a key would have been read.
    EXPECT_EQ(screen_picture(screen), before);
    EXPECT_TRUE(app.running());
}

// Names each test after its case, in place of the bare index that would otherwise end the name.
INSTANTIATE_TEST_SUITE_P(help_key_screen, help_key, testing::ValuesIn(HELP_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The reply goes on where it stood: typed on after the box, "?" typed into
// it, and Enter takes the whole of it to the next question.
TEST(help_key_screen, the_form_goes_on_with_the_reply_as_typed)
{
    screen_session app;
    const emulated_screen &screen = app.screen();
    for (const step &s : TO_FORM) {
        app.send(s.keys);
        if (s.text != nullptr)
            ASSERT_TRUE(app.wait_for_text(s.column, s.row, s.text));
        else
            ASSERT_TRUE(app.wait_until([&] { return screen.reversed(s.column, s.row); }, "the highlight"));
    }
    // Moves the cursor back over 馬, so that it stands inside the reply. Were its place lost under
    // the box, the "?" typed later would not land between the two characters.
    app.send(KEY_LEFT);
    app.send(KEY_F1);
    ASSERT_TRUE(app.wait_for_text(BOX_COLUMN, BOX_TOP_ROW, BOX_BORDER));
    app.send(KEY_ESCAPE);
    // The box must be gone before more is typed, or the "?" could be taken as a key for the box
    // and not for the reply.
    ASSERT_TRUE(app.wait_until([&] { return !screen.shows(BOX_COLUMN, BOX_TOP_ROW, BOX_BORDER); },
                               "the box closed"));
    // On the title and in the picker "?" opens the help; in the form it is a character of the
    // reply.
    app.send("?\r");
    ASSERT_TRUE(app.wait_for_text(0, 4, form_prompt_line(FIELD_FAMILY_ROMAJI)));
    EXPECT_TRUE(screen.shows(REPLY_COLUMN, 3, "赤?馬")) << screen.describe();
    EXPECT_TRUE(app.running());
}

} // namespace

namespace {

// The terminal made smaller while the box is shown: once closed, the
// screen is the one before at the new size, and the program still reads
// keys as that screen.
TEST(help_key_screen, a_resize_under_the_box_keeps_the_screen_for_the_new_size)
{
    session_options options;
    options.person_file = to_sjis(PERSONS);
    screen_session app(options);
    const emulated_screen &screen = app.screen();
    // Each step of TO_PICKER is shown by a highlight, its text being null, so there is no text to
    // wait for here.
    for (const step &s : TO_PICKER) {
        app.send(s.keys);
        ASSERT_TRUE(app.wait_until([&] { return screen.reversed(s.column, s.row); }, "the highlight"));
    }
    ASSERT_TRUE(app.wait_for_keys_read());
    // Not const, as the rows lost in the resize are taken out later: the entries from 22 up to the
    // one before the last are erased, and the last, the cursor's, is kept.
    std::vector<std::string> before = screen_picture(screen);
    app.send(KEY_F1);
    ASSERT_TRUE(app.wait_for_text(BOX_COLUMN, BOX_TOP_ROW, BOX_BORDER));
    app.resize(80, 22);
    ASSERT_TRUE(app.wait_for_text(BOX_COLUMN, BOX_TOP_ROW, BOX_BORDER));
    app.send("x");
    // The rows the smaller terminal has, and the cursor as it was.
    before.erase(before.begin() + 22, before.end() - 1);
    EXPECT_TRUE(wait_for_picture(app, before, "the picker at 80x22"));
    app.send(KEY_DOWN);
    // Both rows are checked, so that a highlight drawn on row 4 while the old one stays on row 3
    // does not pass.
    EXPECT_TRUE(app.wait_until([&] { return screen.reversed(15, 4) && !screen.reversed(15, 3); },
                               "the highlight on the second person"));
}

} // namespace
