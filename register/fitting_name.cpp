/*
 * Joins a name and a suffix, putting a hash in place of the name's tail when they and the reserved
 * room would pass NAME_MAX.
 */
#include "register/fitting_name.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "register/file_identity.h"

namespace {

// "-" and 16 hexadecimal digits.
constexpr std::size_t HASH_PART_BYTES = 17;

bool is_utf8_continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

void fitting_name(const char *name, const char *suffix, std::size_t room, char *out,
                  std::size_t size)
{
    std::size_t name_length = std::strlen(name);
    std::size_t suffix_length = std::strlen(suffix);
    if (name_length + suffix_length + room <= NAME_MAX) {
        std::snprintf(out, size, "%s%s", name, suffix);
        return;
    }
    std::size_t fixed = suffix_length + room + HASH_PART_BYTES;
    // For ".lock" with room 0, fixed is 22, so 233 bytes stay: 233 + 17 + 5 = 255.
    std::size_t kept = fixed < NAME_MAX ? NAME_MAX - fixed : 0;
    // name[kept] is the first byte dropped: a continuation byte there means the cut splits a
    // character.
    while (kept > 0 && is_utf8_continuation(name[kept]))
        --kept;
    std::snprintf(out, size, "%.*s-%016llx%s", static_cast<int>(kept), name,
                  static_cast<unsigned long long>(hash_of_bytes(name, name_length)), suffix);
}
