// Writing a whole buffer to a descriptor, for the terminal, standard error
// and the person file's own files alike.
#pragma once

#include <cstddef>

// write() of all the bytes, resumed after a signal. 0, or the errno of the
// write that failed (EIO for one that wrote nothing). Safe in a signal
// handler.
int write_all(int descriptor, const char *bytes, std::size_t length);
