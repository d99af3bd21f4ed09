// The program under a bound on its address space: memory for the person
// file follows the file's size, so that a file of a full table needs
// little and a big one little more than its bytes, through the title, a
// registration, a save and the quit.
#include <string>
#include <vector>

#include "menu_steps.h"
#include "screen_harness.h"
#include "title_screen_check.h"
#include "support/person_lines.h"

namespace {

constexpr long BASE_LIMIT_KIB = 40000;
constexpr std::size_t BIG_FILE_BYTES = 16 * 1024 * 1024 - 64 * 1024;  // a save's line below the bound

const std::vector<std::string> NAKAMURA = {"中村", "nakamura", "正", "tadashi", "1970", "1", "2"};

// The table holds 99 persons: 98 leave a slot for the registration.
std::string persons_lines()
{
    std::string lines;
    for (int index = 0; index < 98; ++index)
        lines += to_sjis(person_line("赤馬", "太郎", "akauma", "tarou", 1900 + index, 12, 18));
    return lines;
}

// The persons, then blank lines (kept as they are, holding nobody) up to
// size.
std::string file_of(std::size_t size)
{
    std::string bytes = persons_lines();
    const std::string kept = std::string(126, ' ') + "\r\n";
    while (bytes.size() + kept.size() <= size)
        bytes += kept;
    return bytes;
}

struct bound_case {
    const char *name;
    std::size_t file_bytes;  // 0: the persons alone
    friend void PrintTo(const bound_case &c, std::ostream *os) { *os << c.name; }
};

const bound_case BOUND_CASES[] = {
    {"persons_alone_in_40000_kib", 0},
    // 40 MiB and twice the file: its bytes as read and as a save makes them.
    {"a_16_mib_file_in_40_mib_and_twice_its_size", BIG_FILE_BYTES},
};

class address_space_bound : public testing::TestWithParam<bound_case> {};

TEST_P(address_space_bound, starts_registers_saves_and_quits)
{
#ifdef NUMERIA_SCREENS_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve terabytes of address space";
#endif
    const std::string bytes = file_of(GetParam().file_bytes);
    const long limit = GetParam().file_bytes == 0
        ? BASE_LIMIT_KIB
        : 40 * 1024 + 2 * static_cast<long>(bytes.size() / 1024 + 1);
    session_options options;
    options.person_file = bytes;
    options.wrapper = {"/bin/bash", "-c", "ulimit -v " + std::to_string(limit) + " && exec \"$0\" \"$@\""};
    screen_session app(options);
    ASSERT_TRUE(wait_for_title_screen(app, 0));
    ASSERT_TRUE(register_from_menu(app, NAKAMURA));
    ASSERT_TRUE(move_to_item(app, 0, 2));
    app.send(KEY_ENTER);
    const std::string persons = persons_lines();
    const std::string saved = persons + to_sjis(person_line("中村", "正", "nakamura", "tadashi", 1970, 1, 2))
        + bytes.substr(persons.size());
    ASSERT_TRUE(app.wait_until([&] { return app.read_person_file() == saved; }, "the person file written"));
    ASSERT_TRUE(move_to_item(app, 2, 3));
    app.send(KEY_ENTER);
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(address_space_screen, address_space_bound, testing::ValuesIn(BOUND_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
