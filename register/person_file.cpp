#include "register/person_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include "console/console.h"
#include "console/stream.h"
#include "register/atomic_file.h"
#include "register/person_line.h"
#include "register/person_table.h"

namespace {

// A line's fields are read from its first 255 bytes; the rest of a longer
// line is skipped so that it never turns into further persons.
constexpr std::size_t LINE_BUFFER_BYTES = 256;
constexpr std::size_t READ_CHUNK_BYTES = 4096;
// MS-DOS text files may end at a Ctrl-Z.
constexpr char END_OF_FILE_MARK = 0x1A;
constexpr int LOAD_FAILURE_STATUS = 255;
constexpr std::int16_t NOTHING_TO_SAVE = -1;
constexpr std::int16_t SAVE_FAILED = 1;

// The system's reason in English: the screen holds Shift-JIS, and a
// translated message would come in the locale's encoding.
const char *system_reason(int error)
{
    static locale_t plain_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (plain_locale == static_cast<locale_t>(0))
        return std::strerror(error);
    return strerror_l(error, plain_locale);
}

[[noreturn]] void fail_load(const char *path, int error)
{
    print("File Open Error\n");
    char shown[PATH_MAX];
    text_from_host(path, shown, sizeof shown);
    char farewell[PATH_MAX + 256];
    std::snprintf(farewell, sizeof farewell, "File Open Error: %s: %s\n", shown,
                  system_reason(error));
    stream_exit(LOAD_FAILURE_STATUS, farewell);
}

void show_save_error(const char *path, int error)
{
    print("\033[2J");
    print("\033[37m");
    print("File Open Error\n");
    char shown[PATH_MAX];
    text_from_host(path, shown, sizeof shown);
    print("%s\n", shown);
    print("%s\n", system_reason(error));
    wait_key_title();
}

// Collects one line at a time from the file's bytes.
struct line_reader {
    char line[LINE_BUFFER_BYTES];
    std::size_t length;
    int count;
};

void take_line(line_reader *reader)
{
    parse_person_line(reader->line, reader->length, reader->count);
    ++reader->count;
    reader->length = 0;
}

// Feeds bytes to the reader. False once no more lines are wanted.
bool feed_bytes(line_reader *reader, const char *bytes, std::size_t length)
{
    for (std::size_t index = 0; index < length; ++index) {
        char byte = bytes[index];
        if (byte == END_OF_FILE_MARK)
            return false;
        if (byte == '\n') {
            take_line(reader);
            if (reader->count >= PERSON_SLOTS)
                return false;
        } else if (reader->length < LINE_BUFFER_BYTES - 1) {
            reader->line[reader->length++] = byte;
        }
    }
    return true;
}

} // namespace

int read_person_file(const char *path)
{
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    line_reader reader{};
    for (;;) {
        char chunk[READ_CHUNK_BYTES];
        ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            int error = errno;
            close(descriptor);
            return error;
        }
        if (got == 0 || !feed_bytes(&reader, chunk, static_cast<std::size_t>(got)))
            break;
    }
    close(descriptor);
    // A last line without a line end is a person like any other.
    if (reader.length > 0 && reader.count < PERSON_SLOTS)
        take_line(&reader);
    person_count = static_cast<std::int16_t>(reader.count);
    return 0;
}

void load_person_file(const char *path)
{
    if (int error = read_person_file(path))
        fail_load(path, error);
}

std::int16_t save_person_file(const char *path)
{
    // An empty table leaves the file alone, unless persons were deleted:
    // then the file must lose them too.
    if (person_count <= 0 && !person_table_changed)
        return NOTHING_TO_SAVE;
    static char content[PERSON_SLOTS * PERSON_LINE_MAX_BYTES + 1];
    std::size_t length = 0;
    int count = person_count < PERSON_SLOTS ? person_count : PERSON_SLOTS;
    for (int slot = 0; slot < count; ++slot)
        length += format_person_line(slot, content + length, sizeof content - length);
    int error = replace_file_atomically(path, content, length);
    if (error != 0) {
        show_save_error(path, error);
        return SAVE_FAILED;
    }
    return 0;
}
