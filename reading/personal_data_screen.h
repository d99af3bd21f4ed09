// The personal data screen: the person's names, date of birth and age, and
// the numbers of the reading.
#pragma once

#include <cstdint>

struct screen_lines;

// The labels of the lines, from column 10. Each with its spaces takes 11
// columns, so every value starts at 21.
inline constexpr const char DATA_NAME_LABEL[] = "名前       ";
inline constexpr const char DATA_BIRTH_DATE_LABEL[] = "生年月日   ";
inline constexpr const char DATA_AGE_LABEL[] = "年齢       ";
inline constexpr const char DATA_BIRTH_NUMBER_LABEL[] = "  誕生数   ";
inline constexpr const char DATA_NAME_NUMBER_LABEL[] = "  姓名数   ";
inline constexpr const char DATA_DESTINY_HEADING[] = "  運命数";
inline constexpr const char DATA_FREQUENT_LABEL[] = "    頻出   ";
inline constexpr const char DATA_MISSING_LABEL[] = "    欠落   ";
inline constexpr const char DATA_AGE_NUMBER_LABEL[] = "  年齢数   ";

// The reading's first screen for slot index, once compute_reading filled the
// reading state, on the screen run_reading cleared; its key is the
// reading's to wait for (show_reading_screen). True.
bool show_personal_data(std::int16_t index);

// The heading and the frame of five stacked boxes; leaves white selected.
void draw_personal_data_frame();

// The heading, as the frame writes it.
void personal_data_titles(screen_lines &lines);
// Rows 4 to 16 for slot index and the reading state, as the screen writes
// them; the last leaves yellow selected. The romaji are whole, as the
// printouts show them; on the screen one too long for its box is cut and
// ends in "…".
void personal_data_lines(screen_lines &lines, std::int16_t index);
