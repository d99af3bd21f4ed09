// The client list's rows: any bytes split into records whose fields end
// inside their buffers, each record read a step further on; and any row,
// taken as UTF-8 or as Shift-JIS, is either a person the form would have
// stored (names ending inside their fields, a day of the calendar not
// after today) or refused at one of its columns with a reason.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dialogues/imported_person.h"
#include "fuzz/fuzz_check.h"
#include "register/calendar.h"
#include "register/csv_records.h"
#include "register/person_table.h"

namespace {

csv_record record;

bool ends_inside(const char *field, std::size_t size)
{
    return std::memchr(field, 0, size) != nullptr;
}

bool not_after_today(const person &who)
{
    if (who.birth_year != today_year)
        return who.birth_year < today_year;
    if (who.birth_month != today_month)
        return who.birth_month < today_month;
    return who.birth_day <= today_day;
}

void check_row(bool utf8)
{
    imported_fields fields{};
    fields.utf8 = utf8;
    for (int column = 0; column < PERSON_COLUMNS && column < record.fields; ++column) {
        fields.text[column] = record.text[column];
        fields.length[column] = record.length[column];
    }
    person who;
    person_column refused = PERSON_COLUMNS;
    char reason[REPLY_REASON_BYTES];
    if (!person_from_fields(fields, who, &refused, reason)) {
        FUZZ_CHECK(refused < PERSON_COLUMNS);
        FUZZ_CHECK(ends_inside(reason, sizeof reason) && reason[0] != '\0');
        return;
    }
    FUZZ_CHECK(ends_inside(who.family_kanji, KANJI_NAME_BYTES) && who.family_kanji[0] != '\0');
    FUZZ_CHECK(ends_inside(who.given_kanji, KANJI_NAME_BYTES));
    FUZZ_CHECK(ends_inside(who.family_romaji, ROMAJI_NAME_BYTES) && who.family_romaji[0] != '\0');
    FUZZ_CHECK(ends_inside(who.given_romaji, ROMAJI_NAME_BYTES));
    FUZZ_CHECK(who.birth_year >= 1 && who.birth_month >= 1 && who.birth_month <= 12);
    FUZZ_CHECK(who.birth_day >= 1 && who.birth_day <= days_in_month(who.birth_year, who.birth_month));
    FUZZ_CHECK(not_after_today(who));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    today_year = 2025;
    today_month = 7;
    today_day = 7;
    csv_reader reader{};
    csv_reader_open(reader, reinterpret_cast<const char *>(data), size);
    std::size_t before = reader.position;
    long line = reader.line;
    while (csv_read_record(reader, record)) {
        FUZZ_CHECK(reader.position > before && reader.position <= size);
        FUZZ_CHECK(record.line == line && reader.line >= line);
        FUZZ_CHECK(record.fields >= 1 && record.fields <= CSV_MOST_FIELDS);
        for (int field = 0; field < record.fields; ++field) {
            FUZZ_CHECK(record.length[field] < CSV_FIELD_BYTES);
            FUZZ_CHECK(record.text[field][record.length[field]] == '\0');
        }
        before = reader.position;
        line = reader.line;
        check_row(true);
        check_row(false);
    }
    FUZZ_CHECK(reader.position == size);
    return 0;
}
