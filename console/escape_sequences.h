// Every escape sequence the host terminal layer understands or sends.
//
// The program's stream (understood by translate.cpp; anything else that
// begins with ESC is shown as "?" and its bytes as text):
//   "\033[2J"        clear the screen, cursor to (0, 0)
//   "\033[%d;%dH"    cursor to row, column (1-based, at most five digits each)
//   "\033[>5h"       hide the cursor
//   "\033[>5l"       show the cursor
//   "\033[31m"       red         "\033[32m"  green      "\033[33m"  yellow
//   "\033[35m"       magenta     "\033[36m"  cyan       "\033[37m"  white
//   "\033[47m"       reversed white: dark characters on white cells
//
// Sent to the terminal (terminfo capability, then the fallback used when the
// entry lacks it or TERM is unknown):
//   clear   "\033[H\033[2J"            clear and home, after the black background is set
//   cup     "\033[%i%p1%d;%p2%dH"      cursor address
//   sgr0    "\033[0m"                  normal attributes, before every colour
//   setab   "\033[4%p1%dm"             background colour, always 0 (black)
//   setaf   "\033[3%p1%dm"             character colour 1, 2, 3, 5, 6 or 7
//   rev     "\033[7m"                  reverse, for the highlight
//   civis   "\033[?25l"                hide the cursor
//   cnorm   "\033[?25h"                show the cursor
//   smcup   "\033[?1049h"              enter the alternate screen at start-up
//   csr     "\033[%i%p1%d;%p2%dr"      scroll region: set to the program's rows
//                                      after smcup (a line feed or wrap on its
//                                      last row scrolls them alone), and again
//                                      after a resize (SIGWINCH), followed by
//                                      a cup to where the cursor was
//   "\033[r"                           the whole terminal's scroll region, at
//                                      whatever size it has now: before rmcup
//                                      (csr of the ECMA-48 form; any other csr
//                                      is formatted for the rows last known)
//   "\r\n"                             a line feed, and a wrap on the last row
//   rmcup   "\033[?1049l"              leave it on every way out
//   "\030"  (CAN) ahead of the restoring sequences sent from a signal
//           handler, ending any sequence that a write cut short
//
// Read from the keyboard (understood by keys.cpp):
//   CSI [params] B, SS3 [params] B     cursor down, any modifiers: key 10
//   CSI [params] A, SS3 [params] A     cursor up, any modifiers: key 11
//   CSI/SS3 [params] C, D              cursor right (12) and left (2)
//   CSI/SS3 [params] H, F              Home (30) and End (5)
//   CSI 1 ~, CSI 7 ~ / CSI 4 ~, CSI 8 ~  Home and End (VT220, rxvt)
//   CSI 3 ~                            Delete: key 4
//   CSI 5 ~, CSI 6 ~                   Page Up (25) and Page Down (22)
//   SS3 M                              keypad Enter: key 13
//   ESC alone for 50 ms                Escape: key 27 (once a sequence has
//                                      begun, its next byte is awaited 500 ms)
//   ESC ESC ...                        Alt with the key that follows
//   CSI [ with one byte                the Linux console's F1-F5: ignored
//   other CSI up to its final byte, other SS3 with one final byte,
//   CSI M with three bytes (X10 mouse), OSC/DCS/APC/PM/SOS up to BEL or
//   ESC \, and ESC with any other byte (Alt+key): read whole and ignored
// Keys from a pipe have no Alt key: ESC with a byte other than [ O ] P _ ^ X
// is Escape (27), and that byte is read again as a key of its own.
#pragma once

#include <cstddef>

inline constexpr std::size_t SEQUENCE_BYTES = 64;

// The PC-98 attributes, in the order of ATTRIBUTE_CODES.
inline constexpr int ATTRIBUTE_COUNT = 7;
inline constexpr int ATTRIBUTE_WHITE = 5;
inline constexpr int ATTRIBUTE_REVERSED_WHITE = 6;

struct attribute_code {
    const char *parameter;  // between "\033[" and "m"
    int colour;             // terminfo colour number for setaf
    bool reversed;
};

inline constexpr attribute_code ATTRIBUTE_CODES[ATTRIBUTE_COUNT] = {
    {"31", 1, false}, {"32", 2, false}, {"33", 3, false}, {"35", 5, false},
    {"36", 6, false}, {"37", 7, false}, {"47", 7, true},
};

// The terminal's own sequences, prepared once at start-up.
struct terminal_sequences {
    char clear[SEQUENCE_BYTES];
    char cursor_address[SEQUENCE_BYTES];  // a terminfo format for tiparm
    char hide_cursor[SEQUENCE_BYTES];
    char show_cursor[SEQUENCE_BYTES];
    char normal[SEQUENCE_BYTES];
    char enter_full_screen[SEQUENCE_BYTES];
    char leave_full_screen[SEQUENCE_BYTES];
    char scroll_region[SEQUENCE_BYTES];  // a terminfo format: first and last row from 0
    // normal, black background, the colour, reverse where the attribute has it
    char attribute[ATTRIBUTE_COUNT][4 * SEQUENCE_BYTES];
};

// Fills sequences from the terminfo entry set up by setupterm when
// use_terminfo holds, each missing capability taken from the fallbacks;
// from the fallbacks alone otherwise.
void load_terminal_sequences(terminal_sequences &sequences, bool use_terminfo);

// Removes terminfo delay marks ("$<5>", "$<2*/>") in place: without tputs
// they would reach the screen as text.
void strip_terminfo_delays(char *text);
