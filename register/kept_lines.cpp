/*
 * Defines the one shared buffer, in static storage and zeroed at start.
 */
#include "register/kept_lines.h"

kept_line_bytes kept_lines;
