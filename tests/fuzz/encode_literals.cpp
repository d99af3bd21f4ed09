// encode_literals INPUT OUTPUT
//
// Copies a UTF-8 C++ source with every non-ASCII character of its ordinary
// string and character literals written as octal escapes of its CP932 bytes:
// what g++ makes of the original with -fexec-charset=CP932, for a compiler
// that has no such option (clang, which the fuzz build needs). Comments,
// identifiers and u8/u/U/L literals are copied as they are. The conversion
// is glibc's iconv, the one g++ uses. OUTPUT is left untouched when it
// already holds the result, so that a rebuild recompiles only what changed.
//
// A build tool: it allocates freely, unlike the program.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string input_name;

[[noreturn]] void fail(const char *what, std::size_t offset)
{
    std::fprintf(stderr, "%s: byte %zu: %s\n", input_name.c_str(), offset, what);
    std::exit(1);
}

bool is_identifier_byte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The CP932 bytes of a run of UTF-8 text, each as a three-digit octal escape
// (three digits always: a digit that follows can never join the escape).
void append_encoded(std::string &out, const std::string &utf8, std::size_t offset)
{
    static iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        fail("iconv has no CP932", offset);
    std::string in = utf8;
    char buffer[4096];
    char *in_bytes = in.data();
    std::size_t in_left = in.size();
    while (in_left > 0) {
        char *out_bytes = buffer;
        std::size_t out_left = sizeof buffer;
        std::size_t done = iconv(converter, &in_bytes, &in_left, &out_bytes, &out_left);
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG)
            fail("a character CP932 cannot hold", offset);
        for (char *byte = buffer; byte < out_bytes; ++byte) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(*byte));
            out += escape;
        }
    }
}

// Copies the literal that begins at source[at] (its opening quote) up to and
// including its closing quote; encodes its non-ASCII text when encode.
std::size_t copy_literal(const std::string &source, std::size_t at, bool encode, std::string &out)
{
    char quote = source[at];
    out += quote;
    std::size_t position = at + 1;
    std::string run;
    auto flush_run = [&] {
        if (run.empty())
            return;
        if (encode)
            append_encoded(out, run, position);
        else
            out += run;
        run.clear();
    };
    while (position < source.size()) {
        char c = source[position];
        if (static_cast<unsigned char>(c) >= 0x80) {
            run += c;
            ++position;
            continue;
        }
        flush_run();
        if (c == '\\') {
            if (position + 1 >= source.size())
                fail("a literal ends in a backslash", position);
            out += c;
            out += source[position + 1];
            position += 2;
            continue;
        }
        if (c == '\n')
            fail("a literal runs past its line", at);
        out += c;
        ++position;
        if (c == quote)
            return position;
    }
    fail("a literal without its closing quote", at);
}

// Copies a raw string literal whole. Escapes mean nothing in it, so its
// text must stay ASCII.
std::size_t copy_raw_literal(const std::string &source, std::size_t at, std::string &out)
{
    std::size_t open = source.find('(', at);
    if (open == std::string::npos)
        fail("a raw string without its delimiter", at);
    std::string closing = ")" + source.substr(at + 1, open - at - 1) + "\"";
    std::size_t end = source.find(closing, open);
    if (end == std::string::npos)
        fail("a raw string without its end", at);
    end += closing.size();
    for (std::size_t i = at; i < end; ++i)
        if (static_cast<unsigned char>(source[i]) >= 0x80)
            fail("non-ASCII text in a raw string", i);
    out.append(source, at, end - at);
    return end;
}

std::string encode(const std::string &source)
{
    std::string out;
    out.reserve(source.size() * 2);
    std::size_t position = 0;
    while (position < source.size()) {
        char c = source[position];
        if (c == '/' && position + 1 < source.size() && source[position + 1] == '/') {
            std::size_t end = source.find('\n', position);
            if (end == std::string::npos)
                end = source.size();
            out.append(source, position, end - position);
            position = end;
        } else if (c == '/' && position + 1 < source.size() && source[position + 1] == '*') {
            std::size_t end = source.find("*/", position + 2);
            if (end == std::string::npos)
                fail("a comment without its end", position);
            out.append(source, position, end + 2 - position);
            position = end + 2;
        } else if (is_digit(c) || (c == '.' && position + 1 < source.size() &&
                                   is_digit(source[position + 1]))) {
            // A number, whose digit separators are quotes that begin nothing.
            std::size_t end = position + 1;
            while (end < source.size()) {
                char next = source[end];
                if (is_identifier_byte(next) || next == '.') {
                    ++end;
                } else if (next == '\'' && end + 1 < source.size() &&
                           is_identifier_byte(source[end + 1])) {
                    end += 2;
                } else if ((next == '+' || next == '-') &&
                           (source[end - 1] == 'e' || source[end - 1] == 'E' ||
                            source[end - 1] == 'p' || source[end - 1] == 'P')) {
                    ++end;
                } else {
                    break;
                }
            }
            out.append(source, position, end - position);
            position = end;
        } else if (is_identifier_byte(c)) {
            std::size_t end = position;
            while (end < source.size() && is_identifier_byte(source[end]))
                ++end;
            std::string word = source.substr(position, end - position);
            out += word;
            position = end;
            if (position < source.size() && source[position] == '"' &&
                (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
                position = copy_raw_literal(source, position, out);
            } else if (position < source.size() &&
                       (source[position] == '"' || source[position] == '\'')) {
                bool prefixed = word == "u8" || word == "u" || word == "U" || word == "L";
                position = copy_literal(source, position, !prefixed, out);
            }
        } else if (c == '"' || c == '\'') {
            position = copy_literal(source, position, true, out);
        } else {
            out += c;
            ++position;
        }
    }
    return out;
}

std::string read_file(const std::string &name, bool must_exist)
{
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        if (must_exist) {
            std::fprintf(stderr, "%s: cannot read\n", name.c_str());
            std::exit(1);
        }
        return std::string();
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: encode_literals INPUT OUTPUT\n");
        return 2;
    }
    input_name = argv[1];
    std::string encoded = encode(read_file(argv[1], true));
    if (read_file(argv[2], false) == encoded)
        return 0;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << encoded;
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
