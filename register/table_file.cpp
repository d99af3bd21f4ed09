#include "register/table_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "register/atomic_file.h"
#include "register/field_scan.h"
#include "register/loaded_file.h"
#include "register/person_line.h"
#include "register/person_table.h"
#include "register/private_file.h"
#include "register/system_reason.h"

namespace {

// A line's fields are read from its first 255 bytes; the rest of a longer
// line stays in the file as it is.
constexpr std::size_t LINE_BUFFER_BYTES = 256;
// MS-DOS text files may end at a Ctrl-Z: nothing after it is read.
constexpr char END_OF_FILE_MARK = 0x1A;
// A zero byte would end the line's text: it shows as this instead.
constexpr char ZERO_BYTE_SHOWN = '?';
constexpr char LINE_END[] = "\r\n";
// A printout's first read: a hundred persons' lines of usual length.
constexpr std::size_t PERSONS_FIRST_READ_BYTES = 64 * 1024;
// The new file's bytes are copied in blocks this size, each hashed while
// it is still in the cache rather than in a pass of its own afterwards.
constexpr std::size_t HASHED_BLOCK_BYTES = 64 * 1024;

bool is_line_end(char byte)
{
    return byte == '\n' || byte == '\r';
}

// The end of the line that begins at start: the first line end, the
// end-of-file mark or the end of the bytes. *next is past its line end
// (CR LF, LF, or a lone CR as old Macintosh files have).
std::size_t line_text_end(const char *bytes, std::size_t length, std::size_t start, std::size_t *next)
{
    std::size_t end = start;
    while (end < length && !is_line_end(bytes[end]) && bytes[end] != END_OF_FILE_MARK)
        ++end;
    *next = end;
    if (end < length && bytes[end] == '\r')
        *next = end + 1 < length && bytes[end + 1] == '\n' ? end + 2 : end + 1;
    else if (end < length && bytes[end] == '\n')
        *next = end + 1;
    return end;
}

// A line of blanks alone holds nobody: it stays in the file as it is.
bool is_blank_line(const char *text, std::size_t length)
{
    for (std::size_t index = 0; index < length; ++index)
        if (!is_blank_byte(text[index]))
            return false;
    return true;
}

void take_person_line(const char *text, std::size_t length, int slot)
{
    char line[LINE_BUFFER_BYTES];
    std::size_t kept = length < LINE_BUFFER_BYTES - 1 ? length : LINE_BUFFER_BYTES - 1;
    for (std::size_t index = 0; index < kept; ++index)
        line[index] = text[index] == '\0' ? ZERO_BYTE_SHOWN : text[index];
    line[kept] = '\0';
    person read{};
    parse_person_line(line, kept, read);
    write_person_slot(person_table, slot, read);
}

// The persons of loaded_file's bytes into slots 0 upward.
void find_person_lines()
{
    const char *bytes = loaded_file.room.bytes;
    std::size_t length = loaded_file.length;
    int count = 0;
    loaded_file.header_length = read_recovery_header(bytes, length, &loaded_file.header);
    for (std::size_t start = loaded_file.header_length; start < length && count < PERSON_SLOTS;) {
        if (bytes[start] == END_OF_FILE_MARK)
            break;
        std::size_t next = 0;
        std::size_t end = line_text_end(bytes, length, start, &next);
        if (!is_blank_line(bytes + start, end - start)) {
            take_person_line(bytes + start, end - start, count);
            person_table.file_line[count] = static_cast<std::int16_t>(count + 1);
            loaded_file.line_start[count] = start;
            loaded_file.line_end[count] = next;
            ++count;
        }
        start = next;
    }
    loaded_file.lines = count;
    person_count = static_cast<std::int16_t>(count);
    std::memcpy(&loaded_file.persons.slots, &person_table, sizeof person_table);
    loaded_file.persons.count = person_count;
}

// Where the table's persons end in bytes: past the line end of the line
// that takes the last slot, or at an end-of-file mark; 0 while more bytes
// may still add to them.
std::size_t end_of_persons(const char *bytes, std::size_t length)
{
    recovery_header header{};
    int count = 0;
    for (std::size_t start = read_recovery_header(bytes, length, &header); start < length;) {
        if (bytes[start] == END_OF_FILE_MARK)
            return start;
        std::size_t next = 0;
        std::size_t end = line_text_end(bytes, length, start, &next);
        // A line end not yet read may make the line longer, or a CR into CR LF.
        if (end == length || (bytes[end] == '\r' && next == length))
            return 0;
        if (!is_blank_line(bytes + start, end - start) && ++count == PERSON_SLOTS)
            return next;
        start = next;
    }
    return 0;
}

// The file's bytes into loaded_file, room made for the size it had when
// opened and a byte more; one that grew while read is read on in steps up
// to a byte past the bound, and told. With persons_only, the bytes stop
// where the table's persons end, read in steps from a first small one.
int read_descriptor(int descriptor, std::size_t size_when_opened, bool persons_only)
{
    loaded_file.length = 0;
    // What this read asks for, whatever room an earlier one left.
    std::size_t wanted = size_when_opened + 1;
    if (persons_only && wanted > PERSONS_FIRST_READ_BYTES)
        wanted = PERSONS_FIRST_READ_BYTES;
    for (;;) {
        if (loaded_file.length == wanted)
            wanted += wanted > PERSONS_FIRST_READ_BYTES ? wanted / 2 : PERSONS_FIRST_READ_BYTES;
        if (!make_room(&loaded_file.room, wanted))
            return ENOMEM;
        ssize_t got = read(descriptor, loaded_file.room.bytes + loaded_file.length, wanted - loaded_file.length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        loaded_file.length += static_cast<std::size_t>(got);
        if (loaded_file.length > PERSON_FILE_MAX_BYTES) {
            loaded_file.length = PERSON_FILE_MAX_BYTES;
            return EFBIG;
        }
        std::size_t persons_end = persons_only ? end_of_persons(loaded_file.room.bytes, loaded_file.length) : 0;
        if (persons_end > 0) {
            loaded_file.length = persons_end;
            break;
        }
    }
    // The byte past them, for a conversion that ends them with a zero.
    return make_room(&loaded_file.room, loaded_file.length + 1) ? 0 : ENOMEM;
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

// The new file's bytes, built here so that its size is known before
// anything is written.
struct new_file_bytes {
    file_room room;
    std::size_t length;
    bool overflowed;
    bool out_of_memory;
    bool hashing;          // the person file's, whose hash is recorded
    words_hashed hashed;   // of its bytes up to hashed.length
    std::uint64_t hash;    // of them all, once built
};

new_file_bytes new_file;

void hash_new_stripes()
{
    std::size_t whole = new_file.length - new_file.length % WORD_HASH_STRIPE_BYTES;
    if (whole > new_file.hashed.length)
        add_to_hash_of_words(new_file.hashed, new_file.room.bytes + new_file.hashed.length,
                             whole - new_file.hashed.length);
}

void add_bytes(const char *bytes, std::size_t length)
{
    // Nothing to add may come from an empty file that holds no room at all.
    if (length == 0 || new_file.overflowed || new_file.out_of_memory)
        return;
    if (length > PERSON_FILE_MAX_BYTES - new_file.length) {
        new_file.overflowed = true;
        return;
    }
    if (!make_room(&new_file.room, new_file.length + length)) {
        new_file.out_of_memory = true;
        return;
    }
    for (std::size_t done = 0; done < length;) {
        std::size_t block = length - done < HASHED_BLOCK_BYTES ? length - done : HASHED_BLOCK_BYTES;
        std::memcpy(new_file.room.bytes + new_file.length, bytes + done, block);
        new_file.length += block;
        done += block;
        if (new_file.hashing)
            hash_new_stripes();
    }
}

void add_loaded(std::size_t start, std::size_t end)
{
    add_bytes(loaded_file.room.bytes + start, end - start);
}

void add_formatted(int slot)
{
    person who;
    read_person_slot(person_table, slot, who);
    char line[PERSON_LINE_MAX_BYTES + 1];
    add_bytes(line, format_person_line(who, line, sizeof line));
}

// The slot that holds person line `line` (from 0) of the loaded file; -1
// when that person was deleted.
int slot_of_line(int line)
{
    for (int slot = 0; slot < person_count; ++slot)
        if (person_table.file_line[slot] == line + 1)
            return slot;
    return -1;
}

// The loaded file with each person's line as the table now has it: lines
// of unchanged persons and every other line as they were, new persons
// after the last person line.
void build_new_file(bool hashing)
{
    new_file.length = 0;
    new_file.overflowed = false;
    new_file.hashing = hashing;
    new_file.hashed = start_hash_of_words();
    new_file.out_of_memory = merged_past_table.lost;
    // Room for the most the file can become, so that it is made once: the
    // loaded bytes, every person written anew, the merged lines and the
    // line ends between them.
    std::size_t most = loaded_file.length + static_cast<std::size_t>(person_count) * PERSON_LINE_MAX_BYTES
        + merged_past_table.length + 2 * (sizeof LINE_END - 1);
    if (!make_room(&new_file.room, most < PERSON_FILE_MAX_BYTES ? most : PERSON_FILE_MAX_BYTES)) {
        new_file.out_of_memory = true;
        return;
    }
    std::size_t position = loaded_file.header_length;
    for (int line = 0; line < loaded_file.lines; ++line) {
        add_loaded(position, loaded_file.line_start[line]);
        position = loaded_file.line_end[line];
        int slot = slot_of_line(line);
        if (slot < 0)
            continue;
        if (same_person(slot, loaded_file.persons, line))
            add_loaded(loaded_file.line_start[line], position);
        else
            add_formatted(slot);
    }
    bool ended = new_file.length == 0 || is_line_end(new_file.room.bytes[new_file.length - 1]);
    for (int slot = 0; slot < person_count; ++slot) {
        if (person_table.file_line[slot] != 0)
            continue;
        // A last line without its line end gets one before a new line.
        if (!ended)
            add_bytes(LINE_END, sizeof LINE_END - 1);
        ended = true;
        add_formatted(slot);
    }
    if (merged_past_table.length > 0) {
        if (!ended)
            add_bytes(LINE_END, sizeof LINE_END - 1);
        add_bytes(merged_past_table.room.bytes, merged_past_table.length);
    }
    add_loaded(position, loaded_file.length);
    if (hashing)
        new_file.hash = end_hash_of_words(new_file.hashed, new_file.room.bytes + new_file.hashed.length,
                                          new_file.length - new_file.hashed.length);
}

int read_table(int descriptor, file_identity *identity, bool persons_only)
{
    loaded_file.length = 0;
    loaded_file.lines = 0;
    struct stat status {};
    int refused = fstat(descriptor, &status) != 0 ? errno : refusal_of(status);
    if (refused != 0) {
        close(descriptor);
        return refused;
    }
    *identity = identity_of_status(status);
    int error = read_descriptor(descriptor, static_cast<std::size_t>(status.st_size), persons_only);
    close(descriptor);
    find_person_lines();
    return error;
}

// 0, or why the new file cannot be written.
int built_new_file(bool hashing)
{
    build_new_file(hashing);
    if (new_file.out_of_memory)
        return ENOMEM;
    return new_file.overflowed ? LARGER_THAN_PERSON_FILE_BOUND : 0;
}

// The file at path, as read_table_file and read_table_persons say.
int read_table_at(const char *path, file_identity *identity, bool persons_only)
{
    // A FIFO would wait here for a writer, a device for ever.
    int reason = 0;
    int descriptor = open_person_file(path, &reason);
    if (descriptor < 0)
        return reason;
    return read_table(descriptor, identity, persons_only);
}

} // namespace

int read_table_file(const char *path, file_identity *identity)
{
    return read_table_at(path, identity, false);
}

int read_table_persons(const char *path)
{
    file_identity identity{};
    return read_table_at(path, &identity, true);
}

int read_table_from(int descriptor, file_identity *identity)
{
    return read_table(descriptor, identity, false);
}

void find_loaded_persons()
{
    find_person_lines();
}

int write_table_file(opened_person_file *file)
{
    int error = built_new_file(true);
    if (error == 0) {
        const file_part parts[] = {{new_file.room.bytes, new_file.length}};
        error = replace_opened_file(file, parts, 1);
    }
    if (error != 0)
        free_room(&new_file.room);
    return error;
}

int write_table_into(int descriptor, const char *first_line, std::size_t first_length)
{
    int error = built_new_file(false);
    if (error == 0) {
        const file_part parts[] = {{first_line, first_length}, {new_file.room.bytes, new_file.length}};
        error = write_parts(descriptor, parts, 2);
    }
    if (error == 0 && fsync(descriptor) != 0)
        error = errno;
    free_room(&new_file.room);
    return error;
}

std::uint64_t take_written_file_as_loaded()
{
    // The new bytes take the old ones' place, which are given back: memory
    // stays at one file's size between saves.
    file_room old = loaded_file.room;
    loaded_file.room = new_file.room;
    loaded_file.length = new_file.length;
    new_file.room = {};
    free_room(&old);
    loaded_file.header_length = 0;
    merged_past_table.length = 0;  // in the file now, past its persons
    merged_past_table.lost = false;
    // The table's lines are now those of the new file, in slot order.
    table_copy table{};
    std::memcpy(&table.slots, &person_table, sizeof person_table);
    table.count = person_count;
    find_person_lines();
    std::memcpy(&person_table, &table.slots, sizeof person_table);
    person_count = table.count;
    // Lines past the table's persons (the lines past the hundredth, after
    // a deletion) stay kept lines.
    if (loaded_file.lines > person_count)
        loaded_file.lines = person_count;
    loaded_file.persons.count = static_cast<std::int16_t>(loaded_file.lines);
    for (int slot = 0; slot < person_count && slot < loaded_file.lines; ++slot)
        person_table.file_line[slot] = static_cast<std::int16_t>(slot + 1);
    return new_file.hash;
}
