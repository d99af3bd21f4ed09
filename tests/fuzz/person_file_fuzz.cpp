// The person file: any bytes load into a table whose names all end inside
// their fields, and saving that table and loading it again gives it back,
// the lines past the hundredth (kept as they are) included. A file read as
// UTF-8 is saved in Shift-JIS (as after the user agreed), one with
// characters that Shift-JIS lacks never.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "fuzz/fuzz_check.h"
#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "register/recovery_header.h"

namespace {

char person_file_path[128];

// In memory where there is a tmpfs: every run writes the file and saves it.
void make_directory()
{
    static char directory[64];
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::snprintf(directory, sizeof directory, "%s/numeria-fuzz-XXXXXX", base);
    FUZZ_CHECK(mkdtemp(directory) != nullptr);
    std::snprintf(person_file_path, sizeof person_file_path, "%s/numeria.DAT", directory);
}

void write_person_file(const std::uint8_t *data, std::size_t size)
{
    int descriptor = open(person_file_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(descriptor >= 0);
    FUZZ_CHECK(write(descriptor, data, size) == static_cast<ssize_t>(size));
    close(descriptor);
}

// As at start-up: nothing loaded yet, every byte zero.
void load_fresh()
{
    std::memset(&person_table, 0, sizeof person_table);
    person_count = 0;
    loaded_file.length = 0;
    loaded_file.lines = 0;
    load_person_file(person_file_path);
}

void check_fields()
{
    FUZZ_CHECK(person_count >= 0 && person_count <= PERSON_SLOTS);
    for (int slot = 0; slot < PERSON_SLOTS; ++slot) {
        person who;
        read_person_slot(person_table, slot, who);
        FUZZ_CHECK(person_names_end_inside(who));
    }
}

// The registered persons as the program sees them: names up to their zero.
bool same_persons(const person_slots &before, int count_before)
{
    if (person_count != count_before)
        return false;
    for (int slot = 0; slot < person_count; ++slot)
        if (!same_slot(before, slot, person_table, slot))
            return false;
    return true;
}

// The person file's bytes into read_bytes; true when they are size bytes.
std::uint8_t read_bytes[PERSON_FILE_MAX_BYTES + 1];

bool read_back(std::size_t size)
{
    int descriptor = open(person_file_path, O_RDONLY | O_CLOEXEC);
    FUZZ_CHECK(descriptor >= 0);
    std::size_t length = 0;
    for (ssize_t got = 0; (got = read(descriptor, read_bytes + length, sizeof read_bytes - length)) > 0;)
        length += static_cast<std::size_t>(got);
    close(descriptor);
    return length == size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (person_file_path[0] == '\0')
        make_directory();
    write_person_file(data, size);
    load_fresh();
    check_fields();

    static person_slots loaded;
    loaded = person_table;
    int loaded_count = person_count;
    file_charset read_as = person_file_seen.read_as;
    if (read_as == FILE_IN_UTF8_UNHELD) {
        // The save would be refused on the screen; the file is only read.
        FUZZ_CHECK(read_back(size) && std::memcmp(read_bytes, data, size) == 0);
        return 0;
    }
    person_file_seen.read_as = FILE_IN_SHIFT_JIS;
    std::int16_t saved = save_person_file(person_file_path);
    FUZZ_CHECK(saved == (loaded_count == 0 ? SAVE_NOTHING_TO_DO : SAVE_DONE));
    // Nothing changed: the file is written back byte for byte, but for the
    // first line of a recovery file, which a person file does not keep.
    recovery_header header{};
    std::size_t first = loaded_count == 0
                            ? 0
                            : read_recovery_header(reinterpret_cast<const char *>(data), size, &header);
    if (read_as == FILE_IN_SHIFT_JIS || loaded_count == 0)
        FUZZ_CHECK(read_back(size - first) && std::memcmp(read_bytes, data + first, size - first) == 0);

    load_fresh();
    check_fields();
    FUZZ_CHECK(same_persons(loaded, loaded_count));
    return 0;
}
