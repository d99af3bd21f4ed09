/*
 * Splits bytes in memory into CSV records with a scan that is either inside or outside quotes.
 * After csv_reader_open, each csv_read_record call moves the reader past one record, storing text
 * through add_byte and closing fields through end_field. The reader only points at the bytes, so
 * they must outlive it.
 */
#include "register/csv_records.h"

namespace {

void add_byte(csv_record &record, char byte)
{
    if (record.fields >= CSV_MOST_FIELDS)
        return;
    const int field = record.fields;
    // One byte is kept back for the closing zero, so a field holds at most 255 bytes; later ones
    // are dropped.
    if (record.length[field] + 1 >= CSV_FIELD_BYTES) {
        record.cut[field] = true;
        return;
    }
    record.text[field][record.length[field]++] = byte;
}

void end_field(csv_record &record)
{
    if (record.fields >= CSV_MOST_FIELDS) {
        // A record of 34 fields ends with fields at 32 and extra_fields at 2.
        ++record.extra_fields;
        return;
    }
    record.text[record.fields][record.length[record.fields]] = '\0';
    ++record.fields;
    // A slot is reset only when it is reached, so slots further on may still hold an earlier
    // record's values.
    if (record.fields < CSV_MOST_FIELDS) {
        record.length[record.fields] = 0;
        record.cut[record.fields] = false;
    }
}

// A line end at the reader's position: its length, 0 when there is none.
std::size_t line_end_at(const csv_reader &reader)
{
    if (reader.position >= reader.length)
        return 0;
    char byte = reader.bytes[reader.position];
    if (byte == '\n')
        return 1;
    if (byte != '\r')
        return 0;
    // CR LF has to count as one end, or the line number would grow by two and a blank record would
    // appear.
    return reader.position + 1 < reader.length && reader.bytes[reader.position + 1] == '\n' ? 2 : 1;
}

} // namespace

void csv_reader_open(csv_reader &reader, const char *bytes, std::size_t length)
{
    reader = csv_reader{bytes, length, 0, 1};
}

bool csv_read_record(csv_reader &reader, csv_record &record)
{
    if (reader.position >= reader.length)
        return false;
    record.line = reader.line;
    record.fields = 0;
    record.extra_fields = 0;
    record.unclosed_quote = false;
    record.length[0] = 0;
    record.cut[0] = false;
    bool quoted = false;
    while (reader.position < reader.length) {
        const char byte = reader.bytes[reader.position];
        if (quoted) {
            if (byte == '"') {
                // A doubled quote is one quote; a single one closes the field.
                if (reader.position + 1 < reader.length && reader.bytes[reader.position + 1] == '"') {
                    add_byte(record, '"');
                    reader.position += 2;
                } else {
                    // Text after the closing quote joins the same field: "ab"c is read as abc.
                    quoted = false;
                    ++reader.position;
                }
                continue;
            }
            if (std::size_t end = line_end_at(reader); end > 0) {
                // A line end inside quotes is the field's own.
                for (std::size_t at = 0; at < end; ++at)
                    add_byte(record, reader.bytes[reader.position + at]);
                reader.position += end;
                ++reader.line;
                continue;
            }
            add_byte(record, byte);
            ++reader.position;
            continue;
        }
        if (std::size_t end = line_end_at(reader); end > 0) {
            reader.position += end;
            ++reader.line;
            end_field(record);
            return true;
        }
        if (byte == ',') {
            end_field(record);
        } else if (byte == '"' && record.fields < CSV_MOST_FIELDS && record.length[record.fields] == 0) {
            quoted = true;
        } else {
            // A quote within an unquoted field is taken as it is.
            add_byte(record, byte);
        }
        ++reader.position;
    }
    record.unclosed_quote = quoted;
    // The last record needs no line end. When there is one, the check at the top returns false on
    // the next call, so no empty record follows.
    end_field(record);
    return true;
}

bool csv_record_is_blank(const csv_record &record)
{
    // Extra fields were never stored, so the record cannot be shown to be empty and counts as not
    // blank.
    if (record.extra_fields > 0 || record.unclosed_quote)
        return false;
    for (int field = 0; field < record.fields; ++field)
        if (record.length[field] > 0)
            return false;
    return true;
}
