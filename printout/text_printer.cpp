/*
 * Prints the same persons, readings, timelines and pairs as lines of text in the host's encoding.
 * The list, the working and the timeline are ready-made Shift-JIS lines that are converted one at
 * a time. Readings and pairs are collected screen by screen into a static buffer, and
 * write_screen_text rebuilds each printed row from the lines that share it, using their screen
 * columns for the gaps. Colour is tracked within a row and returned to the terminal's own before
 * the newline, so no row depends on the one before.
 */
#include "printout/text_printer.h"

#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/screen_size.h"
#include "numerology/reading_numbers.h"
#include "printout/host_text.h"
#include "reading/pair_reading.h"
#include "reading/pair_screens.h"
#include "reading/reading_screens.h"
#include "reading/timeline.h"
#include "reading/working_lines.h"
#include "register/person_table.h"

namespace {

// The row of every screen's title.
constexpr std::int16_t TITLE_ROW = 1;

// A person's line: the number, names of 15 and 31 bytes, three numbers.
constexpr std::size_t LIST_LINE_BYTES = 256;

// The widest "family given" of the table, in bytes.
template <std::size_t BYTES>
std::size_t widest_pair(const char (&family)[PERSON_SLOTS][BYTES],
                        const char (&given)[PERSON_SLOTS][BYTES])
{
    // Adds one for the blank between the names: a family name of 4 bytes and a given name of 6
    // make 11. An empty table yields 0.
    std::size_t widest = 0;
    for (int slot = 0; slot < person_count && slot < PERSON_SLOTS; ++slot) {
        std::size_t width = std::strlen(family[slot]) + 1 + std::strlen(given[slot]);
        widest = width > widest ? width : widest;
    }
    return widest;
}

// Ordinary text, white on the screen, is the terminal's own colour.
void switch_colour(host_writer &writer, console_colour &current, console_colour wanted)
{
    // Writes a sequence only on a real change; current belongs to the caller and records what the
    // terminal was last told.
    if (wanted == current)
        return;
    // The bare sequence resets the terminal's attributes and serves for white. Any other colour
    // replaces it with a foreground code, 3 followed by the colour's digit.
    char sequence[16] = "\033[m";
    if (wanted != COLOUR_WHITE)
        std::snprintf(sequence, sizeof sequence, "\033[3%dm", COLOUR_CODES[wanted].colour);
    write_raw(writer, sequence);
    current = wanted;
}

void write_line_pieces(host_writer &writer, const reading_screen_lines &screen, int index,
                       bool colour, console_colour &current)
{
    const screen_line &line = screen.lines.lines[index];
    for (int piece = 0; piece < line.piece_count; ++piece) {
        const line_piece &part = line.pieces[piece];
        std::size_t length = piece_length(part);
        // Skipped before the colour is switched, so an invisible piece causes no escape sequence.
        if (length == 0 || part.repeat <= 0)
            continue;
        if (colour)
            switch_colour(writer, current, screen.colours[index][piece]);
        write_host_text(writer, piece_text(line, part), length, part.repeat);
    }
}

// Lines that share a row are one printed line, apart as on the screen.
// Aligned, every row but the title's starts as far right of the leftmost
// as on the screen, so that columns of rows line up (the pair's tables).
void write_screen_text(host_writer &writer, const reading_screen_lines &screen, bool colour,
                       bool aligned = false)
{
    const screen_lines &lines = screen.lines;
    // Finds the leftmost column outside the title row. The screen's width is the starting value,
    // which any line further left replaces.
    long left = SCREEN_COLUMNS;
    for (int at = 0; at < lines.count; ++at)
        if (lines.lines[at].row != TITLE_ROW && lines.lines[at].column < left)
            left = lines.lines[at].column;
    // Has no step of its own: each pass prints one whole row and moves position past the lines it
    // used.
    for (int position = 0; position < lines.count;) {
        const screen_line &first = lines.lines[screen.order[position]];
        console_colour current = COLOUR_WHITE;
        // Holds the screen column that the output has reached. Starting at the first line's own
        // column means that an unaligned row is printed without indentation.
        long column = first.column;
        if (aligned && first.row != TITLE_ROW)
            for (column = left; column < first.column; ++column)
                write_raw(writer, " ");
        const int row_end = same_row_end(screen, position);
        int next = position;
        for (; next < row_end; ++next) {
            const screen_line &line = lines.lines[screen.order[next]];
            if (next > position) {
                // Back to the terminal's colour first, so that the blanks of the gap do not carry
                // the previous line's colour.
                if (colour)
                    switch_colour(writer, current, COLOUR_WHITE);
                // A line at column 10 that is 6 wide ends at 16, so a neighbour at column 20 is
                // set off by 4 blanks. If the next line starts no further right, none are written.
                for (; column < line.column; ++column)
                    write_raw(writer, " ");
            }
            write_line_pieces(writer, screen, screen.order[next], colour, current);
            column = line.column + static_cast<long>(line_width(line));
        }
        // Must precede the newline: the next row assumes white at its start and would not reset a
        // colour left on.
        if (colour)
            switch_colour(writer, current, COLOUR_WHITE);
        write_raw(writer, "\n");
        position = next;
    }
}

} // namespace

void write_person_list_text(host_writer &writer)
{
    // Both widths are measured over the whole table before the first row is printed, so that every
    // row is padded alike.
    std::size_t kanji_width = widest_pair(person_table.family_kanji, person_table.given_kanji);
    std::size_t romaji_width = widest_pair(person_table.family_romaji, person_table.given_romaji);
    for (int slot = 0; slot < person_count && slot < PERSON_SLOTS; ++slot) {
        char kanji[2 * KANJI_NAME_BYTES];
        char romaji[2 * ROMAJI_NAME_BYTES];
        std::snprintf(kanji, sizeof kanji, "%s %s", person_table.family_kanji[slot],
                      person_table.given_kanji[slot]);
        std::snprintf(romaji, sizeof romaji, "%s %s", person_table.family_romaji[slot],
                      person_table.given_romaji[slot]);
        // Padded in Shift-JIS, where bytes and columns agree.
        char line[LIST_LINE_BYTES];
        int length = std::snprintf(line, sizeof line, "%3d  %-*s  %-*s  %ld-%02ld-%02ld", slot + 1,
                                   static_cast<int>(kanji_width), kanji,
                                   static_cast<int>(romaji_width), romaji,
                                   static_cast<long>(person_table.birth_year[slot]),
                                   static_cast<long>(person_table.birth_month[slot]),
                                   static_cast<long>(person_table.birth_day[slot]));
        // A negative result means that formatting failed; the person's row is left out.
        if (length < 0)
            continue;
        std::size_t bytes = static_cast<std::size_t>(length);
        // The result of snprintf is the length the full text would have had, so it is cut to the
        // bytes the buffer really holds, at most 255.
        write_host_text(writer, line, bytes < sizeof line ? bytes : sizeof line - 1);
        write_raw(writer, "\n");
    }
}

void write_reading_text(host_writer &writer, std::int16_t index, bool colour)
{
    // The screens below show the computed reading, so it has to be computed for this slot before
    // the first of them is collected.
    compute_reading(index);
    static reading_screen_lines screen;
    for (int number = 0; number < READING_SCREENS; ++number) {
        if (number > 0)
            write_raw(writer, "\n");
        collect_reading_screen(number, index, screen);
        write_screen_text(writer, screen, colour);
    }
}

void write_every_reading_text(host_writer &writer, bool colour)
{
    for (std::int16_t index = 0; index < person_count; ++index) {
        // The blank line goes before each reading but the first, so the output neither starts nor
        // ends with one.
        if (index > 0)
            write_raw(writer, "\n");
        write_reading_text(writer, index, colour);
    }
}

void write_working_text(host_writer &writer, std::int16_t index)
{
    static working_lines working;
    collect_working(index, working);
    for (int at = 0; at < working.count; ++at) {
        const char *text = working.lines[at].text;
        write_host_text(writer, text, std::strlen(text));
        write_raw(writer, "\n");
    }
}

void write_timeline_text(host_writer &writer, std::int16_t index, std::int32_t from_age, int years)
{
    static timeline rows;
    collect_timeline(index, from_age, years, rows);
    write_host_text(writer, TIMELINE_HEADING, std::strlen(TIMELINE_HEADING));
    write_raw(writer, "\n");
    for (int at = 0; at < rows.count; ++at) {
        char text[LIST_LINE_BYTES];
        timeline_row_text(rows.years[at], text, sizeof text);
        write_host_text(writer, text, std::strlen(text));
        write_raw(writer, "\n");
    }
}

void write_pair_text(host_writer &writer, std::int16_t first, std::int16_t second, bool colour)
{
    static pair_reading reading;
    static reading_screen_lines screen;
    compute_pair_reading(first, second, reading);
    for (int number = 0; number < PAIR_SCREENS; ++number) {
        if (number > 0)
            write_raw(writer, "\n");
        collect_pair_screen(number, reading, screen);
        // Aligned, unlike a reading, because the pair's tables need their rows to keep their
        // relative indentation.
        write_screen_text(writer, screen, colour, true);
    }
}
