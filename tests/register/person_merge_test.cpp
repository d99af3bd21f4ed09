// M over a file of more persons than the table holds: each side's edit,
// deletion and addition reach the merged file once, wherever the line
// between the table and the lines past the hundredth falls on either side,
// and a second merge before the save leaves what one would.
#include "register/person_merge.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "register/person_file.h"
#include "register/file_identity.h"
#include "register/person_file_fixture.h"
#include "register/recovery_header.h"
#include "register/person_table.h"
#include "register/recovery_file.h"
#include "support/capture_stream.h"
#include "support/person_lines.h"

namespace {

// Person k of the file both copies loaded; an edit moves the year.
std::string base_line(int index, long year_shift = 0)
{
    return person_line("n" + std::to_string(index), "g", "r", "s", index + year_shift, 1, 2);
}

std::string added_line(const char *side)
{
    return person_line(side, "new", "r", "s", 2000, 1, 2);
}

// This copy's change to its table, made before the other copy's save.
enum our_change { OURS_NOTHING, OURS_EDIT, OURS_DELETE, OURS_DELETE_AND_ADD };

// The other copy's file: the changes its save (or another program) made.
enum their_change {
    THEIRS_NOTHING,         // the same bytes, saved again
    THEIRS_EDIT,            // a person in the table's part
    THEIRS_DELETE,          // one there: the lines past it move up
    THEIRS_DELETE_AND_ADD,  // as a copy of the program does: the new one after its table
    THEIRS_ADD_AT_END,      // another program's: after the last line
    THEIRS_EDIT_PAST,       // the file's last person, past the hundredth
    THEIRS_DELETE_PAST,
};

// The persons each side touches: apart, so that every change must show.
constexpr int OUR_EDITED = 10;
constexpr int OUR_DELETED = 20;
constexpr int OUR_DELETED_TOO = 21;
constexpr int THEIR_EDITED = 7;
constexpr int THEIR_DELETED = 3;
constexpr long EDIT_SHIFT = 1000;

struct merge_expectation {
    std::vector<std::string> file;      // the other copy's file, line by line
    std::vector<std::string> expected;  // the merged file's lines, in any order
};

merge_expectation expectation(int persons, our_change ours, their_change theirs)
{
    merge_expectation result;
    const int last = persons - 1;
    for (int index = 0; index < persons; ++index) {
        bool their_edit = (theirs == THEIRS_EDIT && index == THEIR_EDITED)
            || (theirs == THEIRS_EDIT_PAST && index == last);
        bool their_delete = ((theirs == THEIRS_DELETE || theirs == THEIRS_DELETE_AND_ADD)
                             && index == THEIR_DELETED)
            || (theirs == THEIRS_DELETE_PAST && index == last);
        if (!their_delete)
            result.file.push_back(their_edit ? base_line(index, EDIT_SHIFT) : base_line(index));
        if (theirs == THEIRS_DELETE_AND_ADD && index == PERSON_SLOTS - 1)
            result.file.push_back(added_line("theirs"));

        bool our_edit = ours == OURS_EDIT && index == OUR_EDITED;
        bool our_delete = (ours == OURS_DELETE && index == OUR_DELETED)
            || (ours == OURS_DELETE_AND_ADD && (index == OUR_DELETED || index == OUR_DELETED_TOO));
        if (their_delete || our_delete)
            continue;
        result.expected.push_back(their_edit ? base_line(index, EDIT_SHIFT)
                                  : our_edit ? base_line(index, 2 * EDIT_SHIFT)
                                             : base_line(index));
    }
    if (theirs == THEIRS_ADD_AT_END)
        result.file.push_back(added_line("theirs"));
    if (theirs == THEIRS_DELETE_AND_ADD || theirs == THEIRS_ADD_AT_END)
        result.expected.push_back(added_line("theirs"));
    if (ours == OURS_DELETE_AND_ADD)
        result.expected.push_back(added_line("ours"));
    return result;
}

void make_our_change(our_change ours)
{
    if (ours == OURS_EDIT) {
        person_table.birth_year[OUR_EDITED] += static_cast<std::int32_t>(2 * EDIT_SHIFT);
        note_table_change(CHANGED_BY_CORRECTION);
    }
    if (ours == OURS_DELETE || ours == OURS_DELETE_AND_ADD) {
        delete_person(OUR_DELETED);
    }
    if (ours == OURS_DELETE_AND_ADD) {
        delete_person(OUR_DELETED);  // the one after it has moved up
        ASSERT_LT(person_count, REGISTER_LIMIT);
        store_person(person_count, {"ours", "new", "r", "s", 2000, 1, 2});
        person_table.file_line[person_count] = 0;
        ++person_count;
        note_table_change(CHANGED_BY_REGISTRATION);
    }
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line;
    return bytes;
}

std::vector<std::string> sorted_lines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::istringstream stream(bytes);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line + "\n");
    std::sort(lines.begin(), lines.end());
    return lines;
}

const char *const OUR_NAMES[] = {"ours_nothing", "ours_edit", "ours_delete", "ours_delete_and_add"};
const char *const THEIR_NAMES[] = {"theirs_nothing",    "theirs_edit",     "theirs_delete",
                                   "theirs_delete_and_add", "theirs_add_at_end", "theirs_edit_past",
                                   "theirs_delete_past"};

using merge_case = std::tuple<int, our_change, their_change, int>;

class merges_past_the_table : public person_file_test, public testing::WithParamInterface<merge_case> {};

TEST_P(merges_past_the_table, keep_every_line_once)
{
    const auto [persons, ours, theirs, merges] = GetParam();
    std::vector<std::string> start;
    for (int index = 0; index < persons; ++index)
        start.push_back(base_line(index));
    write_file(file(), joined(start));
    load_person_file(file().c_str());
    ASSERT_EQ(person_count, PERSON_SLOTS);
    make_our_change(ours);
    const merge_expectation expect = expectation(persons, ours, theirs);
    replace_file(file(), joined(expect.file));

    for (int merge = 0; merge < merges; ++merge) {
        ASSERT_EQ(save_person_file(file().c_str()), SAVE_FILE_CHANGED) << "merge " << merge;
        ASSERT_EQ(merge_with_person_file(file().c_str()), 0);
        // A third copy saves the same persons again meanwhile.
        if (merge + 1 < merges)
            replace_file(file(), read_file(file()));
    }
    ASSERT_EQ(save_person_file(file().c_str()), SAVE_DONE);
    std::vector<std::string> wanted = expect.expected;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(sorted_lines(read_file(file())), wanted);
    EXPECT_EQ(captured_output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    person_merge, merges_past_the_table,
    testing::Combine(testing::Values(101, 120),
                     testing::Values(OURS_NOTHING, OURS_EDIT, OURS_DELETE, OURS_DELETE_AND_ADD),
                     testing::Values(THEIRS_NOTHING, THEIRS_EDIT, THEIRS_DELETE, THEIRS_DELETE_AND_ADD,
                                     THEIRS_ADD_AT_END, THEIRS_EDIT_PAST, THEIRS_DELETE_PAST),
                     testing::Values(1, 2)),
    [](const auto &info) {
        return std::to_string(std::get<0>(info.param)) + "_persons_" + OUR_NAMES[std::get<1>(info.param)]
            + "_" + THEIR_NAMES[std::get<2>(info.param)] + "_" + std::to_string(std::get<3>(info.param))
            + (std::get<3>(info.param) == 1 ? "_merge" : "_merges");
    });

// The file loaded and its recovery file taken into the table, as a yes to
// the recovery question takes it.
void take_recovery(const std::string &file)
{
    load_person_file(file.c_str());
    set_recovery_target(file.c_str());
    ASSERT_TRUE(recovery_file_exists());
    int reason = 0;
    int descriptor = claim_recovery_file(&reason);
    ASSERT_GE(descriptor, 0) << reason;
    ASSERT_EQ(take_persons_from_recovery_file(descriptor), 0);
}

// A table taken from a recovery file of unknown base, with lines past the
// hundredth: every line of both is kept, those both have once, after one
// merge or two (the lines the first carried are carried again).
class recovery_merges : public testing::TestWithParam<int> {};

TEST_P(recovery_merges, of_unknown_base_keep_the_lines_of_both_once)
{
    const int merges = GetParam();
    scratch_directory directory;
    const std::string file = directory.path("numeria.DAT");
    clear_person_table();
    capture_reset();
    std::vector<std::string> ours;
    std::vector<std::string> theirs;
    for (int index = 0; index < 120; ++index) {
        ours.push_back(base_line(index));
        theirs.push_back(base_line(index));
    }
    ours.push_back(added_line("ours"));
    theirs.erase(theirs.begin() + THEIR_DELETED);  // its lines past the table move up
    theirs.push_back(added_line("theirs"));
    write_file(file, joined(theirs));
    const std::string header = std::string(1, '\0') + "numeria-recovery 1 written=5 persons=100 base=unknown\r\n";
    write_file(file + ".save", header + joined(ours));
    ASSERT_NO_FATAL_FAILURE(take_recovery(file));

    for (int merge = 0; merge < merges; ++merge) {
        ASSERT_EQ(save_person_file(file.c_str()), SAVE_FILE_CHANGED) << "merge " << merge;
        ASSERT_EQ(merge_with_person_file(file.c_str()), 0);
        if (merge + 1 < merges)
            replace_file(file, read_file(file));
    }
    ASSERT_EQ(save_person_file(file.c_str()), SAVE_DONE);
    std::vector<std::string> wanted = ours;
    wanted.push_back(added_line("theirs"));
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(sorted_lines(read_file(file)), wanted);
}

INSTANTIATE_TEST_SUITE_P(person_merge, recovery_merges, testing::Values(1, 2),
                         [](const auto &info) { return std::to_string(info.param) + "_merges"; });

// A merge whose tables agree, this copy's own line being past the
// hundredth: that line is still unsaved, so quitting must ask.
TEST(person_merge, an_own_line_past_the_table_alone_stays_unsaved)
{
    scratch_directory directory;
    const std::string file = directory.path("numeria.DAT");
    clear_person_table();
    capture_reset();
    std::vector<std::string> theirs;
    for (int index = 0; index < 120; ++index)
        theirs.push_back(base_line(index));
    std::vector<std::string> ours = theirs;
    ours.push_back(added_line("ours"));
    theirs.push_back(added_line("theirs"));
    write_file(file, joined(theirs));
    const std::string header = std::string(1, '\0') + "numeria-recovery 1 written=5 persons=100 base=unknown\r\n";
    write_file(file + ".save", header + joined(ours));
    ASSERT_NO_FATAL_FAILURE(take_recovery(file));

    ASSERT_EQ(save_person_file(file.c_str()), SAVE_FILE_CHANGED);
    ASSERT_EQ(merge_with_person_file(file.c_str()), 0);
    EXPECT_TRUE(table_has_changes());
}

// A recovery file made from this very file, by a copy whose table ended
// elsewhere than the file's: a person of the file's table is past the
// recovery's hundredth line, and one past the file's hundredth is in the
// recovery's table. Another copy saves meanwhile; the merge keeps each once.
TEST(person_merge, a_recovery_whose_table_ends_elsewhere_keeps_each_person_once)
{
    scratch_directory directory;
    const std::string file = directory.path("numeria.DAT");
    clear_person_table();
    capture_reset();
    std::vector<std::string> lines;
    for (int index = 0; index < 101; ++index)
        lines.push_back(base_line(index));
    write_file(file, joined(lines));
    recovery_header header{true, 5, 100, BASE_FILE, identity_of_path(file.c_str()), 0, HASH_OF_WORDS};
    const std::string bytes = read_file(file);
    header.base_hash = hash_of_words(bytes.data(), bytes.size());
    std::vector<std::string> recovered = {base_line(100)};
    recovered.insert(recovered.end(), lines.begin(), lines.begin() + 99);
    recovered.push_back(base_line(99));
    recovered.push_back(added_line("ours"));
    char first[RECOVERY_HEADER_MAX_BYTES];
    write_file(file + ".save", std::string(first, format_recovery_header(header, first, sizeof first))
                                   + joined(recovered));
    ASSERT_NO_FATAL_FAILURE(take_recovery(file));
    ASSERT_FALSE(person_file_seen.base_unknown);  // the file is its base, unchanged

    lines[THEIR_EDITED] = base_line(THEIR_EDITED, EDIT_SHIFT);
    replace_file(file, joined(lines));
    ASSERT_EQ(save_person_file(file.c_str()), SAVE_FILE_CHANGED);
    ASSERT_EQ(merge_with_person_file(file.c_str()), 0);
    ASSERT_EQ(save_person_file(file.c_str()), SAVE_DONE);
    std::vector<std::string> wanted = lines;
    wanted.push_back(added_line("ours"));
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(sorted_lines(read_file(file)), wanted);
}

} // namespace
