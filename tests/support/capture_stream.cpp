#include "support/capture_stream.h"

#include <cstring>
#include <deque>
#include <vector>

#include "console/sjis.h"
#include "console/stream.h"

namespace {

std::string output;
std::deque<unsigned char> keys;
std::vector<std::size_t> waits;

} // namespace

void capture_reset()
{
    output.clear();
    keys.clear();
    waits.clear();
}

void capture_keys(std::string_view bytes)
{
    for (char byte : bytes)
        keys.push_back(static_cast<unsigned char>(byte));
}

const std::string &captured_output()
{
    return output;
}

void capture_clear_output()
{
    output.clear();
}

std::size_t capture_keys_left()
{
    return keys.size();
}

void stream_write(const char *bytes, std::size_t length)
{
    output.append(bytes, length);
}

const std::vector<std::size_t> &captured_waits()
{
    return waits;
}

int stream_read_key()
{
    waits.push_back(output.size());
    if (keys.empty())
        return STREAM_END;
    unsigned char key = keys.front();
    keys.pop_front();
    if (sjis_is_lead_byte(key) && !keys.empty())
        keys.pop_front();
    return key;
}

int stream_read_line(char *buffer, std::size_t size)
{
    waits.push_back(output.size());
    if (keys.empty())
        return -1;
    std::string line;
    while (!keys.empty() && keys.front() != 13) {
        if (keys.front() == 27) {
            keys.pop_front();
            output.append(line);
            return STREAM_ESCAPE;
        }
        line.push_back(static_cast<char>(keys.front()));
        keys.pop_front();
    }
    if (!keys.empty())
        keys.pop_front();
    std::size_t kept = sjis_cut_length(line.data(), line.size(), size - 1);
    std::memcpy(buffer, line.data(), kept);
    buffer[kept] = '\0';
    output.append(line, 0, kept);
    output.append("\n");
    return static_cast<int>(kept);
}

// Host texts are taken as they are, so tests see the path they gave.
void stream_host_text(const char *text, char *shown, std::size_t size)
{
    sjis_copy_cut(shown, size, text, std::strlen(text));
}

void stream_exit(int status, const char *farewell)
{
    throw program_exit{status, farewell ? farewell : ""};
}
