// Start-up: today's date, the person file's path, and its first load.
#pragma once

#include <climits>

extern char data_file_path[PATH_MAX];

// Sets today_year, today_month and today_day from the local calendar date.
void record_today();

// Announces whether the person file exists and loads it when it does.
void announce_and_load_person_file(const char *path);

// Everything before the menu: clear, date, tallies, the person file at
// data_file_path (found before the terminal was opened).
void start_up();
