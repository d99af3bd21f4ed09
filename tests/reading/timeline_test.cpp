#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reading/timeline.h"
#include "reading_test_support.h"
#include "register/person_table.h"
#include "support/capture_stream.h"

namespace {

const std::string PAGE_DOWN = "\x16";
const std::string PAGE_UP = "\x19";
const std::string ESCAPE = "\033";

// The key line two rows under the bottom rule: the keys green, what they
// do white, two white blanks apart; then the page of pages.
std::string key_line(int page, int pages)
{
    return at(1, 18)
        + "\033[32mPageDown\033[37m:次の12年  \033[32mPageUp\033[37m:前の12年  \033[32mEsc\033[37m:戻る"
        + at(72, 18) + std::to_string(page) + "/" + std::to_string(pages);
}

// Each page drawn, as the stream from one clear to the next.
std::vector<std::string> pages_drawn(const std::string &stream)
{
    std::vector<std::string> pages;
    for (std::size_t at = stream.find("\033[2J"); at != std::string::npos;) {
        std::size_t next = stream.find("\033[2J", at + 1);
        pages.push_back(stream.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return pages;
}

// A hundred years from today's age of 25: nine pages. PageDown and PageUp
// turn them, not past either end, other keys are passed over, and Escape
// ends the timeline; every page ends in its key line.
TEST(timeline_screen, turns_its_pages_on_the_keys_its_key_line_names)
{
    std::memset(&person_table, 0, sizeof person_table);
    std::strcpy(person_table.family_kanji[0], "赤馬");
    std::strcpy(person_table.given_kanji[0], "太郎");
    person_table.birth_year[0] = 1969;
    person_table.birth_month[0] = 12;
    person_table.birth_day[0] = 18;
    person_count = 1;
    today_year = 1995;
    today_month = 6;
    today_day = 1;
    capture_reset();
    capture_keys(PAGE_UP + PAGE_DOWN + "x\r" + PAGE_DOWN + PAGE_UP + ESCAPE);
    show_timeline(0);
    EXPECT_EQ(capture_keys_left(), 0u);
    const std::vector<std::string> pages = pages_drawn(captured_output());
    const int shown[] = {1, 2, 3, 2};
    ASSERT_EQ(pages.size(), std::size(shown));
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string line = key_line(shown[page], 9);
        ASSERT_GE(pages[page].size(), line.size());
        EXPECT_EQ(pages[page].substr(pages[page].size() - line.size()), line) << "page drawn " << page;
    }
}

} // namespace
