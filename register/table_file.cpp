#include "register/table_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "register/atomic_file.h"
#include "register/kept_lines.h"
#include "register/person_line.h"
#include "register/person_table.h"

namespace {

// A line's fields are read from its first 255 bytes; the rest of a longer
// line is skipped so that it never turns into further persons.
constexpr std::size_t LINE_BUFFER_BYTES = 256;
constexpr std::size_t READ_CHUNK_BYTES = 4096;
// MS-DOS text files may end at a Ctrl-Z.
constexpr char END_OF_FILE_MARK = 0x1A;

// Collects one line at a time from the file's bytes.
struct line_reader {
    char line[LINE_BUFFER_BYTES];
    std::size_t length;
    int count;
    bool ended;  // at the end-of-file mark
};

void take_line(line_reader *reader)
{
    parse_person_line(reader->line, reader->length, reader->count);
    ++reader->count;
    reader->length = 0;
}

// Bytes past the hundredth line, as they are. False when they do not fit.
bool keep_bytes(const char *bytes, std::size_t length)
{
    if (length > KEPT_LINES_BYTES - kept_lines.length)
        return false;
    std::memcpy(kept_lines.bytes + kept_lines.length, bytes, length);
    kept_lines.length += length;
    return true;
}

// Feeds bytes to the reader. False when the kept lines overflow.
bool feed_bytes(line_reader *reader, const char *bytes, std::size_t length)
{
    for (std::size_t index = 0; index < length && !reader->ended; ++index) {
        if (reader->count >= PERSON_SLOTS)
            return keep_bytes(bytes + index, length - index);
        char byte = bytes[index];
        if (byte == END_OF_FILE_MARK)
            reader->ended = true;
        else if (byte == '\n')
            take_line(reader);
        else if (reader->length < LINE_BUFFER_BYTES - 1)
            reader->line[reader->length++] = byte;
    }
    return true;
}

int read_descriptor(int descriptor, line_reader *reader)
{
    for (;;) {
        char chunk[READ_CHUNK_BYTES];
        ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0 || reader->ended)
            return 0;
        if (!feed_bytes(reader, chunk, static_cast<std::size_t>(got)))
            return EFBIG;
    }
}

} // namespace

int read_table_file(const char *path, file_identity *identity)
{
    kept_lines.length = 0;
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        int error = errno;
        close(descriptor);
        return error;
    }
    *identity = identity_of_status(status);
    line_reader reader{};
    int error = read_descriptor(descriptor, &reader);
    close(descriptor);
    // A last line without a line end is a person like any other.
    if (reader.length > 0 && reader.count < PERSON_SLOTS)
        take_line(&reader);
    person_count = static_cast<std::int16_t>(reader.count);
    return error;
}

int write_table_file(const char *path)
{
    static char table_bytes[PERSON_SLOTS * PERSON_LINE_MAX_BYTES + 1];
    std::size_t length = 0;
    int count = person_count < PERSON_SLOTS ? person_count : PERSON_SLOTS;
    for (int slot = 0; slot < count; ++slot)
        length += format_person_line(slot, table_bytes + length, sizeof table_bytes - length);
    const file_part parts[] = {{table_bytes, length}, {kept_lines.bytes, kept_lines.length}};
    return replace_file_atomically(path, parts, sizeof parts / sizeof parts[0]);
}
