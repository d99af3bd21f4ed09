#include "register/reading_cost.h"

#include "terminal/encoding.h"

namespace {

enum character_kind : unsigned char {
    KIND_KANA,          // hiragana and katakana (JIS rows 4 and 5)
    KIND_LEVEL_1,       // the common kanji (JIS rows 16 to 47)
    KIND_SIGN,          // the rest of JIS rows 1 to 8: signs, full-width letters
    KIND_LEVEL_2,       // the rare kanji (JIS rows 48 to 84)
    KIND_FOREIGN,       // a UTF-8 letter below U+0800: Latin, Greek, Cyrillic...
    KIND_EXTENSION,     // NEC's and IBM's characters, the user-defined ones
    KIND_HALF_WIDTH,    // half-width katakana, as old files hold names
    KIND_UNHELD_KANJI,  // a kanji Shift-JIS has no code for (𠮷)
    KIND_UNHELD_OTHER,  // any other character it lacks: a script no name is in
};

// Two UTF-8 bytes read as Shift-JIS are two half-width kana: one foreign
// letter must cost more than two kana, so that old files stay Shift-JIS.
constexpr unsigned KIND_COSTS[] = {7, 11, 12, 13, 16, 16, 7, 18, 24};

// An ASCII letter, digit or sign right after a Japanese character: names
// are kept apart from the romaji by "_" and spaces, but a Shift-JIS trail
// byte read as UTF-8 stands as such a letter after the character before
// (莉子 as 从q). Not dearer, and not for the letter before a character:
// real names have them (藤子F不二雄), and the other reading may take the
// letter as a trail byte.
constexpr unsigned GLUED_ASCII_COST = 14;

constexpr unsigned char FIRST_HALF_WIDTH = 0xA1;
constexpr unsigned char LAST_HALF_WIDTH = 0xDF;
constexpr std::uint32_t FIRST_BEYOND_FOREIGN = 0x800;

struct code_range {
    std::uint32_t first;
    std::uint32_t last;
};

// The CJK ideographs: extension A, the unified ones, the compatibility ones,
// and the planes of the rarer ones.
constexpr code_range KANJI_RANGES[] = {
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x3FFFF}};

// The JIS row of a CP932 pair: 1 to 94, and past it for the user-defined
// and IBM leads (0xF0 on).
int jis_row(unsigned lead, unsigned trail)
{
    unsigned base = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
    return static_cast<int>(base * 2 + 1 + (trail >= 0x9F ? 1 : 0));
}

// The kind of a CP932 pair that has a code.
character_kind pair_kind(unsigned lead, unsigned trail)
{
    int row = jis_row(lead, trail);
    if (row == 4 || row == 5)
        return KIND_KANA;
    if (row <= 8)
        return KIND_SIGN;
    if (row >= 16 && row <= 47)
        return KIND_LEVEL_1;
    if (row >= 48 && row <= 84)
        return KIND_LEVEL_2;
    return KIND_EXTENSION;
}

// A character of the UTF-8 reading beyond ASCII.
character_kind code_point_kind(std::uint32_t code_point)
{
    if (code_point < FIRST_BEYOND_FOREIGN)
        return KIND_FOREIGN;
    std::uint16_t code = cp932_of_code_point(code_point);
    if (code > 0xFF)
        return pair_kind(code >> 8, code & 0xFF);
    // Above U+0800 the one-byte characters are the half-width kana.
    if (code != 0)
        return KIND_HALF_WIDTH;
    for (const code_range &kanji : KANJI_RANGES)
        if (code_point >= kanji.first && code_point <= kanji.last)
            return KIND_UNHELD_KANJI;
    return KIND_UNHELD_OTHER;
}

// An ASCII character that stands out beside a Japanese one: not a space,
// a line end or the "_" that closes a name.
bool glues(unsigned char byte)
{
    return byte > ' ' && byte < 0x7F && byte != '_';
}

// The cost of an ASCII run by its first byte: nothing, or the glued
// letter's after a Japanese character (*after_japanese, which it then
// clears); the rest of the run costs nothing.
unsigned ascii_cost(unsigned char byte, bool *after_japanese)
{
    bool glued = *after_japanese && glues(byte);
    *after_japanese = false;
    return glued ? GLUED_ASCII_COST : 0;
}

unsigned japanese_cost(character_kind kind, bool *after_japanese)
{
    *after_japanese = true;
    return KIND_COSTS[kind];
}

} // namespace

std::uint64_t shift_jis_reading_cost(const char *text, std::size_t length)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    std::uint64_t cost = 0;
    bool after_japanese = false;
    for (std::size_t index = 0; index < length;) {
        unsigned char byte = bytes[index];
        if (byte < 0x80) {
            cost += ascii_cost(byte, &after_japanese);
            index += ascii_run(text + index, length - index);
        } else if (byte >= FIRST_HALF_WIDTH && byte <= LAST_HALF_WIDTH) {
            cost += japanese_cost(KIND_HALF_WIDTH, &after_japanese);
            ++index;
        } else if (index + 1 < length && code_point_of_cp932_pair(byte, bytes[index + 1]) != 0) {
            cost += japanese_cost(pair_kind(byte, bytes[index + 1]), &after_japanese);
            index += 2;
        } else {
            return NO_SHIFT_JIS_READING;
        }
    }
    return cost;
}

std::uint64_t utf8_reading_cost(const char *text, std::size_t length)
{
    std::uint64_t cost = 0;
    bool after_japanese = false;
    for (std::size_t index = 0; index < length;) {
        auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x80) {
            cost += ascii_cost(byte, &after_japanese);
            index += ascii_run(text + index, length - index);
            continue;
        }
        std::uint32_t code_point = 0;
        std::size_t taken = decode_utf8_character(text + index, length - index, &code_point);
        // Not reached for valid UTF-8; a stray byte counts as foreign.
        if (taken == 0) {
            code_point = 0;
            taken = 1;
        }
        cost += japanese_cost(code_point_kind(code_point), &after_japanese);
        index += taken;
    }
    return cost;
}
