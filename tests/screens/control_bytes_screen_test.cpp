// Names are data: a control byte in one, a console sequence above all, is
// shown as "?" and never obeyed, on every screen that prints the name.
#include <string>

#include "registration_form_check.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

// A family name that holds the console's clear sequence, a given name that
// holds a colour and a bell, romaji with a cursor address and a backspace.
std::string person_file_with_sequences()
{
    return person_line(to_sjis("赤") + "\x1b[2J" + to_sjis("馬"), to_sjis("太\x1b[31m\x07郎"),
                       "ak\x1b[1;1Hauma", "tar\x08ou", 1969, 12, 18)
           + to_sjis(person_line("仮名", "花子", "kamei", "hanako", 2001, 2, 3));
}

const std::string FAMILY_SHOWN = "赤?[2J馬";
const std::string GIVEN_SHOWN = "太?[31m?郎";

testing::AssertionResult open_picker(screen_session &app)
{
    if (testing::AssertionResult chosen = choose_reading_item(app); !chosen)
        return chosen;
    // The second person's row is drawn after the first one's.
    return app.wait_for_text(15, 4, "   2 仮名");
}

TEST(control_bytes_screen, the_picker_shows_a_name_s_sequence_as_text)
{
    session_options options;
    options.person_file = person_file_with_sequences();
    screen_session app(options);
    ASSERT_TRUE(open_picker(app));
    const emulated_screen &screen = app.screen();
    EXPECT_TRUE(screen.shows(30, 0, "【 誰を占うの？ 】")) << screen.describe();
    EXPECT_TRUE(screen.shows(15, 3, "   1 " + FAMILY_SHOWN + "         " + GIVEN_SHOWN)) << screen.describe();
    EXPECT_TRUE(screen.shows(14, 2, "+" + std::string(51, '-') + "+"));
    EXPECT_EQ(screen.cell(66, 3), "|");
    // The colour in the name is shown, not obeyed: the row stays reversed.
    EXPECT_TRUE(screen.reversed(15 + 40, 3));
}

TEST(control_bytes_screen, the_personal_data_screen_and_the_confirmation_show_it_as_text)
{
    session_options options;
    options.person_file = person_file_with_sequences();
    screen_session app(options);
    ASSERT_TRUE(open_picker(app));
    app.send("E");
    app.send(form_reply_keys({}));
    ASSERT_TRUE(app.wait_for_text(0, CONFIRMATION_QUESTION_ROW, "間違いありませんか？(Y/N):"));
    EXPECT_EQ(app.screen().row_text(CONFIRMATION_NAMES_ROW),
              "          " + FAMILY_SHOWN + " " + GIVEN_SHOWN + " （ak?[1;1Hauma tar?ou） さん 25歳 ですね");
    EXPECT_TRUE(app.screen().shows(0, 2, "   名前（姓）を入力してね！"));
    app.send("N");
    ASSERT_TRUE(app.wait_for_text(15, 4, "   2 仮名"));

    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_text(23, 21, "何かキーを押したら先に進むのだぁ！"));
    const emulated_screen &screen = app.screen();
    EXPECT_TRUE(screen.shows(32, 1, "【 個人データ 】")) << screen.describe();
    EXPECT_EQ(screen.row_text(4),
              "         |名前       " + FAMILY_SHOWN + " " + GIVEN_SHOWN + " （ak?[1;1Hauma tar?ou）"
                  + std::string(8, ' ') + "|");
    EXPECT_EQ(screen.foreground(21, 4), COLOUR_YELLOW);
}

} // namespace
