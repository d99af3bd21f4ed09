// The person list and a reading as plain text in the locale's encoding.
#pragma once

#include <cstdint>

struct host_writer;

// One line per person: the number as the picker shows it, the kanji names,
// the romaji and the date of birth, in columns.
void write_person_list_text(host_writer &writer);

// The reading of slot index as of today's date: each screen's titles and
// lines in the order the screens show them, a blank line between screens.
// With colour, each piece in its screen colour (white as the terminal's
// own colour) by ECMA-48 escape sequences.
void write_reading_text(host_writer &writer, std::int16_t index, bool colour);

// Every person's reading, in the picker's order, each as write_reading_text
// writes it, a blank line between two, as between two screens.
void write_every_reading_text(host_writer &writer, bool colour);

// The working of the reading of slot index, one line each, as its screens
// show them.
void write_working_text(host_writer &writer, std::int16_t index);

// The heading and one row per year, as the timeline's screen shows them.
void write_timeline_text(host_writer &writer, std::int16_t index, std::int32_t from_age, int years);

// The compatibility of slots first and second as of today's date: each of
// the pair's screens, titles and lines in screen order, a blank line
// between screens, coloured as a reading is.
void write_pair_text(host_writer &writer, std::int16_t first, std::int16_t second, bool colour);
