// Shared helpers of the host terminal's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "terminal/escape_sequences.h"
#include "terminal/keys.h"
#include "terminal/renderer.h"
#include "terminal/screen_model.h"

// The fallback sequences, as a terminal without a terminfo entry gets them.
const terminal_sequences &fallback_sequences();

// The fallback sequences with the shortcuts xterm's entry adds (the end of
// reverse alone, rep, ech, el1), for a terminal in raw mode.
const terminal_sequences &shortcut_sequences();

// A UTF-8 literal as bytes (test sources turn plain literals into CP932).
std::string utf8(const char8_t *text);

// The fallback cursor address for a 1-based row and column.
std::string address(int row, int column);

// Normal, black background and the colour (and reverse) of attribute index.
std::string attribute(int index);

// A screen model and a renderer for a codeset name (on the fallback
// sequences), closed when the test ends.
struct drawn_screen {
    std::unique_ptr<screen_model> model = std::make_unique<screen_model>();
    std::unique_ptr<renderer> painter = std::make_unique<renderer>();
    explicit drawn_screen(const char *codeset);
    // On the shortcut sequences, a line feed keeping the column.
    drawn_screen(const char *codeset, const terminal_sequences &sequences);
    ~drawn_screen();
    // PC-98 bytes into the model.
    void write(std::string_view bytes);
    // The end of a write, then what the renderer sends for it.
    std::string draw();
    // The same for a picture that another follows in the same write.
    std::string hold();
    // Writes, then draws.
    std::string show(std::string_view bytes);
};

// A model's row: the bytes of its characters, without trailing blanks.
std::string model_row(const screen_model &model, int row);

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
