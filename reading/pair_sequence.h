// 二人の相性 on the screen: the second picker, then the pair's screens.
#pragma once

#include <cstdint>

// Asks for the second person, the first marked, and shows the pair's
// screens; any key goes on, Escape (there or in the picker) comes back.
void run_pair(std::int16_t first);

// The pair's screens, one after the other, for two persons of the table.
void show_pair(std::int16_t first, std::int16_t second);
