// What a recovery file says its table was made from, and what the next start
// makes of it: the offer's word on the person file, and whether the first
// save asks before writing over a file that changed.
#include "register/recovery_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "register/file_identity.h"
#include "register/loaded_file.h"
#include "register/person_file.h"
#include "register/person_file_fixture.h"
#include "register/person_table.h"
#include "register/recovery_header.h"
#include "support/capture_stream.h"
#include "support/person_lines.h"

namespace {

const std::string FIRST_LINE = person_line("qaaa", "g", "a", "g", 1990, 1, 2);
const std::string SECOND_LINE = person_line("qbbb", "g", "a", "g", 1992, 1, 2);
const std::string OWN_LINE = person_line("qxxx", "g", "a", "g", 1991, 1, 2);
// A recovery file's first line up to its count of persons.
const std::string HEADER_START = std::string(1, '\0') + "numeria-recovery 1 written=5 ";

// The header line as a reader finds it at the start of a file.
recovery_header read_back(const std::string &line)
{
    recovery_header header{};
    std::string bytes = line + "rest\r\n";
    EXPECT_EQ(read_recovery_header(bytes.data(), bytes.size(), &header), line.size());
    return header;
}

std::string header_line(const recovery_header &header)
{
    char line[RECOVERY_HEADER_MAX_BYTES];
    return std::string(line, format_recovery_header(header, line, sizeof line));
}

struct base_case {
    const char *name;
    recovery_header header;
    friend void PrintTo(const base_case &c, std::ostream *out) { *out << c.name; }
};

const recovery_header FILE_BASE{
    true, 820497600, 3, BASE_FILE, {true, 2049, 131, 57, {820497600, 123456789}}, 0x0123456789abcdefULL,
    HASH_OF_WORDS};

recovery_header hashed_by_bytes(recovery_header header)
{
    header.base_hash_kind = HASH_OF_BYTES;
    return header;
}

const base_case BASE_CASES[] = {
    {"a_file", FILE_BASE},
    {"a_file_hashed_by_bytes", hashed_by_bytes(FILE_BASE)},
    {"no_file", {true, 820497600, 1, BASE_NO_FILE, {}, 0, HASH_OF_WORDS}},
    {"unknown", {true, 820497600, 2, BASE_UNKNOWN, {}, 0, HASH_OF_WORDS}},
};

class header_bases : public testing::TestWithParam<base_case> {};

TEST_P(header_bases, read_back_as_written)
{
    const recovery_header &written = GetParam().header;
    const recovery_header read = read_back(header_line(written));
    EXPECT_TRUE(read.present);
    EXPECT_EQ(read.written, written.written);
    EXPECT_EQ(read.persons, written.persons);
    EXPECT_EQ(read.base_kind, written.base_kind);
    EXPECT_TRUE(same_identity(read.base, written.base));
    EXPECT_EQ(read.base_hash, written.base_hash);
    EXPECT_EQ(read.base_hash_kind, written.base_hash_kind);
}

INSTANTIATE_TEST_SUITE_P(recovery_base, header_bases, testing::ValuesIn(BASE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// A base field that is neither an identity nor "none" cannot name the file
// the table came from.
TEST(recovery_base, a_base_field_that_is_no_identity_is_unknown)
{
    // A hash of a kind not known cannot tell the file either.
    for (const char *base : {"base=65024:7\r\n", "base=nonesuch\r\n", "base=\r\n", "\r\n",
                             "base=2049:131:57:820497600:0:0123456789abcdef hash=crc\r\n",
                             "base=2049:131:57:820497600:0:0123456789abcdef hash=\r\n",
                             "base=2049:131:57:820497600:0:0123456789abcdef hash=wordsx\r\n"}) {
        SCOPED_TRACE(base);
        const recovery_header read = read_back(HEADER_START + "persons=1 " + base);
        EXPECT_EQ(read.base_kind, BASE_UNKNOWN);
    }
}

class recovery_start : public testing::Test {
protected:
    void SetUp() override
    {
        capture_reset();
        start();
    }
    std::string file() const { return directory.path("numeria.DAT"); }
    std::string save() const { return directory.path("numeria.DAT.save"); }

    // What a start does before the menu: the person file, then the
    // recovery file found beside it, described.
    void start()
    {
        clear_person_table();
        loaded_file.header_length = 0;
        merged_past_table.length = 0;
        if (access(file().c_str(), F_OK) == 0)
            load_person_file(file().c_str());
        set_recovery_target(file().c_str());
        offered = recovery_file_exists();
        if (!offered)
            return;
        int reason = 0;
        int descriptor = open_recovery_file(&reason);
        ASSERT_GE(descriptor, 0) << reason;
        ASSERT_EQ(describe_recovery_file(descriptor, &offer), 0);
        close(descriptor);
    }

    // Y to the offer.
    void take()
    {
        ASSERT_TRUE(offered);
        int reason = 0;
        int descriptor = claim_recovery_file(&reason);
        ASSERT_GE(descriptor, 0) << reason;
        ASSERT_EQ(take_persons_from_recovery_file(descriptor), 0);
    }

    // A registration, then a termination: the table goes to a recovery file.
    void register_and_end(const std::string &family)
    {
        store_person(person_count, {family, "g", "a", "g", 1991, 1, 2});
        person_table.file_line[person_count] = 0;
        ++person_count;
        note_table_change(CHANGED_BY_REGISTRATION);
        ASSERT_NE(keep_table_in_recovery_file(), nullptr);
    }

    // A registration and a save, with no question: the file is as loaded.
    void register_and_save(const std::string &family, long year)
    {
        store_person(person_count, {family, "g", "a", "g", year, 1, 2});
        person_table.file_line[person_count] = 0;
        ++person_count;
        note_table_change(CHANGED_BY_REGISTRATION);
        ASSERT_EQ(save_person_file(file().c_str()), SAVE_DONE);
    }

    scratch_directory directory;
    bool offered = false;
    recovery_offer offer{};
};

// The steps a user took: a recovery file declined while another save came,
// then taken and the copy ended again. The second recovery file's table
// came from no version of the file that can be named: the offer says so,
// and the save asks instead of writing over the persons saved meanwhile.
TEST_F(recovery_start, a_recovery_of_a_taken_recovery_keeps_its_base_unknown)
{
    register_and_save("qaaa", 1990);
    start();
    register_and_end("qxxx");
    start();
    ASSERT_TRUE(offered);  // declined: the file stays
    register_and_save("qbbb", 1992);
    ASSERT_EQ(read_file(file()), FIRST_LINE + SECOND_LINE);
    start();
    EXPECT_TRUE(offer.base_changed);
    take();
    ASSERT_NE(keep_table_in_recovery_file(), nullptr);
    start();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offer.header.base_kind, BASE_UNKNOWN);
    EXPECT_TRUE(offer.base_unknown);
    EXPECT_FALSE(offer.base_changed);
    take();
    EXPECT_EQ(save_person_file(file().c_str()), SAVE_FILE_CHANGED);
    EXPECT_EQ(read_file(file()), FIRST_LINE + SECOND_LINE);
}

// A recovery file taken over the file it came from: its base is still that
// file, and one written from it says so.
TEST_F(recovery_start, a_recovery_taken_over_its_own_base_keeps_that_base)
{
    register_and_save("qaaa", 1990);
    start();
    register_and_end("qxxx");
    start();
    EXPECT_FALSE(offer.base_changed);
    EXPECT_FALSE(offer.base_unknown);
    take();
    ASSERT_NE(keep_table_in_recovery_file(), nullptr);
    start();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offer.header.base_kind, BASE_FILE);
    EXPECT_FALSE(offer.base_changed);
    take();
    EXPECT_EQ(save_person_file(file().c_str()), SAVE_DONE);
    EXPECT_EQ(read_file(file()), FIRST_LINE + OWN_LINE);
}

// Persons taken from a recovery file are registrations the file lacks: an
// edit of one afterwards adds a correction to them, and quitting names both.
TEST_F(recovery_start, taken_persons_stay_registrations_after_an_edit)
{
    register_and_end("qxxx");
    start();
    take();
    EXPECT_EQ(person_table_changes, CHANGED_BY_REGISTRATION);
    store_person(0, {"qyyy", "g", "a", "g", 1991, 1, 2});
    note_table_change(CHANGED_BY_CORRECTION);
    EXPECT_EQ(person_table_changes, CHANGED_BY_REGISTRATION | CHANGED_BY_CORRECTION);
}

// A recovery file's first line over the person file as it is now; what the
// offer says, and whether the first save asks.
struct offer_case {
    const char *name;
    // The header's base line for the file's identity and hash.
    std::string (*base)(const struct stat &status, std::uint64_t hash);
    bool changed;
    bool unknown;
    friend void PrintTo(const offer_case &c, std::ostream *out) { *out << c.name; }
};

std::string identity_base(const struct stat &status, std::uint64_t hash)
{
    char line[160];
    std::snprintf(line, sizeof line, "base=%ju:%ju:%jd:%lld:%ld:%016" PRIx64,
                  static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino),
                  static_cast<std::intmax_t>(status.st_size),
                  static_cast<long long>(status.st_mtim.tv_sec),
                  static_cast<long>(status.st_mtim.tv_nsec), hash);
    return line;
}

const offer_case OFFER_CASES[] = {
    {"the_file_as_it_is", identity_base, false, false},
    // What a copy that had taken a recovery file of another base wrote:
    // the hash of the file it loaded under an identity no file has.
    {"the_hash_under_a_stand_in_identity",
     [](const struct stat &, std::uint64_t hash) {
         char line[64];
         std::snprintf(line, sizeof line, "base=0:0:-1:0:0:%016" PRIx64, hash);
         return std::string(line);
     },
     true, false},
    // The same bytes in another file (rewritten since, or a copy).
    {"the_hash_of_another_inode",
     [](const struct stat &status, std::uint64_t hash) {
         struct stat other = status;
         ++other.st_ino;
         return identity_base(other, hash);
     },
     true, false},
    {"the_identity_with_another_hash",
     [](const struct stat &status, std::uint64_t hash) { return identity_base(status, hash + 1); }, true,
     false},
    {"no_file", [](const struct stat &, std::uint64_t) { return std::string("base=none"); }, true, false},
    {"unknown", [](const struct stat &, std::uint64_t) { return std::string("base=unknown"); }, false,
     true},
};

// How the header's hash was taken: this program's hash of words, named in
// the line, or the hash of bytes that a line without the field holds (as
// earlier versions wrote it).
struct hash_form {
    const char *name;
    std::uint64_t (*hash)(const char *bytes, std::size_t length);
    const char *field;
};

const hash_form HASH_FORMS[] = {
    {"words", hash_of_words, " hash=words"},
    {"bytes", hash_of_bytes, ""},
};

class recovery_offers : public recovery_start,
                        public testing::WithParamInterface<std::tuple<offer_case, hash_form>> {};

TEST_P(recovery_offers, tell_the_truth_and_a_save_over_another_base_asks)
{
    const auto &[c, form] = GetParam();
    write_file(file(), FIRST_LINE + SECOND_LINE);
    struct stat status {};
    ASSERT_EQ(stat(file().c_str(), &status), 0);
    const std::string bytes = read_file(file());
    const std::uint64_t hash = form.hash(bytes.data(), bytes.size());
    const bool names_a_file = c.base(status, hash).rfind("base=none", 0) != 0
        && c.base(status, hash).rfind("base=unknown", 0) != 0;
    write_file(save(), HEADER_START + "persons=2 " + c.base(status, hash)
                           + (names_a_file ? form.field : "") + "\r\n" + FIRST_LINE + OWN_LINE);
    start();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offer.base_changed, c.changed);
    EXPECT_EQ(offer.base_unknown, c.unknown);
    take();
    bool asks = c.changed || c.unknown;
    EXPECT_EQ(save_person_file(file().c_str()), asks ? SAVE_FILE_CHANGED : SAVE_DONE);
    EXPECT_EQ(read_file(file()), asks ? FIRST_LINE + SECOND_LINE : FIRST_LINE + OWN_LINE);
}

INSTANTIATE_TEST_SUITE_P(recovery_base, recovery_offers,
                         testing::Combine(testing::ValuesIn(OFFER_CASES), testing::ValuesIn(HASH_FORMS)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_hashed_by_"
                                 + std::get<1>(info.param).name;
                         });

} // namespace
