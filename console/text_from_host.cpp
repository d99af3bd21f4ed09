#include "console/text_from_host.h"

#include "console/sjis.h"
#include "console/stream.h"

void text_from_host(const char *text, char *shown, std::size_t size)
{
    stream_host_text(text, shown, size);
    // A path is data as a name is: the console shows it and never obeys it.
    printable_copy(shown, size, shown);
}
