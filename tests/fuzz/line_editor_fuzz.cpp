// The line editor behind read_line, given any keys the key decoder can give
// (whole Shift-JIS characters, Backspace, Delete, Ctrl-U, Enter) for a buffer
// of any size, from anywhere on a screen of any height: the line never takes
// more bytes than the buffer holds, always holds whole characters, and the
// echo of one key always fits its room.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/line_editor.h"
#include "console/sjis.h"
#include "console/translate.h"
#include "fuzz/fuzz_check.h"

namespace {

// Walks the line forward as the program does: a lead byte must have its
// trail byte inside the line.
bool whole_characters(const char *text, std::size_t length)
{
    std::size_t index = 0;
    while (index < length) {
        if (sjis_is_lead_byte(static_cast<unsigned char>(text[index]))) {
            if (index + 1 >= length ||
                !sjis_is_trail_byte(static_cast<unsigned char>(text[index + 1])))
                return false;
            index += 2;
        } else {
            ++index;
        }
    }
    return true;
}

// The next key from the fuzz bytes, as the decoder makes them: a lead byte
// with a trail byte is one key; a lead byte without one is no key.
bool next_key(const std::uint8_t *data, std::size_t size, std::size_t &at, key_event &key)
{
    while (at < size) {
        unsigned char byte = data[at++];
        if (!sjis_is_lead_byte(byte)) {
            key = key_event{{byte, 0}, 1};
            return true;
        }
        if (at < size && sjis_is_trail_byte(data[at])) {
            key = key_event{{byte, data[at++]}, 2};
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    // The buffer's size, from 1 (only the zero byte) to more than the editor keeps.
    std::size_t buffer_size = 1 + (static_cast<std::size_t>(data[0]) << 2 | (data[1] & 3));
    int rows = 1 + data[2] % SCREEN_ROWS;
    int column = (data[1] >> 2) % (SCREEN_COLUMNS + 1);
    int row = data[3] % rows;
    static line_editor editor;
    line_editor_begin(editor, buffer_size, column, row, rows);
    std::size_t at = 4;
    key_event key{};
    static char echo[LINE_ECHO_BYTES];
    while (next_key(data, size, at, key)) {
        std::size_t echo_length = 0;
        bool done = line_editor_key(editor, key, echo, echo_length);
        FUZZ_CHECK(echo_length <= LINE_ECHO_BYTES);
        FUZZ_CHECK(editor.length < buffer_size && editor.length < LINE_EDITOR_BYTES);
        FUZZ_CHECK(whole_characters(editor.text, editor.length));
        FUZZ_CHECK(editor.column >= 0 && editor.column <= SCREEN_COLUMNS);
        FUZZ_CHECK(editor.row >= 0 && editor.row < editor.rows);
        if (done) {
            FUZZ_CHECK(editor.text[editor.length] == '\0');
            break;
        }
    }
    return 0;
}
