// The records of a CSV file (RFC 4180), one at a time: fields split at
// commas, quoted fields with their doubled quotes made single and their
// commas and line ends kept, records ending in CR LF, LF or CR. It works
// on the bytes, so that UTF-8 and Shift-JIS read alike: neither has a
// comma, a quote or a line end inside a character.
#pragma once

#include <cstddef>

inline constexpr int CSV_MOST_FIELDS = 32;
// Longer fields are cut, and marked so.
inline constexpr std::size_t CSV_FIELD_BYTES = 256;

struct csv_record {
    long line;    // the line it starts on, counted from 1
    int fields;   // at most CSV_MOST_FIELDS; more are counted in extra_fields
    int extra_fields;
    bool unclosed_quote;  // a quoted field that the file ends in
    char text[CSV_MOST_FIELDS][CSV_FIELD_BYTES];  // each zero-terminated
    std::size_t length[CSV_MOST_FIELDS];
    bool cut[CSV_MOST_FIELDS];
};

struct csv_reader {
    const char *bytes;
    std::size_t length;
    std::size_t position;
    long line;  // of the next record
};

void csv_reader_open(csv_reader &reader, const char *bytes, std::size_t length);

// Reads the next record into record; false at the end of the bytes.
bool csv_read_record(csv_reader &reader, csv_record &record);

// True for a record of no text at all: a blank line, or empty fields alone
// (a spreadsheet's empty row).
bool csv_record_is_blank(const csv_record &record);
