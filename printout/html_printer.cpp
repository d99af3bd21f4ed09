/*
 * Writes a reading as an HTML page, straight to the writer in document order. collect_working
 * first computes the reading, then each screen is collected, laid out by row and column and
 * written, and the working's lines follow last. Shift-JIS text passes through write_text, which
 * converts and then escapes it; tags go out through write_raw unchanged. Column gaps become spaces
 * inside preformatted blocks, and colours become span classes defined in STYLE.
 */
#include "printout/html_printer.h"

#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/screen_size.h"
#include "printout/host_text.h"
#include "reading/reading_screens.h"
#include "reading/working_lines.h"
#include "register/person_table.h"

namespace {

// Room for one converted piece with its terminator; a repeated piece is converted once, so its
// repeat count doesn't matter here.
constexpr std::size_t CONVERTED_BYTES = 4096;

// The look of the screens on a display (light on black), and dark on white
// in print with the screens' colours kept as accents.
constexpr const char PAGE_START[] =
    "<!DOCTYPE html>\n"
    "<html lang=\"ja\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

// Also closes the head and opens the body, so the title has to be written before it. The colour
// classes must match the names in COLOUR_CODES, which open_colour writes as class names.
constexpr const char STYLE[] =
    "<style>\n"
    "@page { size: A4; margin: 15mm; }\n"
    "body { margin: 0; padding: 1em; background: #000; color: #e8e8e8;\n"
    "  font-family: \"Noto Sans Mono CJK JP\", \"Noto Sans CJK JP\", \"IPAGothic\", \"VL Gothic\",\n"
    "    \"TakaoGothic\", \"MS Gothic\", monospace; font-size: 16px; }\n"
    "h1 { font-size: 1.1em; font-weight: normal; margin: 0 0 1em; }\n"
    "section { margin: 0 0 2em; }\n"
    "h2 { font-size: 1em; font-weight: normal; white-space: pre; margin: 0 0 0.5em; }\n"
    "pre { font-family: inherit; margin: 0; padding: 0.5em 1em; border: 1px solid #3c3;\n"
    "  line-height: 1.4; width: max-content; min-width: 64ch; }\n"
    ".red { color: #f55; } .green { color: #5f5; } .yellow { color: #ff5; }\n"
    ".magenta { color: #f5f; } .cyan { color: #5ff; } .white { color: inherit; }\n"
    "@media print {\n"
    "  body { background: #fff; color: #111; padding: 0; font-size: 11pt; }\n"
    "  section { break-after: page; page-break-after: always; margin: 0; }\n"
    "  section:last-child { break-after: auto; page-break-after: auto; }\n"
    "  pre { border-color: #1b7f1b; }\n"
    "  .red { color: #b00000; } .green { color: #1b7f1b; } .yellow { color: #8a6500; }\n"
    "  .magenta { color: #9c1a8c; } .cyan { color: #00708a; }\n"
    "}\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";

constexpr const char PAGE_END[] = "</body>\n</html>\n";

// Filled in with the names and then treated as Shift-JIS by write_text, so this literal must be
// compiled to Shift-JIS bytes too.
constexpr const char TITLE_FORMAT[] = "ヌメリアの占い %s %s %ld年%ld月%ld日";

// Writes UTF-8 text with the characters that HTML gives a meaning escaped.
void write_escaped(host_writer &writer, const char *text)
{
    // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are 0x80 or above
    // and can't equal one of these ASCII signs.
    for (const char *at = text; *at != '\0'; ++at) {
        const char *entity = nullptr;
        switch (*at) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&#39;"; break;
        default: break;
        }
        if (entity) {
            write_raw(writer, entity);
        } else {
            char byte[2] = {*at, '\0'};
            write_raw(writer, byte);
        }
    }
}

void write_text(host_writer &writer, const char *sjis, std::size_t length, long count = 1)
{
    // Static, so a converted text lasts only until the next call.
    static char converted[CONVERTED_BYTES];
    host_text_of(writer, sjis, length, converted, sizeof converted);
    for (long time = 0; time < count; ++time)
        write_escaped(writer, converted);
}

void write_spaces(host_writer &writer, long count)
{
    // A zero or negative count writes nothing, so overlapping lines get no gap.
    for (long at = 0; at < count; ++at)
        write_raw(writer, " ");
}

void open_colour(host_writer &writer, console_colour colour)
{
    write_raw(writer, "<span class=\"");
    write_raw(writer, COLOUR_CODES[colour].name);
    write_raw(writer, "\">");
}

void write_line_pieces(host_writer &writer, const reading_screen_lines &screen, int index)
{
    const screen_line &line = screen.lines.lines[index];
    for (int piece = 0; piece < line.piece_count; ++piece) {
        const line_piece &part = line.pieces[piece];
        std::size_t length = piece_length(part);
        // Skipping these avoids empty spans.
        if (length == 0 || part.repeat <= 0)
            continue;
        open_colour(writer, screen.colours[index][piece]);
        write_text(writer, piece_text(line, part), length, part.repeat);
        write_raw(writer, "</span>");
    }
}

// The rows of a screen as the printed reading has them, from the screen's
// leftmost column on; the title on row 1 is the section's heading.
void write_screen(host_writer &writer, const reading_screen_lines &screen)
{
    const screen_lines &lines = screen.lines;
    // Starts at the screen width and drops to the smallest column in use, so the page doesn't
    // carry the screen's left margin.
    long left = SCREEN_COLUMNS;
    for (int at = 0; at < lines.count; ++at)
        left = lines.lines[at].column < left ? lines.lines[at].column : left;
    write_raw(writer, "<section id=\"");
    write_raw(writer, screen.name);
    write_raw(writer, "\">\n");
    int position = 0;
    // order[0] may be read only when there is a line, hence the count test first. Just this one
    // line goes into the heading; position 1 makes the block below start after it.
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
            // With left 4, a line at column 10 that is 6 wide gets 6 spaces and moves column to
            // 16; a next line at column 20 then gets 4.
            write_spaces(writer, line.column - column);
            write_line_pieces(writer, screen, screen.order[next]);
            column = line.column + static_cast<long>(line_width(line));
        }
        write_raw(writer, "\n");
        position = row_end;
    }
    write_raw(writer, "</pre>\n</section>\n");
}

void write_working(host_writer &writer, const working_lines &working)
{
    write_raw(writer, "<section id=\"working\">\n<h2>");
    write_text(writer, WORKING_TITLE, std::strlen(WORKING_TITLE));
    write_raw(writer, "</h2>\n<pre>");
    for (int at = 0; at < working.count; ++at) {
        const working_line &line = working.lines[at];
        open_colour(writer, line.colour);
        write_text(writer, line.text, std::strlen(line.text));
        write_raw(writer, "</span>\n");
    }
    write_raw(writer, "</pre>\n</section>\n");
}

} // namespace

void write_reading_html(host_writer &writer, std::int16_t index)
{
    // The working computes the reading, once, with its steps.
    static working_lines working;
    collect_working(index, working);

    char title[256];
    // A title longer than 255 bytes is cut by snprintf.
    std::snprintf(title, sizeof title, TITLE_FORMAT, person_table.family_kanji[index],
                  person_table.given_kanji[index], static_cast<long>(today_year),
                  static_cast<long>(today_month), static_cast<long>(today_day));
    write_raw(writer, PAGE_START);
    write_raw(writer, "<title>");
    write_text(writer, title, std::strlen(title));
    write_raw(writer, "</title>\n");
    write_raw(writer, STYLE);
    write_raw(writer, "<h1>");
    write_text(writer, title, std::strlen(title));
    write_raw(writer, "</h1>\n");
    // Refilled for each screen, so a screen must be written before the next one is collected.
    static reading_screen_lines screen;
    for (int number = 0; number < READING_SCREENS; ++number) {
        collect_reading_screen(number, index, screen);
        write_screen(writer, screen);
    }
    // Collected before the screens but written after them, as the appendix.
    write_working(writer, working);
    write_raw(writer, PAGE_END);
}
