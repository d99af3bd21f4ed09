/*
 * Builds the expected pieces of the terminal stream, sets up the global reading_state, and runs
 * and inspects a reading screen. A test usually fills the state, calls run_screen to get the
 * captured bytes, then either compares them with the built pieces or passes them to played and
 * checks cells with shows and shows_line. The state, the capture stream and the screen behind
 * played are shared, so each call replaces what the one before left there.
 */
#include "reading_test_support.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "reading/reading_screens.h"
#include "register/person_table.h"
#include "support/capture_stream.h"

std::string at(int column, int row)
{
    // Columns and rows count from 0 here but from 1 in the escape sequence, which names the row
    // first: at(9, 0) gives "\033[1;10H".
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string box_stream(std::initializer_list<int> border_rows)
{
    const std::string border = "+" + std::string(62, '-') + "+";
    const std::string side = "|" + std::string(62, ' ') + "|";
    std::string stream;
    // The first and last entries bound the box, so the list must be non-empty and ascending: {3,
    // 5, 9} draws rows 3 to 9, with sides on 4, 6, 7 and 8.
    for (int row = *border_rows.begin(); row <= *(border_rows.end() - 1); ++row) {
        bool is_border = false;
        for (int border_row : border_rows)
            is_border = is_border || border_row == row;
        stream += at(9, row) + (is_border ? border : side);
    }
    return stream;
}

std::string continue_prompt()
{
    return "\033[36m" + at(23, 21) + "何かキーを押したら先に進むのだぁ！" + "\033[33m" + "☆" + "\033[37m";
}

std::string title_prompt()
{
    return "\033[36m" + at(19, 21) + "何かキーを押したらタイトルに戻るのだぁ！" + "\033[33m" + "☆" +
           "\033[37m";
}

void set_reading_state(std::initializer_list<std::int16_t> counts_1_to_8,
                       std::initializer_list<std::int16_t> frequent,
                       std::initializer_list<std::int16_t> missing)
{
    std::memset(&reading_state, 0, sizeof reading_state);
    // Tallies start at index 1 so that each stands at its own number; entry 0 stays zero.
    int index = 1;
    for (std::int16_t count : counts_1_to_8)
        reading_state.letter_counts[index++] = count;
    index = 0;
    for (std::int16_t value : frequent)
        reading_state.frequent_numbers[index++] = value;
    index = 0;
    for (std::int16_t value : missing)
        reading_state.missing_numbers[index++] = value;
}

std::string run_screen(std::string_view name, std::string_view keys)
{
    int screen = 0;
    while (screen < READING_SCREENS && name != reading_screen_name(screen))
        ++screen;
    if (screen == READING_SCREENS) {
        ADD_FAILURE() << "no screen of the reading is called " << name;
        return "";
    }
    capture_reset();
    capture_keys(keys);
    try {
        // Only the last key decides, and the empty check must come first because back() on an
        // empty view is undefined.
        bool escaped = !keys.empty() && keys.back() == '\033';
        EXPECT_EQ(show_reading_screen(screen, 0), !escaped) << "whether the reading goes on";
    } catch (const program_exit &) {
        ADD_FAILURE() << "the screen waited for more keys than were queued";
    }
    EXPECT_EQ(capture_keys_left(), 0u) << "the screen read fewer keys than were queued";
    return captured_output();
}

const pc98_screen &played(std::string_view stream)
{
    // One screen serves every call, so a returned reference shows the newest stream, not the one
    // it was made from.
    static std::unique_ptr<pc98_screen> screen = std::make_unique<pc98_screen>();
    screen_reset(*screen);
    screen_feed(*screen, stream);
    return *screen;
}

std::string hex_bytes(std::string_view bytes)
{
    std::string text;
    for (char byte : bytes) {
        char pair[4];
        // Without the cast, a byte such as 0xe3 would be sign-extended where char is signed and
        // print as "ffffffe3", cut to "fff" by the buffer.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(byte));
        if (!text.empty())
            text += ' ';
        text += pair;
    }
    return text;
}

testing::AssertionResult shows(const pc98_screen &screen, int column, int row,
                               std::string_view text)
{
    std::string shown = screen_text(screen, column, row, static_cast<int>(text.size()));
    if (shown == text)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "at (" << column << ", " << row << ") the screen shows \""
                                       << shown << "\"";
}

testing::AssertionResult shows_line(const pc98_screen &screen, int column, int row,
                                    std::string_view text, int colour)
{
    testing::AssertionResult shown = shows(screen, column, row, text);
    if (!shown)
        return shown;
    int end = column + static_cast<int>(text.size());
    for (int cell = column; cell < end; ++cell)
        if (screen_colour(screen, cell, row) != colour)
            return testing::AssertionFailure() << "at (" << cell << ", " << row << ") the colour is "
                                               << screen_colour(screen, cell, row) << ", not "
                                               << colour;
    // Testing end first keeps the width from going negative; text ending at 72 leaves zero cells
    // to check.
    if (end > 72 || !screen_blank(screen, end, row, 72 - end))
        return testing::AssertionFailure()
               << "row " << row << " goes on after the text: \""
               << screen_text(screen, end, row, 73 - end) << "\"";
    if (screen_text(screen, 72, row, 1) != "|")
        return testing::AssertionFailure() << "the box side at (72, " << row << ") is gone";
    return testing::AssertionSuccess();
}

std::string number_name(long number)
{
    // Test names cannot hold a minus sign, so -3 becomes "minus_3" and 0 becomes "n0".
    return number < 0 ? "minus_" + std::to_string(-number) : "n" + std::to_string(number);
}
