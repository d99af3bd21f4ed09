/*
 * Streams the persons, readings, timelines and pair comparisons as JSON, piece by piece, without
 * building a tree in memory. The small writers at the bottom emit a number, an escaped string or a
 * key with its value and add no separator after it, so the commas between values are the business
 * of the code that calls them. Each larger document first fills static structures through a
 * collect or compute call and then prints from them. That order matters: a reading's numbers are
 * read from the shared reading_state, which has to hold the right person by then.
 */
#include "printout/json_printer.h"

#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "printout/host_text.h"
#include "reading/life_cycle_and_vocation.h"
#include "reading/name_tendency.h"
#include "reading/pair_reading.h"
#include "reading/pair_screens.h"
#include "reading/reading_screens.h"
#include "reading/timeline.h"
#include "reading/working_lines.h"
#include "register/person_table.h"

namespace {

// A converted piece: Shift-JIS characters take at most three bytes in
// UTF-8, and a bar of marks repeats one.
constexpr std::size_t CONVERTED_BYTES = 4096;

// Callers widen their integers to long, so one format serves them all. The smallest 64-bit value
// takes 20 characters, which fits the 24 bytes with its terminator.
void write_number(host_writer &writer, long number)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", number);
    write_raw(writer, digits);
}

// Writes UTF-8 text as the inside of a JSON string.
void write_escaped(host_writer &writer, const char *text)
{
    // Goes byte by byte: the bytes of a multi-byte UTF-8 character are all 0x80 or above, so they
    // pass through unchanged and come out in sequence.
    for (const char *at = text; *at != '\0'; ++at) {
        // Plain char may be signed; without the cast a byte such as 0xE3 would be negative and be
        // taken for a control character below.
        unsigned char byte = static_cast<unsigned char>(*at);
        char escaped[8] = {*at, '\0'};
        if (byte == '"' || byte == '\\')
            std::snprintf(escaped, sizeof escaped, "\\%c", *at);
        else if (byte < 0x20)
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
        write_raw(writer, escaped);
    }
}

// Conversion has to come before escaping. The second byte of a Shift-JIS character can be 0x5C,
// the code of the backslash, and escaping the unconverted bytes would split such a character. The
// static buffer is used up before the function returns, so the next call may overwrite it.
void write_string(host_writer &writer, const char *sjis, std::size_t length)
{
    static char converted[CONVERTED_BYTES];
    host_text_of(writer, sjis, length, converted, sizeof converted);
    write_raw(writer, "\"");
    write_escaped(writer, converted);
    write_raw(writer, "\"");
}

// Only the value is converted and escaped. The key goes out as it stands, so it must be plain
// ASCII without quotes or backslashes.
void write_sjis_field(host_writer &writer, const char *key, const char *sjis)
{
    write_raw(writer, "\"");
    write_raw(writer, key);
    write_raw(writer, "\": ");
    write_string(writer, sjis, std::strlen(sjis));
}

void write_number_field(host_writer &writer, const char *key, long number)
{
    write_raw(writer, "\"");
    write_raw(writer, key);
    write_raw(writer, "\": ");
    write_number(writer, number);
}

// The slot indexes the table unchecked, so the caller must pass a valid one. The number written is
// one higher: slot 0 becomes "number": 1.
void write_person(host_writer &writer, int slot)
{
    write_raw(writer, "{");
    write_number_field(writer, "number", slot + 1);
    write_raw(writer, ", ");
    write_sjis_field(writer, "family_kanji", person_table.family_kanji[slot]);
    write_raw(writer, ", ");
    write_sjis_field(writer, "given_kanji", person_table.given_kanji[slot]);
    write_raw(writer, ", ");
    write_sjis_field(writer, "family_romaji", person_table.family_romaji[slot]);
    write_raw(writer, ", ");
    write_sjis_field(writer, "given_romaji", person_table.given_romaji[slot]);
    write_raw(writer, ", ");
    write_number_field(writer, "birth_year", person_table.birth_year[slot]);
    write_raw(writer, ", ");
    write_number_field(writer, "birth_month", person_table.birth_month[slot]);
    write_raw(writer, ", ");
    write_number_field(writer, "birth_day", person_table.birth_day[slot]);
    write_raw(writer, "}");
}

// A list up to its first 0, as a JSON array.
void write_array(host_writer &writer, const std::int16_t (&list)[TALLY_SLOTS])
{
    write_raw(writer, "[");
    // The bound is tested before the element, so a full list without a closing 0 still ends at
    // TALLY_SLOTS. A list of 3, 5, 0 gives [3, 5], and one starting with 0 gives [].
    for (int slot = 0; slot < TALLY_SLOTS && list[slot] != 0; ++slot) {
        if (slot > 0)
            write_raw(writer, ", ");
        write_number(writer, list[slot]);
    }
    write_raw(writer, "]");
}

// A person's numbers, the fields joined by `between`: the reading writes
// them a line each, the pair inline, from this one list of fields.
void write_numbers(host_writer &writer, const reading_values &numbers, const char *between)
{
    write_number_field(writer, "age", numbers.age);
    write_raw(writer, between);
    write_number_field(writer, "birth_number", numbers.birth_number);
    write_raw(writer, between);
    write_number_field(writer, "name_number", numbers.name_number);
    write_raw(writer, between);
    // Keys with an array as value are written by hand, since write_number_field takes a single
    // number.
    write_raw(writer, "\"frequent_numbers\": ");
    write_array(writer, numbers.frequent_numbers);
    write_raw(writer, between);
    write_raw(writer, "\"missing_numbers\": ");
    write_array(writer, numbers.missing_numbers);
    write_raw(writer, between);
    write_raw(writer, "\"letter_counts\": [");
    // Index 0 is passed over, so the first entry belongs to letter value 1. Tallies of zero are
    // written too, which keeps the array at eight entries and lets a reader find a value by its
    // position.
    for (int value = 1; value <= 8; ++value) {
        if (value > 1)
            write_raw(writer, ", ");
        write_number(writer, numbers.letter_counts[value]);
    }
    write_raw(writer, "]");
    write_raw(writer, between);
    write_number_field(writer, "age_number", numbers.age_number);
}

// The line's whole text, then its parts, adjacent pieces of one colour
// joined and empty ones left out.
void write_line(host_writer &writer, const reading_screen_lines &screen, int index)
{
    // The index is that of the stored line, not its place in the display order; write_screen
    // translates one into the other. The colours are looked up by the same index.
    const screen_line &line = screen.lines.lines[index];
    write_raw(writer, "{");
    write_number_field(writer, "page", line.page);
    write_raw(writer, ", ");
    write_number_field(writer, "row", line.row);
    write_raw(writer, ", ");
    write_number_field(writer, "column", line.column);
    write_raw(writer, ", \"text\": \"");
    // Both passes below share this buffer. Each piece is converted once and then written as often
    // as it repeats.
    static char converted[CONVERTED_BYTES];
    for (int piece = 0; piece < line.piece_count; ++piece) {
        const line_piece &part = line.pieces[piece];
        host_text_of(writer, piece_text(line, part), piece_length(part), converted,
                     sizeof converted);
        for (long time = 0; time < part.repeat; ++time)
            write_escaped(writer, converted);
    }
    write_raw(writer, "\", \"parts\": [");
    // Tells whether a part's object has been begun and still needs its closing quote and brace.
    // Until then the starting colour has no effect, because the first visible piece opens a part
    // whatever its colour.
    bool open = false;
    console_colour colour = COLOUR_WHITE;
    for (int piece = 0; piece < line.piece_count; ++piece) {
        const line_piece &part = line.pieces[piece];
        // Empty pieces are dropped before the colours are compared, so they neither open a part
        // nor split one. White "A", an empty red piece and white "B" come out as the single white
        // part "AB".
        if (piece_length(part) == 0 || part.repeat <= 0)
            continue;
        if (!open || screen.colours[index][piece] != colour) {
            if (open)
                write_raw(writer, "\"}, ");
            colour = screen.colours[index][piece];
            write_raw(writer, "{\"color\": \"");
            write_raw(writer, COLOUR_CODES[colour].name);
            write_raw(writer, "\", \"text\": \"");
            open = true;
        }
        host_text_of(writer, piece_text(line, part), piece_length(part), converted,
                     sizeof converted);
        for (long time = 0; time < part.repeat; ++time)
            write_escaped(writer, converted);
    }
    // Closes the last part. A line without visible text never opened one and gets an empty array.
    if (open)
        write_raw(writer, "\"}");
    write_raw(writer, "]}");
}

// The working's lines as steps; person (1 or 2) says whose in a pair's.
void write_step_lines(host_writer &writer, const working_lines &working, int person, bool more)
{
    for (int at = 0; at < working.count; ++at) {
        const working_line &line = working.lines[at];
        write_raw(writer, "    {");
        // Person 0 stands for a reading of one person, whose steps carry no "person" field.
        if (person > 0) {
            write_number_field(writer, "person", person);
            write_raw(writer, ", ");
        }
        write_raw(writer, "\"section\": \"");
        write_raw(writer, WORKING_SECTION_NAMES[line.section]);
        write_raw(writer, "\", ");
        write_number_field(writer, "page", line.page);
        write_raw(writer, ", \"color\": \"");
        write_raw(writer, COLOUR_CODES[line.colour].name);
        write_raw(writer, "\", ");
        write_sjis_field(writer, "text", line.text);
        // The comma depends on what follows: another line of this working, or, when more is set,
        // steps that the caller writes afterwards. JSON allows none after the last element.
        write_raw(writer, at + 1 < working.count || more ? "},\n" : "}\n");
    }
}

// These steps are the whole array, hence no person and nothing more to come.
void write_steps(host_writer &writer, const working_lines &working)
{
    write_raw(writer, "  \"steps\": [\n");
    write_step_lines(writer, working, 0, false);
    write_raw(writer, "  ]");
}

// The object's start: today's date, then the key of what follows it.
void write_date(host_writer &writer, const char *next_key)
{
    char date[48];
    // Month and day are padded to two digits and the year to four, so 5 March 2024 reads
    // 2024-03-05.
    std::snprintf(date, sizeof date, "%04ld-%02ld-%02ld", static_cast<long>(today_year),
                  static_cast<long>(today_month), static_cast<long>(today_day));
    // Leaves the object open and ends after the next key's colon. The caller must write that key's
    // value straight away and close the object at the end.
    write_raw(writer, "{\n  \"date\": \"");
    write_raw(writer, date);
    write_raw(writer, "\",\n  \"");
    write_raw(writer, next_key);
    write_raw(writer, "\": ");
}

void write_screen(host_writer &writer, const reading_screen_lines &screen)
{
    write_raw(writer, "    {\"name\": \"");
    write_raw(writer, screen.name);
    write_raw(writer, "\", \"lines\": [\n");
    for (int position = 0; position < screen.lines.count; ++position) {
        write_raw(writer, "      ");
        // The order array turns a display position into the index of a stored line, so the JSON
        // lists the lines as they are shown, not as they were collected.
        write_line(writer, screen, screen.order[position]);
        write_raw(writer, position + 1 < screen.lines.count ? ",\n" : "\n");
    }
    // No comma or newline here, because only the caller knows whether another screen follows.
    write_raw(writer, "    ]}");
}

} // namespace

void write_person_list_json(host_writer &writer)
{
    write_raw(writer, "{\"persons\": [");
    // The count is also held to PERSON_SLOTS, so the table is not read past its end.
    for (int slot = 0; slot < person_count && slot < PERSON_SLOTS; ++slot) {
        write_raw(writer, slot > 0 ? ",\n  " : "\n  ");
        write_person(writer, slot);
    }
    // With no persons the bracket closes on the same line, giving {"persons": []}.
    write_raw(writer, person_count > 0 ? "\n]}\n" : "]}\n");
}

void write_reading_json(host_writer &writer, std::int16_t index)
{
    // The working computes the reading, once, with its steps.
    static working_lines working;
    // Must come before the numbers are written, since it leaves this person's values in
    // reading_state. The steps are collected here too but printed last, so they wait in their own
    // static buffer while the screens are written.
    collect_working(index, working);
    write_date(writer, "person");
    write_person(writer, index);
    write_raw(writer, ",\n  ");
    write_numbers(writer, reading_state, ",\n  ");
    write_raw(writer, ",\n  \"screens\": [\n");
    static reading_screen_lines screen;
    for (int number = 0; number < READING_SCREENS; ++number) {
        // One buffer serves all the screens in turn, so each must be written out before the next
        // is collected.
        collect_reading_screen(number, index, screen);
        write_screen(writer, screen);
        write_raw(writer, number + 1 < READING_SCREENS ? ",\n" : "\n");
    }
    write_raw(writer, "  ],\n");
    write_steps(writer, working);
    write_raw(writer, "\n}\n");
}

void write_every_reading_json(host_writer &writer)
{
    // Each reading is a complete object with its own date and ends in a newline. The comma
    // therefore stands at the start of a line of its own, which JSON permits as white space.
    write_raw(writer, "{\"readings\": [\n");
    for (std::int16_t index = 0; index < person_count; ++index) {
        if (index > 0)
            write_raw(writer, ",\n");
        write_reading_json(writer, index);
    }
    write_raw(writer, "]}\n");
}

namespace {

// A year of a person's timeline, its fields alone: the timeline adds its
// own after them, the pair's years none.
void write_year_fields(host_writer &writer, const timeline_year &year)
{
    write_number_field(writer, "year", year.year);
        write_raw(writer, ", ");
        write_number_field(writer, "month", year.month);
        write_raw(writer, ", ");
        write_number_field(writer, "day", year.day);
        write_raw(writer, ", ");
        write_number_field(writer, "age", year.age);
        write_raw(writer, ", ");
        write_number_field(writer, "age_number", year.age_number);
}

} // namespace

void write_timeline_json(host_writer &writer, std::int16_t index, std::int32_t from_age, int years)
{
    static timeline rows;
    // Fills the rows before anything is written; from here on their count, not the years asked
    // for, governs the output.
    collect_timeline(index, from_age, years, rows);
    write_date(writer, "person");
    write_person(writer, index);
    write_raw(writer, ",\n  \"years\": [");
    for (int at = 0; at < rows.count; ++at) {
        const timeline_year &year = rows.years[at];
        write_raw(writer, at > 0 ? ",\n    {" : "\n    {");
        write_year_fields(writer, year);
        write_raw(writer, year.current ? ", \"current\": true" : ", \"current\": false");
        write_raw(writer, ", \"life_cycle\": [");
        // A null text means there is no such line for this age number, and it is left out instead
        // of being written as an empty string.
        for (int line = 0; line < 2; ++line)
            if (const char *text = life_cycle_line(year.age_number, line)) {
                if (line > 0)
                    write_raw(writer, ", ");
                write_string(writer, text, std::strlen(text));
            }
        write_raw(writer, "]}");
    }
    // Without rows the array closes directly as [], otherwise on a line of its own.
    write_raw(writer, rows.count > 0 ? "\n  ]\n}\n" : "]\n}\n");
}

namespace {

// One person's numbers, as a reading's JSON has them.
void write_pair_numbers(host_writer &writer, const reading_values &numbers)
{
    write_raw(writer, "{");
    write_numbers(writer, numbers, ", ");
    write_raw(writer, "}");
}

// A step of the pair's own, in the shape of a working's.
void write_pair_step(host_writer &writer, const char *section, const char *text, bool more)
{
    // The section goes out as it stands, while the text is converted from Shift-JIS. Unlike a
    // working's step, this one has no person, page or colour.
    write_raw(writer, "    {\"section\": \"");
    write_raw(writer, section);
    write_raw(writer, "\", ");
    write_sjis_field(writer, "text", text);
    write_raw(writer, more ? "},\n" : "}\n");
}

void write_pair_years(host_writer &writer, const pair_reading &reading)
{
    write_raw(writer, "  \"years\": [");
    for (int at = 0; at < PAIR_YEARS; ++at) {
        write_raw(writer, at > 0 ? ",\n    {" : "\n    {");
        // The year is counted from today's: with today_year 2024, the third entry, at 2, is 2026.
        // The same offset picks both persons' rows below, so their timelines must run in step and
        // hold PAIR_YEARS rows each.
        write_number_field(writer, "year", static_cast<long>(today_year) + at);
        write_raw(writer, same_age_number(reading, at) ? ", \"same_age_number\": true" : ", \"same_age_number\": false");
        write_raw(writer, ", \"persons\": [");
        for (int person = 0; person < 2; ++person) {
            const timeline_year &year = reading.years[person].years[at];
            write_raw(writer, person > 0 ? ", {" : "{");
            write_year_fields(writer, year);
            write_raw(writer, "}");
        }
        write_raw(writer, "]}");
    }
    // Ends with a comma, so another key has to follow; write_pair_json continues with the screens.
    write_raw(writer, "\n  ],\n");
}

} // namespace

void write_pair_json(host_writer &writer, std::int16_t first, std::int16_t second)
{
    // Each working computes its person's reading with the steps; the pair
    // is computed from the table after them.
    static working_lines workings[2];
    // Two buffers are needed because both workings are printed together at the very end, after the
    // screens.
    collect_working(first, workings[0]);
    collect_working(second, workings[1]);
    static pair_reading reading;
    compute_pair_reading(first, second, reading);

    write_date(writer, "persons");
    write_raw(writer, "[\n    ");
    write_person(writer, first);
    write_raw(writer, ",\n    ");
    write_person(writer, second);
    write_raw(writer, "\n  ],\n  \"numbers\": [\n    ");
    // The numbers come from the pair's own copy for each person, since reading_state holds one
    // person's values at a time.
    write_pair_numbers(writer, reading.numbers[0]);
    write_raw(writer, ",\n    ");
    write_pair_numbers(writer, reading.numbers[1]);
    write_raw(writer, "\n  ],\n  ");
    write_number_field(writer, "birth_sum", reading.pair.birth_sum);
    write_raw(writer, ",\n  ");
    write_number_field(writer, "compatibility_number", reading.pair.compatibility_number);
    write_raw(writer, ",\n  \"complements\": [");
    write_array(writer, reading.pair.complements[0]);
    write_raw(writer, ", ");
    write_array(writer, reading.pair.complements[1]);
    write_raw(writer, "],\n  \"both_frequent\": ");
    write_array(writer, reading.pair.both_frequent);
    write_raw(writer, ",\n  \"both_missing\": ");
    write_array(writer, reading.pair.both_missing);
    write_raw(writer, ",\n  \"tendencies\": [");
    // The steps' texts are composed in the loop that has the differences at hand, and kept until
    // the steps are written at the end.
    char tendency_steps[NAME_TENDENCIES][64];
    for (int tendency = 0; tendency < NAME_TENDENCIES; ++tendency) {
        const long one = tendency_difference(tendency, reading.numbers[0].letter_counts);
        const long other = tendency_difference(tendency, reading.numbers[1].letter_counts);
        write_raw(writer, tendency > 0 ? ",\n    {\"name\": \"" : "\n    {\"name\": \"");
        write_raw(writer, tendency_name(tendency));
        write_raw(writer, "\", \"differences\": [");
        write_number(writer, one);
        write_raw(writer, ", ");
        write_number(writer, other);
        write_raw(writer, "], ");
        // Signed, the first person's less the second's: 2 and 5 give -3.
        write_number_field(writer, "difference", one - other);
        write_raw(writer, "}");
        // A negative second number is put in brackets so that two minus signs do not meet: 3 and
        // -2 give "3 - (-2) = 5".
        std::snprintf(tendency_steps[tendency], sizeof tendency_steps[tendency],
                      other < 0 ? "%s %ld - (%ld) = %ld" : "%s %ld - %ld = %ld", tendency_name(tendency), one,
                      other, one - other);
    }
    write_raw(writer, "\n  ],\n");
    write_pair_years(writer, reading);
    write_raw(writer, "  \"screens\": [\n");
    static reading_screen_lines screen;
    for (int number = 0; number < PAIR_SCREENS; ++number) {
        collect_pair_screen(number, reading, screen);
        write_screen(writer, screen);
        write_raw(writer, number + 1 < PAIR_SCREENS ? ",\n" : "\n");
    }
    write_raw(writer, "  ],\n  \"steps\": [\n");
    // More is set for both workings, because the step for the compatibility number follows them in
    // the same array.
    write_step_lines(writer, workings[0], 1, true);
    write_step_lines(writer, workings[1], 2, true);
    char working[96];
    compatibility_working(reading, working, sizeof working);
    write_pair_step(writer, "compatibility_number", working, true);
    for (int tendency = 0; tendency < NAME_TENDENCIES; ++tendency)
        write_pair_step(writer, "tendency", tendency_steps[tendency], tendency + 1 < NAME_TENDENCIES);
    write_raw(writer, "  ]\n}\n");
}
