// The person file's lines past the hundredth: the table has no slot for them,
// so they are kept byte for byte and written after the table on every save.
#pragma once

#include <cstddef>

// The largest person file that is read: far more than 100 persons and their
// kept lines, small enough to be read in a moment. A larger one is refused,
// so the kept lines always fit.
inline constexpr std::size_t PERSON_FILE_MAX_BYTES = 16 * 1024 * 1024;
inline constexpr std::size_t KEPT_LINES_BYTES = PERSON_FILE_MAX_BYTES;

struct kept_line_bytes {
    char bytes[KEPT_LINES_BYTES];
    std::size_t length;
};

extern kept_line_bytes kept_lines;
