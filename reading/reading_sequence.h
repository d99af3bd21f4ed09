// One reading: pick a person, compute the numbers, show the screens.
#pragma once

// -1 when no person was picked, 0 after a whole reading.
int run_reading();
