/*
 * Fills the global person table with Shift-JIS names for the printer tests and catches a printer's
 * output in a memory stream. A test calls set_persons first, then printed, whose printer reads the
 * persons from the globals set there.
 */
#include "printout_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>

#include <gtest/gtest.h>

#include "printout/host_text.h"
#include "register/person_table.h"

std::string sjis(std::string_view utf8)
{
    iconv_t converter = iconv_open("CP932", "UTF-8");
    // CP932 takes at most two bytes per character, so this size cannot run out; the unused rest is
    // cut off below.
    std::string result(utf8.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t in_left = utf8.size();
    char *out = result.data();
    std::size_t out_left = result.size();
    std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    iconv_close(converter);
    EXPECT_NE(done, static_cast<std::size_t>(-1)) << "no Shift-JIS for " << utf8;
    result.resize(result.size() - out_left);
    return result;
}

namespace {

void store(char *field, std::size_t size, const std::string &text)
{
    // Strictly less, so that the terminator fits. A name too long fails the test and leaves its
    // field zeroed, since the assertion returns from this helper alone.
    ASSERT_LT(text.size(), size) << text;
    std::memcpy(field, text.c_str(), text.size() + 1);
}

} // namespace

void set_persons(std::initializer_list<printed_person> persons, std::int32_t year,
                 std::int32_t month, std::int32_t day)
{
    std::memset(&person_table, 0, sizeof person_table);
    std::memset(&reading_state, 0, sizeof reading_state);
    int slot = 0;
    for (const printed_person &person : persons) {
        store(person_table.family_kanji[slot], KANJI_NAME_BYTES, sjis(person.family_kanji));
        store(person_table.given_kanji[slot], KANJI_NAME_BYTES, sjis(person.given_kanji));
        store(person_table.family_romaji[slot], ROMAJI_NAME_BYTES, sjis(person.family_romaji));
        store(person_table.given_romaji[slot], ROMAJI_NAME_BYTES, sjis(person.given_romaji));
        person_table.birth_year[slot] = person.year;
        person_table.birth_month[slot] = person.month;
        person_table.birth_day[slot] = person.day;
        ++slot;
    }
    person_count = static_cast<std::int16_t>(slot);
    today_year = year;
    today_month = month;
    today_day = day;
}

std::string printed(const std::function<void(host_writer &)> &printer)
{
    char *bytes = nullptr;
    std::size_t length = 0;
    std::FILE *out = open_memstream(&bytes, &length);
    host_writer writer{};
    EXPECT_TRUE(open_host_writer(writer, out, true));
    printer(writer);
    close_host_writer(writer);
    // The stream must be closed before bytes and length are read, because open_memstream settles
    // them on a flush or close. The buffer then belongs to the caller, who frees it after the
    // copy.
    std::fclose(out);
    std::string result(bytes, length);
    std::free(bytes);
    return result;
}
