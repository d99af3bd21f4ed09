// Where the person file lives, in this order: the file the command line
// names; the file NUMERIA_FILE names; a person file that already stands
// beside the program (NUMERIA.EXE keeps NUMERIA.DAT); otherwise numeria.DAT
// in the user's data folder ($XDG_DATA_HOME/numeria, ~/.local/share/numeria
// when that is unset or not absolute).
#pragma once

#include <cstddef>

enum person_file_source : unsigned char {
    FROM_OPTION,
    FROM_ENVIRONMENT,
    BESIDE_PROGRAM,
    IN_DATA_FOLDER,
    NAMED_PATH_TOO_LONG,  // the option's or the variable's path does not fit
    NO_PERSON_FILE_PATH,  // no home folder, or its path does not fit
};

// Fills path (size bytes; empty for the last two sources) by the order above.
// file_option is the command line's file or null; a relative name, there or
// in NUMERIA_FILE, is taken from the current directory and made absolute.
// Sets data_folder (register/data_folder.h) when the path lies in it, and
// user_data_folder whenever there is one.
person_file_source find_person_file(const char *file_option, const char *argument_zero, char *path,
                                    std::size_t size);

// The person file's path for the program file at program_path: a name that
// ends in a dot and three characters has those three replaced by "DAT",
// any other gets ".DAT" appended. False (and an empty path) when the result
// does not fit.
bool person_file_path_for(const char *program_path, char *path, std::size_t size);

// The program's own full path: the running executable, else argument zero
// made absolute. False when neither can be found.
bool find_program_path(const char *argument_zero, char *path, std::size_t size);
