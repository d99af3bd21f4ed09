// 計算の内訳: the steps of one person's reading as text lines, taken from the
// step log that the numerology functions fill while they compute, in the
// order they computed them. The working's screens, --explain, the JSON
// and the HTML page all show these lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/colours.h"
#include "reading/screen_lines.h"

inline constexpr int WORKING_LINES = 72;
inline constexpr std::size_t WORKING_LINE_BYTES = 128;
// The rows inside the working's box.
inline constexpr int WORKING_PAGE_LINES = 17;

enum working_section : unsigned char {
    SECTION_PERSON,
    SECTION_AGE,
    SECTION_BIRTH_NUMBER,
    SECTION_NAME_NUMBER,
    SECTION_LETTER_COUNTS,
    SECTION_AGE_NUMBER,
};

// Indexed by working_section: a name for JSON that stays the same.
inline constexpr const char *WORKING_SECTION_NAMES[] = {
    "person", "age", "birth_number", "name_number", "letter_counts", "age_number",
};

struct working_line {
    working_section section;
    console_colour colour;
    std::int16_t page;  // from 1; a section is never split over two pages
    char text[WORKING_LINE_BYTES];  // Shift-JIS, no trailing blank
};

struct working_lines {
    int count;
    working_line lines[WORKING_LINES];
};

// The screen's title, as the working's pages and the HTML show it.
inline constexpr const char WORKING_TITLE[] = "【 計算の内訳 】";

// Computes the reading of slot index into reading_state with the step log
// on, and writes its steps as lines.
void collect_working(std::int16_t index, working_lines &out);
