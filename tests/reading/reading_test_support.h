// Helpers shared by the reading tests: expected pieces of the PC-98 stream,
// the reading state set up by hand, and a screen run on scripted keys.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "pc98_screen.h"

// "\033[row+1;column+1H".
std::string at(int column, int row);

// A 64-column box at column 9 from the first border row to the last, as
// the stream that draws it: borders on the rows named, sides between.
std::string box_stream(std::initializer_list<int> border_rows);

// The two key prompts at the end of a result screen, as streamed.
std::string continue_prompt();
std::string title_prompt();

// Clears the whole reading state, then sets tallies 1 to 8 and the lists.
void set_reading_state(std::initializer_list<std::int16_t> counts_1_to_8,
                       std::initializer_list<std::int16_t> frequent,
                       std::initializer_list<std::int16_t> missing);

// Runs the reading's screen of that name (reading_screen_name) with the
// keys queued, its prompt and wait as the reading gives them, and returns
// what it wrote. The test fails unless the screen read every key and no
// more, and said the reading goes on, or not when the last key was Escape.
std::string run_screen(std::string_view name, std::string_view keys);

// The screen after the whole stream has been played.
const pc98_screen &played(std::string_view stream);

// The bytes as "%02x" pairs separated by spaces.
std::string hex_bytes(std::string_view bytes);

// Whether text stands at (column, row), the columns it covers in bytes.
testing::AssertionResult shows(const pc98_screen &screen, int column, int row,
                               std::string_view text);

// Whether text stands alone on a box row: from (column, row), every cell of
// it in colour, the row blank after it up to column 71 and the box's right
// side standing at column 72.
testing::AssertionResult shows_line(const pc98_screen &screen, int column, int row,
                                    std::string_view text, int colour);

// A test name for a number: "n10", "minus_3".
std::string number_name(long number);
