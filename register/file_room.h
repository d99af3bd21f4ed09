// Memory for a file's bytes, to the file's size: pages mapped for them
// alone and grown as they grow, so that the program holds no fixed reserve
// for the largest file it would read.
#pragma once

#include <cstddef>

struct file_room {
    char *bytes;
    std::size_t size;  // how many bytes fit
};

// Room for at least needed bytes, those held kept (they may move). Grown
// by half again at least, so that bytes added a line at a time move
// seldom. False, the room as it was, when the memory cannot be had.
bool make_room(file_room *room, std::size_t needed);

// Gives the memory back; the room holds nothing after.
void free_room(file_room *room);
