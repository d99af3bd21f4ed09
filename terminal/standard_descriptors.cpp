#include "terminal/standard_descriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool is_closed(int descriptor)
{
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// /dev/null on the lowest closed number, which is descriptor: the ones
// below it are open already. Read and write, as a terminal would be.
bool fill(int descriptor)
{
    if (!is_closed(descriptor))
        return false;
    int opened = open("/dev/null", O_RDWR | O_NOCTTY);
    if (opened >= 0 && opened != descriptor) {
        dup2(opened, descriptor);
        close(opened);
    }
    return true;
}

} // namespace

closed_descriptors standard_descriptors_open()
{
    closed_descriptors closed{};
    closed.input = fill(STDIN_FILENO);
    closed.output = fill(STDOUT_FILENO);
    closed.error = fill(STDERR_FILENO);
    return closed;
}
