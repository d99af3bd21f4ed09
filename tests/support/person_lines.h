// Person-file lines for test fixtures, in the file's own format:
// "%s_ %s_ %s_ %s_ %ld %ld %ld" and CR LF.
#pragma once

#include <string>

// The names' bytes go in as the caller's literals hold them, so the line is
// in the encoding of the calling source: Shift-JIS where tests are compiled
// to CP932, UTF-8 in the screen, printout and command-line tests, which
// convert it where the file must hold Shift-JIS. A malformed line (no
// underscores, a missing field, another line end) stays a literal.
std::string person_line(const std::string &family_kanji, const std::string &given_kanji,
                        const std::string &family_romaji, const std::string &given_romaji,
                        long year, long month, long day);
