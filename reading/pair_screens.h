// The screens of 二人の相性 as lines, as the reading's screens are: what
// the screens draw and the printouts print.
#pragma once

#include <cstddef>

#include "reading/reading_screens.h"

struct pair_reading;

inline constexpr int PAIR_SCREENS = 5;
// The complements' rows on one page.
inline constexpr int PAIR_LIST_PAGE_LINES = 16;

// The title, boxes and fixed headings of a screen; leaves white selected.
void draw_pair_frame(int screen);
// The screen's lines without its titles, as the screen writes them.
void pair_screen_lines(int screen, const pair_reading &reading, screen_lines &lines, bool within_box);

// Screen number screen (0 to PAIR_SCREENS - 1) of reading, titles first.
// Within the box (the screen), names too long for their column are cut and
// end in "…"; else they are whole (the printouts).
void collect_pair_screen(int screen, const pair_reading &reading, reading_screen_lines &out,
                         bool within_box = false);

// The working of the compatibility number: "1 + 7 = 8", "22 + 7 = 29 → 11".
void compatibility_working(const pair_reading &reading, char *text, std::size_t size);
