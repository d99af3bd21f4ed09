#include "shell/import_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/exit_status.h"
#include "console/messages.h"
#include "dialogues/imported_person.h"
#include "printout/host_text.h"
#include "register/csv_records.h"
#include "register/data_folder.h"
#include "register/field_scan.h"
#include "register/file_charset.h"
#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_table.h"
#include "shell/options.h"
#include "shell/start_up.h"

namespace {

// Far more than a client list of a hundred persons, small enough to be read
// and checked in a moment.
constexpr std::size_t IMPORT_MAX_BYTES = 256 * 1024;
// A row of a person takes at least a byte of each of a family name, its
// romaji and the three numbers, the four commas between them and a line end.
constexpr std::size_t SMALLEST_ROW_BYTES = 10;
constexpr std::size_t MOST_IMPORTED_PERSONS = IMPORT_MAX_BYTES / SMALLEST_ROW_BYTES + 1;
// A save that finds the person file changed by another copy reads it anew
// and adds the rows to it again, this many times at most.
constexpr int SAVE_ATTEMPTS = 5;
constexpr std::size_t SHOWN_BYTES = 512;

constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr std::size_t BYTE_ORDER_MARK_BYTES = sizeof BYTE_ORDER_MARK - 1;

struct csv_file {
    char bytes[IMPORT_MAX_BYTES];
    std::size_t length;
};
csv_file csv;

// The new persons of the rows, none identical to another or to one held.
person imported[MOST_IMPORTED_PERSONS];
csv_record record;

// What the rows gave.
struct row_tally {
    int refused;
    std::size_t added;
    int registered;  // identical to a person held or to an earlier row
};

// Where each person column is among a row's fields, -1 where it is not.
struct column_places {
    int field[PERSON_COLUMNS];
    bool header;
};

int read_csv_file(const char *path)
{
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return errno;
    struct stat status {};
    int error = 0;
    if (fstat(descriptor, &status) != 0)
        error = errno;
    else if (!S_ISREG(status.st_mode))
        error = NOT_A_REGULAR_FILE;
    csv.length = 0;
    while (error == 0) {
        if (csv.length == sizeof csv.bytes) {
            char more = 0;
            error = read(descriptor, &more, 1) == 0 ? 0 : EFBIG;
            break;
        }
        ssize_t got = read(descriptor, csv.bytes + csv.length, sizeof csv.bytes - csv.length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        csv.length += static_cast<std::size_t>(got);
    }
    close(descriptor);
    return error;
}

void shown_argument(const char *text, char (&shown)[SHOWN_BYTES])
{
    printable_argument(text, shown, sizeof shown);
}

void report_reason(const char *format, const char *path, int error, reason_use use)
{
    char shown[SHOWN_BYTES];
    shown_argument(path, shown);
    char reason[SHOWN_BYTES];
    host_message_reason(error, use, reason, sizeof reason);
    std::fprintf(stderr, format, shown, reason);
}

// A header field names a column with blanks around it left out, in either
// case.
int column_named(const char *text, std::size_t length)
{
    std::size_t position = 0;
    std::size_t start = 0;
    std::size_t word = 0;
    if (!scan_word(text, length, &position, &start, &word))
        return -1;
    for (int column = 0; column < PERSON_COLUMNS; ++column)
        if (std::strlen(PERSON_COLUMN_NAMES[column]) == word
            && strncasecmp(PERSON_COLUMN_NAMES[column], text + start, word) == 0)
            return column;
    return -1;
}

// The first row is the header when a field of it names a column. Fields
// that name none are passed over; each column must be named once.
bool places_from_header(const csv_record &first, column_places &places, const char *shown_path)
{
    places.header = false;
    for (int column = 0; column < PERSON_COLUMNS; ++column)
        places.field[column] = column;
    for (int field = 0; field < first.fields; ++field)
        places.header = places.header || column_named(first.text[field], first.length[field]) >= 0;
    if (!places.header)
        return true;
    for (int &field : places.field)
        field = -1;
    for (int field = 0; field < first.fields; ++field) {
        int column = column_named(first.text[field], first.length[field]);
        if (column < 0)
            continue;
        if (places.field[column] >= 0) {
            std::fprintf(stderr, translated("numeria: %s: line %ld: the header names the column '%s' twice\n"),
                         shown_path, first.line, PERSON_COLUMN_NAMES[column]);
            return false;
        }
        places.field[column] = field;
    }
    for (int column = 0; column < PERSON_COLUMNS; ++column)
        if (places.field[column] < 0) {
            std::fprintf(stderr, translated("numeria: %s: line %ld: the header lacks the column '%s'\n"),
                         shown_path, first.line, PERSON_COLUMN_NAMES[column]);
            return false;
        }
    return true;
}

void report_row(host_writer &to_host, const char *shown_path, long line, const char *column,
                const char *reason)
{
    char shown_reason[SHOWN_BYTES];
    host_text_of(to_host, reason, std::strlen(reason), shown_reason, sizeof shown_reason);
    std::fprintf(stderr, translated("numeria: %s: line %ld: %s: %s\n"), shown_path, line, column, shown_reason);
}

bool already_held(const person &who, std::size_t added)
{
    person held;
    for (int slot = 0; slot < person_count; ++slot) {
        read_person_slot(person_table, slot, held);
        if (same_person_values(who, held))
            return true;
    }
    for (std::size_t earlier = 0; earlier < added; ++earlier)
        if (same_person_values(who, imported[earlier]))
            return true;
    return false;
}

// Checks one row; a refusal is reported.
void take_row(const csv_record &row, const column_places &places, bool utf8, host_writer &to_host,
              const char *shown_path, row_tally &tally)
{
    if (row.unclosed_quote) {
        std::fprintf(stderr, translated("numeria: %s: line %ld: a quoted field is not closed\n"), shown_path,
                     row.line);
        ++tally.refused;
        return;
    }
    const int fields = row.fields + row.extra_fields;
    if (!places.header && fields > PERSON_COLUMNS) {
        std::fprintf(stderr, translated("numeria: %s: line %ld: %d fields, more than the %d columns\n"),
                     shown_path, row.line, fields, static_cast<int>(PERSON_COLUMNS));
        ++tally.refused;
        return;
    }
    imported_fields given{};
    given.utf8 = utf8;
    for (int column = 0; column < PERSON_COLUMNS; ++column) {
        const int field = places.field[column];
        if (field < row.fields) {
            given.text[column] = row.text[field];
            given.length[column] = row.length[field];
        }
    }
    person who;
    person_column refused = COLUMN_FAMILY_KANJI;
    char reason[REPLY_REASON_BYTES];
    if (!person_from_fields(given, who, &refused, reason)) {
        report_row(to_host, shown_path, row.line, PERSON_COLUMN_NAMES[refused], reason);
        ++tally.refused;
        return;
    }
    if (already_held(who, tally.added)) {
        ++tally.registered;
        return;
    }
    if (tally.added < MOST_IMPORTED_PERSONS)
        imported[tally.added++] = who;
}

// Every row against the table as loaded. False when the header is refused.
bool check_rows(const char *text, std::size_t length, bool utf8, host_writer &to_host,
                const char *shown_path, row_tally &tally)
{
    tally = row_tally{};
    csv_reader reader{};
    csv_reader_open(reader, text, length);
    column_places places{};
    bool first = true;
    while (csv_read_record(reader, record)) {
        if (csv_record_is_blank(record))
            continue;
        if (first) {
            first = false;
            if (!places_from_header(record, places, shown_path))
                return false;
            if (places.header)
                continue;
        }
        take_row(record, places, utf8, to_host, shown_path, tally);
    }
    return true;
}

// The person file as the menu's save finds it; a file not made yet is an
// empty register, which the save makes.
int load_for_import(const char *path)
{
    int error = take_person_file(path);
    if (error != ENOENT)
        return error;
    person_count = 0;
    loaded_file.length = 0;
    loaded_file.lines = 0;
    person_file_seen = person_file_state{};
    remember_table_as_saved();
    return 0;
}

void add_imported(std::size_t added)
{
    for (std::size_t at = 0; at < added; ++at) {
        write_person_slot(person_table, person_count, imported[at]);
        person_table.file_line[person_count] = 0;  // a new line of the file
        ++person_count;
    }
    note_table_change(CHANGED_BY_REGISTRATION);
}

void say_done(std::size_t added, int registered)
{
    char added_part[SHOWN_BYTES];
    char registered_part[SHOWN_BYTES];
    std::snprintf(added_part, sizeof added_part,
                  translated_count("%d person added", "%d persons added", added), static_cast<int>(added));
    std::snprintf(registered_part, sizeof registered_part,
                  translated_count("%d was registered already", "%d were registered already",
                                   static_cast<unsigned long>(registered)),
                  registered);
    std::printf(translated("%s, %s\n"), added_part, registered_part);
}

// The rows checked and added to the person file as it is now, and saved:
// SAVE_DONE, SAVE_NOTHING_TO_DO when every row was registered already,
// SAVE_FILE_CHANGED when another copy saved in between; otherwise the
// status to end with, the reason told. A refused row is refused on the
// first attempt: the rows and today are the same on each.
int import_once(const char *text, std::size_t length, bool utf8, const char *person_file_path,
                const char *shown_path, save_result *saved, row_tally &tally)
{
    *saved = SAVE_FAILED;
    if (int error = load_for_import(person_file_path); error != 0) {
        report_reason(translated("numeria: cannot read the person file '%s': %s\n"), person_file_path, error,
                      REASON_OF_A_READ);
        return STATUS_UNREADABLE_FILE;
    }
    host_writer to_host{};
    if (!open_host_writer(to_host, stderr, false)) {
        std::fprintf(stderr, translated("numeria: no conversion from Shift-JIS to the locale's codeset\n"));
        return STATUS_FAILURE;
    }
    bool header_taken = check_rows(text, length, utf8, to_host, shown_path, tally);
    close_host_writer(to_host);
    if (!header_taken)
        return STATUS_FAILURE;
    if (tally.refused > 0) {
        std::fprintf(stderr,
                     translated_count("numeria: nothing imported: %d row refused\n",
                                      "numeria: nothing imported: %d rows refused\n",
                                      static_cast<unsigned long>(tally.refused)),
                     tally.refused);
        return STATUS_FAILURE;
    }
    const std::size_t would_hold = static_cast<std::size_t>(person_count) + tally.added;
    if (would_hold > static_cast<std::size_t>(PERSON_SLOTS)) {
        std::fprintf(stderr,
                     translated("numeria: nothing imported: the person file would hold %d persons, more than "
                                "the %d it can hold\n"),
                     static_cast<int>(would_hold), PERSON_SLOTS);
        return STATUS_FAILURE;
    }
    if (tally.added == 0) {
        *saved = SAVE_NOTHING_TO_DO;
        return STATUS_DONE;
    }
    if (person_file_seen.read_as == FILE_IN_UTF8) {
        char shown[SHOWN_BYTES];
        shown_argument(person_file_path, shown);
        std::fprintf(stderr,
                     translated("numeria: nothing imported: the person file '%s' is in UTF-8; save it once "
                                "from the menu, which asks before it rewrites it in Shift-JIS\n"),
                     shown);
        return STATUS_FAILURE;
    }
    add_imported(tally.added);
    if (int error = make_data_folder(); error != 0) {
        report_reason(translated("numeria: cannot save the person file '%s': %s\n"), person_file_path, error,
                      REASON_OF_A_WRITE);
        return STATUS_FAILURE;
    }
    int error = 0;
    *saved = save_person_file_quietly(person_file_path, false, &error);
    if (*saved == SAVE_FAILED) {
        report_reason(translated("numeria: cannot save the person file '%s': %s\n"), person_file_path, error,
                      REASON_OF_A_WRITE);
        return STATUS_FAILURE;
    }
    return STATUS_DONE;
}

} // namespace

int run_import(const char *csv_path, const char *person_file_path)
{
    char shown_path[SHOWN_BYTES];
    shown_argument(csv_path, shown_path);
    if (int error = read_csv_file(csv_path); error != 0) {
        report_reason(translated("numeria: cannot read '%s': %s\n"), csv_path, error, REASON_OF_A_READ);
        return STATUS_FAILURE;
    }
    // Told apart as a person file is; the rows are read on the file's own
    // bytes, and each field converted as the form would have it typed.
    const char *text = csv.bytes;
    std::size_t length = csv.length;
    const bool utf8 = charset_of_file(text, length) != FILE_IN_SHIFT_JIS;
    if (length >= BYTE_ORDER_MARK_BYTES && std::memcmp(text, BYTE_ORDER_MARK, BYTE_ORDER_MARK_BYTES) == 0) {
        text += BYTE_ORDER_MARK_BYTES;
        length -= BYTE_ORDER_MARK_BYTES;
    }
    // The form's dates are checked against today.
    record_today();
    for (int attempt = 0; attempt < SAVE_ATTEMPTS; ++attempt) {
        row_tally tally{};
        save_result saved = SAVE_FAILED;
        int status = import_once(text, length, utf8, person_file_path, shown_path, &saved, tally);
        if (status != STATUS_DONE)
            return status;
        if (saved == SAVE_FILE_CHANGED)
            continue;
        say_done(tally.added, tally.registered);
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return STATUS_FAILURE;
        return STATUS_DONE;
    }
    char shown[SHOWN_BYTES];
    shown_argument(person_file_path, shown);
    std::fprintf(stderr, translated("numeria: nothing imported: the person file '%s' kept changing while it "
                                    "was saved\n"),
                 shown);
    return STATUS_FAILURE;
}
