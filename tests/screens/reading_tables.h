// The reading's tables as the screen tests count by them, from a source of
// their own: the program's colour names would meet the harness's here.
#pragma once

// The screens a reading shows, the personal data first.
int reading_screen_count();

// The years on one page of the timeline's screen.
int timeline_page_rows();
