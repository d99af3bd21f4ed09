// The unit tests' side of the stream seam: everything the program writes is
// kept as the PC-98 byte stream, and keys come from a scripted queue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Thrown where the program would end, so that a test can look at what it did.
struct program_exit {
    int status;
    std::string farewell;
};

// Forgets the output and the keys still queued.
void capture_reset();

// Queues key bytes. read_line takes bytes up to a 13 (Enter) as one line,
// echoing them and a line feed, and gives STREAM_ESCAPE at a 27 (Escape),
// echoing the bytes before it, and STREAM_BACK at an 11 (cursor up),
// echoing them and a line feed, and STREAM_HELP at a 31 (F1), holding the
// bytes before it for stream_resume_line, which goes on with them; read_key
// takes one byte, or a whole two-byte
// Shift-JIS character.
void capture_keys(std::string_view keys);

// Queues a signal (SIGHUP, SIGTERM, SIGINT) after the keys queued so far:
// the wait that reaches it returns STREAM_SIGNAL, and so does every wait
// after it. stream_exit_on_signal then ends with status 128 + the signal.
void capture_signal(int signal_number);

// The stream written since the last reset.
const std::string &captured_output();

// Forgets the output only.
void capture_clear_output();

// Keys queued and not yet read.
std::size_t capture_keys_left();

// Where the output stood at each wait for a key or a line, in order (the
// host terminal draws the screen there).
const std::vector<std::size_t> &captured_waits();

// Where the output stood at each stream_keep_screen and at each
// stream_restore_screen, in order.
const std::vector<std::size_t> &captured_screen_keeps();
const std::vector<std::size_t> &captured_screen_restores();
