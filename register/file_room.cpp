#include "register/file_room.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::size_t page_rounded(std::size_t size)
{
    auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

} // namespace

bool make_room(file_room *room, std::size_t needed)
{
    if (needed <= room->size)
        return true;
    // The first room is what is asked, no more: a file read whole is
    // asked for at its size.
    std::size_t grown = room->size + room->size / 2;
    std::size_t size = page_rounded(needed > grown ? needed : grown);
    void *bytes = room->bytes == nullptr
        // Populated at once: a file's bytes fill it all soon, and one call
        // costs less than a fault a page.
        ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0)
        : mremap(room->bytes, room->size, size, MREMAP_MAYMOVE);
    if (bytes == MAP_FAILED)
        return false;
    room->bytes = static_cast<char *>(bytes);
    room->size = size;
    return true;
}

void free_room(file_room *room)
{
    if (room->bytes != nullptr)
        munmap(room->bytes, room->size);
    *room = {};
}
