// The working's screens, shown from the person picker: its lines in a box
// of the reading's style, a page at a time.
#pragma once

#include <cstdint>

// Any key goes on to the next page, Escape back at once; the reading state
// is left as it was.
void show_working(std::int16_t index);
