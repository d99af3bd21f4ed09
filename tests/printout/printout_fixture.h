// Persons and dates for the printer tests, and what a printer writes.
//
// These sources are compiled with -fexec-charset=UTF-8: their literals are
// UTF-8, as the printers' output is; sjis() gives the bytes the table holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct host_writer;

struct printed_person {
    std::string family_kanji;  // UTF-8; control bytes pass as they are
    std::string given_kanji;
    std::string family_romaji;
    std::string given_romaji;
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};

std::string sjis(std::string_view utf8);

// Clears the table, stores the persons from slot 0 and sets today's date.
void set_persons(std::initializer_list<printed_person> persons, std::int32_t year = 1995,
                 std::int32_t month = 6, std::int32_t day = 1);

// Everything a printer wrote through a writer for UTF-8 (the test runs in
// a UTF-8 or plain C locale).
std::string printed(const std::function<void(host_writer &)> &printer);
