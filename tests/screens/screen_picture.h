// A screen as a user sees it, cell for cell: for comparing a screen drawn
// again (after a resize or a resume) with the one before.
#pragma once

#include <string>
#include <vector>

#include "screen_harness.h"

// The console's 80 by 25 cells from the top-left corner, a row each: every
// cell's character, colours and reverse; then where the cursor is shown,
// or that it is hidden.
std::vector<std::string> screen_picture(const emulated_screen &screen);

// Waits until the screen is the picture again.
testing::AssertionResult wait_for_picture(screen_session &app, const std::vector<std::string> &picture,
                                          std::string_view what);
