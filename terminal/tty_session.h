// The terminal session: raw keyboard mode, the alternate screen, the signal
// handlers, the terminal's size, and the terminal given back on every way
// out and on a suspend.
#pragma once

#include <cstddef>

#include "terminal/escape_sequences.h"

struct terminal_size {
    int columns;  // 0 when the terminal does not say
    int rows;
};

// Takes the terminal: raw keyboard mode (no echo, no line editing; Ctrl-C
// still a break and Ctrl-Z still a suspend) when standard input is a
// terminal, the alternate screen when standard output is one, and the
// signal handlers: a crash restores the terminal first; every other signal
// whose default action ends the process (SIGHUP, SIGTERM, SIGINT, SIGQUIT,
// SIGUSR1 and the rest) is noted (tty_exit_signal); SIGXFSZ is ignored;
// SIGTSTP gives the terminal back and stops, SIGCONT takes it again;
// SIGWINCH is noted.
void tty_start(const terminal_sequences &sequences, bool output_is_terminal);

// Puts the terminal back as it was: tty modes, cursor shown, attributes
// normal, the keypad's mode ended, the alternate screen left. Does it once; later calls do nothing.
void tty_restore();

// The sequences that enter the alternate screen and the keypad's
// application mode (for the first picture to begin with), and that restore the terminal's screen (for the last
// picture to end with, before tty_restore_modes).
const char *tty_enter_sequence();
const char *tty_restore_sequence();

// Puts the tty modes back, once, the restoring sequence having been
// written already; later restores do nothing.
void tty_restore_modes();

// True unless standard output is a terminal whose output processing is off
// (raw mode, taken by tty_start when the keyboard is the same terminal):
// only then does a line feed keep the cursor's column.
bool tty_output_processed();

// The size of the terminal on standard output now.
terminal_size tty_size();

// True once after the terminal's size changed (SIGWINCH).
bool tty_take_resize();

// True once after the program went on from a stop (SIGCONT): the terminal
// is taken again and its picture is lost.
bool tty_take_resume();

// The signal that ends the program (a hang-up, a termination, a break...) that arrived,
// 0 while none did. Its handler only notes it and wakes the key wait: the
// program ends in its normal flow, unsaved persons written first.
int tty_exit_signal();

// Readable once such a signal arrived (-1 when it cannot be had): a wait
// polls it beside the keyboard.
int tty_signal_descriptor();

// Restores the terminal and ends the process by the signal that arrived,
// raised again with its default action; one whose default dumps core ends
// it with status 128 + the signal instead.
[[noreturn]] void tty_end_on_exit_signal();

// True while a resize or a resume waits to be taken.
bool tty_change_pending();

// Writes a picture to the terminal on standard output. A terminal that
// reads nothing is waited for together with the signals: once one that ends
// the program arrived the rest is dropped, and, ending (the last picture),
// it waits a moment at most. False when not all of it was written; the next
// picture then begins with a CAN, which ends a sequence left open.
bool tty_write_screen(const char *bytes, std::size_t length, bool ending);

// While true, a second break waits: the recovery file is being written.
void tty_defer_breaks(bool deferred);

