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

// The texts of the whole screen (emulated_screen::contents()).
std::string title_screen_text(const std::string &date_line);

// True when the screen is the title screen with menu item `selected`
// highlighted: every text where it belongs and nothing else, each character
// in its colour on black, the selected label reversed white and the others
// plain white, the cursor hidden. The failure names the first difference.
testing::AssertionResult title_screen_shown(const emulated_screen &screen, int selected,
                                            const std::string &date_line = TITLE_DATE_1995_06_01);

// Waits until title_screen_shown holds.
testing::AssertionResult wait_for_title_screen(screen_session &app, int selected,
                                               const std::string &date_line = TITLE_DATE_1995_06_01);

// From the title screen as the program starts: the reading item chosen
// with cursor down and Enter, once each screen shows that it took the key.
testing::AssertionResult choose_reading_item(screen_session &app);
