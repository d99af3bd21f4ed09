// The PC-98 text screen every screen is drawn on: 80 columns by 25 rows.
#pragma once

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int LAST_COLUMN = SCREEN_COLUMNS - 1;
inline constexpr int SCREEN_ROWS = 25;
// The key-wait prompts stand on this row, the lowest any screen writes.
inline constexpr int PROMPT_ROW = 21;
