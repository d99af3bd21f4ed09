// The command line, any arguments (the fuzz bytes parted at zero bytes): a
// refused line names its problem in one terminated line without a control
// byte, whatever bytes the arguments hold; an accepted one gives only
// values that lie inside the arguments, and reads no argument past argc.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "shell/options.h"

namespace {

constexpr std::size_t MOST_ARGUMENTS = 32;

bool inside_an_argument(const char *value, const std::vector<const char *> &arguments)
{
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const char *argument = arguments[index];
        if (value >= argument && value <= argument + std::strlen(argument))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Each argument in a block of its own, as exactly as long as it is, so
    // that a read past one shows.
    std::vector<std::vector<char>> storage;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= size && storage.size() < MOST_ARGUMENTS; ++index) {
        if (index == size || data[index] == 0) {
            storage.emplace_back(index - start + 1, '\0');
            std::memcpy(storage.back().data(), data + start, index - start);
            start = index + 1;
        }
    }
    std::vector<const char *> arguments{"numeria"};
    for (const std::vector<char> &argument : storage)
        arguments.push_back(argument.data());
    int count = static_cast<int>(arguments.size());
    // As main has it: argv[argc] is a null pointer, and nothing lies past it.
    const char **argv = new const char *[arguments.size() + 1];
    std::memcpy(argv, arguments.data(), arguments.size() * sizeof argv[0]);
    argv[arguments.size()] = nullptr;

    static command_line line;
    bool accepted = parse_command_line(count, argv, line);
    if (!accepted) {
        const void *end = std::memchr(line.problem, 0, sizeof line.problem);
        FUZZ_CHECK(end != nullptr && line.problem[0] != '\0');
        for (const char *at = line.problem; *at != '\0'; ++at)
            FUZZ_CHECK(static_cast<unsigned char>(*at) >= 0x20 && *at != 0x7F);
    } else {
        for (int id = 0; id < OPTION_COUNT; ++id) {
            // The second of a pair of values, as the first.
            if (line.second_value[id] != nullptr) {
                FUZZ_CHECK(line.given[id] && line.value[id] != nullptr);
                FUZZ_CHECK(inside_an_argument(line.second_value[id], arguments));
            }
            if (line.value[id] == nullptr)
                continue;
            FUZZ_CHECK(line.given[id]);
            FUZZ_CHECK(inside_an_argument(line.value[id], arguments));
        }
    }
    delete[] argv;
    return 0;
}
