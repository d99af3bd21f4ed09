// The PC-98 key codes that read_key gives and the screens act on: the one
// table of them. The host terminal's key decoder produces these codes.
//
// Down, up, Enter and Escape are the PC-98 console's own codes, and so are
// right (0x0C) and HOME (0x1E). The console gives no code of its own that
// the program could use for the others: its left arrow sends 0x08, which is
// Backspace, its DEL key sends 0x7F, which is what a terminal's Backspace key
// sends, and ROLL UP and ROLL DOWN have none. For these the program chose
// free control codes, the ones that mean the same keys in Emacs-style line
// editing where there is such a meaning (Ctrl-B, Ctrl-E, Ctrl-D, Ctrl-V), so
// that typing the control key does what its name says.
//
// The names begin with PC_ because curses' macros and the screen tests'
// terminal byte strings are called KEY_HOME, KEY_ENTER and so on.
#pragma once

inline constexpr unsigned char PC_KEY_CURSOR_DOWN = 10;   // the console's own
inline constexpr unsigned char PC_KEY_CURSOR_UP = 11;     // the console's own
inline constexpr unsigned char PC_KEY_ENTER = 13;         // the console's own
inline constexpr unsigned char PC_KEY_ESCAPE = 27;        // the console's own
inline constexpr unsigned char PC_KEY_CURSOR_RIGHT = 12;  // the console's own
inline constexpr unsigned char PC_KEY_HOME = 30;          // the console's own HOME key
inline constexpr unsigned char PC_KEY_CURSOR_LEFT = 2;    // chosen: Ctrl-B
inline constexpr unsigned char PC_KEY_END = 5;            // chosen: Ctrl-E
inline constexpr unsigned char PC_KEY_DELETE = 4;         // chosen: Ctrl-D, the key that deletes forward
inline constexpr unsigned char PC_KEY_PAGE_DOWN = 22;     // chosen: Ctrl-V
inline constexpr unsigned char PC_KEY_PAGE_UP = 25;       // chosen: Ctrl-Y
inline constexpr unsigned char PC_KEY_ERASE_LINE = 0x15;  // chosen: Ctrl-U, as in a terminal's line editing
// F1, the help key: the PC-98's function keys send strings the program
// cannot tell from typing, so a free code. Ctrl-/ sends it on most
// terminals, the key that bears "?".
inline constexpr unsigned char PC_KEY_F1 = 0x1F;
// Backspace: the byte the console's left arrow and BS send, and the DEL
// byte, which a terminal's Backspace key sends.
inline constexpr unsigned char PC_KEY_BACKSPACE = 0x08;
inline constexpr unsigned char PC_KEY_RUBOUT = 0x7F;
