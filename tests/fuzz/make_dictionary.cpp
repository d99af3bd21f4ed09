// make_dictionary OUTPUT HEADER SECTION [HEADER SECTION]...
//
// Writes a libFuzzer dictionary of the byte strings quoted in sections of
// headers: in terminal/escape_sequences.h a list in its comments, in
// console/colours.h the colours' #define lines. A section is the first line
// that begins with SECTION and the lines after it that begin as it does
// ("//" or "#define"), up to an empty comment line. C escapes are read as
// C reads them, and the parameters of a printf or terminfo format become 1
// ("\033[%d;%dH" gives "\033[1;1H"), so that the fuzzer is handed whole
// sequences. Fails when a section is missing or quotes nothing, so that a
// heading reworded in a header cannot leave a target fuzzing without its
// sequences.
//
// A build tool: it allocates freely, unlike the program.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

bool is_octal(char c)
{
    return c >= '0' && c <= '7';
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of the literal that begins after the quote at line[at]; at is
// left past its closing quote. False when the line ends first.
bool read_literal(const std::string &line, std::size_t &at, std::string &bytes)
{
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c != '\\' || at + 1 >= line.size()) {
            bytes += c;
            continue;
        }
        char escaped = line[++at];
        if (is_octal(escaped)) {
            int value = 0;
            for (int digits = 0; digits < 3 && at < line.size() && is_octal(line[at]); ++digits)
                value = value * 8 + (line[at++] - '0');
            --at;
            bytes += static_cast<char>(value);
        } else if (escaped == 'x') {
            int value = 0;
            while (at + 1 < line.size() && hex_value(line[at + 1]) >= 0)
                value = value * 16 + hex_value(line[++at]);
            bytes += static_cast<char>(value);
        } else {
            switch (escaped) {
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'b': bytes += '\b'; break;
            case 'a': bytes += '\a'; break;
            default: bytes += escaped; break;
            }
        }
    }
    return false;
}

// A format's parameters as the number 1: "%d" (and "%3d"), terminfo's
// "%p1%d", and its "%i", which only shifts the numbers.
std::string filled_in(const std::string &format)
{
    std::string bytes;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%' || at + 1 >= format.size()) {
            bytes += format[at];
            continue;
        }
        std::size_t next = at + 1;
        while (next < format.size() && format[next] >= '0' && format[next] <= '9')
            ++next;
        char conversion = next < format.size() ? format[next] : '\0';
        if (conversion == 'd') {
            bytes += '1';
            at = next;
        } else if (conversion == 'i') {
            at = next;
        } else if (conversion == 'p' && next + 1 < format.size()) {
            at = next + 1;
        } else {
            bytes += format[at];
        }
    }
    return bytes;
}

// An entry as libFuzzer reads it: printable ASCII as it is, but for the
// quote and the backslash, and every other byte as \xNN.
std::string dictionary_line(const std::string &bytes)
{
    std::string line = "\"";
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            line += '\\';
            line += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            line += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            line += escape;
        }
    }
    return line + "\"";
}

bool starts_with(const std::string &text, const std::string &start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Adds the literals of section of the header named to entries, once each;
// false (and why, on standard error) when there is no such section or it
// quotes nothing.
bool read_section(const char *name, const std::string &section, std::vector<std::string> &entries,
                  std::set<std::string> &seen)
{
    std::ifstream header(name);
    if (!header) {
        std::fprintf(stderr, "%s: cannot read\n", name);
        return false;
    }
    std::string start;
    bool quoted = false;
    for (std::string line; std::getline(header, line);) {
        if (start.empty()) {
            if (!starts_with(line, section))
                continue;
            start = line.substr(0, line.find(' '));
        } else if (!starts_with(line, start) || line == "//") {
            break;
        }
        for (std::size_t at = line.find('"'); at != std::string::npos; at = line.find('"', at)) {
            std::string literal;
            if (!read_literal(line, at, literal)) {
                std::fprintf(stderr, "%s: a quote without its end: %s\n", name, line.c_str());
                return false;
            }
            std::string bytes = filled_in(literal);
            quoted = quoted || !bytes.empty();
            if (!bytes.empty() && seen.insert(bytes).second)
                entries.push_back(bytes);
        }
    }
    if (!quoted)
        std::fprintf(stderr, "%s: no section \"%s\" with quoted sequences\n", name, section.c_str());
    return quoted;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: make_dictionary OUTPUT HEADER SECTION [HEADER SECTION]...\n");
        return 2;
    }
    std::vector<std::string> entries;
    std::set<std::string> seen;
    for (int pair = 2; pair < argc; pair += 2) {
        if (!read_section(argv[pair], argv[pair + 1], entries, seen))
            return 1;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    for (const std::string &bytes : entries)
        out << dictionary_line(bytes) << '\n';
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
