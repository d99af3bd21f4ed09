// The hash that tells a person file rewritten in place: read from an open
// file in chunks it must equal the hash of the same bytes in one piece, and
// any one byte changed must change it.
#include "register/file_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "register/person_file_fixture.h"

namespace {

// Bytes that differ from word to word, so that words moved between lanes
// or stripes give other bytes.
std::string sample_bytes(std::size_t length)
{
    std::string bytes(length, '\0');
    std::uint32_t state = 12345;
    for (char &byte : bytes) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::uint64_t hash_of_written_file(const std::string &bytes, content_hash_kind kind)
{
    scratch_directory directory;
    const std::string path = directory.path("numeria.DAT");
    write_file(path, bytes);
    int descriptor = open(path.c_str(), O_RDONLY);
    EXPECT_GE(descriptor, 0);
    std::uint64_t hash = 0;
    EXPECT_TRUE(hash_of_open_file(descriptor, kind, &hash));
    close(descriptor);
    return hash;
}

// Around the stripe of 32 bytes and the read chunk of 64 KiB.
class file_hash_lengths : public testing::TestWithParam<std::size_t> {};

TEST_P(file_hash_lengths, read_in_chunks_equals_the_bytes_in_one_piece)
{
    const std::string bytes = sample_bytes(GetParam());
    EXPECT_EQ(hash_of_written_file(bytes, HASH_OF_WORDS), hash_of_words(bytes.data(), bytes.size()));
    EXPECT_EQ(hash_of_written_file(bytes, HASH_OF_BYTES), hash_of_bytes(bytes.data(), bytes.size()));
}

TEST_P(file_hash_lengths, any_byte_changed_or_one_more_changes_the_hash)
{
    const std::string bytes = sample_bytes(GetParam());
    const std::uint64_t hash = hash_of_words(bytes.data(), bytes.size());
    for (std::size_t at : {std::size_t{0}, bytes.size() / 2, bytes.size() - 1}) {
        if (at >= bytes.size())
            continue;
        for (unsigned char flip : {0x01, 0x80}) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            EXPECT_NE(hash_of_words(changed.data(), changed.size()), hash) << "byte " << at;
        }
    }
    // A zero byte more: the same words, one tail byte longer.
    const std::string longer = bytes + '\0';
    EXPECT_NE(hash_of_words(longer.data(), longer.size()), hash);
}

INSTANTIATE_TEST_SUITE_P(file_hash, file_hash_lengths,
                         testing::Values(0, 1, 7, 8, 31, 32, 33, 65535, 65536, 65537, 65536 + 32 + 9,
                                         3 * 65536));

// Words that trade places, within a stripe or between stripes, are other
// bytes: the lanes and the order must both count.
TEST(file_hash, words_in_another_order_hash_otherwise)
{
    const std::string bytes = sample_bytes(96);
    for (auto [first, second] : {std::pair{0, 8}, std::pair{0, 32}, std::pair{8, 40}, std::pair{64, 88}}) {
        std::string swapped = bytes;
        for (int index = 0; index < 8; ++index)
            std::swap(swapped[static_cast<std::size_t>(first + index)],
                      swapped[static_cast<std::size_t>(second + index)]);
        EXPECT_NE(hash_of_words(swapped.data(), swapped.size()), hash_of_words(bytes.data(), bytes.size()))
            << first << " and " << second;
    }
}

// The hash of bytes is the 64-bit FNV-1a that recovery files written by
// earlier versions hold: those must still be told their file.
TEST(file_hash, the_hash_of_bytes_is_that_of_earlier_recovery_files)
{
    EXPECT_EQ(hash_of_bytes("", 0), 0xcbf29ce484222325ULL);
    EXPECT_EQ(hash_of_bytes("a", 1), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(hash_of_bytes("foobar", 6), 0x85944171f73967e8ULL);
}

} // namespace
