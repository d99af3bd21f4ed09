#include "support/capture_stream.h"

#include <cstring>
#include <deque>
#include <vector>

#include "console/sjis.h"
#include "console/stream.h"

namespace {

std::string output;
// Key bytes, and signals as their negated numbers.
std::deque<int> keys;
int pending_signal;
std::vector<std::size_t> waits;
std::vector<std::size_t> keeps;
std::vector<std::size_t> restores;

// A scripted signal at the front of the queue becomes the pending one, and
// stays so, as a real one does.
bool signal_arrived()
{
    if (pending_signal == 0 && !keys.empty() && keys.front() < 0) {
        pending_signal = -keys.front();
        keys.pop_front();
    }
    return pending_signal != 0;
}

} // namespace

void capture_reset()
{
    output.clear();
    keys.clear();
    pending_signal = 0;
    waits.clear();
    keeps.clear();
    restores.clear();
}

void capture_keys(std::string_view bytes)
{
    for (char byte : bytes)
        keys.push_back(static_cast<unsigned char>(byte));
}

void capture_signal(int signal_number)
{
    keys.push_back(-signal_number);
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

const std::vector<std::size_t> &captured_screen_keeps()
{
    return keeps;
}

const std::vector<std::size_t> &captured_screen_restores()
{
    return restores;
}

void stream_keep_screen()
{
    keeps.push_back(output.size());
}

void stream_restore_screen()
{
    restores.push_back(output.size());
}

const std::vector<std::size_t> &captured_waits()
{
    return waits;
}

// Keys come as Shift-JIS: every character is one it holds.
int stream_read_key(int *trail_byte, std::uint32_t *unheld)
{
    *trail_byte = 0;
    *unheld = 0;
    waits.push_back(output.size());
    if (signal_arrived())
        return STREAM_SIGNAL;
    if (keys.empty())
        return STREAM_END;
    int key = keys.front();
    keys.pop_front();
    if (sjis_is_lead_byte(static_cast<unsigned char>(key)) && !keys.empty() && keys.front() >= 0) {
        *trail_byte = keys.front();
        keys.pop_front();
    }
    return key;
}

// The keys are the whole line: a text to start with is not echoed, as the
// host terminal's editor echoes it, and a line typed replaces it.
// Keys come as Shift-JIS: every character is one it holds.
namespace {

// The line a 31 (F1) left, to go on with.
std::string held_line;

} // namespace

int stream_read_line(char *buffer, std::size_t size, std::size_t characters, std::uint32_t *unheld)
{
    held_line.clear();
    return stream_resume_line(buffer, size, characters, unheld);
}

int stream_resume_line(char *buffer, std::size_t size, std::size_t characters, std::uint32_t *unheld)
{
    for (std::size_t index = 0; unheld != nullptr && index < characters; ++index)
        unheld[index] = 0;
    waits.push_back(output.size());
    if (signal_arrived())
        return STREAM_SIGNAL;
    if (keys.empty())
        return STREAM_END;
    std::string line = held_line;
    held_line.clear();
    while (!keys.empty() && keys.front() != 13) {
        if (keys.front() == 31) {
            keys.pop_front();
            held_line = line;
            return STREAM_HELP;
        }
        // A signal while the line is typed: what was typed is dropped.
        if (signal_arrived()) {
            output.append(line);
            return STREAM_SIGNAL;
        }
        if (keys.front() == 27) {
            keys.pop_front();
            output.append(line);
            return STREAM_ESCAPE;
        }
        if (keys.front() == 11) {
            keys.pop_front();
            output.append(line);
            output.append("\n");
            return STREAM_BACK;
        }
        line.push_back(static_cast<char>(keys.front()));
        keys.pop_front();
    }
    if (!keys.empty())
        keys.pop_front();
    std::size_t kept = sjis_cut_length(line.data(), line.size(), size - 1);
    // As the editor, no more than characters characters.
    std::size_t at = 0;
    for (std::size_t count = 0; at < kept && count < characters; ++count)
        at += sjis_is_lead_byte(static_cast<unsigned char>(line[at])) && at + 1 < kept ? 2 : 1;
    kept = at < kept ? at : kept;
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

void stream_defer_breaks(bool) {}

int stream_pending_signal()
{
    return pending_signal;
}

void stream_exit_on_signal(const char *farewell)
{
    throw program_exit{128 + pending_signal, farewell ? farewell : ""};
}
