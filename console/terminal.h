// The terminal session: what the program asks of the terminal when it
// starts, and puts back on every way out.
#pragma once

// Called first, before anything is written: the locale's encoding, the
// terminal's capabilities, the size check (a terminal smaller than 80 by 22
// or without cursor addressing ends the program with status 1, the screen
// untouched), raw keyboard mode, the alternate screen and the signal
// handlers that restore the terminal.
void open_terminal();

// Puts the terminal back as it was: tty modes, cursor shown, attributes
// normal, the alternate screen left. Does it once; later calls do nothing.
void restore_terminal();

// True once after the terminal's size changed (SIGWINCH, noted by a flag):
// *rows is then the program's screen rows for the new size (SCREEN_ROWS, or
// the terminal's own when fewer, even below 22) and *region the scroll region
// of those rows, to be set again: terminals reset it on a resize.
bool take_terminal_resize(int *rows, const char **region);

// The hang-up, termination or break (SIGHUP, SIGTERM, SIGINT) that arrived,
// 0 while none did. Its handler only notes it, and wakes the key wait.
int terminal_exit_signal();

// Readable once such a signal arrived (-1 when it cannot be had): a wait
// polls it beside the keyboard.
int terminal_signal_descriptor();

// Restores the terminal and ends the process by the signal that arrived,
// raised again with its default action.
[[noreturn]] void end_on_exit_signal();
