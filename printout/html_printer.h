// A reading as one self-contained HTML5 page in UTF-8, to print and hand
// over: the screens, then the working as an appendix, in the style of
// printout/html_page.h.
#pragma once

#include <cstdint>

struct host_writer;

// writer must convert to UTF-8.
void write_reading_html(host_writer &writer, std::int16_t index);

// The compatibility of slots first and second as one page of the same
// style: each of the pair's screens, then both persons' workings.
void write_pair_html(host_writer &writer, std::int16_t first, std::int16_t second);

// Every person's reading on one page, in the picker's order, after a list
// of the persons that links to each; printed, each reading starts on a new
// page, whose running header names the person. writer must convert to UTF-8.
void write_booklet_html(host_writer &writer);
