// The second result screen: the bar chart of the letter values and the
// destiny lines of the frequent and the missing values, seven to a page.
#pragma once

inline constexpr int LIST_PAGE_LINES = 7;

void show_destiny_tendency();
void draw_destiny_tendency_frame();

// The page pause of the lists: a prompt, one key, the lower part blanked.
void wait_key_more();
