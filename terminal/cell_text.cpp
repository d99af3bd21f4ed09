#include "terminal/cell_text.h"

#include <cstdint>

#include "terminal/encoding.h"

// The text of the character that starts at cell (one-byte, or the left
// half of a double-byte one): "?" per column for what cannot be shown.
cell_text cell_text_of(const renderer &state, const screen_cell &cell)
{
    cell_text text{};
    std::size_t length = cell.part == CELL_LEFT ? 2 : 1;
    if (length == 1 && cell.bytes[0] >= 0x20 && cell.bytes[0] < 0x7F) {
        text.bytes[0] = static_cast<char>(cell.bytes[0]);
        text.length = 1;
        return text;
    }
    std::uint32_t code_point = 0;
    bool substituted = false;
    if (!cp932_code_point(state.encoder, cell.bytes, length, &code_point)
        || !host_character(state.encoder, cell.bytes, length, code_point, text.bytes, &text.length,
                           &substituted)) {
        text.bytes[0] = text.bytes[1] = '?';
        text.length = length;
        return text;
    }
    // "〓" in place of a character the terminal cannot show is wide.
    text.over_blanks = length == 2 && !is_surely_wide(code_point) && !substituted;
    return text;
}
