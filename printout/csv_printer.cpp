#include "printout/csv_printer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "printout/host_text.h"
#include "register/person_columns.h"
#include "register/person_table.h"

namespace {

constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr char ROW_END[] = "\r\n";
// A name's UTF-8 takes at most 3 bytes for each of its 15 or 31 bytes, and
// quoting doubles a quote.
constexpr std::size_t FIELD_BYTES = 2 * 3 * ROMAJI_NAME_BYTES + 3;

// Quoted only where a reader would otherwise split or join the field.
void write_field(host_writer &writer, const char *utf8)
{
    if (std::strpbrk(utf8, ",\"\r\n") == nullptr) {
        write_raw(writer, utf8);
        return;
    }
    char quoted[FIELD_BYTES];
    std::size_t length = 0;
    quoted[length++] = '"';
    for (const char *at = utf8; *at != '\0' && length + 3 < sizeof quoted; ++at) {
        if (*at == '"')
            quoted[length++] = '"';
        quoted[length++] = *at;
    }
    quoted[length++] = '"';
    quoted[length] = '\0';
    write_raw(writer, quoted);
}

// A name's bytes up to its zero, within its field.
void write_name(host_writer &writer, const char *sjis, std::size_t size)
{
    char utf8[FIELD_BYTES];
    host_text_of(writer, sjis, strnlen(sjis, size), utf8, sizeof utf8);
    write_field(writer, utf8);
}

void write_number(host_writer &writer, long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%ld", value);
    write_raw(writer, text);
}

} // namespace

void write_person_list_csv(host_writer &writer)
{
    write_raw(writer, BYTE_ORDER_MARK);
    for (int column = 0; column < PERSON_COLUMNS; ++column) {
        write_raw(writer, column > 0 ? "," : "");
        write_raw(writer, PERSON_COLUMN_NAMES[column]);
    }
    write_raw(writer, ROW_END);
    // Column by column in the order of the person's fields, as the header
    // names them (person_columns.h).
    for (int slot = 0; slot < person_count && slot < PERSON_SLOTS; ++slot) {
        person who;
        read_person_slot(person_table, slot, who);
        for (int column = 0; column < PERSON_COLUMNS; ++column) {
            const person_field &field = PERSON_FIELDS[column];
            const char *member = reinterpret_cast<const char *>(&who) + field.in_person;
            write_raw(writer, column > 0 ? "," : "");
            switch (field.kind) {
            case PERSON_FIELD_NAME:
                write_name(writer, member, field.size);
                break;
            case PERSON_FIELD_NUMBER: {
                std::int32_t value = 0;
                std::memcpy(&value, member, sizeof value);
                write_number(writer, value);
                break;
            }
            }
        }
        write_raw(writer, ROW_END);
    }
}
