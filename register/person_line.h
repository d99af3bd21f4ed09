// One person as one line of the person file:
// "%s_ %s_ %s_ %s_ %ld %ld %ld" followed by CR LF.
#pragma once

#include <cstddef>

#include "register/person_table.h"

// The longest line the writer makes: names of 15 and 31 bytes with their
// underscores, three numbers of 11 characters, CR LF.
inline constexpr std::size_t PERSON_LINE_MAX_BYTES = 137;

// Writes who's line, CR LF included, into line (at least
// PERSON_LINE_MAX_BYTES + 1 bytes). Returns its length.
std::size_t format_person_line(const person &who, char *line, std::size_t size);

// Reads the seven fields of one line (without its line end) into who, which
// is emptied first. Reading stops at the first field that cannot be read.
// Each name word loses its last character when that is the writer's
// underscore, and is then cut to its field at a character boundary.
void parse_person_line(const char *line, std::size_t length, person &who);
