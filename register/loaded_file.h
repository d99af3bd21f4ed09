// The person file's bytes as last read, and where its persons' lines lie in
// them: a save writes every line that holds no change back as it was read
// (lines the table could not hold whole, blank lines, a ^Z and everything
// after it, the lines past the hundredth).
#pragma once

#include <cstddef>

#include "register/file_room.h"
#include "register/person_table.h"
#include "register/recovery_header.h"

// The largest person file that is read: far more than 100 persons and their
// kept lines, small enough to be read in a moment. A larger one is refused,
// and no save makes one.
inline constexpr std::size_t PERSON_FILE_MAX_BYTES = 16 * 1024 * 1024;

struct loaded_file_bytes {
    // The bytes, with room for one more past them as read.
    file_room room;
    std::size_t length;
    // A recovery file's first line (never written into the person file).
    recovery_header header;
    std::size_t header_length;
    // Person line k (slot k when read) is bytes line_start[k] up to
    // line_end[k], its line end included; the rest are the lines kept.
    int lines;
    std::size_t line_start[PERSON_SLOTS];
    std::size_t line_end[PERSON_SLOTS];
    // The persons as those lines gave them.
    table_copy persons;
};

extern loaded_file_bytes loaded_file;

// Lines a save writes after the table's new persons: what a merge put past
// the hundred slots, as person lines, and the other copy's lines past the
// hundredth where they differ from the file's.
struct lines_past_table {
    file_room room;
    std::size_t length;
    // Lines left out for want of memory: a save would lose them, and
    // refuses.
    bool lost;
};

extern lines_past_table merged_past_table;
