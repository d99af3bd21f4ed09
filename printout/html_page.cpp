#include "printout/html_page.h"

#include <cstring>

#include "printout/host_text.h"

namespace {

constexpr std::size_t CONVERTED_BYTES = 4096;

constexpr const char PAGE_START[] =
    "<!DOCTYPE html>\n"
    "<html lang=\"ja\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

// A box is a <pre> of screen rows. On a display the boxes keep the width of
// the screens where there is room and wrap their rows where there is not
// (a phone); the ■ rows are short, so their bars stay aligned. Printed,
// each box spans the text width and is never split over two pages, and the
// boxes follow each other so that the pages fill up, each person's reading
// of the booklet (an article) from a new page; the body stands a
// hair inside the page's margins, where the browser would cut the boxes'
// right border off.
constexpr const char STYLE[] =
    "<style>\n"
    "body { margin: 0; padding: 1em; background: #000; color: #e8e8e8;\n"
    "  font-family: \"Noto Sans Mono CJK JP\", \"Noto Sans CJK JP\", \"IPAGothic\", \"VL Gothic\",\n"
    "    \"TakaoGothic\", \"MS Gothic\", monospace; font-size: 16px; }\n"
    "h1 { font-size: 1.1em; font-weight: normal; margin: 0 0 1em; }\n"
    "section { margin: 0 0 2em; }\n"
    "h2 { font-size: 1em; font-weight: normal; white-space: pre-wrap; margin: 0 0 0.5em; }\n"
    "pre { font-family: inherit; margin: 0; padding: 0.5em 1em; border: 1px solid #3c3;\n"
    "  line-height: 1.4; box-sizing: border-box; width: max-content; max-width: 100%;\n"
    "  min-width: min(64ch, 100%); white-space: pre-wrap; overflow-wrap: anywhere; }\n"
    "pre + pre { border-top: none; padding-top: 0; }\n"
    "pre:has(+ pre) { border-bottom: none; padding-bottom: 0; }\n"
    ".red { color: #f55; } .green { color: #5f5; } .yellow { color: #ff5; }\n"
    ".magenta { color: #f5f; } .cyan { color: #5ff; } .white { color: inherit; }\n"
    "a { color: #5ff; }\n"
    "@media (max-width: 40em) {\n"
    "  body { padding: 0.5em; font-size: 13px; }\n"
    "  pre { padding: 0.5em; }\n"
    "}\n"
    "@media print {\n"
    "  body { background: #fff; color: #111; padding: 0 0.5mm; font-size: 11pt; }\n"
    "  h1 { font-size: 13pt; margin: 0 0 4mm; }\n"
    "  section { margin: 0 0 5mm; }\n"
    "  h2 { margin: 0 0 1.5mm; break-after: avoid; page-break-after: avoid; }\n"
    "  pre { width: auto; min-width: 0; max-width: none; padding: 2mm 4mm; line-height: 1.35;\n"
    "    border-color: #1b7f1b; break-inside: avoid; page-break-inside: avoid; }\n"
    "  pre + pre { border-top: 1px solid #1b7f1b; padding-top: 2mm; margin-top: 2mm; }\n"
    "  pre:has(+ pre) { border-bottom: 1px solid #1b7f1b; padding-bottom: 2mm; }\n"
    "  .red { color: #b00000; } .green { color: #1b7f1b; } .yellow { color: #8a6500; }\n"
    "  .magenta { color: #9c1a8c; } .cyan { color: #00708a; }\n"
    "  article { break-before: page; page-break-before: always; }\n"
    "  a { color: inherit; text-decoration: none; }\n"
    "}\n";

// The running header and footer sit in the page's margin boxes, which the
// browser repeats on every printed page and numbers without any script.
constexpr const char PAGE_RULE_START[] =
    "@page { size: A4; margin: 19mm 15mm 15mm;\n"
    "  @top-left { content: \"";
constexpr const char PAGE_RULE_DATE[] =
    "\"; font-size: 10.5pt; color: #111; vertical-align: bottom; padding-bottom: 3mm; }\n"
    "  @top-right { content: \"";
constexpr const char PAGE_RULE_END[] =
    "\"; font-size: 10.5pt; color: #111; vertical-align: bottom; padding-bottom: 3mm; }\n"
    "  @bottom-center { content: counter(page) \" / \" counter(pages); font-size: 10.5pt; color: #111;\n"
    "    vertical-align: top; }\n"
    "}\n";
constexpr const char BODY_START[] =
    "</style>\n"
    "</head>\n"
    "<body>\n";

constexpr const char PAGE_END[] = "</body>\n</html>\n";

const char *html_entity(char byte)
{
    switch (byte) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return nullptr;
    }
}

bool is_ascii_alphanumeric(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Writes a Shift-JIS text as the inside of a CSS string in a <style>
// element, where HTML's entities mean nothing: every ASCII byte but letters,
// digits and the blank as a hex escape, so that no name ends the string or
// the element. The UTF-8 of the other characters stays as it is.
void write_css_string(host_writer &writer, const char *sjis)
{
    static char converted[CONVERTED_BYTES];
    host_text_of(writer, sjis, std::strlen(sjis), converted, sizeof converted);
    for (const char *at = converted; *at != '\0'; ++at) {
        const unsigned char byte = static_cast<unsigned char>(*at);
        if (byte >= 0x80 || byte == ' ' || is_ascii_alphanumeric(byte)) {
            const char kept[2] = {*at, '\0'};
            write_raw(writer, kept);
        } else {
            static constexpr char HEX[] = "0123456789abcdef";
            const char escape[] = {'\\', HEX[byte >> 4], HEX[byte & 0xf], ' ', '\0'};
            write_raw(writer, escape);
        }
    }
}

} // namespace

void write_html_text(host_writer &writer, const char *sjis, std::size_t length, long count)
{
    static char converted[CONVERTED_BYTES];
    host_text_of(writer, sjis, length, converted, sizeof converted);
    for (long time = 0; time < count; ++time)
        for (const char *at = converted; *at != '\0'; ++at) {
            if (const char *entity = html_entity(*at)) {
                write_raw(writer, entity);
            } else {
                const char byte[2] = {*at, '\0'};
                write_raw(writer, byte);
            }
        }
}

void open_html_colour(host_writer &writer, console_colour colour)
{
    write_raw(writer, "<span class=\"");
    write_raw(writer, COLOUR_CODES[colour].name);
    write_raw(writer, "\">");
}

void write_html_page_start(host_writer &writer, const char *title, const char *name, const char *date)
{
    write_html_head(writer, title, name, date);
    write_html_body_start(writer);
}

void write_html_head(host_writer &writer, const char *title, const char *name, const char *date)
{
    write_raw(writer, PAGE_START);
    write_raw(writer, "<title>");
    write_html_text(writer, title, std::strlen(title));
    write_raw(writer, "</title>\n");
    write_raw(writer, STYLE);
    write_raw(writer, PAGE_RULE_START);
    write_css_string(writer, name);
    write_raw(writer, PAGE_RULE_DATE);
    write_css_string(writer, date);
    write_raw(writer, PAGE_RULE_END);
}

void write_html_named_page(host_writer &writer, const char *page, const char *name)
{
    write_raw(writer, "@page ");
    write_raw(writer, page);
    write_raw(writer, " { @top-left { content: \"");
    write_css_string(writer, name);
    write_raw(writer, "\"; } }\n#");
    write_raw(writer, page);
    write_raw(writer, " { page: ");
    write_raw(writer, page);
    write_raw(writer, "; }\n");
}

void write_html_body_start(host_writer &writer)
{
    write_raw(writer, BODY_START);
}

void write_html_page_end(host_writer &writer)
{
    write_raw(writer, PAGE_END);
}
