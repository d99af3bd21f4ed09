// The person picker as the screen tests that pass through it see it: shown
// once its heading and its key line stand, wherever the key line is laid
// out, the key line read from the program's own key table. A test that
// checks the key line's place checks it itself; the rest wait here, so
// that a key moved on the line breaks only the tests of the line.
#pragma once

#include <string>
#include <vector>

#include "registration_form_check.h"
#include "screen_harness.h"

// The picker's first key as its key line shows it ("Enter:占う"), from the
// program's key table.
std::string picker_first_key();

// True when the reading's picker stands on screen with its key line.
bool picker_is_shown(const emulated_screen &screen);

// Until the reading's picker is shown.
testing::AssertionResult picker_shown(screen_session &app);

// From the picker shown with its first person highlighted: person index
// (counted from 0) is edited. Every reply of the form starts with kept's
// value for it (nothing for a field past kept's end); the fields in changes
// are typed anew, the rest kept with Enter, and the confirmation is
// answered Y. Ends once the picker is back.
testing::AssertionResult edit_in_picker(screen_session &app, int index, const std::vector<std::string> &kept,
                                        const std::vector<form_change> &changes);
