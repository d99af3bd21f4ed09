// A seam upward, as stream.h is one downward: the key and line waits meet a
// hang-up, a termination or a break (STREAM_SIGNAL), or the end of input,
// and the program must end without losing the persons typed in. The waits declare the call here;
// the person register, which knows what is unsaved, defines it
// (register/recovery_file.cpp), and the two meet when linking.
#pragma once

// With unsaved changes the table goes to the recovery file and one line on
// standard error names it; then the terminal is restored and the process
// ends with the signal's own status.
[[noreturn]] void leave_on_signal();

// The same at the end of input (a pipe that ends, a terminal gone), where
// no key can save them any more; the process then ends with status 0.
[[noreturn]] void leave_at_end_of_input();
