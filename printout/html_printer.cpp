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
constexpr std::size_t DATE_BYTES = 64;
constexpr const char BOOKLET_TITLE[] = "ヌメリアの占い 全員";
constexpr const char PAIR_NAME_FORMAT[] = "ヌメリアの二人の相性 %s %s と %s %s";
// A page's name: the heading with the pair's four names at their longest.
constexpr std::size_t PAGE_NAME_BYTES = 160;

void write_spaces(host_writer &writer, long count)
{
    // A zero or negative count writes nothing, so overlapping lines get no gap.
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
void write_screen(host_writer &writer, const reading_screen_lines &screen, const char *id_prefix)
{
    const screen_lines &lines = screen.lines;
    long left = SCREEN_COLUMNS;
    for (int at = 0; at < lines.count; ++at)
        left = lines.lines[at].column < left ? lines.lines[at].column : left;
    write_raw(writer, "<section id=\"");
    write_raw(writer, id_prefix);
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
void write_person_name(host_writer &writer, std::int16_t index);

// A pair's page has one per person, whose names follow the title.
void write_working(host_writer &writer, const working_lines &working, const char *id_prefix,
                   std::int16_t whose = -1)
{
    write_raw(writer, "<section id=\"");
    write_raw(writer, id_prefix);
    write_raw(writer, "working\">\n<h2>");
    write_html_text(writer, WORKING_TITLE, std::strlen(WORKING_TITLE));
    if (whose >= 0) {
        write_raw(writer, " ");
        write_person_name(writer, whose);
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

// The screens and the working of the reading of slot index, their ids
// begun with id_prefix.
void write_reading_sections(host_writer &writer, std::int16_t index, const char *id_prefix)
{
    // The working computes the reading, once, with its steps.
    static working_lines working;
    collect_working(index, working);
    static reading_screen_lines screen;
    for (int number = 0; number < READING_SCREENS; ++number) {
        collect_reading_screen(number, index, screen);
        write_screen(writer, screen, id_prefix);
    }
    write_working(writer, working, id_prefix);
}

void write_today(char (&date)[DATE_BYTES])
{
    std::snprintf(date, sizeof date, DATE_FORMAT, static_cast<long>(today_year),
                  static_cast<long>(today_month), static_cast<long>(today_day));
}

// The family and given names of slot index, as the picker's list has them.
void write_person_name(host_writer &writer, std::int16_t index)
{
    const char *family = person_table.family_kanji[index];
    const char *given = person_table.given_kanji[index];
    write_html_text(writer, family, std::strlen(family));
    write_raw(writer, " ");
    write_html_text(writer, given, std::strlen(given));
}

// A page of its own for name: the title (name and today's date) in the head
// and as its heading, the name and date in its running header.
void start_titled_page(host_writer &writer, const char *name)
{
    char date[DATE_BYTES];
    char title[PAGE_NAME_BYTES + DATE_BYTES];
    write_today(date);
    std::snprintf(title, sizeof title, "%s %s", name, date);
    write_html_page_start(writer, title, name, date);
    write_raw(writer, "<h1>");
    write_html_text(writer, title, std::strlen(title));
    write_raw(writer, "</h1>\n");
}

} // namespace

void write_reading_html(host_writer &writer, std::int16_t index)
{
    char name[PAGE_NAME_BYTES];
    std::snprintf(name, sizeof name, NAME_FORMAT, person_table.family_kanji[index],
                  person_table.given_kanji[index]);
    start_titled_page(writer, name);
    write_reading_sections(writer, index, "");
    write_html_page_end(writer);
}

void write_booklet_html(host_writer &writer)
{
    char date[DATE_BYTES];
    char title[sizeof BOOKLET_TITLE + sizeof date];
    write_today(date);
    std::snprintf(title, sizeof title, "%s %s", BOOKLET_TITLE, date);
    write_html_head(writer, title, BOOKLET_TITLE, date);
    for (std::int16_t index = 0; index < person_count; ++index) {
        char page[16];
        char name[128];
        std::snprintf(page, sizeof page, "person-%d", index + 1);
        std::snprintf(name, sizeof name, NAME_FORMAT, person_table.family_kanji[index],
                      person_table.given_kanji[index]);
        write_html_named_page(writer, page, name);
    }
    write_html_body_start(writer);
    write_raw(writer, "<nav>\n<h1>");
    write_html_text(writer, title, std::strlen(title));
    write_raw(writer, "</h1>\n<ol>\n");
    for (std::int16_t index = 0; index < person_count; ++index) {
        char link[64];
        std::snprintf(link, sizeof link, "<li><a href=\"#person-%d\">", index + 1);
        write_raw(writer, link);
        write_person_name(writer, index);
        write_raw(writer, "</a></li>\n");
    }
    write_raw(writer, "</ol>\n</nav>\n");
    for (std::int16_t index = 0; index < person_count; ++index) {
        char start[64];
        char prefix[16];
        std::snprintf(start, sizeof start, "<article id=\"person-%d\">\n<h1>", index + 1);
        std::snprintf(prefix, sizeof prefix, "person-%d-", index + 1);
        write_raw(writer, start);
        write_person_name(writer, index);
        write_raw(writer, "</h1>\n");
        write_reading_sections(writer, index, prefix);
        write_raw(writer, "</article>\n");
    }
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

    char name[PAGE_NAME_BYTES];
    std::snprintf(name, sizeof name, PAIR_NAME_FORMAT, person_table.family_kanji[first],
                  person_table.given_kanji[first], person_table.family_kanji[second],
                  person_table.given_kanji[second]);
    start_titled_page(writer, name);
    static reading_screen_lines screen;
    for (int number = 0; number < PAIR_SCREENS; ++number) {
        collect_pair_screen(number, reading, screen);
        write_screen(writer, screen, "");
    }
    write_working(writer, workings[0], "first_", first);
    write_working(writer, workings[1], "second_", second);
    write_html_page_end(writer);
}
