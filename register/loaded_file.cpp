/*
 * Defines both shared buffers statically; at 16 MiB each they would overflow a usual stack.
 */
#include "register/loaded_file.h"

loaded_file_bytes loaded_file;
lines_past_table merged_past_table;
