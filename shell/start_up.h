// Start-up: today's date, the person file's path, and its first load.
#pragma once

// What start-up found at the person file's path, for the title to say until
// the first key: the start-up message is gone as soon as the title is drawn.
enum person_file_finding : unsigned char { FILE_NOT_LOOKED_FOR, FILE_READ, FILE_NOT_THERE };
struct start_up_finding {
    person_file_finding finding;
    int persons;  // read from the file
};
extern start_up_finding found_at_start;

// Sets today_year, today_month and today_day from the local calendar date.
void record_today();

// Announces whether the person file exists and loads it when it does, and
// keeps in found_at_start what it found.
void announce_and_load_person_file(const char *path);

// Everything before the menu: clear, date, tallies, the person file at
// path (found before the terminal was opened).
void start_up(const char *path);
