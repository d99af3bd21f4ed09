// The registration form as a terminal shows it, and what it leaves in the
// person file after the save item.
#include <string>
#include <vector>

#include "screen_harness.h"
#include "registration_form_check.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

// These rows hold for a form that has not scrolled, with every reply on one row.
constexpr int FIRST_PROMPT_ROW = 2;
// The seven fields fill rows 2 to 15; row 16 stays blank before the date.
constexpr int DATE_ROW = 17;
constexpr int NAMES_ROW = 18;
constexpr int QUESTION_ROW = 20;

int prompt_row(int field)
{
    // Each field takes two rows, its prompt and its reply: field 6 has its prompt on row 14 and
    // its reply on row 15.
    return FIRST_PROMPT_ROW + 2 * field;
}

// Opens the form from the first menu item.
testing::AssertionResult open_form(screen_session &app)
{
    // The title must stand with item 0 selected before Enter is sent, or the key could reach
    // another item.
    if (testing::AssertionResult shown = wait_for_title_screen(app, 0); !shown)
        return shown;
    app.send(KEY_ENTER);
    return app.wait_for_text(0, prompt_row(0), form_prompt_line(0));
}

// Types the seven replies, checking each prompt in green with the cursor
// waiting behind its "   : " and the value the reply keeps (none in a
// fresh slot), and each echoed reply in white.
void type_replies(screen_session &app, const std::vector<std::string> &replies,
                  const std::vector<std::string> &kept = std::vector<std::string>(FORM_FIELD_COUNT))
{
    for (int field = 0; field < FORM_FIELD_COUNT; ++field) {
        int row = prompt_row(field);
        // at() throws when a caller passes fewer values than the form has fields.
        const std::string &start = kept.at(static_cast<std::size_t>(field));
        ASSERT_TRUE(app.wait_for_text(0, row, form_prompt_line(field)));
        ASSERT_TRUE(app.wait_for_text(0, row + 1, "   : " + start));
        // The cursor is awaited apart from the text, because the output may arrive in pieces and
        // the text can be there first.
        ASSERT_TRUE(app.wait_until(
            [&] { return app.screen().cursor() == screen_position{REPLY_COLUMN + width_of(start), row + 1}; },
            "the cursor behind the prompt"));
        const emulated_screen &screen = app.screen();
        EXPECT_TRUE(screen.cursor_visible());
        EXPECT_TRUE(all_in_colour(screen, 0, row, form_prompt_line(field), COLOUR_GREEN));
        EXPECT_TRUE(all_in_colour(screen, 0, row + 1, "   : ", COLOUR_GREEN));
        app.send(replies.at(static_cast<std::size_t>(field)) + KEY_ENTER);
        // A cursor below the reply's row means that Enter was taken; only then is the echoed reply
        // looked at.
        ASSERT_TRUE(app.wait_until([&] { return app.screen().cursor().row > row + 1; },
                                   "the reply read"));
        // Typed keys are added behind the kept value, so an empty reply must still show that
        // value.
        const std::string shown = start + replies.at(static_cast<std::size_t>(field));
        EXPECT_TRUE(app.screen().shows(REPLY_COLUMN, row + 1, shown));
        EXPECT_TRUE(all_in_colour(app.screen(), REPLY_COLUMN, row + 1, shown, COLOUR_WHITE));
    }
}

// Expects the whole confirmation at its fixed rows. It does not wait, so the question must already
// be on the screen.
void expect_confirmation(const emulated_screen &screen, const std::string &year,
                         const std::string &month, const std::string &day,
                         const std::string &kanji, const std::string &romaji,
                         const std::string &age)
{
    // The blank after a value belongs to the value's piece, so it is checked in yellow too.
    expect_line(screen, DATE_ROW,
                {{"あなたは ", COLOUR_WHITE}, {year + " ", COLOUR_YELLOW}, {"年 ", COLOUR_WHITE},
                 {month + " ", COLOUR_YELLOW}, {"月 ", COLOUR_WHITE}, {day + " ", COLOUR_YELLOW},
                 {"日 生まれの ", COLOUR_WHITE}});
    expect_line(screen, NAMES_ROW,
                {{"          ", COLOUR_WHITE}, {kanji + " ", COLOUR_YELLOW}, {"（", COLOUR_WHITE},
                 {romaji, COLOUR_YELLOW}, {"） さん ", COLOUR_WHITE}, {age, COLOUR_YELLOW},
                 {"歳 ですね", COLOUR_WHITE}});
    EXPECT_EQ(screen.row_text(DATE_ROW - 1), "");
    EXPECT_EQ(screen.row_text(QUESTION_ROW - 1), "");
    EXPECT_TRUE(screen.shows(0, QUESTION_ROW, QUESTION));
    EXPECT_TRUE(all_in_colour(screen, 0, QUESTION_ROW, QUESTION, COLOUR_WHITE));
    EXPECT_EQ(screen.cursor(), (screen_position{QUESTION_END_COLUMN, QUESTION_ROW}));
}

// Unlike wait_for_confirmation, this accepts the question on row 20 only, where
// expect_confirmation looks for it.
testing::AssertionResult wait_for_question(screen_session &app)
{
    return app.wait_until(
        [&] {
            return app.screen().shows(0, QUESTION_ROW, QUESTION)
                && app.screen().cursor() == screen_position{QUESTION_END_COLUMN, QUESTION_ROW};
        },
        "the confirmation question");
}

// Chooses the save item and waits until the person file is there.
testing::AssertionResult save_from_menu(screen_session &app, int selected_before)
{
    // From item 0 this sends two Downs, from item 2 none; each move is seen on the title before
    // the next key.
    for (int item = selected_before; item < 2; ++item) {
        app.send(KEY_DOWN);
        if (testing::AssertionResult moved = wait_for_title_screen(app, item + 1); !moved)
            return moved;
    }
    app.send(KEY_ENTER);
    // Only the file's presence is awaited, so the session must not have a person file before the
    // call.
    return app.wait_until([&] { return app.read_person_file().has_value(); },
                          "the person file written");
}

// In the order the form asks: each name in kanji is followed by its romaji. person_line takes both
// kanji names first, then both in romaji.
const std::vector<std::string> EXAMPLE = {"赤馬", "akauma", "太郎", "tarou", "1969", "12", "18"};

TEST(registration_screen, the_example_typed_in_kanji_is_saved_as_its_shift_jis_line)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    EXPECT_EQ(app.screen().row_text(0), "");
    EXPECT_EQ(app.screen().row_text(1), "");
    type_replies(app, EXAMPLE);
    ASSERT_TRUE(wait_for_question(app));
    // 1995 less 1969 is 26, but on June 1 the birthday in December is still to come, so the age is
    // 25.
    expect_confirmation(app.screen(), "1969", "12", "18", "赤馬 太郎", "akauma tarou", "25");

    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    // Y counts the person in memory only; the file appears with the save item.
    EXPECT_FALSE(app.read_person_file().has_value());
    ASSERT_TRUE(save_from_menu(app, 0));
    EXPECT_EQ(*app.read_person_file(), to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));
    ASSERT_TRUE(wait_for_title_screen(app, 2, TITLE_DATE_1995_06_01, saved_word(1, app.person_file_path())));
}

TEST(registration_screen, a_declined_registration_gives_the_defaults_of_the_next)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    type_replies(app, {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"});
    ASSERT_TRUE(wait_for_question(app));
    app.send("N");
    ASSERT_TRUE(wait_for_title_screen(app, 0));

    // Nobody was counted: the save item writes nothing.
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, 2));
    // Sent together without a wait: once item 0 is selected again, the Enter before the two Ups
    // has been handled, so the check for a missing file does not come too early.
    app.send(std::string(KEY_ENTER) + KEY_UP + KEY_UP);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    EXPECT_FALSE(app.read_person_file().has_value());

    // Each reply starts with the value kept; Enter keeps it.
    ASSERT_TRUE(open_form(app));
    type_replies(app, {"", "", "", "", "", "", ""}, {"仮名", "kamei", "花子", "hanako", "1991", "2", "3"});
    ASSERT_TRUE(wait_for_question(app));
    // The birthday in February has passed by June 1, so 1995 less 1991 gives 4 in full.
    expect_confirmation(app.screen(), "1991", "2", "3", "仮名 花子", "kamei hanako", "4");
    // The small letter must count as a yes as well.
    app.send("y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_from_menu(app, 0));
    EXPECT_EQ(*app.read_person_file(), to_sjis(person_line("仮名", "花子", "kamei", "hanako", 1991, 2, 3)));
}

// The question stays as it is while keys other than Y and N come: the form
// is looked at in the output up to the clear that follows the answer.
TEST(registration_screen, keys_other_than_y_and_n_leave_no_trace)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    type_replies(app, EXAMPLE);
    ASSERT_TRUE(wait_for_question(app));
    // The output's size with the question already shown: the search below starts here and so
    // passes over the clears that came before the form.
    std::size_t question_shown = app.raw_output().size();
    // Enter, two cursor keys, a kanji of several bytes, a blank and a digit: none may answer the
    // question or be echoed.
    app.send(std::string("x") + KEY_ENTER + KEY_DOWN + KEY_UP + "赤" + " 1");
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));

    const std::string &raw = app.raw_output();
    // Cursor home and erase the screen, which the program sends before it draws the title.
    std::size_t cleared = raw.find("\033[H\033[2J", question_shown);
    ASSERT_NE(cleared, std::string::npos);
    emulated_screen before(80, 25);
    // The session's own screen shows the title by now. A second emulator is fed the output up to
    // the clear, and so holds the form as it last stood.
    before.feed(std::string_view(raw).substr(0, cleared));
    EXPECT_EQ(before.row_text(QUESTION_ROW), QUESTION);
    // An echoed Enter would have moved the cursor or left text on this row.
    EXPECT_EQ(before.row_text(QUESTION_ROW + 1), "");
    EXPECT_EQ(before.cursor(), (screen_position{QUESTION_END_COLUMN, QUESTION_ROW}));
    expect_confirmation(before, "1969", "12", "18", "赤馬 太郎", "akauma tarou", "25");

    // Y after them still counts the person.
    ASSERT_TRUE(save_from_menu(app, 0));
    EXPECT_EQ(*app.read_person_file(), to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));
}

// Escape at the fourth reply: the title again with nothing counted and the
// cursor hidden; the next registration starts from the three replies given.
TEST(registration_screen, escape_leaves_the_form_keeping_the_replies_before_it)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    for (int field = 0; field < 3; ++field) {
        ASSERT_TRUE(wait_for_reply_prompt(app, field));
        app.send(EXAMPLE[field] + KEY_ENTER);
    }
    ASSERT_TRUE(wait_for_reply_prompt(app, 3));
    // The unfinished "tar" must be dropped: below, the fourth reply is expected to start empty.
    app.send(std::string("tar") + KEY_ESCAPE);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    EXPECT_FALSE(app.screen().cursor_visible());

    // Nobody to read yet.
    app.send(KEY_DOWN);
    ASSERT_TRUE(wait_for_title_screen(app, 1));
    app.send(KEY_ENTER);
    // With nobody registered, choosing the reading stays on the title with item 1 selected and
    // shows a notice.
    ASSERT_TRUE(wait_for_title_screen(app, 1, TITLE_DATE_1995_06_01, NOBODY_WORD));
    // open_form expects item 0 to be selected.
    app.send(KEY_UP);
    ASSERT_TRUE(wait_for_title_screen(app, 0));

    ASSERT_TRUE(open_form(app));
    // The first three replies are kept by Enter alone; the other four start empty and are typed in
    // full.
    type_replies(app, {"", "", "", "tarou", "1969", "12", "18"}, {"赤馬", "akauma", "太郎", "", "", "", ""});
    ASSERT_TRUE(wait_for_question(app));
    expect_confirmation(app.screen(), "1969", "12", "18", "赤馬 太郎", "akauma tarou", "25");
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_from_menu(app, 0));
    EXPECT_EQ(*app.read_person_file(), to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));
}

// As Japanese input methods type them; the second person is the first again.
TEST(registration_screen, full_width_digits_give_the_same_person_as_ascii_ones)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    type_replies(app, {"赤馬", "akauma", "太郎", "tarou", "1969", "12", "18"});
    ASSERT_TRUE(wait_for_question(app));
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(open_form(app));
    // The day also carries the character 日 behind its digits, which must not spoil the number.
    type_replies(app, {"赤馬", "akauma", "太郎", "tarou", "１９６９", "１２", "１８日"});
    ASSERT_TRUE(wait_for_question(app));
    expect_confirmation(app.screen(), "1969", "12", "18", "赤馬 太郎", "akauma tarou", "25");
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_from_menu(app, 0));
    const std::string line = to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18));
    // The same person registered twice is saved twice; equal entries are not joined.
    EXPECT_EQ(*app.read_person_file(), line + line);
}

// Mistakes mended with the cursor keys, Home, End and Delete before Enter.
TEST(registration_screen, a_reply_is_corrected_where_the_cursor_stands)
{
    screen_session app;
    ASSERT_TRUE(open_form(app));
    ASSERT_TRUE(wait_for_reply_prompt(app, 0));
    app.send("赤馬");
    ASSERT_TRUE(app.wait_for_text(REPLY_COLUMN, 3, "赤馬"));
    // Home goes to the start of the reply, not of the row, and typing there inserts instead of
    // overwriting.
    app.send(std::string(KEY_HOME) + "x");
    ASSERT_TRUE(app.wait_for_text(REPLY_COLUMN, 3, "x赤馬"));
    EXPECT_EQ(app.screen().cursor(), (screen_position{REPLY_COLUMN + 1, 3}));
    // Left puts the cursor back on the x, and Delete removes the character under it.
    app.send(KEY_LEFT);
    app.send(KEY_DELETE);
    // The whole row is compared, so that nothing may be left behind the shortened reply.
    ASSERT_TRUE(app.wait_until([&] { return app.screen().row_text(3) == "   : 赤馬"; }, "x deleted"));
    EXPECT_EQ(app.screen().cursor(), (screen_position{REPLY_COLUMN, 3}));
    app.send(KEY_ENTER);

    ASSERT_TRUE(wait_for_reply_prompt(app, 1));
    app.send("akum");
    ASSERT_TRUE(app.wait_for_text(REPLY_COLUMN, 5, "akum"));
    // Two Lefts from the end of "akum" stand before the u: the a makes "akaum", and End with
    // another a makes "akauma".
    app.send(std::string(KEY_LEFT) + KEY_LEFT + "a" + KEY_END + "a");
    ASSERT_TRUE(app.wait_until([&] { return app.screen().row_text(5) == "   : akauma"; },
                               "akauma corrected"));
    EXPECT_TRUE(all_in_colour(app.screen(), REPLY_COLUMN, 5, "akauma", COLOUR_WHITE));
    EXPECT_EQ(app.screen().cursor(), (screen_position{REPLY_COLUMN + 6, 5}));
    // Enter from the middle of the reply takes it whole.
    app.send(std::string(KEY_HOME) + KEY_RIGHT + KEY_ENTER);
    ASSERT_TRUE(wait_for_reply_prompt(app, 2));
    // Enter after the first letter must not cut off what stands behind the cursor.
    EXPECT_EQ(app.screen().row_text(5), "   : akauma");

    // One Backspace must take the whole of 朗, which is three bytes in UTF-8.
    app.send(std::string("太朗") + KEY_BACKSPACE + "郎" + KEY_ENTER);
    ASSERT_TRUE(wait_for_reply_prompt(app, 3));
    // Four replies are sent at once without waiting for their prompts: keys that arrive early must
    // be kept for the fields that follow.
    app.send(std::string("tarou") + KEY_ENTER + "1969" + KEY_ENTER + "12" + KEY_ENTER + "18" + KEY_ENTER);
    ASSERT_TRUE(wait_for_question(app));
    expect_confirmation(app.screen(), "1969", "12", "18", "赤馬 太郎", "akauma tarou", "25");
    app.send("Y");
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(save_from_menu(app, 0));
    EXPECT_EQ(*app.read_person_file(), to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)));
}

} // namespace
