// The frame and the one style of the program's HTML pages: the reading, the
// booklet of every reading and the compatibility page. A page is one
// self-contained UTF-8 file: no script, nothing fetched. On a display it
// looks like the screens (light on black) and reflows to a phone's width;
// printed, it fills A4 pages, dark on white, with the screens' colours kept
// as accents, and every page carries a running header and its number.
#pragma once

#include <cstddef>

#include "console/colours.h"

struct host_writer;

// Writes a Shift-JIS text converted to UTF-8, count times, with the
// characters that HTML gives a meaning escaped.
void write_html_text(host_writer &writer, const char *sjis, std::size_t length, long count = 1);

// Opens a span in the class of a screen colour; the caller closes it.
void open_html_colour(host_writer &writer, console_colour colour);

// Writes everything up to and with <body>: the title, the style, and the
// running header of every printed page, which names whose reading it is
// (name, Shift-JIS) and of which day (date, Shift-JIS).
void write_html_page_start(host_writer &writer, const char *title, const char *name, const char *date);

// The same in three steps, for a page whose parts print under headers of
// their own: the head with the style left open; for each part, a named
// page (an ASCII name, also the id of the part's element) whose running
// header names it (name, Shift-JIS) in place of the page's name; then the
// end of the style and <body>.
void write_html_head(host_writer &writer, const char *title, const char *name, const char *date);
void write_html_named_page(host_writer &writer, const char *page, const char *name);
void write_html_body_start(host_writer &writer);

void write_html_page_end(host_writer &writer);
