// The person file's lines past the hundredth: the table has no slot for them,
// so they are kept byte for byte and written after the table on every save.
#pragma once

#include <cstddef>

// Far more than any person register needs; a file whose lines past the
// hundredth do not fit is not loaded at all, so that none of them is lost.
inline constexpr std::size_t KEPT_LINES_BYTES = 16 * 1024 * 1024;

struct kept_line_bytes {
    char bytes[KEPT_LINES_BYTES];
    std::size_t length;
};

extern kept_line_bytes kept_lines;
