#include "printout/json_printer.h"

#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "printout/host_text.h"
#include "reading/life_cycle_and_vocation.h"
#include "reading/reading_screens.h"
#include "reading/timeline.h"
#include "reading/working_lines.h"
#include "register/person_table.h"

namespace {

// A converted piece: Shift-JIS characters take at most three bytes in
// UTF-8, and a bar of marks repeats one.
constexpr std::size_t CONVERTED_BYTES = 4096;

void write_number(host_writer &writer, long number)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", number);
    write_raw(writer, digits);
}

// Writes UTF-8 text as the inside of a JSON string.
void write_escaped(host_writer &writer, const char *text)
{
    for (const char *at = text; *at != '\0'; ++at) {
        unsigned char byte = static_cast<unsigned char>(*at);
        char escaped[8] = {*at, '\0'};
        if (byte == '"' || byte == '\\')
            std::snprintf(escaped, sizeof escaped, "\\%c", *at);
        else if (byte < 0x20)
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
        write_raw(writer, escaped);
    }
}

void write_string(host_writer &writer, const char *sjis, std::size_t length)
{
    static char converted[CONVERTED_BYTES];
    host_text_of(writer, sjis, length, converted, sizeof converted);
    write_raw(writer, "\"");
    write_escaped(writer, converted);
    write_raw(writer, "\"");
}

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

// A list up to its first 0.
void write_list(host_writer &writer, const char *key, const std::int16_t (&list)[TALLY_SLOTS])
{
    write_raw(writer, "  \"");
    write_raw(writer, key);
    write_raw(writer, "\": [");
    for (int slot = 0; slot < TALLY_SLOTS && list[slot] != 0; ++slot) {
        if (slot > 0)
            write_raw(writer, ", ");
        write_number(writer, list[slot]);
    }
    write_raw(writer, "],\n");
}

// The line's whole text, then its parts, adjacent pieces of one colour
// joined and empty ones left out.
void write_line(host_writer &writer, const reading_screen_lines &screen, int index)
{
    const screen_line &line = screen.lines.lines[index];
    write_raw(writer, "{");
    write_number_field(writer, "page", line.page);
    write_raw(writer, ", ");
    write_number_field(writer, "row", line.row);
    write_raw(writer, ", ");
    write_number_field(writer, "column", line.column);
    write_raw(writer, ", \"text\": \"");
    static char converted[CONVERTED_BYTES];
    for (int piece = 0; piece < line.piece_count; ++piece) {
        const line_piece &part = line.pieces[piece];
        host_text_of(writer, piece_text(line, part), piece_length(part), converted,
                     sizeof converted);
        for (long time = 0; time < part.repeat; ++time)
            write_escaped(writer, converted);
    }
    write_raw(writer, "\", \"parts\": [");
    bool open = false;
    console_colour colour = COLOUR_WHITE;
    for (int piece = 0; piece < line.piece_count; ++piece) {
        const line_piece &part = line.pieces[piece];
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
    if (open)
        write_raw(writer, "\"}");
    write_raw(writer, "]}");
}

void write_steps(host_writer &writer, const working_lines &working)
{
    write_raw(writer, "  \"steps\": [\n");
    for (int at = 0; at < working.count; ++at) {
        const working_line &line = working.lines[at];
        write_raw(writer, "    {\"section\": \"");
        write_raw(writer, WORKING_SECTION_NAMES[line.section]);
        write_raw(writer, "\", ");
        write_number_field(writer, "page", line.page);
        write_raw(writer, ", \"color\": \"");
        write_raw(writer, COLOUR_CODES[line.colour].name);
        write_raw(writer, "\", ");
        write_sjis_field(writer, "text", line.text);
        write_raw(writer, at + 1 < working.count ? "},\n" : "}\n");
    }
    write_raw(writer, "  ]");
}

void write_date(host_writer &writer)
{
    char date[48];
    std::snprintf(date, sizeof date, "%04ld-%02ld-%02ld", static_cast<long>(today_year),
                  static_cast<long>(today_month), static_cast<long>(today_day));
    write_raw(writer, "{\n  \"date\": \"");
    write_raw(writer, date);
    write_raw(writer, "\",\n  \"person\": ");
}

void write_screen(host_writer &writer, const reading_screen_lines &screen)
{
    write_raw(writer, "    {\"name\": \"");
    write_raw(writer, screen.name);
    write_raw(writer, "\", \"lines\": [\n");
    for (int position = 0; position < screen.lines.count; ++position) {
        write_raw(writer, "      ");
        write_line(writer, screen, screen.order[position]);
        write_raw(writer, position + 1 < screen.lines.count ? ",\n" : "\n");
    }
    write_raw(writer, "    ]}");
}

} // namespace

void write_person_list_json(host_writer &writer)
{
    write_raw(writer, "{\"persons\": [");
    for (int slot = 0; slot < person_count && slot < PERSON_SLOTS; ++slot) {
        write_raw(writer, slot > 0 ? ",\n  " : "\n  ");
        write_person(writer, slot);
    }
    write_raw(writer, person_count > 0 ? "\n]}\n" : "]}\n");
}

void write_reading_json(host_writer &writer, std::int16_t index)
{
    // The working computes the reading, once, with its steps.
    static working_lines working;
    collect_working(index, working);
    write_date(writer);
    write_person(writer, index);
    write_raw(writer, ",\n  ");
    write_number_field(writer, "age", reading_state.age);
    write_raw(writer, ",\n  ");
    write_number_field(writer, "birth_number", reading_state.birth_number);
    write_raw(writer, ",\n  ");
    write_number_field(writer, "name_number", reading_state.name_number);
    write_raw(writer, ",\n");
    write_list(writer, "frequent_numbers", reading_state.frequent_numbers);
    write_list(writer, "missing_numbers", reading_state.missing_numbers);
    write_raw(writer, "  \"letter_counts\": [");
    for (int value = 1; value <= 8; ++value) {
        if (value > 1)
            write_raw(writer, ", ");
        write_number(writer, reading_state.letter_counts[value]);
    }
    write_raw(writer, "],\n  ");
    write_number_field(writer, "age_number", reading_state.age_number);
    write_raw(writer, ",\n  \"screens\": [\n");
    static reading_screen_lines screen;
    for (int number = 0; number < READING_SCREENS; ++number) {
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
    write_raw(writer, "{\"readings\": [\n");
    for (std::int16_t index = 0; index < person_count; ++index) {
        if (index > 0)
            write_raw(writer, ",\n");
        write_reading_json(writer, index);
    }
    write_raw(writer, "]}\n");
}

void write_timeline_json(host_writer &writer, std::int16_t index, std::int32_t from_age, int years)
{
    static timeline rows;
    collect_timeline(index, from_age, years, rows);
    write_date(writer);
    write_person(writer, index);
    write_raw(writer, ",\n  \"years\": [");
    for (int at = 0; at < rows.count; ++at) {
        const timeline_year &year = rows.years[at];
        write_raw(writer, at > 0 ? ",\n    {" : "\n    {");
        write_number_field(writer, "year", year.year);
        write_raw(writer, ", ");
        write_number_field(writer, "month", year.month);
        write_raw(writer, ", ");
        write_number_field(writer, "day", year.day);
        write_raw(writer, ", ");
        write_number_field(writer, "age", year.age);
        write_raw(writer, ", ");
        write_number_field(writer, "age_number", year.age_number);
        write_raw(writer, year.current ? ", \"current\": true" : ", \"current\": false");
        write_raw(writer, ", \"life_cycle\": [");
        for (int line = 0; line < 2; ++line)
            if (const char *text = life_cycle_line(year.age_number, line)) {
                if (line > 0)
                    write_raw(writer, ", ");
                write_string(writer, text, std::strlen(text));
            }
        write_raw(writer, "]}");
    }
    write_raw(writer, rows.count > 0 ? "\n  ]\n}\n" : "]\n}\n");
}
