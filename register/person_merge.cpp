#include "register/person_merge.h"

#include <cstring>

#include "register/person_file.h"
#include "register/person_line.h"
#include "register/person_table.h"
#include "register/table_file.h"

namespace {

enum merge_source : unsigned char { FROM_OURS, FROM_OURS_PAST, FROM_THEIRS };

struct merge_entry {
    merge_source source;
    std::int16_t index;
};

table_copy ours;
table_copy base;
table_copy theirs;
// The persons an earlier merge put past the slots, as lines not saved
// since: this copy's as much as its table is, and merged again with it.
table_copy ours_past;
// Those of the last merge, and how many bytes of merged_past_table hold
// them; the bytes after are this copy's lines past the hundredth.
table_copy past_persons;
std::size_t past_persons_bytes;
bool base_used[PERSON_SLOTS];
bool theirs_used[PERSON_SLOTS];
merge_entry merged[3 * PERSON_SLOTS];
int merged_count;
// This copy's own lines past its persons, kept while the file is read: a
// recovery file's, or those an earlier merge carried. The lines of the
// file it loaded are the base's, which the other copy's file holds as that
// copy wants them.
lines_past_table our_tail;
constexpr char LINE_END[] = "\r\n";

// The end of the line that begins at start: past its line feed, or the
// end of the bytes.
std::size_t end_of_line(const char *bytes, std::size_t length, std::size_t start)
{
    const void *feed = std::memchr(bytes + start, '\n', length - start);
    if (feed == nullptr)
        return length;
    return static_cast<std::size_t>(static_cast<const char *>(feed) - bytes) + 1;
}

// The line's length without its line end (CR LF, LF or none).
std::size_t text_length(const char *line, std::size_t length)
{
    if (length > 0 && line[length - 1] == '\n')
        --length;
    if (length > 0 && line[length - 1] == '\r')
        --length;
    return length;
}

// How many lines of bytes hold the text, whatever their line ends.
int lines_holding(const char *bytes, std::size_t length, const char *text, std::size_t text_bytes)
{
    int count = 0;
    for (std::size_t start = 0; start < length;) {
        std::size_t end = end_of_line(bytes, length, start);
        count += text_length(bytes + start, end - start) == text_bytes
            && std::memcmp(bytes + start, text, text_bytes) == 0;
        start = end;
    }
    return count;
}

// True when the lines of bytes hold the line's text, whatever their line
// ends.
bool holds_line(const char *bytes, std::size_t length, const char *line, std::size_t line_length)
{
    return lines_holding(bytes, length, line, text_length(line, line_length)) > 0;
}

// The other copy's lines past its persons: kept in the file as it has them.
bool in_their_tail(const table_copy &table, int index)
{
    person who;
    read_person_slot(table.slots, index, who);
    char line[PERSON_LINE_MAX_BYTES + 1];
    std::size_t length = format_person_line(who, line, sizeof line);
    std::size_t start = loaded_file.lines > 0 ? loaded_file.line_end[loaded_file.lines - 1]
                                              : loaded_file.header_length;
    return holds_line(loaded_file.room.bytes + start, loaded_file.length - start, line, length);
}

// This copy's own lines past its persons hold their person `index`, as
// their file's line has it: a person this copy kept past its table.
bool in_our_tail(int index)
{
    return holds_line(our_tail.room.bytes, our_tail.length, loaded_file.room.bytes + loaded_file.line_start[index],
                      loaded_file.line_end[index] - loaded_file.line_start[index]);
}

// The first person of table that equals person index of from and is not
// used yet, marked used; -1 when there is none.
int take_match(const table_copy &table, bool *used, const table_copy &from, int index)
{
    for (int other = 0; other < table.count; ++other) {
        if (!used[other] && same_slot(table.slots, other, from.slots, index)) {
            used[other] = true;
            return other;
        }
    }
    return -1;
}

void add_entry(merge_source source, int index)
{
    merged[merged_count++] = {source, static_cast<std::int16_t>(index)};
}

void merge_ours(merge_source source, const table_copy &table)
{
    for (int index = 0; index < table.count; ++index) {
        bool in_base = take_match(base, base_used, table, index) >= 0;
        int in_theirs = take_match(theirs, theirs_used, table, index);
        if (in_theirs >= 0)
            add_entry(FROM_THEIRS, in_theirs);  // its line stays as the file has it
        else if (!in_base && !in_their_tail(table, index))
            add_entry(source, index);           // this copy's new or changed person
        // In the base and gone from theirs: the other copy deleted it. In
        // their lines past the table, the file keeps it there.
    }
}

void merge_entries()
{
    std::memset(base_used, 0, sizeof base_used);
    std::memset(theirs_used, 0, sizeof theirs_used);
    merged_count = 0;
    merge_ours(FROM_OURS, ours);
    merge_ours(FROM_OURS_PAST, ours_past);
    for (int index = 0; index < theirs.count; ++index) {
        if (theirs_used[index])
            continue;
        // In the base and not in ours: this copy deleted or changed it,
        // unless it holds the person past its table (a recovery file's
        // table ends elsewhere than the file's).
        if (take_match(base, base_used, theirs, index) < 0 || in_our_tail(index))
            add_entry(FROM_THEIRS, index);
    }
}

void add_line(const char *bytes, std::size_t length)
{
    if (length > PERSON_FILE_MAX_BYTES - merged_past_table.length)
        return;  // past the bound: the save refuses the file anyway
    if (!make_room(&merged_past_table.room, merged_past_table.length + length)) {
        merged_past_table.lost = true;
        return;
    }
    std::memcpy(merged_past_table.room.bytes + merged_past_table.length, bytes, length);
    merged_past_table.length += length;
}

// The merged persons into the table, those past its slots as lines.
void take_entries()
{
    merged_past_table.length = 0;
    merged_past_table.lost = our_tail.lost;
    past_persons.count = 0;
    int count = 0;
    for (int entry = 0; entry < merged_count; ++entry) {
        const merge_source source = merged[entry].source;
        const table_copy &from = source == FROM_OURS ? ours : source == FROM_OURS_PAST ? ours_past : theirs;
        int index = merged[entry].index;
        if (count < PERSON_SLOTS) {
            copy_person_from(from.slots, index, count);
            if (source != FROM_THEIRS)
                person_table.file_line[count] = 0;
            ++count;
            continue;
        }
        person who;
        read_person_slot(from.slots, index, who);
        char line[PERSON_LINE_MAX_BYTES + 1];
        add_line(line, format_person_line(who, line, sizeof line));
        if (past_persons.count < PERSON_SLOTS)
            write_person_slot(past_persons.slots, past_persons.count++, who);
    }
    past_persons_bytes = merged_past_table.length;
    person_count = static_cast<std::int16_t>(count);
}

// This copy's own lines that the other copy's file (now loaded) does not
// hold, after the merged persons: each line once, as many times as this
// copy has it beyond the file's count.
void carry_our_own_lines()
{
    const char *theirs = loaded_file.room.bytes + loaded_file.header_length;
    std::size_t theirs_length = loaded_file.length - loaded_file.header_length;
    for (std::size_t start = 0; start < our_tail.length;) {
        std::size_t end = end_of_line(our_tail.room.bytes, our_tail.length, start);
        const char *line = our_tail.room.bytes + start;
        std::size_t text = text_length(line, end - start);
        int ours_so_far = lines_holding(our_tail.room.bytes, start, line, text) + 1;
        if (ours_so_far > lines_holding(theirs, theirs_length, line, text)) {
            add_line(line, end - start);
            // The file's own lines come after: none may join this one.
            if (text == end - start)
                add_line(LINE_END, sizeof LINE_END - 1);
        }
        start = end;
    }
}

// The loaded file's bytes after its last person line.
void tail_of_loaded(const char **bytes, std::size_t *length)
{
    std::size_t start = loaded_file.lines > 0 ? loaded_file.line_end[loaded_file.lines - 1]
                                              : loaded_file.header_length;
    *bytes = loaded_file.room.bytes + start;
    *length = loaded_file.length - start;
}

void copy_table(table_copy *copy)
{
    std::memcpy(&copy->slots, &person_table, sizeof person_table);
    copy->count = person_count;
}

} // namespace

int merge_with_person_file(const char *path)
{
    copy_table(&ours);
    base = saved_table;
    if (person_file_seen.base_unknown)
        base.count = 0;
    const char *tail = nullptr;
    std::size_t tail_length = 0;
    // A merge not saved since put persons past the slots, and maybe lines
    // of this copy's own after them: both are this copy's still. A table
    // taken from a recovery file has that file's lines past its persons.
    ours_past.count = 0;
    if (merged_past_table.length > 0) {
        ours_past = past_persons;
        tail = merged_past_table.room.bytes + past_persons_bytes;
        tail_length = merged_past_table.length - past_persons_bytes;
    } else if (person_file_seen.base_unknown || loaded_file.header_length > 0) {
        tail_of_loaded(&tail, &tail_length);
    }
    our_tail.length = 0;
    our_tail.lost = tail_length > 0 && !make_room(&our_tail.room, tail_length);
    if (tail_length > 0 && !our_tail.lost) {
        std::memcpy(our_tail.room.bytes, tail, tail_length);
        our_tail.length = tail_length;
    }

    file_identity identity{};
    int error = read_table_file(path, &identity);
    if (error != 0) {
        // The table as it was. A read that failed midway took this copy's
        // lines with it: the next save writes the table's own.
        std::memcpy(&person_table, &ours.slots, sizeof person_table);
        person_count = ours.count;
        if (loaded_file.length != 0 || loaded_file.lines != 0) {
            loaded_file.length = 0;
            loaded_file.lines = 0;
            loaded_file.header_length = 0;
            for (int slot = 0; slot < PERSON_SLOTS; ++slot)
                person_table.file_line[slot] = 0;
        }
        return error;
    }
    copy_table(&theirs);
    merge_entries();
    take_entries();
    carry_our_own_lines();

    person_file_seen.loaded = identity;
    person_file_seen.loaded_hash = hash_of_words(loaded_file.room.bytes, loaded_file.length);
    person_file_seen.base_unknown = false;
    saved_table = theirs;
    // Against the other copy's file, this copy's changes are what is unsaved.
    note_table_change(CHANGED_BY_REGISTRATION);
    if (merged_past_table.length > 0)
        person_table_changes |= CHANGED_BY_REGISTRATION;
    return 0;
}
