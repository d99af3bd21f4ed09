/*
 * Supplies the terminal tests with the byte strings they compare against and with objects that
 * drive a screen model, a renderer or a key decoder and give the result back as strings. Bytes
 * written to a drawn_screen go into its model; drawing then finishes the model and runs the
 * renderer into a fresh buffer. An open_decoder keeps its state between feeds, so a sequence can
 * be split over several of them. Both objects open their resources in the constructor, where a
 * failure is recorded without stopping the test, and close them in the destructor.
 */
#include "host_terminal_support.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

const terminal_sequences &fallback_sequences()
{
    // Loaded on the first call and kept until the program ends, so the pointer that drawn_screen
    // hands to renderer_open() stays valid.
    static const terminal_sequences sequences = [] {
        terminal_sequences loaded{};
        load_terminal_sequences(loaded, false);
        return loaded;
    }();
    return sequences;
}

const terminal_sequences &shortcut_sequences()
{
    static const terminal_sequences sequences = [] {
        terminal_sequences loaded = fallback_sequences();
        std::strcpy(loaded.reverse_off, "\033[27m");
        // As a terminfo string this sends the character and then a count one lower, since the
        // character itself is the first copy: 'a' five times becomes "a\033[4b".
        std::strcpy(loaded.repeat, "%p1%c\033[%p2%{1}%-%db");
        std::strcpy(loaded.erase_characters, "\033[%p1%dX");
        std::strcpy(loaded.clear_to_row_start, "\033[1K");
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
    // Normal, black, the colour and reverse: one SGR of them all.
    std::string text = "\033[0;40;3" + std::to_string(COLOUR_CODES[index].colour);
    if (COLOUR_CODES[index].reversed)
        text += ";7";
    return text + "m";
}

drawn_screen::drawn_screen(const char *codeset)
{
    model_open(*model);
    if (!renderer_open(*painter, &fallback_sequences(), charset_from_codeset(codeset)))
        ADD_FAILURE() << "no renderer for " << codeset;
}

drawn_screen::drawn_screen(const char *codeset, const terminal_sequences &sequences)
{
    model_open(*model);
    if (!renderer_open(*painter, &sequences, charset_from_codeset(codeset)))
        ADD_FAILURE() << "no renderer for " << codeset;
    painter->line_feed_keeps_column = true;
}

drawn_screen::~drawn_screen()
{
    renderer_close(*painter);
}

void drawn_screen::write(std::string_view bytes)
{
    model_write(*model, bytes.data(), bytes.size());
}

namespace {

using render_call = void (*)(renderer &, const screen_model &, output_buffer &);

std::string rendered(screen_model &model, renderer &painter, render_call render_with)
{
    auto out = std::make_unique<output_buffer>();
    out->length = 0;
    model_finish(model);
    render_with(painter, model, *out);
    return std::string(out->bytes, out->length);
}

} // namespace

std::string drawn_screen::draw()
{
    return rendered(*model, *painter, render);
}

std::string drawn_screen::hold()
{
    return rendered(*model, *painter, render_cells);
}

std::string drawn_screen::show(std::string_view bytes)
{
    write(bytes);
    return draw();
}

std::string model_row(const screen_model &model, int row)
{
    std::string text;
    // A two-byte character is taken whole from its left cell; its right cell matches neither test
    // and adds nothing.
    for (const screen_cell &cell : model.cells[row]) {
        if (cell.part == CELL_SINGLE)
            text += static_cast<char>(cell.bytes[0]);
        else if (cell.part == CELL_LEFT)
            text.append(reinterpret_cast<const char *>(cell.bytes), 2);
    }
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the text comes out empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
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
    // One byte can give two keys: from a pipe, ESC and then 'a' is Escape and "a". The pending key
    // is therefore fetched before the next byte goes in.
    for (char byte : bytes) {
        key_event key{};
        if (feed_key_byte(state, static_cast<unsigned char>(byte), key))
            keys.push_back(key_text(key));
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
