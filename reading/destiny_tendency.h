// The second result screen: the bar chart of the letter values and the
// destiny lines of the frequent and the missing values, seven to a page.
#pragma once

#include <cstdint>

struct screen_lines;

inline constexpr int LIST_PAGE_LINES = 7;

// Draws the screen, page after page: false when the reader left the
// reading with Escape at a page's pause. Its last key is the reading's to
// wait for (show_reading_screen).
bool show_destiny_tendency(std::int16_t index);
void draw_destiny_tendency_frame();

// The page pause of the lists: a prompt, one key, the lower part blanked;
// false on Escape, which leaves the page as it is.
bool wait_key_more();

// The screen's title, as its frame writes it.
void destiny_tendency_titles(screen_lines &lines);
// The destiny line of a letter value, 1 to 8, that is frequent or missing;
// an empty text for any other value.
const char *frequent_text(std::int16_t value);
const char *missing_text(std::int16_t value);

// The chart's rows, then the list lines with their pages, as the screen
// writes them for the reading state.
void destiny_tendency_lines(screen_lines &lines, std::int16_t index);
