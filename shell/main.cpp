#include "terminal/terminal_io.h"
#include "shell/start_up.h"
#include "shell/title_menu.h"

int main(int argc, char **argv)
{
    open_terminal();
    start_up(argc > 0 ? argv[0] : nullptr);
    run_main_menu(data_file_path);
}
