// The waits of the screens that have a key help box: the form's line and
// the reading's pauses. The help key opens the box there, and once it is
// closed the wait goes on as if nothing had been typed.
#pragma once

#include <cstddef>
#include <cstdint>

// What read_line got: a line, Escape, cursor up (back to the line before),
// or the end of input.
enum line_result : unsigned char { LINE_READ, LINE_ESCAPED, LINE_BACK, LINE_ENDED };

// One echoed line without its line end, of at most size - 1 bytes and at
// most characters characters; it starts with the text that buffer holds, to
// be edited. On Escape, on cursor up and at the end of input the buffer is
// left as it was. Signals end the program as for read_key. A line read
// gives unheld (room for characters code points, or null), for each of its
// characters, the code point that Shift-JIS cannot hold ("〓" stands in the
// line), 0 for every other character and past the line's end. The help
// key shows the form's keys in a box, and the line then goes on as it was.
line_result read_line(char *buffer, std::size_t size, std::size_t characters,
                      std::uint32_t *unheld = nullptr);

// As wait_key_continue and wait_key_title, on the reading's screens, and
// read_key for their own pauses: the help key shows the reading's keys in a
// box, and once it is closed the wait goes on; every other key is given.
std::int16_t wait_reading_continue();
std::int16_t wait_reading_title();
std::int16_t read_reading_key();
