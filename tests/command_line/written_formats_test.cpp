// Which printout format goes with which command, as the help (as the
// program prints it, in English and in Japanese), the README and both
// manual pages list it: each synopsis line of a command names the formats
// that PRINTOUT_FORMATS gives it, and each format's description names the
// commands it goes with. A new format, or a new pair, fails here with the
// place that does not say it yet.
#include <cstddef>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "shell/printout_formats.h"

namespace {

namespace fs = std::filesystem;

using names = std::set<std::string>;

// The formats an option chooses, that go with kind.
names formats_of(printout_kind kind)
{
    names formats;
    for (const printout_format_row &row : PRINTOUT_FORMATS)
        if (row.id != OPTION_COUNT && (row.kinds & kind_bit(kind)) != 0)
            formats.insert(row.name);
    return formats;
}

// The commands format goes with.
names commands_of(const printout_format_row &format)
{
    names commands;
    for (const printout_command &command : PRINTOUT_COMMANDS)
        if ((format.kinds & kind_bit(command.kind)) != 0)
            commands.insert(command.name);
    return commands;
}

std::string listed(const names &options)
{
    std::string text;
    for (const std::string &name : options)
        text += (text.empty() ? "--" : " --") + name;
    return text.empty() ? "none" : text;
}

bool is_name_byte(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-';
}

// Which of the options named "--name" in candidates the text names; a
// manual page's "\-" is a "-".
template <typename Rows>
names options_in(std::string text, const Rows &candidates)
{
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
        text.erase(at, 1);
    names found;
    for (const auto &candidate : candidates) {
        if (candidate.id == OPTION_COUNT)
            continue;
        const std::string option = std::string("--") + candidate.name;
        for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
            const std::size_t end = at + option.size();
            if ((at == 0 || !is_name_byte(text[at - 1])) && (end == text.size() || !is_name_byte(text[end])))
                found.insert(candidate.name);
        }
    }
    return found;
}

bool starts_with(const std::string &text, const std::string &start)
{
    return text.rfind(start, 0) == 0;
}

// A synopsis line (with the lines that go on from it) and the command and
// formats it names; line counted from 1.
struct synopsis_entry {
    int line;
    names commands;
    names formats;
};

// A format's description and the commands it names.
struct format_entry {
    int line;
    std::string format;
    names commands;
};

struct listing {
    std::vector<synopsis_entry> synopsis;
    std::vector<format_entry> formats;
};

void add_synopsis_line(listing &found, int line, const std::string &text)
{
    found.synopsis.push_back({line, options_in(text, PRINTOUT_COMMANDS), options_in(text, PRINTOUT_FORMATS)});
}

void add_synopsis_part(listing &found, const std::string &text)
{
    synopsis_entry &entry = found.synopsis.back();
    names more = options_in(text, PRINTOUT_COMMANDS);
    entry.commands.insert(more.begin(), more.end());
    more = options_in(text, PRINTOUT_FORMATS);
    entry.formats.insert(more.begin(), more.end());
}

// The help: its first paragraph is the synopsis, each "numeria" line going
// on in the indented lines after it; in the options, a format's line and
// the indented lines after it.
listing help_listing(const std::string &help)
{
    listing found;
    const std::vector<std::string> lines = lines_of(help);
    std::size_t at = 0;
    for (; at < lines.size() && !lines[at].empty(); ++at) {
        if (lines[at].find("numeria ") != std::string::npos)
            add_synopsis_line(found, static_cast<int>(at) + 1, lines[at]);
        else if (!found.synopsis.empty())
            add_synopsis_part(found, lines[at]);
    }
    for (; at < lines.size(); ++at) {
        for (const printout_format_row &row : PRINTOUT_FORMATS) {
            const std::string option = std::string("  --") + row.name;
            if (row.id == OPTION_COUNT || !starts_with(lines[at], option + " "))
                continue;
            std::string description = lines[at].substr(option.size());
            for (std::size_t next = at + 1; next < lines.size() && starts_with(lines[next], "   "); ++next)
                description += " " + lines[next];
            found.formats.push_back({static_cast<int>(at) + 1, row.name, options_in(description, PRINTOUT_COMMANDS)});
        }
    }
    return found;
}

// The README: the lines of the block under "## Options" that start with
// "numeria", and the options table's row of each format up to the first
// colon ("with `--list`: ...").
listing readme_listing(const std::string &readme)
{
    listing found;
    const std::vector<std::string> lines = lines_of(readme);
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "## Options")
        ++at;
    for (; at < lines.size(); ++at) {
        if (starts_with(lines[at], "    numeria "))
            add_synopsis_line(found, static_cast<int>(at) + 1, lines[at]);
        for (const printout_format_row &row : PRINTOUT_FORMATS) {
            const std::string cell = std::string("| `--") + row.name + "` |";
            if (row.id == OPTION_COUNT || !starts_with(lines[at], cell))
                continue;
            const std::string description = lines[at].substr(cell.size());
            found.formats.push_back(
                {static_cast<int>(at) + 1, row.name, options_in(description.substr(0, description.find(':')), PRINTOUT_COMMANDS)});
        }
    }
    return found;
}

// A manual page: each .SY block of the synopsis, and each format's tagged
// paragraph (.TP, then ".B \-\-json") up to the end of the words that say
// which commands it goes with: "With --list ... --timeline:" in English,
// "--list ... といっしょに使い" in Japanese.
listing manual_listing(const std::string &manual)
{
    listing found;
    const std::vector<std::string> lines = lines_of(manual);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at] == ".SY numeria") {
            add_synopsis_line(found, static_cast<int>(at) + 1, "");
            for (++at; at < lines.size() && lines[at] != ".YS"; ++at)
                add_synopsis_part(found, lines[at]);
            continue;
        }
        if (at == 0 || lines[at - 1] != ".TP")
            continue;
        for (const printout_format_row &row : PRINTOUT_FORMATS) {
            if (row.id == OPTION_COUNT || lines[at] != std::string(".B \\-\\-") + row.name)
                continue;
            std::string lead;
            std::size_t next = at + 1;
            for (; next < lines.size() && lines[next] != ".TP"; ++next) {
                lead += " " + lines[next];
                if ((!lines[next].empty() && lines[next].back() == ':') || lines[next].find("といっしょに") != std::string::npos)
                    break;
            }
            EXPECT_TRUE(next < lines.size() && lines[next] != ".TP")
                << "line " << at + 1 << ": the description of --" << row.name
                << " does not say which commands it goes with as the others do";
            found.formats.push_back({static_cast<int>(at) + 1, row.name, options_in(lead, PRINTOUT_COMMANDS)});
        }
    }
    return found;
}

enum text_kind : unsigned char { TEXT_HELP, TEXT_README, TEXT_MANUAL };

struct listed_text {
    const char *name;
    text_kind kind;
    const char *where;  // the locale of the help, or the file below the sources
    friend void PrintTo(const listed_text &c, std::ostream *os) { *os << c.name; }
};

const listed_text TEXTS[] = {
    {"help_in_c", TEXT_HELP, "C"},
    {"help_in_japanese", TEXT_HELP, "ja_JP.UTF-8"},
    {"readme", TEXT_README, "README.md"},
    {"english_manual", TEXT_MANUAL, "docs/numeria.1"},
    {"japanese_manual", TEXT_MANUAL, "docs/ja/numeria.1"},
};

class written_formats : public testing::TestWithParam<listed_text> {
protected:
    void SetUp() override
    {
        const listed_text &text = GetParam();
        if (text.kind != TEXT_HELP) {
            place = text.where;
            const std::string bytes = read_file(fs::path(NUMERIA_SOURCE_DIR) / text.where);
            found = text.kind == TEXT_README ? readme_listing(bytes) : manual_listing(bytes);
            return;
        }
        place = std::string("--help (LANG=") + text.where + ")";
        const fs::path locales = japanese_locales();
        ASSERT_TRUE(locale_ready(locales, text.where));
        test_folder made;
        const run_result help = run_program(
            {"--help"}, {"PATH=/usr/bin:/bin", "LOCPATH=" + locales.string(), std::string("LANG=") + text.where},
            made.path);
        ASSERT_EQ(help.status, 0) << help.error;
        found = help_listing(help.output);
    }

    std::string place;
    listing found;
};

TEST_P(written_formats, each_commands_synopsis_names_its_formats)
{
    // The first line, the full screen, takes no format.
    ASSERT_FALSE(found.synopsis.empty()) << place << ": no synopsis found";
    for (const synopsis_entry &entry : found.synopsis) {
        EXPECT_LE(entry.commands.size(), 1u) << place << ":" << entry.line << ": two commands on one line";
        if (entry.commands.empty()) {
            EXPECT_EQ(listed(entry.formats), "none") << place << ":" << entry.line << ": the full screen's line";
        }
    }
    for (const printout_command &command : PRINTOUT_COMMANDS) {
        int lines = 0;
        for (const synopsis_entry &entry : found.synopsis) {
            if (entry.commands.count(command.name) == 0)
                continue;
            ++lines;
            EXPECT_EQ(listed(entry.formats), listed(formats_of(command.kind)))
                << place << ":" << entry.line << ": the formats of --" << command.name
                << " are not those of PRINTOUT_FORMATS";
        }
        EXPECT_EQ(lines, 1) << place << ": the synopsis of --" << command.name;
    }
}

TEST_P(written_formats, each_formats_description_names_its_commands)
{
    for (const printout_format_row &row : PRINTOUT_FORMATS) {
        if (row.id == OPTION_COUNT)
            continue;
        int descriptions = 0;
        for (const format_entry &entry : found.formats) {
            if (entry.format != row.name)
                continue;
            ++descriptions;
            EXPECT_EQ(listed(entry.commands), listed(commands_of(row)))
                << place << ":" << entry.line << ": the commands of --" << row.name
                << " are not those of PRINTOUT_FORMATS";
        }
        EXPECT_EQ(descriptions, 1) << place << ": the description of --" << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(texts, written_formats, testing::ValuesIn(TEXTS),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
