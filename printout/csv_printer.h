// The person list as a spreadsheet's CSV file: UTF-8 with a byte order
// mark (so that Japanese spreadsheet programs take it as UTF-8), CR LF line
// ends, a header row of the field names, one row per person.
#pragma once

struct host_writer;

// writer must convert to UTF-8.
void write_person_list_csv(host_writer &writer);
