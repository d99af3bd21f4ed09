/*
 * Turns a recovery_header into the single text line that opens a recovery file, and back. Both
 * directions share the mark, the version and the field names, so a change to the format string
 * must be matched in the sscanf pattern and in hash_kind_of. The two functions keep no state and
 * report failure as 0, otherwise a byte count that includes the line feed.
 */
#include "register/recovery_header.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// The zero byte first: a line no person file's line can be.
constexpr char MARK[] = "\0numeria-recovery ";
// 18 bytes, the leading zero among them. strlen would give 0 here, so the mark is copied and
// compared by length.
constexpr std::size_t MARK_LENGTH = sizeof MARK - 1;
constexpr int HEADER_VERSION = 1;
constexpr std::size_t BASE_FIELD_LENGTH = sizeof " base=" - 1;
constexpr char HASH_FIELD[] = " hash=";
constexpr std::size_t HASH_FIELD_LENGTH = sizeof HASH_FIELD - 1;
constexpr char WORDS_HASH_NAME[] = "words";

// The hash field's value names this kind; false for one not known.
bool hash_kind_of(const char *line, content_hash_kind *kind)
{
    const char *field = std::strstr(line, HASH_FIELD);
    // A line without the field carries a hash of the bytes, so its absence is a valid answer and
    // not a failure.
    if (field == nullptr) {
        *kind = HASH_OF_BYTES;
        return true;
    }
    const char *name = field + HASH_FIELD_LENGTH;
    std::size_t length = std::strcspn(name, " \r");
    *kind = HASH_OF_WORDS;
    // The length is compared first, so that "word" or "words2" does not pass for "words".
    return length == sizeof WORDS_HASH_NAME - 1 && std::memcmp(name, WORDS_HASH_NAME, length) == 0;
}

} // namespace

std::size_t format_recovery_header(const recovery_header &header, char *line, std::size_t size)
{
    if (size < RECOVERY_HEADER_MAX_BYTES)
        return 0;
    std::memcpy(line, MARK, MARK_LENGTH);
    char *rest = line + MARK_LENGTH;
    std::size_t room = size - MARK_LENGTH;
    int length = header.base_kind == BASE_UNKNOWN
        ? std::snprintf(rest, room, "%d written=%lld persons=%d base=unknown\r\n", HEADER_VERSION,
                        header.written, header.persons)
        : header.base_kind == BASE_FILE
        ? std::snprintf(rest, room, "%d written=%lld persons=%d base=%ju:%ju:%jd:%lld:%ld:%016" PRIx64 "%s%s\r\n",
                        HEADER_VERSION, header.written, header.persons,
                        static_cast<std::uintmax_t>(header.base.device),
                        static_cast<std::uintmax_t>(header.base.inode),
                        static_cast<std::intmax_t>(header.base.size),
                        static_cast<long long>(header.base.modified.tv_sec),
                        static_cast<long>(header.base.modified.tv_nsec), header.base_hash,
                        header.base_hash_kind == HASH_OF_WORDS ? HASH_FIELD : "",
                        header.base_hash_kind == HASH_OF_WORDS ? WORDS_HASH_NAME : "")
        : std::snprintf(rest, room, "%d written=%lld persons=%d base=none\r\n", HEADER_VERSION,
                        header.written, header.persons);
    // snprintf returns the length it wanted, so a line cut short is refused rather than written
    // without its end.
    if (length < 0 || static_cast<std::size_t>(length) >= room)
        return 0;
    return MARK_LENGTH + static_cast<std::size_t>(length);
}

std::size_t read_recovery_header(const char *bytes, std::size_t length, recovery_header *header)
{
    *header = {};
    if (length < MARK_LENGTH || std::memcmp(bytes, MARK, MARK_LENGTH) != 0)
        return 0;
    std::size_t end = MARK_LENGTH;
    while (end < length && end < RECOVERY_HEADER_MAX_BYTES && bytes[end] != '\n')
        ++end;
    // The loop also stops at the end of the input or at the size limit; without a line feed there,
    // the line is incomplete. The bound is tested before the byte is read.
    if (end >= length || bytes[end] != '\n')
        return 0;
    char line[RECOVERY_HEADER_MAX_BYTES + 1];
    std::memcpy(line, bytes + MARK_LENGTH, end - MARK_LENGTH);
    line[end - MARK_LENGTH] = '\0';
    int version = 0;
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::intmax_t size = 0;
    long long seconds = 0;
    long nanoseconds = 0;
    std::uint64_t hash = 0;
    // Nine fields make a whole identity with its hash. "base=none" and "base=unknown" stop at the
    // first number of the base and give 3.
    int fields = std::sscanf(line, "%d written=%lld persons=%d base=%ju:%ju:%jd:%lld:%ld:%" SCNx64,
                             &version, &header->written, &header->persons, &device, &inode, &size,
                             &seconds, &nanoseconds, &hash);
    // written and persons may already be filled in here, so a caller has to go by present.
    if (fields < 3 || version != HEADER_VERSION)
        return 0;
    header->present = true;
    // Anything but a whole identity or "none" is taken as unknown: a base
    // misread as known would let a save overwrite unasked.
    const char *base = std::strstr(line, " base=");
    // Only the line feed was cut off, so the carriage return format_recovery_header writes is
    // still there.
    bool no_file = base != nullptr
        && (std::strcmp(base + BASE_FIELD_LENGTH, "none\r") == 0
            || std::strcmp(base + BASE_FIELD_LENGTH, "none") == 0);
    content_hash_kind hash_kind = HASH_OF_WORDS;
    bool hash_known = hash_kind_of(line, &hash_kind);
    // Nine fields with an unfamiliar hash name give BASE_UNKNOWN, since that hash could not be
    // compared.
    header->base_kind = fields == 9 && hash_known ? BASE_FILE : no_file ? BASE_NO_FILE : BASE_UNKNOWN;
    if (header->base_kind == BASE_FILE) {
        header->base.exists = true;
        header->base.device = static_cast<dev_t>(device);
        header->base.inode = static_cast<ino_t>(inode);
        header->base.size = static_cast<off_t>(size);
        header->base.modified.tv_sec = static_cast<time_t>(seconds);
        header->base.modified.tv_nsec = nanoseconds;
        header->base_hash = hash;
        header->base_hash_kind = hash_kind;
    }
    return end + 1;
}
