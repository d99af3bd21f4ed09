// Questions asked on the title screen, on the two rows under its frame.
#pragma once

enum title_answer { ANSWER_YES, ANSWER_NO, ANSWER_BACK };

// Quitting with persons not yet saved: Y save and quit, N quit without
// saving, Escape back to the menu.
title_answer ask_quit_with_unsaved_persons();

enum changed_file_answer { CHANGED_OVERWRITE, CHANGED_MERGE, CHANGED_KEEP };

// Saving over a person file that another program changed since it was
// loaded or saved: Y overwrites, M keeps both copies' persons (a merge),
// N or Escape keeps the file on disk.
changed_file_answer ask_about_changed_file();
