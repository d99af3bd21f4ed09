// The title screen's texts and places, as UTF-8, for the two reference
// programs that draw it beside numeria: the same cells, the same colours.
#pragma once

inline constexpr int TITLE_ITEMS = 4;
inline constexpr int ITEM_COLUMN = 30;
inline constexpr int ITEM_FIRST_ROW = 8;
inline constexpr int FRAME_COLUMN = 24;
inline constexpr int FRAME_FIRST_ROW = 7;

inline constexpr const char *ITEM_LABELS[TITLE_ITEMS] = {
    "   データ登録   ",
    "   占い開始     ",
    "   データ記録   ",
    "   終了         ",
};

inline constexpr const char *FRAME_ROWS[] = {
    "     +----------------+     ",
    "     |                |     ",
    "    .|                |.    ",
    "    ||                ||    ",
    "   +<|                |>+   ",
    " _^-_+----------------+_-^_ ",
};

inline constexpr const char *TITLE_NAME = "ヌメリア";         // green at (24, 2)
inline constexpr const char *TITLE_VERSION = "   Version 1.0";  // red after it
inline constexpr const char *TITLE_AUTHOR = "   Programed by ぬえもり";  // white at (24, 3)
// White at (60, 0), with today's date.
inline constexpr const char *TITLE_DATE_FORMAT = "【 %d年%d月%d日 】";
