// The person file: one line per person, Shift-JIS, lines ending in CR LF.
#pragma once

#include <cstdint>

// Loads the file into slots 0 upward and sets person_count. A file that
// cannot be opened ends the program with status 255.
void load_person_file(const char *path);

// The same without the console: 0, or the error number of a file that
// cannot be opened or read.
int read_person_file(const char *path);

// Writes slots 0 to person_count - 1. Returns -1 when there is no person
// (the file is left alone), 0 when saved, another value when the save failed.
std::int16_t save_person_file(const char *path);
