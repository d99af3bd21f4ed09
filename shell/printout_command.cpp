#include "shell/printout_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "console/exit_status.h"
#include "console/messages.h"
#include "dialogues/kana_search.h"
#include "printout/csv_printer.h"
#include "printout/host_text.h"
#include "printout/html_printer.h"
#include "printout/json_printer.h"
#include "printout/text_printer.h"
#include "reading/timeline.h"
#include "register/calendar.h"
#include "register/person_file.h"
#include "register/person_search.h"
#include "register/person_table.h"
#include "register/system_reason.h"
#include "shell/options.h"
#include "shell/printout_formats.h"
#include "shell/start_up.h"
#include "shell/usage.h"
#include "terminal/encoding.h"

namespace {

constexpr std::size_t SHOWN_BYTES = 256;
constexpr std::size_t PERSON_ARGUMENT_BYTES = 256;
// --reading's argument that asks for every person's reading.
constexpr char EVERY_PERSON[] = "all";

// The options that only change what is printed, the commands they go with,
// and the message that names those commands; checked in this order, so
// the first misplaced one is the one told.
struct printout_option {
    option_id id;
    const char *name;
    unsigned kinds;
    // Stored untranslated; the translation is looked up when the message is made. Its one "%s"
    // receives the option's name.
    const char *needs;
};

constexpr printout_option format_option(printout_format format)
{
    const printout_format_row &row = PRINTOUT_FORMATS[format];
    return {row.id, row.name, row.kinds, row.needs};
}

constexpr printout_option PRINTOUT_OPTIONS[] = {
    format_option(FORMAT_JSON),
    {OPTION_COLOR, "color", kind_bit(PRINT_LIST) | kind_bit(PRINT_READING) | kind_bit(PRINT_COMPATIBILITY),
     message_text("option '--%s' needs '--list', '--reading' or '--compatibility'")},
    {OPTION_DATE, "date",
     kind_bit(PRINT_LIST) | kind_bit(PRINT_READING) | kind_bit(PRINT_EXPLAIN) | kind_bit(PRINT_TIMELINE)
         | kind_bit(PRINT_COMPATIBILITY),
     message_text("option '--%s' needs '--list', '--reading', '--explain', '--timeline' or '--compatibility'")},
    format_option(FORMAT_HTML),
    format_option(FORMAT_CSV),
    {OPTION_FROM, "from", kind_bit(PRINT_TIMELINE), message_text("option '--%s' needs '--timeline'")},
    {OPTION_YEARS, "years", kind_bit(PRINT_TIMELINE), message_text("option '--%s' needs '--timeline'")},
};

// A format's option left out of PRINTOUT_OPTIONS would go with any command.
constexpr bool every_format_checked()
{
    for (const printout_format_row &row : PRINTOUT_FORMATS) {
        if (row.id == OPTION_COUNT)
            continue;
        bool checked = false;
        for (const printout_option &option : PRINTOUT_OPTIONS)
            checked = checked || option.id == row.id;
        if (!checked)
            return false;
    }
    return true;
}
static_assert(every_format_checked(), "each format's option has its row in PRINTOUT_OPTIONS");

// The oldest age a timeline starts at.
constexpr long MOST_FROM_AGE = 999;

// Reads exactly count digits from *at.
bool read_digits(const char **at, int count, long *value)
{
    *value = 0;
    // The zero byte at the end of a text is not a digit, so a short text stops the loop before
    // anything past its end is read. On success *at stands just after the last digit.
    for (int digit = 0; digit < count; ++digit, ++*at) {
        if (**at < '0' || **at > '9')
            return false;
        *value = *value * 10 + (**at - '0');
    }
    return true;
}

bool wants_colour(colour_choice colour)
{
    // Automatic colour depends on standard output being a terminal, so a pipe or a file gets plain
    // text.
    if (colour == COLOUR_AUTO)
        return isatty(STDOUT_FILENO) == 1;
    return colour == COLOUR_ALWAYS;
}

// "always", "auto" or "never"; null (the option alone) is "auto".
bool parse_colour_choice(const char *value, colour_choice *choice)
{
    if (value == nullptr || std::strcmp(value, "auto") == 0)
        *choice = COLOUR_AUTO;
    else if (std::strcmp(value, "always") == 0)
        *choice = COLOUR_ALWAYS;
    else if (std::strcmp(value, "never") == 0)
        *choice = COLOUR_NEVER;
    else
        return false;
    return true;
}

// "YYYY-MM-DD", a day of the Gregorian calendar.
bool parse_reading_date(const char *text, printout_request &request)
{
    const char *at = text;
    long year = 0;
    long month = 0;
    long day = 0;
    if (!read_digits(&at, 4, &year) || *at++ != '-' || !read_digits(&at, 2, &month)
        || *at++ != '-' || !read_digits(&at, 2, &day) || *at != '\0')
        return false;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(static_cast<std::int32_t>(year), static_cast<std::int32_t>(month)))
        return false;
    request.dated = true;
    request.year = static_cast<std::int32_t>(year);
    request.month = static_cast<std::int32_t>(month);
    request.day = static_cast<std::int32_t>(day);
    return true;
}

// Names on standard error the persons besides the first that the argument
// matched, by the numbers --list and the picker show.
void report_other_matches(const char *argument, const std::int16_t *slots, int count)
{
    // Six bytes a person hold a comma, a space and up to four digits. The first number has no
    // comma and space, which leaves room for the zero byte.
    char numbers[PERSON_SLOTS * 6];
    std::size_t length = 0;
    // Slots count from 0 and shown numbers from 1: slots 2 and 6 become "3, 7".
    for (int other = 0; other < count; ++other)
        length += static_cast<std::size_t>(std::snprintf(numbers + length, sizeof numbers - length,
                                                         other == 0 ? "%d" : ", %d", slots[other] + 1));
    char shown[SHOWN_BYTES];
    printable_argument(argument, shown, sizeof shown);
    // Standard error keeps this notice out of the printout, which matters when another program
    // reads the JSON.
    std::fprintf(stderr,
                 translated_count("numeria: %d more person matches '%s': number %s\n",
                                  "numeria: %d more persons match '%s': numbers %s\n",
                                  static_cast<unsigned long>(count)),
                 count, shown, numbers);
}

bool fail(char *problem, std::size_t size, const char *text)
{
    std::snprintf(problem, size, "%s", text);
    return false;
}

// A decimal number from lowest to highest, digits only.
bool parse_count(const char *text, long lowest, long highest, long *value)
{
    *value = 0;
    if (text[0] == '\0')
        return false;
    // The value is compared with highest before each further digit, so it cannot overflow however
    // long the text is. With a highest of 999, "1000000" is refused at its fifth digit, when the
    // value stands at 1000. Leading zeros are accepted, and a sign is not a digit.
    for (const char *at = text; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9' || *value > highest)
            return false;
        *value = *value * 10 + (*at - '0');
    }
    return *value >= lowest && *value <= highest;
}

// A reading, a working or a timeline that the person's dates cannot give:
// a day before the birth, or a timeline past the oldest age. Reports it as
// a usage error and gives true; else sets from to the timeline's first age.
bool refuse_impossible(const printout_request &request, std::int16_t index, std::int32_t *from)
{
    char problem[USAGE_PROBLEM_BYTES];
    const std::int32_t age = current_age_of(index);
    *from = request.from_given ? request.from_age : age;
    // A timeline from an age given is not a reading of the day.
    if (age < 0 && !(request.kind == PRINT_TIMELINE && request.from_given)) {
        std::snprintf(problem, sizeof problem,
                      translated("the day of the reading, %04ld-%02ld-%02ld, is before the birth on "
                                 "%04ld-%02ld-%02ld"),
                      static_cast<long>(today_year), static_cast<long>(today_month),
                      static_cast<long>(today_day), static_cast<long>(person_table.birth_year[index]),
                      static_cast<long>(person_table.birth_month[index]),
                      static_cast<long>(person_table.birth_day[index]));
        report_usage_error(problem);
        return true;
    }
    if (request.kind == PRINT_TIMELINE
        && static_cast<std::int64_t>(*from) + request.years - 1 > MOST_FROM_AGE) {
        std::snprintf(problem, sizeof problem,
                      translated("a timeline from age %ld for %d years would go past age %ld"),
                      static_cast<long>(*from), request.years, MOST_FROM_AGE);
        report_usage_error(problem);
        return true;
    }
    return false;
}

// The slot of the first person that argument (a number or a name, in the
// locale's encoding) names, the others it matches told on standard error;
// -1 after saying that nobody matches.
std::int16_t find_requested_person(host_writer &writer, const char *argument)
{
    char wanted[PERSON_ARGUMENT_BYTES];
    // No name comes near this length.
    bool whole = argument_as_typed(writer, argument, wanted, sizeof wanted);
    std::int16_t matched[PERSON_SLOTS];
    char romaji[PERSON_ARGUMENT_BYTES * 3];
    bool spelled = kana_as_romaji(wanted, romaji, sizeof romaji);
    int matches = whole ? find_persons(wanted, spelled ? romaji : nullptr, matched, PERSON_SLOTS) : 0;
    std::int16_t index = matches > 0 ? matched[0] : -1;
    if (matches > 1)
        report_other_matches(argument, matched + 1, matches - 1);
    if (index < 0) {
        char shown[SHOWN_BYTES];
        printable_argument(argument, shown, sizeof shown);
        std::fprintf(stderr, translated("numeria: no person matches '%s'\n"), shown);
    }
    return index;
}

// Every person's reading, or the reason there is none: a usage error when
// a person's dates cannot give a reading of the day, as for one person.
int print_every_reading(const printout_request &request, host_writer &writer)
{
    if (person_count == 0) {
        std::fprintf(stderr, translated("numeria: no person matches '%s'\n"), EVERY_PERSON);
        return STATUS_FAILURE;
    }
    for (std::int16_t index = 0; index < person_count; ++index)
        if (std::int32_t from = 0; refuse_impossible(request, index, &from))
            return STATUS_USAGE_ERROR;
    switch (request.format) {
    case FORMAT_HTML:
        write_booklet_html(writer);
        return STATUS_DONE;
    case FORMAT_JSON:
        write_every_reading_json(writer);
        return STATUS_DONE;
    case FORMAT_TEXT:
    case FORMAT_CSV:  // refused with --reading by PRINTOUT_FORMATS
    case FORMAT_COUNT:
        break;
    }
    write_every_reading_text(writer, wants_colour(request.colour));
    return STATUS_DONE;
}

// The writers below take the formats PRINTOUT_FORMATS lets their command
// have; a refused one never gets here and is named only to close the switch.
void print_list(const printout_request &request, host_writer &writer)
{
    switch (request.format) {
    case FORMAT_JSON:
        write_person_list_json(writer);
        return;
    case FORMAT_CSV:
        write_person_list_csv(writer);
        return;
    case FORMAT_TEXT:
    case FORMAT_HTML:
    case FORMAT_COUNT:
        break;
    }
    write_person_list_text(writer);
}

void print_pair(const printout_request &request, host_writer &writer, std::int16_t index, std::int16_t other)
{
    switch (request.format) {
    case FORMAT_HTML:
        write_pair_html(writer, index, other);
        return;
    case FORMAT_JSON:
        write_pair_json(writer, index, other);
        return;
    case FORMAT_TEXT:
    case FORMAT_CSV:
    case FORMAT_COUNT:
        break;
    }
    write_pair_text(writer, index, other, wants_colour(request.colour));
}

void print_timeline(const printout_request &request, host_writer &writer, std::int16_t index, std::int32_t from)
{
    switch (request.format) {
    case FORMAT_JSON:
        write_timeline_json(writer, index, from, request.years);
        return;
    case FORMAT_TEXT:
    case FORMAT_HTML:
    case FORMAT_CSV:
    case FORMAT_COUNT:
        break;
    }
    write_timeline_text(writer, index, from, request.years);
}

void print_reading(const printout_request &request, host_writer &writer, std::int16_t index)
{
    switch (request.format) {
    case FORMAT_HTML:
        write_reading_html(writer, index);
        return;
    case FORMAT_JSON:
        write_reading_json(writer, index);
        return;
    case FORMAT_TEXT:
    case FORMAT_CSV:
    case FORMAT_COUNT:
        break;
    }
    write_reading_text(writer, index, wants_colour(request.colour));
}

} // namespace

bool printout_request_from(const command_line &line, printout_request &request, char *problem,
                           std::size_t size)
{
    request = printout_request{};
    const printout_command *chosen = nullptr;
    for (const printout_command &command : PRINTOUT_COMMANDS) {
        if (!line.given[command.id])
            continue;
        if (chosen) {
            std::snprintf(problem, size, translated("options '--%s' and '--%s' exclude each other"),
                          chosen->name, command.name);
            return false;
        }
        chosen = &command;
    }
    request.kind = chosen ? chosen->kind : PRINT_NOTHING;
    for (const printout_option &option : PRINTOUT_OPTIONS)
        if (line.given[option.id] && (request.kind == PRINT_NOTHING || !(option.kinds & kind_bit(request.kind)))) {
            std::snprintf(problem, size, translated(option.needs), option.name);
            return false;
        }
    if (!chosen)
        return true;
    if (chosen->kind == PRINT_IMPORT) {
        request.import_file = line.value[chosen->id];
        return true;
    }
    request.person = chosen->kind == PRINT_LIST ? nullptr : line.value[chosen->id];
    request.second_person = line.second_value[chosen->id];
    const printout_format_row *format = &PRINTOUT_FORMATS[FORMAT_TEXT];
    for (const printout_format_row &row : PRINTOUT_FORMATS) {
        if (row.id == OPTION_COUNT || !line.given[row.id])
            continue;
        if (format->id != OPTION_COUNT) {
            std::snprintf(problem, size, translated("options '--%s' and '--%s' exclude each other"),
                          format->name, row.name);
            return false;
        }
        format = &row;
    }
    request.format = format->format;
    request.years = TIMELINE_DEFAULT_YEARS;
    long count = 0;
    if (line.given[OPTION_YEARS]) {
        if (!parse_count(line.value[OPTION_YEARS], 1, TIMELINE_MOST_YEARS, &count))
            return fail(problem, size, translated("option '--years' takes a count from 1 to 100"));
        request.years = static_cast<int>(count);
    }
    if (line.given[OPTION_FROM]) {
        if (!parse_count(line.value[OPTION_FROM], 0, MOST_FROM_AGE, &count))
            return fail(problem, size, translated("option '--from' takes an age from 0 to 999"));
        request.from_given = true;
        request.from_age = static_cast<std::int32_t>(count);
    }
    request.colour = COLOUR_NEVER;
    if (line.given[OPTION_COLOR] && !parse_colour_choice(line.value[OPTION_COLOR], &request.colour))
        return fail(problem, size, translated("option '--color' takes 'always', 'auto' or 'never'"));
    if (line.given[OPTION_DATE] && !parse_reading_date(line.value[OPTION_DATE], request))
        return fail(problem, size, translated("option '--date' takes a day as YYYY-MM-DD"));
    return true;
}


int run_printout(const printout_request &request, const char *person_file_path, bool named_file)
{
    // The default person file not made yet is an empty register; a file
    // the user named and that is not there is a mistake to tell.
    int error = read_person_file(person_file_path);
    if (error != 0 && (error != ENOENT || named_file)) {
        char shown[SHOWN_BYTES];
        printable_argument(person_file_path, shown, sizeof shown);
        char reason[SHOWN_BYTES];
        host_message_reason(error, REASON_OF_A_READ, reason, sizeof reason);
        std::fprintf(stderr, translated("numeria: cannot read the person file '%s': %s\n"), shown,
                     reason);
        return STATUS_UNREADABLE_FILE;
    }
    if (request.dated) {
        today_year = request.year;
        today_month = request.month;
        today_day = request.day;
    } else {
        record_today();
    }

    host_writer writer{};
    if (!open_host_writer(writer, stdout, PRINTOUT_FORMATS[request.format].utf8)) {
        std::fprintf(stderr, translated("numeria: no conversion from Shift-JIS to the locale's codeset\n"));
        return STATUS_FAILURE;
    }
    int status = STATUS_DONE;
    if (request.kind == PRINT_LIST) {
        print_list(request, writer);
    } else if (request.kind == PRINT_READING && std::strcmp(request.person, EVERY_PERSON) == 0) {
        status = print_every_reading(request, writer);
    } else {
        std::int16_t index = find_requested_person(writer, request.person);
        // The second person of a pair, looked for only once the first is found.
        std::int16_t other = index;
        if (request.kind == PRINT_COMPATIBILITY && index >= 0)
            other = find_requested_person(writer, request.second_person);
        std::int32_t from = 0;
        if (index < 0 || other < 0)
            status = STATUS_FAILURE;
        else if (refuse_impossible(request, index, &from) || refuse_impossible(request, other, &from))
            status = STATUS_USAGE_ERROR;
        else if (request.kind == PRINT_COMPATIBILITY)
            print_pair(request, writer, index, other);
        else if (request.kind == PRINT_EXPLAIN)
            write_working_text(writer, index);
        else if (request.kind == PRINT_TIMELINE)
            print_timeline(request, writer, index, from);
        else
            print_reading(request, writer, index);
    }
    close_host_writer(writer);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return report_write_error(errno);
    return status;
}
