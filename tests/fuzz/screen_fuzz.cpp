// The screen model and the renderer, given any PC-98 stream split anywhere
// and drawn at fuzz-chosen points: what reaches the terminal is only text,
// CR, LF, backspace and the control sequences of the terminal's table (no
// other control byte, no C1 control, valid UTF-8); and the renderer's UTF-8
// output drawn on libvterm is the model, cell for cell: character, colour,
// reverse, and the cursor where it is shown.
//
// The first byte chooses the terminal's codeset: UTF-8 (drawn on libvterm),
// EUC-JP or Shift-JIS (the bytes checked alone); and whether the terminal
// has xterm's shortcuts (the end of reverse alone, rep, ech, el1) and output
// processing off, so that a line feed keeps the column. In the stream, 0xFF is no
// byte of it but a point where the program waits and the screen is drawn.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <vterm.h>

#include "fuzz/fuzz_check.h"
#include "terminal/escape_sequences.h"
#include "terminal/renderer.h"
#include "terminal/screen_model.h"

namespace {

constexpr unsigned char DRAW_HERE = 0xFF;
constexpr unsigned char ESCAPE = 0x1B;

// The sequences the table's fallback forms are made of: CSI, parameters,
// one of these final bytes.
constexpr const char *TABLE_FINALS = "HJKABCDmlhbX";

// Checks the bytes sent to the terminal.
void check_vocabulary(const char *bytes, std::size_t length, bool utf8)
{
    std::size_t index = 0;
    while (index < length) {
        unsigned char byte = static_cast<unsigned char>(bytes[index]);
        if (byte == ESCAPE) {
            FUZZ_CHECK(index + 1 < length && bytes[index + 1] == '[');
            index += 2;
            while (index < length &&
                   ((bytes[index] >= '0' && bytes[index] <= '9') || bytes[index] == ';' ||
                    bytes[index] == '?'))
                ++index;
            FUZZ_CHECK(index < length && bytes[index] != '\0' &&
                       std::strchr(TABLE_FINALS, bytes[index]) != nullptr);
            ++index;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) {
            FUZZ_CHECK(byte == '\r' || byte == '\n' || byte == '\b');
            ++index;
            continue;
        }
        if (!utf8 || byte < 0x80) {
            ++index;
            continue;
        }
        // One whole UTF-8 character, and no C1 control.
        std::size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        FUZZ_CHECK(need != 0 && byte <= 0xF4 && index + need <= length);
        std::uint32_t code_point = byte & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
        for (std::size_t more = 1; more < need; ++more) {
            unsigned char next = static_cast<unsigned char>(bytes[index + more]);
            FUZZ_CHECK((next & 0xC0) == 0x80);
            code_point = code_point << 6 | (next & 0x3F);
        }
        FUZZ_CHECK(code_point >= 0xA0 && !(code_point >= 0xD800 && code_point < 0xE000));
        index += need;
    }
}

// The character a model cell shows, as a code point; '?' when CP932 has
// none for its bytes or it is a control character.
std::uint32_t expected_character(iconv_t to_unicode, const screen_cell &cell)
{
    std::size_t length = cell.part == CELL_SINGLE ? 1 : 2;
    unsigned char ucs4[8];
    long converted = convert_whole(to_unicode, reinterpret_cast<const char *>(cell.bytes), length,
                                   reinterpret_cast<char *>(ucs4), sizeof ucs4);
    if (converted != 4)
        return '?';
    std::uint32_t code_point = static_cast<std::uint32_t>(ucs4[0]) |
                               static_cast<std::uint32_t>(ucs4[1]) << 8 |
                               static_cast<std::uint32_t>(ucs4[2]) << 16 |
                               static_cast<std::uint32_t>(ucs4[3]) << 24;
    if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0))
        return '?';
    return code_point;
}

bool blank_on_terminal(const VTermScreenCell &cell)
{
    return cell.chars[0] == 0 || cell.chars[0] == ' ';
}

void check_drawn(VTerm *terminal, const screen_model &model, iconv_t to_unicode)
{
    VTermScreen *screen = vterm_obtain_screen(terminal);
    for (int row = 0; row < model.rows; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const screen_cell &cell = model.cells[row][column];
            VTermScreenCell shown{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &shown);
            const colour_code &pen = COLOUR_CODES[cell.attribute];
            if (cell.part == CELL_RIGHT) {
                // The second column of a double-byte character: the wide
                // character's own, a blank beside a narrow sign, or the
                // second "?" of one the terminal cannot show.
                FUZZ_CHECK(shown.chars[0] == static_cast<std::uint32_t>(-1) ||
                           blank_on_terminal(shown) || shown.chars[0] == '?');
                continue;
            }
            if (cell_is_blank(cell)) {
                FUZZ_CHECK(blank_on_terminal(shown));
                FUZZ_CHECK((shown.attrs.reverse != 0) == pen.reversed);
                continue;
            }
            std::uint32_t character = expected_character(to_unicode, cell);
            if (shown.chars[0] != character)
                std::fprintf(stderr, "(%d, %d) shows U+%04X, the model U+%04X (bytes %02x %02x)\n",
                             column, row, shown.chars[0], character, cell.bytes[0],
                             cell.part == CELL_LEFT ? cell.bytes[1] : 0);
            FUZZ_CHECK(shown.chars[0] == character);
            FUZZ_CHECK((shown.attrs.reverse != 0) == pen.reversed);
            FUZZ_CHECK(VTERM_COLOR_IS_INDEXED(&shown.fg) && shown.fg.indexed.idx == pen.colour);
        }
    }
    // A hidden cursor is left wherever drawing took it; behind a full row
    // the cursor shows on its last column.
    if (model.cursor_visible) {
        int column = model.column < SCREEN_COLUMNS ? model.column : SCREEN_COLUMNS - 1;
        VTermPos cursor{};
        vterm_state_get_cursorpos(vterm_obtain_state(terminal), &cursor);
        if (cursor.row != model.row || cursor.col != column)
            std::fprintf(stderr, "cursor (%d, %d), the model (%d, %d)\n", cursor.col, cursor.row,
                         model.column, model.row);
        FUZZ_CHECK(cursor.row == model.row && cursor.col == column);
    }
}

constexpr const char *CODESETS[] = {"UTF-8", "EUC-JP", "SHIFT_JIS"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static terminal_sequences plain;
    static terminal_sequences shortcuts;
    static iconv_t to_unicode = iconv_open("UCS-4LE", "CP932");
    static bool loaded = false;
    if (!loaded) {
        load_terminal_sequences(plain, false);
        shortcuts = plain;
        std::strcpy(shortcuts.reverse_off, "\033[27m");
        std::strcpy(shortcuts.repeat, "%p1%c\033[%p2%{1}%-%db");
        std::strcpy(shortcuts.erase_characters, "\033[%p1%dX");
        std::strcpy(shortcuts.clear_to_row_start, "\033[1K");
        loaded = true;
    }
    terminal_charset charset = charset_from_codeset(CODESETS[data[0] % 3]);
    bool raw = data[0] / 3 % 2 == 1;
    const terminal_sequences &sequences = raw ? shortcuts : plain;
    bool utf8 = charset.encoding == ENCODING_UTF8;
    static screen_model model;
    static renderer painter;
    static output_buffer out;
    model_open(model);
    FUZZ_CHECK(renderer_open(painter, &sequences, charset));
    painter.line_feed_keeps_column = raw;
    VTerm *terminal = vterm_new(SCREEN_ROWS, SCREEN_COLUMNS);
    vterm_set_utf8(terminal, 1);
    vterm_screen_reset(vterm_obtain_screen(terminal), 1);

    std::size_t start = 1;
    for (std::size_t index = 1; index <= size; ++index) {
        if (index < size && data[index] != DRAW_HERE)
            continue;
        model_write(model, reinterpret_cast<const char *>(data + start), index - start);
        start = index + 1;
        // The program waits for a key: what is unfinished shows, and the
        // terminal is brought up to date.
        model_finish(model);
        out.length = 0;
        render(painter, model, out);
        FUZZ_CHECK(out.length < sizeof out.bytes);
        check_vocabulary(out.bytes, out.length, utf8);
        if (utf8) {
            vterm_input_write(terminal, out.bytes, out.length);
            check_drawn(terminal, model, to_unicode);
        }
    }
    vterm_free(terminal);
    renderer_close(painter);
    return 0;
}
