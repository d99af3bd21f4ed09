// --import FILE: the persons of a spreadsheet's CSV file added to the
// person file, all or nothing, saved as the menu's save saves.
#pragma once

// Reads the CSV file at csv_path (UTF-8 with or without a byte order mark,
// or Shift-JIS), checks every row by the registration form's rules and
// saves the new persons into the person file at person_file_path. Each
// refused row is one line on standard error; what was done one line on
// standard output. The exit status: 0; 1 when a row is refused, the
// persons would not fit, the CSV file cannot be read or the save fails,
// the person file then as it was; 255 when the person file cannot be read.
int run_import(const char *csv_path, const char *person_file_path);
