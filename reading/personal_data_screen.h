// The personal data screen: the lines that run_reading writes, each after the
// value it shows has been computed. draw_personal_data_frame is declared in
// reading/reading_sequence.h.
#pragma once

#include <cstdint>

// Rows 4 to 6: the names, the date of birth and the age of slot index.
void print_person_lines(std::int16_t index);
// Row 8.
void print_birth_number_line();
// Row 10.
void print_name_number_line();
// Rows 12 to 14: the heading, the frequent values and the missing values.
void print_destiny_number_lines();
// Row 16; leaves yellow selected.
void print_age_number_line();
