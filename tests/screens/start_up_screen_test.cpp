// Start-up as a terminal shows it: the size check. (The person file's
// message is cleared by the title at once, before anything is drawn: the
// start-up's unit tests check its bytes.)
#include <algorithm>
#include <optional>
#include <vector>

#include "screen_harness.h"
#include "title_screen_check.h"

namespace {

struct size_case {
    const char *name;
    int columns;
    int rows;
    bool enough;
};

// At least 80 columns and 22 rows.
constexpr size_case SIZE_CASES[] = {
    {"narrow_and_short", 60, 20, false},
    {"one_column_short", 79, 25, false},
    {"one_row_short", 80, 21, false},
    {"smallest_enough", 80, 22, true},
    {"larger", 100, 30, true},
};

std::vector<int> numbers_in(const std::string &text)
{
    std::vector<int> numbers;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        std::size_t end = text.find_first_not_of("0123456789", at);
        end = end == std::string::npos ? text.size() : end;
        numbers.push_back(std::stoi(text.substr(at, end - at)));
        at = end;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

class terminal_size : public testing::TestWithParam<size_case> {};

TEST_P(terminal_size, checked_before_drawing)
{
    const size_case &c = GetParam();
    session_options options;
    options.columns = c.columns;
    options.rows = c.rows;
    screen_session app(options);
    if (c.enough) {
        ASSERT_TRUE(wait_for_title_screen(app, 0));
        return;
    }
    ASSERT_TRUE(app.wait_for_exit());
    EXPECT_EQ(app.exit_status(), 1);
    EXPECT_EQ(app.raw_output(), "") << "the screen was touched";
    EXPECT_TRUE(same_terminal_modes(app.terminal_modes_before(), app.terminal_modes_now()));

    const std::string &message = app.standard_error();
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "not one line: " << message;
    std::vector<int> sizes = {80, 22, c.columns, c.rows};
    std::sort(sizes.begin(), sizes.end());
    const std::vector<int> named = numbers_in(message);
    EXPECT_TRUE(std::includes(named.begin(), named.end(), sizes.begin(), sizes.end()))
        << "the sizes needed (80x22) and found (" << c.columns << "x" << c.rows
        << ") are not both named: " << message;
}

INSTANTIATE_TEST_SUITE_P(start_up_screen, terminal_size, testing::ValuesIn(SIZE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
