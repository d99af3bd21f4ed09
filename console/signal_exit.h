// A seam upward, as stream.h is one downward: the key and line waits meet a
// hang-up, a termination or a break (STREAM_SIGNAL), or the end of input,
// and the program must end without losing the persons typed in. The waits
// declare the call here; the person register, which knows what is unsaved,
// defines it in register/signal_exit.cpp. That source is linked into the
// program (and each test) beside the libraries, as the stream's is, so the
// console's library never links the register's above it.
#pragma once

// With unsaved changes the table goes to the recovery file. Returns the line
// (PC-98 bytes) that names the file or says why it could not be written, for
// the farewell; null when nothing was unsaved.
const char *keep_unsaved_persons();
