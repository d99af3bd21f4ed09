/*
 * Turns the console calls under test into string-in, string-out helpers for the tests. The open_
 * types own one translator or decoder from constructor to destructor, and its state carries over
 * between calls, so the order of calls matters. A codeset that cannot be opened records a test
 * failure but does not stop the constructor.
 */
#include "host_terminal_support.h"

#include <memory>

#include <gtest/gtest.h>

const terminal_sequences &fallback_sequences()
{
    // Filled once, on the first call; static because translator_open is given its address.
    static const terminal_sequences sequences = [] {
        terminal_sequences loaded{};
        load_terminal_sequences(loaded, false);
        return loaded;
    }();
    return sequences;
}

std::string utf8(const char8_t *text)
{
    return reinterpret_cast<const char *>(text);
}

std::string address(int row, int column)
{
    return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string attribute(int index)
{
    // The reset comes first, so a reverse set earlier does not carry over into this attribute.
    std::string text = "\033[0m\033[40m\033[3" + std::to_string(ATTRIBUTE_CODES[index].colour) + "m";
    if (ATTRIBUTE_CODES[index].reversed)
        text += "\033[7m";
    return text;
}

open_translator::open_translator(const char *codeset)
{
    if (!translator_open(state, &fallback_sequences(), charset_from_codeset(codeset)))
        ADD_FAILURE() << "no translator for " << codeset;
}

open_translator::~open_translator()
{
    translator_close(state);
}

std::string open_translator::write(std::string_view bytes)
{
    auto out = std::make_unique<output_buffer>();
    std::string result;
    // One translate call may take only part of the input, so the loop drops the bytes taken and
    // goes on with the rest.
    while (!bytes.empty()) {
        out->length = 0;
        std::size_t taken = translate(state, bytes.data(), bytes.size(), *out);
        result.append(out->bytes, out->length);
        bytes.remove_prefix(taken);
    }
    return result;
}

std::string open_translator::finish()
{
    auto out = std::make_unique<output_buffer>();
    out->length = 0;
    translate_finish(state, *out);
    return std::string(out->bytes, out->length);
}

open_decoder::open_decoder(const char *codeset, key_source source)
{
    if (!key_decoder_open(state, charset_from_codeset(codeset), source))
        ADD_FAILURE() << "no key decoder for " << codeset;
}

open_decoder::~open_decoder()
{
    key_decoder_close(state);
}

namespace {

std::string key_text(const key_event &key)
{
    return std::string(reinterpret_cast<const char *>(key.bytes), key.length);
}

} // namespace

std::vector<std::string> open_decoder::feed(std::string_view bytes)
{
    std::vector<std::string> keys;
    for (char byte : bytes) {
        key_event key{};
        if (feed_key_byte(state, static_cast<unsigned char>(byte), key))
            keys.push_back(key_text(key));
        // One byte can complete two keys, so the pending one is collected before the next byte is
        // fed.
        if (take_pending_key(state, key))
            keys.push_back(key_text(key));
    }
    return keys;
}

std::vector<std::string> open_decoder::timeout()
{
    std::vector<std::string> keys;
    key_event key{};
    if (key_timeout(state, key))
        keys.push_back(key_text(key));
    return keys;
}
