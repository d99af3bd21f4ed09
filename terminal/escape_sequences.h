// Every escape sequence the host terminal layer understands or sends.
//
// The program's stream (sent by the names of console/sequences.h and
// console/colours.h, understood by screen_model.cpp; anything else that
// begins with ESC is shown as "?" and its bytes as text):
//   "\033[2J"        clear the screen, cursor to (0, 0)
//   "\033[%d;%dH"    cursor to row, column (1-based, at most five digits each)
//   "\033[%dA"       cursor up that many rows, staying in its column (at
//                    most five digits), as the form writes a reply again
//   "\033[>5h"       hide the cursor
//   "\033[>5l"       show the cursor
//   COLOUR_CODES     the six colours and reversed white, dark characters on
//                    white cells (console/colours.h)
//
// Sent to the terminal by the renderer (terminfo capability, then the
// fallback used when the entry lacks it or TERM is unknown), each only when
// it is the shortest way to what the screen model holds:
//   clear   "\033[H\033[2J"            clear and home, in a plain colour on black
//   el      "\033[K"                   blank the rest of a row
//   cup     "\033[%i%p1%d;%p2%dH"      cursor address
//   home    "\033[H"                   cursor to the top-left corner
//   cr      "\r"                       cursor to column 0
//   cuu1 cud1 cuf1 cub1                cursor one up, down, right, left
//           "\033[A" "\n" "\033[C" "\b"  (a line feed as cud1 only keeps
//                                      the column with output processing off)
//   cuu cud cuf cub                    cursor n up, down, right, left
//           "\033[%p1%dA" "\033[%p1%dB" "\033[%p1%dC" "\033[%p1%dD"
//   sgr0    "\033[0m"                  normal attributes: then setab 0 and
//                                      setaf, when the pen was unknown or
//                                      reversed
//   setab   "\033[4%p1%dm"             background colour, always 0 (black)
//   setaf   "\033[3%p1%dm"             character colour 1, 2, 3, 5, 6 or 7,
//                                      alone when only the colour changes
//   rev     "\033[7m"                  reverse, for the highlight
//           (sgr0, setab, setaf, rev and rmso that follow each other, each
//           "\033[" parameters "m", go as one: "\033[0;40;37m", "\033[37;7m")
//   rmso    (none)                     the end of reverse alone, taken only
//                                      where smso is rev and rmso "\033[27m"
//                                      (xterm; screen's smso is italics)
//   rep     (none)                     a one-byte character and its repeats,
//                                      where shorter than the run itself
//   ech     (none)                     a run of blanks erased, where shorter
//   el1     (none)                     a row blanked from its start to the
//                                      cursor, where the cursor stands past
//                                      blanks to be drawn (the start-up
//                                      message under the title's date)
//   civis   "\033[?25l"                hide the cursor
//   cnorm   "\033[?25h"                show the cursor
//   smcup   "\033[?1049h"              enter the alternate screen at start-up
//                                      and on resuming after a suspend
//   rmcup   "\033[?1049l"              leave it on every way out and on a
//                                      suspend
//   smkx    (none)                     the keypad's application mode, with
//                                      smcup, when the entry has it: keypad
//                                      Enter then sends SS3 M, not a line feed
//   rmkx    (none)                     its end, with rmcup
//   "\030"  (CAN) ahead of the restoring sequences sent from a signal
//           handler, ending any sequence that a write cut short
//
// Read from the keyboard (understood by keys.cpp), each as the code of
// console/key_codes.h that read_key gives; which screen acts on which key
// is console/key_table.cpp's. A CSI or SS3 key may carry parameters
// (modifiers) before its final byte, as "\033[1;5B" does:
//   "\033[B" "\033OB"                      cursor down, PC_KEY_CURSOR_DOWN
//   "\033[A" "\033OA"                      cursor up, PC_KEY_CURSOR_UP
//   "\033[C" "\033OC" / "\033[D" "\033OD"  cursor right / left
//   "\033[H" "\033OH" "\033[1~" "\033[7~"  PC_KEY_HOME (VT220 and rxvt too)
//   "\033[F" "\033OF" "\033[4~" "\033[8~"  PC_KEY_END
//   "\033[Z"                               Shift-Tab: cursor up, back
//   "\033[3~"                              PC_KEY_DELETE
//   "\033[5~" "\033[6~"                    PC_KEY_PAGE_UP, PC_KEY_PAGE_DOWN
//   "\033OM"                               keypad Enter: PC_KEY_ENTER
//   "\033OP" "\033[11~" "\033[[A"          F1 (xterm and terminfo's kf1,
//                                          rxvt, the Linux console): PC_KEY_F1
//   "\033Oj" to "\033Oy", "\033OX"         the keypad's * + , - . / 0-9 =,
//                                          as those characters
//   "\033" alone for 50 ms                 PC_KEY_ESCAPE (once a sequence
//                                          has begun, its next byte is
//                                          awaited 500 ms)
//   "\033\033" ...                         Alt with the key that follows
//   "\033[[" and one byte other than A     the Linux console's F2-F5: ignored
//   other CSI up to its final byte, other SS3 with one final byte,
//   "\033[M" with three bytes (X10 mouse), OSC "\033]", DCS "\033P", APC
//   "\033_", PM "\033^" and SOS "\033X" up to BEL "\007" or "\033\\", and
//   ESC with any other byte (Alt+key): read whole and ignored
// Keys from a pipe have no Alt key: ESC with a byte other than [ O ] P _ ^ X
// is Escape, and that byte is read again as a key of its own.
#pragma once

#include <cstddef>

inline constexpr std::size_t SEQUENCE_BYTES = 64;

// The terminal's own sequences, prepared once at start-up. The ones named
// "format" are terminfo formats for tiparm.
struct terminal_sequences {
    char clear[SEQUENCE_BYTES];
    char clear_to_row_end[SEQUENCE_BYTES];
    char cursor_address[SEQUENCE_BYTES];  // format: row, column from 0
    char home[SEQUENCE_BYTES];
    char carriage_return[SEQUENCE_BYTES];
    char up_one[SEQUENCE_BYTES];
    char down_one[SEQUENCE_BYTES];
    char right_one[SEQUENCE_BYTES];
    char left_one[SEQUENCE_BYTES];
    char up[SEQUENCE_BYTES];     // format: count
    char down[SEQUENCE_BYTES];   // format: count
    char right[SEQUENCE_BYTES];  // format: count
    char left[SEQUENCE_BYTES];   // format: count
    char normal[SEQUENCE_BYTES];
    char background[SEQUENCE_BYTES];  // format: colour
    char foreground[SEQUENCE_BYTES];  // format: colour
    char reverse[SEQUENCE_BYTES];
    char hide_cursor[SEQUENCE_BYTES];
    char show_cursor[SEQUENCE_BYTES];
    char enter_full_screen[SEQUENCE_BYTES];
    char leave_full_screen[SEQUENCE_BYTES];
    char keypad_on[SEQUENCE_BYTES];   // empty when the entry lacks it
    char keypad_off[SEQUENCE_BYTES];  // empty when the entry lacks it
    char reverse_off[SEQUENCE_BYTES];  // empty unless the entry's standout is rev
    char repeat[SEQUENCE_BYTES];       // format: character, count; empty when lacking
    char erase_characters[SEQUENCE_BYTES];  // format: count; empty when lacking
    char clear_to_row_start[SEQUENCE_BYTES];  // empty when lacking
};

// Fills sequences from the terminfo entry set up by setupterm when
// use_terminfo holds, each missing capability taken from the fallbacks;
// from the fallbacks alone otherwise.
void load_terminal_sequences(terminal_sequences &sequences, bool use_terminfo);

// A format with its parameters filled in and delays removed, into target
// (SEQUENCE_BYTES); empty when it cannot be formatted.
void format_sequence(char (&target)[SEQUENCE_BYTES], const char *format, int first,
                     int second = 0);

// True when a terminfo format takes at most `parameters` parameters, each
// as a number: tiparm would take a string (%s, %l) or an argument never
// passed (%p3 of two) from its arguments, and crash or read garbage.
bool format_takes_numbers(const char *format, int parameters);

// True when the terminfo entry set up has a cursor address it can use.
bool terminfo_can_address_cursor();

// Removes terminfo delay marks ("$<5>", "$<2*/>") in place: without tputs
// they would reach the screen as text.
void strip_terminfo_delays(char *text);
