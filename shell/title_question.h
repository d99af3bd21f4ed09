// Questions asked on the title screen, on the two rows under its frame.
#pragma once

enum title_answer { ANSWER_YES, ANSWER_NO, ANSWER_BACK };

// Quitting with persons not yet saved: Y save and quit, N quit without
// saving, Escape back to the menu.
title_answer ask_quit_with_unsaved_persons();

// Saving over a person file that another program changed since it was
// loaded or saved: true for Y (overwrite), false for N or Escape.
bool ask_overwrite_changed_file();
