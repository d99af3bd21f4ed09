// Start-up: today's date, the person file's path, and its first load.
#pragma once

#include <climits>
#include <cstddef>

extern char data_file_path[PATH_MAX];

// Sets today_year, today_month and today_day from the local calendar date.
void record_today();

// The person file's path for the program file at program_path: a name that
// ends in a dot and three characters has those three replaced by "DAT",
// any other gets ".DAT" appended. False (and an empty path) when the result
// does not fit.
bool person_file_path_for(const char *program_path, char *path, std::size_t size);

// The program's own full path: the running executable, else argument zero
// made absolute. False when neither can be found.
bool find_program_path(const char *argument_zero, char *path, std::size_t size);

// Announces whether the person file exists and loads it when it does.
void announce_and_load_person_file(const char *path);

// Everything before the menu: clear, date, tallies, path, the person file.
void start_up(const char *argument_zero);
