#include <climits>

#include "console/messages.h"
#include "shell/import_command.h"
#include "shell/options.h"
#include "shell/person_file_location.h"
#include "shell/printout_command.h"
#include "shell/recovery_question.h"
#include "shell/start_up.h"
#include "shell/title_menu.h"
#include "shell/usage.h"
#include "terminal/standard_descriptors.h"
#include "terminal/terminal_io.h"

namespace {

// The person file's path, as the command line, the environment or the
// program's folder gave it; every part of the run is handed it.
char data_file_path[PATH_MAX];

} // namespace

int main(int argc, char **argv)
{
    // First of all: a file opened on a closed 0, 1 or 2 would be taken for
    // the keys, the screen or the messages.
    const closed_descriptors closed = standard_descriptors_open();
    // Everything the command line asks is settled before the terminal is touched.
    open_message_catalogue();
    if (closed.output)
        return report_closed_output();
    command_line line;
    if (!parse_command_line(argc, argv, line))
        return report_usage_error(line.problem);
    if (line.given[OPTION_HELP])
        return print_help();
    if (line.given[OPTION_VERSION])
        return print_version();
    person_file_source source = find_person_file(
        line.value[OPTION_FILE], argc > 0 ? argv[0] : nullptr, data_file_path, sizeof data_file_path);
    if (source == NAMED_PATH_TOO_LONG)
        return report_usage_error(translated("the person file's path is too long"));
    printout_request printout{};
    if (!printout_request_from(line, printout, line.problem, sizeof line.problem))
        return report_usage_error(line.problem);
    if (printout.kind == PRINT_IMPORT)
        return run_import(printout.import_file, data_file_path);
    if (printout.kind != PRINT_NOTHING)
        return run_printout(printout, data_file_path,
                            source == FROM_OPTION || source == FROM_ENVIRONMENT);

    open_terminal();
    start_up(data_file_path);
    ask_about_recovery_file(data_file_path);
    run_main_menu(data_file_path);
}
