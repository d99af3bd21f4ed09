#include "register/loaded_file.h"

loaded_file_bytes loaded_file;
