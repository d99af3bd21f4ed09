// The program's exit statuses, the one list of them; the help's "Exit
// status" section tells the user the same.
#pragma once

// Quitting chosen, the input ended, or the help or the version written.
inline constexpr int STATUS_DONE = 0;
// The terminal cannot show the screens, no person matches, or the output
// cannot be converted or written.
inline constexpr int STATUS_FAILURE = 1;
// A mistake on the command line.
inline constexpr int STATUS_USAGE_ERROR = 2;
// The person file cannot be read: -1, as eight bits of status carry it.
inline constexpr int STATUS_UNREADABLE_FILE = 255;
// A signal that ends the program ends it with this plus its number, as a
// shell reports a process the signal killed.
inline constexpr int STATUS_SIGNAL_BASE = 128;
