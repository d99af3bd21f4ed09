// What the registration form takes for each of a person's fields, and why
// it refuses a reply: one line of Japanese for each refusal. The form asks
// again after a refusal; the client list's import refuses the row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dialogues/date_reply.h"

inline constexpr std::size_t REPLY_REASON_BYTES = DATE_REASON_BYTES;

// A reply of the form holds at most this many bytes.
inline constexpr std::size_t REPLY_BUFFER_BYTES = 256;

// unheld: for each character of a reply, the code point of a character that
// Shift-JIS could not hold ("〓" in the reply), else 0; as many entries as
// the reply has characters, and at most REPLY_BUFFER_BYTES.

// A kanji name: one word, blanks around it left out, at most the field's 15
// bytes. A reply with no word leaves field as it is; required refuses an
// empty field then.
bool kanji_name_refused(const char *reply, std::size_t length, const std::uint32_t *unheld,
                        char *field, bool required, char (&reason)[REPLY_REASON_BYTES]);

// A romaji name, as romaji_from_reply makes it (romaji_reply.h). A reply
// with no word leaves field as it is; required wants a letter. *respelled
// tells that what was stored is not the reply as typed.
bool romaji_name_refused(const char *reply, std::size_t length, const std::uint32_t *unheld,
                         char *field, bool required, bool *respelled,
                         char (&reason)[REPLY_REASON_BYTES]);

// Full-width digits and minus become ASCII ones, in place; other characters
// stay whole. Returns the new length.
std::size_t narrow_digits(char *reply, std::size_t length);

// A year reply (digits narrowed): year holds the year kept, and takes the
// one read. A reply that is no year is refused as the year 0 is.
bool year_reply_refused(const char *reply, std::size_t length, year_reply &year,
                        char (&reason)[REPLY_REASON_BYTES]);

// A month or a day reply (digits narrowed): *value holds the value kept,
// and takes the one read; the day is checked against the month given.
bool month_reply_refused(const char *reply, std::size_t length, const year_reply &year,
                         std::int32_t *month, char (&reason)[REPLY_REASON_BYTES]);
bool day_reply_refused(const char *reply, std::size_t length, const year_reply &year,
                       std::int32_t month, std::int32_t *day, char (&reason)[REPLY_REASON_BYTES]);
