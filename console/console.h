// The PC-98 console operations that every screen uses.
#pragma once

#include <cstddef>
#include <cstdint>

// Formatted output to the console, printf style. Text and escape sequences go
// out as they are; the host terminal layer translates them.
void print(const char *format, ...) __attribute__((format(printf, 1, 2)));

// As print, for a line written from column: its characters stop before
// end_column (a frame's inner edge, or 80), the first that would reach it
// and all after it left out; the escape sequences are all kept, so that the
// colours stay as the whole line would leave them. A line feed starts the
// next line at column 0. What fits is written byte for byte as by print.
void print_cut(std::int16_t column, std::int16_t end_column, const char *format, ...)
    __attribute__((format(printf, 3, 4)));


// Writes "\033[row+1;column+1H".
void move_cursor(std::int16_t column, std::int16_t row);

// One key without echo, 0 to 255. At the end of input the program ends as on
// quitting, since no key can come any more. A hang-up, a termination or a
// break during the wait ends it too, unsaved persons first put in the
// recovery file.
std::int16_t read_key();

// As read_key, and the key as text: one byte, or both bytes of a two-byte
// character, and a zero byte (character holds 3 bytes). unheld (or null)
// gets the code point Shift-JIS cannot hold where the key is "〓" in its
// place (a combining voiced mark), and 0 for every other key.
std::int16_t read_key(char *character, std::uint32_t *unheld = nullptr);

// As read_key, for a screen whose keys are letters and signs: a full-width
// letter, "／" or "？" gives the ASCII key it stands for (ｋ 'k', Ｙ 'Y', ／ '/'),
// as a Japanese input method left on types them.
std::int16_t read_command_key();

// The wait of every question: for one of the upper-case letters of answers
// ("YN", "YMN"), typed in either case, half or full width, or Escape,
// passing over every other key. Gives the letter in upper case, or
// PC_KEY_ESCAPE.
std::int16_t read_answer_key(const char *answers);

// The cyan key prompts on row 21 with the yellow mark; both leave white set
// and give the key.
std::int16_t wait_key_continue();
std::int16_t wait_key_title();

// The end of input: no key can come any more, so persons not yet saved go
// to the recovery file, and the program ends as on quitting, with status 0.
[[noreturn]] void end_at_end_of_input();

// Quitting: a cleared screen, the cursor shown, and the process ends; a
// farewell text (or null) is shown once the terminal is restored.
[[noreturn]] void end_program(int status, const char *farewell = nullptr);
