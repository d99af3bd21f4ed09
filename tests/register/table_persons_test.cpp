// A printout reads the person file only as far as the table's persons go:
// the bytes it stops at, and the persons it finds, which must be those a
// whole read finds.
#include "register/table_file.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/loaded_file.h"
#include "register/person_file_fixture.h"
#include "register/person_table.h"
#include "support/person_lines.h"

namespace {

std::string persons(int count)
{
    std::string lines;
    for (int index = 0; index < count; ++index)
        lines += person_line("qa", "b", "c", "d", 1900 + index, 1, 2);
    return lines;
}

// The 100th person's line (from 0) ends with its CR at offset end, the
// last byte of a printout's first read, and its LF after it.
std::string hundredth_line_ending_at(std::size_t end)
{
    std::string lines = persons(PERSON_SLOTS - 1);
    std::string last = person_line("qz", "b", "c", "d", 1999, 1, 2);
    last.insert(0, end - lines.size() - last.size() + 2, 'q');
    return lines + last;
}

struct prefix_case {
    const char *name;
    std::string bytes;
    std::size_t read;  // the bytes a printout reads
    friend void PrintTo(const prefix_case &c, std::ostream *out) { *out << c.name; }
};

const std::string TAIL = std::string(300000, 'x') + "\r\n";
const std::string FULL = persons(PERSON_SLOTS);

const prefix_case PREFIX_CASES[] = {
    {"lines_past_the_last_slot_are_not_read", FULL + TAIL, FULL.size()},
    {"blank_lines_take_no_slot", "  \r\n\r\n" + FULL + TAIL, FULL.size() + 6},
    {"fewer_persons_read_whole", persons(3) + "   ", persons(3).size() + 3},
    {"an_end_of_file_mark_ends_them", persons(3) + "\x1A" + TAIL, persons(3).size()},
    // The last person's line end not yet read: a CR that a LF follows in
    // the next read, or no line end at all.
    {"a_cr_lf_across_the_first_read", hundredth_line_ending_at(65535) + TAIL, 65537},
    {"the_last_line_without_its_end", FULL.substr(0, FULL.size() - 2), FULL.size() - 2},
    {"a_line_longer_than_the_first_read", persons(PERSON_SLOTS - 1) + std::string(200000, 'q') + "\r\n" + TAIL,
     persons(PERSON_SLOTS - 1).size() + 200002},
};

class table_persons : public testing::TestWithParam<prefix_case> {};

TEST_P(table_persons, stop_where_the_persons_end_and_find_those_of_a_whole_read)
{
    scratch_directory directory;
    const std::string path = directory.path("numeria.DAT");
    write_file(path, GetParam().bytes);
    file_identity identity{};
    ASSERT_EQ(read_table_file(path.c_str(), &identity), 0);
    const int count = person_count;
    const int lines = loaded_file.lines;
    const std::vector<std::size_t> ends(loaded_file.line_end, loaded_file.line_end + lines);
    const table_copy whole{person_table, person_count};

    ASSERT_EQ(read_table_persons(path.c_str()), 0);
    EXPECT_EQ(loaded_file.length, GetParam().read);
    EXPECT_EQ(person_count, count);
    ASSERT_EQ(loaded_file.lines, lines);
    EXPECT_EQ(std::vector<std::size_t>(loaded_file.line_end, loaded_file.line_end + lines), ends);
    for (int slot = 0; slot < count; ++slot)
        EXPECT_TRUE(same_person(slot, whole, slot)) << "slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(table_file, table_persons, testing::ValuesIn(PREFIX_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
