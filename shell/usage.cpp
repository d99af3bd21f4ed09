/*
 * Prints the program's screenless output and turns each outcome into an exit status. The help and
 * the version go through stdio to standard output and then pass one shared check, which flushes
 * the stream and hands a failure to the write-error report. The three reports bypass stdio: they
 * write one line to the standard error descriptor with write_all and return a fixed status. Except
 * for the version, texts are looked up with translated at the moment they are printed, so the
 * constants hold the untranslated entries.
 */
#include "shell/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "console/exit_status.h"
#include "console/key_table.h"
#include "console/messages.h"
#include "printout/host_text.h"
#include "terminal/write_all.h"

namespace {

// The help, paragraph by paragraph: each one is an entry of the catalogue.
// The list of keys, written from the key table, stands between the two.
constexpr const char *HELP_BEFORE_KEYS[] = {
    message_text("Usage: numeria [-f FILE | --file=FILE] [-h | --help] [-V | --version]\n"
                 "       numeria [-f FILE] --list [--json | --csv]\n"
                 "       numeria [-f FILE] --import CSV-FILE\n"
                 "       numeria [-f FILE] --reading NUMBER|NAME [--json | --html]\n"
                 "               [--color[=WHEN]] [--date=YYYY-MM-DD]\n"
                 "       numeria [-f FILE] --explain NUMBER|NAME [--date=YYYY-MM-DD]\n"
                 "       numeria [-f FILE] --timeline NUMBER|NAME [--from AGE] [--years COUNT]\n"
                 "               [--json] [--date=YYYY-MM-DD]\n"
                 "       numeria [-f FILE] --compatibility NUMBER|NAME NUMBER|NAME\n"
                 "               [--json | --html] [--color[=WHEN]] [--date=YYYY-MM-DD]\n"),
    message_text("A full-screen numerology program for the terminal, in Japanese. Register\n"
                 "persons and save them in the person file; pick one to see the birth number,\n"
                 "name number, destiny number, age number and four result screens.\n"),
    message_text("Options:\n"
                 "  -f, --file=FILE        use this person file (a relative path from the\n"
                 "                         current folder)\n"
                 "  -h, --help             print this help and exit\n"
                 "  -V, --version          print the version and exit\n"
                 "  --list                 print the persons (number, names, romaji, birthday)\n"
                 "  --reading=NUMBER|NAME  print that person's reading as text (the number of\n"
                 "                         --list, or a family name, a given name or both, in\n"
                 "                         kanji, kana or romaji: --reading 'sato hana';\n"
                 "                         --reading all: everyone's)\n"
                 "  --json                 print --list, --reading, --timeline or --compatibility\n"
                 "                         as JSON in UTF-8\n"
                 "  --color[=WHEN]         print in the screens' colours: always, auto (only\n"
                 "                         to a terminal), never\n"
                 "  --html                 print --reading or --compatibility as one HTML page\n"
                 "                         to print (UTF-8)\n"
                 "  --csv                  print --list as CSV for a spreadsheet (UTF-8)\n"
                 "  --import=CSV-FILE      add the persons of a CSV file (as --list --csv\n"
                 "                         writes it, UTF-8 or Shift-JIS) to the person file;\n"
                 "                         any row the registration form would refuse\n"
                 "                         refuses them all\n"
                 "  --explain=NUMBER|NAME  print the working: every step to each number\n"
                 "  --timeline=NUMBER|NAME print the age number of each year from the age\n"
                 "                         of today (or --from AGE) on, for 12 years (or\n"
                 "                         --years COUNT, at most 100)\n"
                 "  --compatibility A B    print the compatibility of persons A and B (each a\n"
                 "                         number or a name, as for --reading)\n"
                 "  --date=YYYY-MM-DD      give the reading for that day instead of today\n"
                 "  --                     end of the options\n"),
};

// Each of these paragraphs gets its blank line in front, not behind as in the first list, so the
// help ends without an empty line.
constexpr const char *HELP_AFTER_KEYS[] = {
    message_text("The person file, the first of:\n"
                 "  1. the file of --file\n"
                 "  2. the file of the environment variable NUMERIA_FILE\n"
                 "  3. a person file beside the program (NUMERIA.DAT for NUMERIA.EXE)\n"
                 "  4. $XDG_DATA_HOME/numeria/numeria.DAT\n"
                 "     (~/.local/share/numeria/numeria.DAT if XDG_DATA_HOME is not absolute);\n"
                 "     the folder is made with mode 0700 at the first save\n"),
    message_text("Exit status:\n"
                 "  0    quit chosen, or the input ended\n"
                 "  1    the terminal cannot show the screens (smaller than 80 columns by 22\n"
                 "       rows, no cursor addressing), no person matches --reading, the output\n"
                 "       cannot be written, --import refused its file or could not save\n"
                 "  2    a usage error\n"
                 "  255  the person file cannot be read, or the file named does not exist\n"
                 "  128+signal  ended by an interrupt or termination (130 after Ctrl-C)\n"),
    message_text("See man numeria for more.\n"),
};

// The pieces are joined while compiling, so NUMERIA_VERSION has to be a string literal.
constexpr char VERSION_TEXT[] = "numeria " NUMERIA_VERSION "\n";

// True only when all that was printed has left the stdio buffer. A successful fputs may have done
// no more than fill that buffer, so a full disk can first show at the flush; ferror also catches a
// write that failed earlier, since the stream keeps its error mark.
bool written_out()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// The argument is worked out before the body runs, so errno is read directly after written_out. A
// call put between the two could replace the reason that the report names.
int printed(bool written)
{
    return written ? STATUS_DONE : report_write_error(errno);
}

} // namespace

// The results of the single fputs calls are not looked at: a failure stays marked in the stream,
// and written_out finds it at the end.
int print_help()
{
    for (const char *paragraph : HELP_BEFORE_KEYS) {
        std::fputs(translated(paragraph), stdout);
        // The paragraph already ends its last line, so this second newline makes the blank line
        // before the next paragraph or the key list.
        std::fputs("\n", stdout);
    }
    print_key_list();
    for (const char *paragraph : HELP_AFTER_KEYS) {
        std::fputs("\n", stdout);
        std::fputs(translated(paragraph), stdout);
    }
    return printed(written_out());
}

int print_version()
{
    std::fputs(VERSION_TEXT, stdout);
    return printed(written_out());
}

// Takes the error number as a parameter, not from errno, because the lookups below may change
// errno before the reason is written.
int report_write_error(int error)
{
    char line[256];
    char reason[128];
    host_message_reason(error, REASON_OF_A_WRITE, reason, sizeof reason);
    // snprintf ends the line with a zero byte even when it has to cut it, so strlen below stays
    // inside the buffer.
    std::snprintf(line, sizeof line, translated("numeria: cannot write the output: %s\n"), reason);
    write_all(STDERR_FILENO, line, std::strlen(line));
    return STATUS_FAILURE;
}

// The message takes no arguments, so it goes out straight from the catalogue without a buffer.
int report_closed_output()
{
    const char *line = translated("numeria: standard output is closed: nothing could be shown\n");
    write_all(STDERR_FILENO, line, std::strlen(line));
    return STATUS_FAILURE;
}

int report_usage_error(const char *problem)
{
    // The problem quotes arguments, which come in the locale's encoding already.
    char line[512];
    // The returned length is that of the uncut line. A problem of 600 bytes gives more than 600
    // here while the buffer holds 511 and the zero byte, so the write below measures the buffer
    // and uses this value only to detect failure.
    int length =
        std::snprintf(line, sizeof line, translated("numeria: %s (see 'numeria --help')\n"), problem);
    // A negative length means that formatting failed and the buffer cannot be relied on; then
    // nothing is written, but the status is still that of a usage error.
    if (length > 0)
        write_all(STDERR_FILENO, line, std::strlen(line));
    return STATUS_USAGE_ERROR;
}
