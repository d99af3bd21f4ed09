#include "printout/html_printer.h"

#include <cstdio>
#include <cstring>

#include "console/screen_size.h"
#include "printout/host_text.h"
#include "printout/html_page.h"
#include "reading/pair_reading.h"
#include "reading/pair_screens.h"
#include "reading/reading_screens.h"
#include "reading/working_lines.h"
#include "register/person_table.h"

namespace {

constexpr const char NAME_FORMAT[] = "ヌメリアの占い %s %s";
constexpr const char DATE_FORMAT[] = "%ld年%ld月%ld日";
constexpr const char PAIR_NAME_FORMAT[] = "ヌメリアの二人の相性 %s %s と %s %s";

void write_spaces(host_writer &writer, long count)
{
    for (long at = 0; at < count; ++at)
        write_raw(writer, " ");
}

void write_line_pieces(host_writer &writer, const reading_screen_lines &screen, int index)
{
    const screen_line &line = screen.lines.lines[index];
    for (int piece = 0; piece < line.piece_count; ++piece) {
        const line_piece &part = line.pieces[piece];
        std::size_t length = piece_length(part);
        if (length == 0 || part.repeat <= 0)
            continue;
        open_html_colour(writer, screen.colours[index][piece]);
        write_html_text(writer, piece_text(line, part), length, part.repeat);
        write_raw(writer, "</span>");
    }
}

// The rows of a screen as the printed reading has them, from the screen's
// leftmost column on; the title on row 1 is the section's heading.
void write_screen(host_writer &writer, const reading_screen_lines &screen)
{
    const screen_lines &lines = screen.lines;
    long left = SCREEN_COLUMNS;
    for (int at = 0; at < lines.count; ++at)
        left = lines.lines[at].column < left ? lines.lines[at].column : left;
    write_raw(writer, "<section id=\"");
    write_raw(writer, screen.name);
    write_raw(writer, "\">\n");
    int position = 0;
    if (lines.count > 0 && lines.lines[screen.order[0]].row == 1) {
        write_raw(writer, "<h2>");
        write_spaces(writer, lines.lines[screen.order[0]].column - left);
        write_line_pieces(writer, screen, screen.order[0]);
        write_raw(writer, "</h2>\n");
        position = 1;
    }
    write_raw(writer, "<pre>");
    while (position < lines.count) {
        const int row_end = same_row_end(screen, position);
        long column = left;
        for (int next = position; next < row_end; ++next) {
            const screen_line &line = lines.lines[screen.order[next]];
            write_spaces(writer, line.column - column);
            write_line_pieces(writer, screen, screen.order[next]);
            column = line.column + static_cast<long>(line_width(line));
        }
        write_raw(writer, "\n");
        position = row_end;
    }
    write_raw(writer, "</pre>\n</section>\n");
}

// The working as one box per step, so that a printed page can end between
// two steps and the next page need not wait for the whole appendix.
// A pair's page has one per person, id and heading told apart by suffix.
void write_working(host_writer &writer, const working_lines &working, const char *id = "working",
                   const char *suffix = nullptr)
{
    write_raw(writer, "<section id=\"");
    write_raw(writer, id);
    write_raw(writer, "\">\n<h2>");
    write_html_text(writer, WORKING_TITLE, std::strlen(WORKING_TITLE));
    if (suffix) {
        write_raw(writer, " ");
        write_html_text(writer, suffix, std::strlen(suffix));
    }
    write_raw(writer, "</h2>\n");
    for (int at = 0; at < working.count; ++at) {
        const working_line &line = working.lines[at];
        if (at == 0 || line.section != working.lines[at - 1].section)
            write_raw(writer, at == 0 ? "<pre>" : "</pre>\n<pre>");
        open_html_colour(writer, line.colour);
        write_html_text(writer, line.text, std::strlen(line.text));
        write_raw(writer, "</span>\n");
    }
    if (working.count > 0)
        write_raw(writer, "</pre>\n");
    write_raw(writer, "</section>\n");
}

void write_date(char *date, std::size_t size)
{
    std::snprintf(date, size, DATE_FORMAT, static_cast<long>(today_year), static_cast<long>(today_month),
                  static_cast<long>(today_day));
}

} // namespace

void write_reading_html(host_writer &writer, std::int16_t index)
{
    // The working computes the reading, once, with its steps.
    static working_lines working;
    collect_working(index, working);

    char name[128];
    char date[64];
    char title[sizeof name + sizeof date];
    std::snprintf(name, sizeof name, NAME_FORMAT, person_table.family_kanji[index],
                  person_table.given_kanji[index]);
    write_date(date, sizeof date);
    std::snprintf(title, sizeof title, "%s %s", name, date);
    write_html_page_start(writer, title, name, date);
    write_raw(writer, "<h1>");
    write_html_text(writer, title, std::strlen(title));
    write_raw(writer, "</h1>\n");
    static reading_screen_lines screen;
    for (int number = 0; number < READING_SCREENS; ++number) {
        collect_reading_screen(number, index, screen);
        write_screen(writer, screen);
    }
    write_working(writer, working);
    write_html_page_end(writer);
}

void write_pair_html(host_writer &writer, std::int16_t first, std::int16_t second)
{
    // Each working computes its person's reading with the steps; the pair
    // is computed from the table after them.
    static working_lines workings[2];
    collect_working(first, workings[0]);
    collect_working(second, workings[1]);
    static pair_reading reading;
    compute_pair_reading(first, second, reading);

    char name[160];
    char date[64];
    char title[sizeof name + sizeof date];
    std::snprintf(name, sizeof name, PAIR_NAME_FORMAT, person_table.family_kanji[first],
                  person_table.given_kanji[first], person_table.family_kanji[second],
                  person_table.given_kanji[second]);
    write_date(date, sizeof date);
    std::snprintf(title, sizeof title, "%s %s", name, date);
    write_html_page_start(writer, title, name, date);
    write_raw(writer, "<h1>");
    write_html_text(writer, title, std::strlen(title));
    write_raw(writer, "</h1>\n");
    static reading_screen_lines screen;
    for (int number = 0; number < PAIR_SCREENS; ++number) {
        collect_pair_screen(number, reading, screen);
        write_screen(writer, screen);
    }
    const std::int16_t persons[2] = {first, second};
    const char *ids[2] = {"working_1", "working_2"};
    for (int person = 0; person < 2; ++person) {
        char whose[2 * KANJI_NAME_BYTES + 2];
        std::snprintf(whose, sizeof whose, "%s %s", person_table.family_kanji[persons[person]],
                      person_table.given_kanji[persons[person]]);
        write_working(writer, workings[person], ids[person], whose);
    }
    write_html_page_end(writer);
}
