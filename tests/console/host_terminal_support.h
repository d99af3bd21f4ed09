// Shared helpers of the host terminal's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/escape_sequences.h"
#include "console/keys.h"
#include "console/translate.h"

// The fallback sequences, as a terminal without a terminfo entry gets them.
const terminal_sequences &fallback_sequences();

// A UTF-8 literal as bytes (test sources turn plain literals into CP932).
std::string utf8(const char8_t *text);

// The fallback cursor address for a 1-based row and column.
std::string address(int row, int column);

// Normal, black background and the colour (and reverse) of attribute index.
std::string attribute(int index);

// A translator for a codeset name, closed when the test ends.
struct open_translator {
    translator state{};
    explicit open_translator(const char *codeset);
    ~open_translator();
    // Translates every write in turn and returns all the output.
    std::string write(std::string_view bytes);
    std::string finish();
};

// Keys decoded from reads: the bytes of each read are fed in (every key a
// byte gives, the pending one too); timeout() tells the decoder that no
// byte came.
struct open_decoder {
    key_decoder state{};
    explicit open_decoder(const char *codeset, key_source source = KEYS_FROM_TERMINAL);
    ~open_decoder();
    std::vector<std::string> feed(std::string_view bytes);
    std::vector<std::string> timeout();
};
