// Questions asked on the title screen, on the two rows under its frame, and
// the word that says what an item did, on the first of them.
#pragma once

enum title_answer { ANSWER_YES, ANSWER_NO, ANSWER_BACK };

// Quitting with persons not yet saved, naming the kinds of change (a
// registration, a correction, a deletion): Y save and quit, N quit without
// saving, Escape back to the menu.
title_answer ask_quit_with_unsaved_persons();

enum changed_file_answer { CHANGED_OVERWRITE, CHANGED_MERGE, CHANGED_KEEP };

// Saving over a person file that another program changed since it was
// loaded or saved: Y overwrites, M keeps both copies' persons (a merge),
// N or Escape keeps the file on disk.
changed_file_answer ask_about_changed_file();

// The word after an item, centred under the frame in the menu's white; it
// stays until clear_title_word.
void show_title_word(const char *word);
void clear_title_word();
