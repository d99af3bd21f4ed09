// The title screen with its menu as the emulated terminal must show it, for
// every screen test that starts at the menu or comes back to it.
//
//     screen_session app;
//     ASSERT_TRUE(wait_for_title_screen(app, 0));
//     app.send(KEY_DOWN);
//     ASSERT_TRUE(wait_for_title_screen(app, 1));
#pragma once

#include <string>

#include "screen_harness.h"

// The date line for 1995-06-01, the date every session fakes by default.
inline constexpr const char *TITLE_DATE_1995_06_01 = "【 1995年6月1日 】";

// The words the menu says after an item that did something or could not.
inline constexpr const char *NOBODY_WORD = "まだ誰も登録されていません";
inline constexpr const char *REGISTER_FULL_WORD = "これ以上登録できません（99 人まで）";
// After a save of persons into the file at path: the path, or the file's
// name alone where the path would not fit the row.
std::string saved_word(int persons, const std::string &path);
// What the title says from the start until the first key: the file at path
// and the persons read from it, or (persons below 0) that it is not there
// yet; the path, or the file's name alone where it would not fit the row.
std::string start_up_word(const std::string &path, int persons);
// The same where the person file has no place (no home folder).
inline constexpr const char *NO_PATH_WORD = "DATAFILEの場所を決められません（HOMEがないか長すぎます）";

// The texts of the whole screen (emulated_screen::contents()), with the
// word under the frame when there is one.
std::string title_screen_text(const std::string &date_line, const std::string &word = "");

// True when the screen is the title screen with menu item `selected`
// highlighted: every text where it belongs and nothing else, each character
// in its colour on black, the selected label reversed white and the others
// plain white, the word (if any) white under the frame, the cursor hidden.
// The failure names the first difference.
testing::AssertionResult title_screen_shown(const emulated_screen &screen, int selected,
                                            const std::string &date_line = TITLE_DATE_1995_06_01,
                                            const std::string &word = "");

// Waits until the title screen shows the word after a save into path, for
// the count of persons the word names (the tests that count them check it).
testing::AssertionResult wait_for_title_after_save(screen_session &app, int selected,
                                                   const std::string &path);

// Waits until title_screen_shown holds. With no word, the title may show
// the start-up word (start_up_word) until the first key sent after the
// title was first seen with it.
testing::AssertionResult wait_for_title_screen(screen_session &app, int selected,
                                               const std::string &date_line = TITLE_DATE_1995_06_01,
                                               const std::string &word = "");

// From the title screen as the program starts: the reading item chosen
// with cursor down and Enter, once each screen shows that it took the key.
testing::AssertionResult choose_reading_item(screen_session &app);
