#include "register/table_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "register/atomic_file.h"
#include "register/field_scan.h"
#include "register/kept_lines.h"
#include "register/person_line.h"
#include "register/person_table.h"
#include "register/private_file.h"
#include "register/system_reason.h"

namespace {

// A line's fields are read from its first 255 bytes; the rest of a longer
// line is skipped so that it never turns into further persons.
constexpr std::size_t LINE_BUFFER_BYTES = 256;
constexpr std::size_t READ_CHUNK_BYTES = 4096;
// MS-DOS text files may end at a Ctrl-Z.
constexpr char END_OF_FILE_MARK = 0x1A;

// A zero byte would end the line's text: it shows as this instead.
constexpr char ZERO_BYTE_SHOWN = '?';

// Collects one line at a time from the file's bytes.
struct line_reader {
    char line[LINE_BUFFER_BYTES];
    std::size_t length;
    int count;
    bool ended;     // at the end-of-file mark
    bool after_cr;  // a line feed next belongs to the CR's line end
};

// A line of blanks alone holds nobody: taken, it would come back as a
// person of empty names on the next save.
void take_line(line_reader *reader)
{
    bool blank = true;
    for (std::size_t index = 0; index < reader->length && blank; ++index)
        blank = is_blank_byte(reader->line[index]);
    if (!blank) {
        parse_person_line(reader->line, reader->length, reader->count);
        ++reader->count;
    }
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
        char byte = bytes[index];
        // CR LF, LF and a lone CR (old Macintosh files) each end a line.
        bool line_feed_of_cr = reader->after_cr && byte == '\n';
        reader->after_cr = false;
        if (line_feed_of_cr)
            continue;
        if (reader->count >= PERSON_SLOTS)
            return keep_bytes(bytes + index, length - index);
        if (byte == END_OF_FILE_MARK) {
            reader->ended = true;
        } else if (byte == '\n' || byte == '\r') {
            take_line(reader);
            reader->after_cr = byte == '\r';
        } else if (reader->length < LINE_BUFFER_BYTES - 1) {
            reader->line[reader->length++] = byte == '\0' ? ZERO_BYTE_SHOWN : byte;
        }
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

// Why a file opened as a person file is not to be read; 0 when it is.
int refusal_of(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return NOT_A_REGULAR_FILE;
    // A save would replace the program with person lines. Named before the
    // size, which a program of some size also exceeds.
    struct stat program {};
    if (stat("/proc/self/exe", &program) == 0 && program.st_dev == status.st_dev
        && program.st_ino == status.st_ino)
        return THE_RUNNING_PROGRAM;
    if (static_cast<std::size_t>(status.st_size) > PERSON_FILE_MAX_BYTES)
        return LARGER_THAN_PERSON_FILE_BOUND;
    return 0;
}

} // namespace

int read_table_file(const char *path, file_identity *identity)
{
    kept_lines.length = 0;
    // A FIFO would wait here for a writer, a device for ever.
    int reason = 0;
    int descriptor = open_person_file(path, &reason);
    if (descriptor < 0)
        return reason;
    return read_table_from(descriptor, identity);
}

int read_table_from(int descriptor, file_identity *identity)
{
    kept_lines.length = 0;
    struct stat status {};
    int refused = fstat(descriptor, &status) != 0 ? errno : refusal_of(status);
    if (refused != 0) {
        close(descriptor);
        return refused;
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

namespace {

// The table's lines and the kept lines, as the file holds them.
struct table_bytes {
    file_part parts[2];
};

table_bytes format_table()
{
    static char lines[PERSON_SLOTS * PERSON_LINE_MAX_BYTES + 1];
    std::size_t length = 0;
    int count = person_count < PERSON_SLOTS ? person_count : PERSON_SLOTS;
    for (int slot = 0; slot < count; ++slot)
        length += format_person_line(slot, lines + length, sizeof lines - length);
    return {{{lines, length}, {kept_lines.bytes, kept_lines.length}}};
}

} // namespace

int write_table_file(const char *path)
{
    table_bytes table = format_table();
    return replace_file_atomically(path, table.parts, sizeof table.parts / sizeof table.parts[0]);
}

int write_table_into(int descriptor)
{
    table_bytes table = format_table();
    int error = write_parts(descriptor, table.parts, sizeof table.parts / sizeof table.parts[0]);
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    return error;
}
