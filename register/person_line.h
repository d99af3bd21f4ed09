// One person as one line of the person file:
// "%s_ %s_ %s_ %s_ %ld %ld %ld" followed by CR LF.
#pragma once

#include <cstddef>

#include "register/person_table.h"

// The widest number the writer makes: "-2147483648".
inline constexpr std::size_t PERSON_NUMBER_MAX_CHARACTERS = 11;

// The longest line the writer makes: each name as long as its field holds,
// with its underscore; each number at its widest; a space between fields,
// then CR LF.
constexpr std::size_t person_line_max_bytes()
{
    std::size_t bytes = 0;
    for (const person_field &field : PERSON_FIELDS) {
        switch (field.kind) {
        case PERSON_FIELD_NAME:
            bytes += field.size; // up to size - 1 bytes, then the underscore
            break;
        case PERSON_FIELD_NUMBER:
            bytes += PERSON_NUMBER_MAX_CHARACTERS;
            break;
        }
    }
    return bytes + (PERSON_FIELD_COUNT - 1) + 2;
}
inline constexpr std::size_t PERSON_LINE_MAX_BYTES = person_line_max_bytes();

// Writes who's line, CR LF included, into line (at least
// PERSON_LINE_MAX_BYTES + 1 bytes). Returns its length.
std::size_t format_person_line(const person &who, char *line, std::size_t size);

// Reads the seven fields of one line (without its line end) into who, which
// is emptied first. Reading stops at the first field that cannot be read.
// Each name word loses its last character when that is the writer's
// underscore, and is then cut to its field at a character boundary.
void parse_person_line(const char *line, std::size_t length, person &who);
