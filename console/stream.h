// The seam between the program and the terminal that shows it.
//
// Everything above this line speaks the PC-98 console: Shift-JIS text, the
// console's escape sequences, one-byte key codes. The program links the host
// terminal implementation (terminal/terminal_stream.cpp); unit tests link a
// capture implementation that records the stream and plays scripted keys.
#pragma once

#include <cstddef>
#include <cstdint>

// Returned by stream_read_key and stream_read_line when no key can come any
// more: the end of input.
inline constexpr int STREAM_END = -2;
// Returned by stream_read_key and stream_read_line when a hang-up (SIGHUP),
// a termination (SIGTERM) or a break (SIGINT, Ctrl-C) arrived during the
// wait, or before it: the program is to end, every later wait returns it too.
inline constexpr int STREAM_SIGNAL = -3;
// Returned by stream_read_line when Escape ended the line.
inline constexpr int STREAM_ESCAPE = -4;
// Returned by stream_read_line and stream_resume_line when F1 was pressed:
// the line stays as typed, to go on with stream_resume_line once the keys'
// box is closed.
inline constexpr int STREAM_HELP = -6;
// Returned by stream_read_line when cursor up (or Shift-Tab) ended it: the
// line before is wanted.
inline constexpr int STREAM_BACK = -5;

// Sends PC-98 console bytes to the screen.
void stream_write(const char *bytes, std::size_t length);

// Waits for one key and returns its PC-98 code, 0 to 255. A character of
// several bytes is one key (its first Shift-JIS byte), and trail_byte gets
// its second byte; 0 after a key of one byte or when no key came. unheld gets
// the code point that Shift-JIS could not hold where the key is "〓" in its
// place (a combining voiced mark, U+3099), and 0 for any other key or when
// no key came. STREAM_END at the end of input, STREAM_SIGNAL after a signal
// that ends the program.
int stream_read_key(int *trail_byte, std::uint32_t *unheld);

// Reads one edited, echoed line as Shift-JIS into buffer (at most size - 1
// bytes, at most characters characters, and a zero byte) and moves to
// column 0 of the next row. The line starts with the text buffer holds
// (zero-terminated), to be edited. Returns the line's length, or STREAM_END
// at the end of input with the buffer untouched. Escape abandons the line:
// STREAM_ESCAPE, the buffer untouched, the cursor left where it was.
// Cursor up gives STREAM_BACK, the buffer untouched, the cursor at column 0
// of the next row. STREAM_SIGNAL as for stream_read_key. When a line is
// read, unheld (room for characters code points, or null) gets for each of
// its characters the code point that Shift-JIS could not hold, where the
// line has "〓" in its place, and 0 for any other character and past the
// line's end.
int stream_read_line(char *buffer, std::size_t size, std::size_t characters, std::uint32_t *unheld);

// Goes on with the line that STREAM_HELP left, its text and cursor as they
// were (the screen put back first), with the same arguments; returns as
// stream_read_line.
int stream_resume_line(char *buffer, std::size_t size, std::size_t characters, std::uint32_t *unheld);

// The program keeps no picture of the screen, the terminal side does: keep
// remembers what the screen shows now, its cells, cursor and pen, and
// restore makes the screen show that again, as a box that covered part of
// it closes.
void stream_keep_screen();
void stream_restore_screen();

// The signal behind STREAM_SIGNAL; 0 while none arrived.
int stream_pending_signal();

// While true, a further break waits instead of ending the program at once:
// the unsaved persons are being written and synced.
void stream_defer_breaks(bool deferred);

// Converts a text of the host system (a file path) into Shift-JIS for the
// screen, into shown (size bytes, zero byte included); what Shift-JIS
// cannot hold becomes "?".
void stream_host_text(const char *text, char *shown, std::size_t size);

// Ends the process with status after putting the terminal back as it was.
// A farewell text (PC-98 bytes, or null) is shown after the terminal has been
// restored, so that it stays readable in the user's shell.
[[noreturn]] void stream_exit(int status, const char *farewell);

// Ends the process as the pending signal asks, after putting the terminal
// back and showing the farewell (or none): the signal is raised again with
// its default action, so that the exit status names it (130 after Ctrl-C).
[[noreturn]] void stream_exit_on_signal(const char *farewell);
