/*
 * Keeps a small table of sequences already formatted, so that asking again for the same motion
 * costs a comparison and a copy instead of another format_sequence call. A key from
 * formatted_motions_open goes with each request, and entries made under a different key do not
 * match; they stay until another motion needs their slot. The table and the key counter are shared
 * by all callers, without a lock.
 */
#include "terminal/formatted_motions.h"

#include <cstring>

namespace {

// Short sequences of small parameters are kept: a screen's addresses,
// counts and repeated characters all fit, and a longer one is formatted
// each time.
constexpr std::size_t KEPT_BYTES = 12;
constexpr int LARGEST_KEPT_PARAMETER = 255;
constexpr unsigned SLOTS = 512;

struct kept_motion {
    unsigned key;  // 0: empty
    unsigned char which;
    unsigned char first;
    unsigned char second;
    unsigned char length;
    // Holds no terminator, so a sequence may fill all twelve bytes; length tells where it ends.
    char bytes[KEPT_BYTES];
};

kept_motion kept[SLOTS];
unsigned last_key;

unsigned slot_of(motion_format which, int first, int second)
{
    const unsigned mixed = (static_cast<unsigned>(which) * 131u + static_cast<unsigned>(first)) * 131u
                           + static_cast<unsigned>(second);
    // Parameter sets that fall on one slot replace each other, which costs a new formatting but
    // gives no wrong answer.
    return (mixed * 2654435761u >> 16) % SLOTS;
}

} // namespace

unsigned formatted_motions_open()
{
    // Never 0, which marks an empty slot.
    if (++last_key == 0)
        ++last_key;
    return last_key;
}

std::size_t formatted_motion(char (&target)[SEQUENCE_BYTES], unsigned key, motion_format which,
                             const char *format, int first, int second)
{
    // The slot's fields are one byte wide: 256 would be stored as 0 and later match a request for
    // 0.
    const bool keepable = first >= 0 && first <= LARGEST_KEPT_PARAMETER && second >= 0
                          && second <= LARGEST_KEPT_PARAMETER;
    kept_motion *slot = keepable ? &kept[slot_of(which, first, second)] : nullptr;
    if (slot && slot->key == key && slot->which == which && slot->first == first
        && slot->second == second) {
        std::memcpy(target, slot->bytes, slot->length);
        target[slot->length] = '\0';
        return slot->length;
    }
    format_sequence(target, format, first, second);
    const std::size_t length = std::strlen(target);
    if (slot && length <= KEPT_BYTES) {
        *slot = {key, static_cast<unsigned char>(which), static_cast<unsigned char>(first),
                 static_cast<unsigned char>(second), static_cast<unsigned char>(length), {}};
        std::memcpy(slot->bytes, target, length);
    }
    return length;
}
