/*
 * Keeps handing write() the rest of the buffer, since one call may take only part of it.
 */
#include "terminal/write_all.h"

#include <cerrno>
#include <unistd.h>

int write_all(int descriptor, const char *bytes, std::size_t length)
{
    while (length > 0) {
        ssize_t written = write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // Going on here could loop without end.
        if (written == 0)
            return EIO;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}
