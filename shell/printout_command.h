// The commands that print instead of opening the full screen: the person
// list, one reading (text, JSON or an HTML page), its working, the
// timeline of its age numbers and the compatibility of two persons, on
// standard output.
#pragma once

#include <cstddef>
#include <cstdint>

enum printout_kind : unsigned char {
    PRINT_NOTHING,  // the full screen
    PRINT_LIST,
    PRINT_READING,
    PRINT_EXPLAIN,   // the working of a reading
    PRINT_TIMELINE,  // the age numbers of the years ahead
    PRINT_COMPATIBILITY,  // two persons' compatibility
    PRINT_IMPORT,    // a CSV file's persons added to the person file
};

// How a printout is written; which commands each goes with is the table
// PRINTOUT_FORMATS in printout_formats.h.
enum printout_format : unsigned char {
    FORMAT_TEXT,  // the locale's encoding; no option chooses it
    FORMAT_JSON,
    FORMAT_HTML,  // one page
    FORMAT_CSV,   // a spreadsheet's file
    FORMAT_COUNT,
};

enum colour_choice : unsigned char {
    COLOUR_NEVER,
    COLOUR_ALWAYS,
    COLOUR_AUTO,  // when standard output is a terminal
};

struct printout_request {
    printout_kind kind;
    const char *person;  // a number or a name, in the locale's encoding
    const char *second_person;  // the compatibility's other person, as person
    const char *import_file;  // the CSV file of --import
    printout_format format;
    colour_choice colour;
    bool dated;          // a date of the reading in place of today's
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    bool from_given;     // the timeline's first age in place of today's
    std::int32_t from_age;
    int years;           // the timeline's length
};

struct command_line;

// The request that the command line makes: PRINT_NOTHING for the full
// screen. False with problem set (one line, as for a usage error) when the
// options do not go together or a value is not one they take.
bool printout_request_from(const command_line &line, printout_request &request, char *problem,
                           std::size_t size);

// Loads the person file at path and prints. No file there is no persons,
// unless the user named it (named_file: --file or NUMERIA_FILE). The exit
// status: 0; 1 when no person matches or the output cannot be written; 255
// when the person file cannot be read or a named one is not there.
// Problems go to standard error as one line.
int run_printout(const printout_request &request, const char *person_file_path, bool named_file);
