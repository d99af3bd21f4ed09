#include "register/name_folding.h"

#include "console/sjis.h"

namespace {

constexpr std::uint16_t SEPARATOR = 0;  // between words, until the romaji pass

// The NEC-selected IBM extensions (rows ED and EE up to EEEC) hold the
// same kanji as the IBM extensions from FA5C on, in the same order.
constexpr std::uint16_t NEC_SELECTED_FIRST = 0xED40;
constexpr std::uint16_t NEC_SELECTED_LAST = 0xEEEC;
constexpr std::uint16_t IBM_FIRST = 0xFA5C;

// The other characters with two or three codes: each code to the lowest.
struct code_pair {
    std::uint16_t from;
    std::uint16_t to;
};
constexpr code_pair SAME_CHARACTER[] = {
    {0x8790, 0x81E0}, {0x8791, 0x81DF}, {0x8792, 0x81E7}, {0x8795, 0x81E3},  // ≒ ≡ ∫ √
    {0x8796, 0x81DB}, {0x8797, 0x81DA}, {0x879A, 0x81E6}, {0x879B, 0x81BF},  // ⊥ ∠ ∵ ∩
    {0x879C, 0x81BE}, {0xEEF9, 0x81CA}, {0xFA54, 0x81CA}, {0xFA5B, 0x81E6},  // ∪ ￢ ￢ ∵
    {0xFA40, 0xEEEF}, {0xFA41, 0xEEF0}, {0xFA42, 0xEEF1}, {0xFA43, 0xEEF2},  // ⅰ to ⅳ
    {0xFA44, 0xEEF3}, {0xFA45, 0xEEF4}, {0xFA46, 0xEEF5}, {0xFA47, 0xEEF6},  // ⅴ to ⅷ
    {0xFA48, 0xEEF7}, {0xFA49, 0xEEF8}, {0xFA4A, 0x8754}, {0xFA4B, 0x8755},  // ⅸ ⅹ Ⅰ Ⅱ
    {0xFA4C, 0x8756}, {0xFA4D, 0x8757}, {0xFA4E, 0x8758}, {0xFA4F, 0x8759},  // Ⅲ to Ⅵ
    {0xFA50, 0x875A}, {0xFA51, 0x875B}, {0xFA52, 0x875C}, {0xFA53, 0x875D},  // Ⅶ to Ⅹ
    {0xFA55, 0xEEFA}, {0xFA56, 0xEEFB}, {0xFA57, 0xEEFC}, {0xFA58, 0x878A},  // ￤ ＇ ＂ ㈱
    {0xFA59, 0x8782}, {0xFA5A, 0x8784},                                      // № ℡
};

// The variant kanji of names and the common form each is searched as.
struct variant_kanji {
    const char *variant;
    const char *common;
};
constexpr variant_kanji VARIANT_KANJI[] = {
    {"髙", "高"}, {"﨑", "崎"}, {"德", "徳"}, {"邊", "辺"}, {"邉", "辺"}, {"齋", "斎"},
    {"齊", "斎"}, {"斉", "斎"}, {"澤", "沢"}, {"濱", "浜"}, {"櫻", "桜"}, {"廣", "広"},
    {"國", "国"}, {"藏", "蔵"}, {"龍", "竜"}, {"嶋", "島"}, {"冨", "富"},
};

// Half-width katakana A1 to DF as full-width (JIS X 0201 to 0208).
constexpr std::uint16_t HALF_WIDTH_KANA[] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,  // ｡｢｣､･ｦｧｨ
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,  // ｩｪｫｬｭｮｯｰ
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,  // ｱｲｳｴｵｶｷｸ
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,  // ｹｺｻｼｽｾｿﾀ
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,  // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,  // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,  // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,          // ﾙﾚﾛﾜﾝﾞﾟ
};
constexpr unsigned char HALF_WIDTH_FIRST = 0xA1;
constexpr unsigned char HALF_WIDTH_LAST = 0xDF;
constexpr unsigned char HALF_WIDTH_VOICED = 0xDE;
constexpr unsigned char HALF_WIDTH_SEMI_VOICED = 0xDF;

constexpr std::uint16_t KATAKANA_U = 0x8345;   // ウ
constexpr std::uint16_t KATAKANA_VU = 0x8394;  // ヴ
constexpr std::uint16_t KATAKANA_FIRST = 0x8340;  // ァ
constexpr std::uint16_t KATAKANA_N = 0x8393;      // ン, the last with a hiragana
constexpr std::uint16_t HIRAGANA_FIRST = 0x829F;  // ぁ

// The marks that some spellings put inside a romaji name, as folded_code
// gives them: ' and -, and ’ ＇ － ‐.
constexpr std::uint16_t NAME_MARKS[] = {'\'', '-', 0x8166, 0xEEFB, 0x817C, 0x815D};

constexpr std::uint16_t FULL_WIDTH_DIGIT_0 = 0x824F;
constexpr std::uint16_t FULL_WIDTH_CAPITAL_A = 0x8260;
constexpr std::uint16_t FULL_WIDTH_SMALL_A = 0x8281;
constexpr std::uint16_t FULL_WIDTH_SPACE = 0x8140;

// A two-byte code's place in the code table: 188 trail bytes a lead byte.
int code_index(std::uint16_t code)
{
    int lead = code >> 8;
    int trail = code & 0xFF;
    return (lead < 0xA0 ? lead - 0x81 : lead - 0xC1) * 188 + (trail < 0x7F ? trail - 0x40 : trail - 0x41);
}

std::uint16_t code_at(int index)
{
    int lead = index / 188;
    int trail = index % 188;
    lead += lead < 0x1F ? 0x81 : 0xC1;
    trail += trail < 0x3F ? 0x40 : 0x41;
    return static_cast<std::uint16_t>(lead << 8 | trail);
}

std::uint16_t code_of(const char *character)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(character);
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// One code of every character with several.
std::uint16_t single_code(std::uint16_t code)
{
    if (code >= NEC_SELECTED_FIRST && code <= NEC_SELECTED_LAST)
        return code_at(code_index(code) - code_index(NEC_SELECTED_FIRST) + code_index(IBM_FIRST));
    for (const code_pair &pair : SAME_CHARACTER)
        if (pair.from == code)
            return pair.to;
    return code;
}

std::uint16_t common_kanji(std::uint16_t code)
{
    for (const variant_kanji &kanji : VARIANT_KANJI)
        if (single_code(code_of(kanji.variant)) == code)
            return single_code(code_of(kanji.common));
    return code;
}

std::uint16_t as_hiragana(std::uint16_t code)
{
    if (code < KATAKANA_FIRST || code > KATAKANA_N)
        return code;
    int index = code - KATAKANA_FIRST - (code >= 0x8380 ? 1 : 0);  // no code at 837F
    return static_cast<std::uint16_t>(HIRAGANA_FIRST + index);
}

std::uint16_t folded_code(std::uint16_t code)
{
    if (code >= FULL_WIDTH_DIGIT_0 && code < FULL_WIDTH_DIGIT_0 + 10)
        return static_cast<std::uint16_t>('0' + code - FULL_WIDTH_DIGIT_0);
    if (code >= FULL_WIDTH_CAPITAL_A && code < FULL_WIDTH_CAPITAL_A + 26)
        return static_cast<std::uint16_t>('a' + code - FULL_WIDTH_CAPITAL_A);
    if (code >= FULL_WIDTH_SMALL_A && code < FULL_WIDTH_SMALL_A + 26)
        return static_cast<std::uint16_t>('a' + code - FULL_WIDTH_SMALL_A);
    return as_hiragana(common_kanji(single_code(code)));
}

// カ to ト take the voiced mark, each voiced kana the code after its own;
// ハ to ホ take both marks, three codes apart.
bool takes_voiced_mark(std::uint16_t kana)
{
    return (kana >= 0x834A && kana <= 0x8360 && (kana - 0x834A) % 2 == 0) || kana == 0x8363
           || kana == 0x8365 || kana == 0x8367;
}

bool takes_both_marks(std::uint16_t kana)
{
    return kana >= 0x836E && kana <= 0x837A && (kana - 0x836E) % 3 == 0;
}

// The katakana with a half-width voiced or semi-voiced mark after it, or 0
// when it takes no such mark.
std::uint16_t voiced(std::uint16_t kana, unsigned char mark)
{
    bool semi = mark == HALF_WIDTH_SEMI_VOICED;
    if (takes_both_marks(kana))
        return static_cast<std::uint16_t>(kana + (semi ? 2 : 1));
    if (semi)
        return 0;
    if (kana == KATAKANA_U)
        return KATAKANA_VU;
    return takes_voiced_mark(kana) ? static_cast<std::uint16_t>(kana + 1) : 0;
}

bool is_blank(const unsigned char *at)
{
    return *at == ' ' || *at == '\t' || (at[0] == (FULL_WIDTH_SPACE >> 8) && at[1] == (FULL_WIDTH_SPACE & 0xFF));
}

// The next character of text as its folded code; moves at past it.
std::uint16_t next_unit(const unsigned char *&at)
{
    if (is_blank(at)) {
        at += *at == ' ' || *at == '\t' ? 1 : 2;
        return SEPARATOR;
    }
    unsigned char byte = *at++;
    if (sjis_is_lead_byte(byte) && *at != '\0')
        return folded_code(static_cast<std::uint16_t>(byte << 8 | *at++));
    if (byte >= HALF_WIDTH_FIRST && byte <= HALF_WIDTH_LAST) {
        std::uint16_t kana = HALF_WIDTH_KANA[byte - HALF_WIDTH_FIRST];
        if (*at == HALF_WIDTH_VOICED || *at == HALF_WIDTH_SEMI_VOICED)
            if (std::uint16_t joined = voiced(kana, *at)) {
                ++at;
                kana = joined;
            }
        return folded_code(kana);
    }
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<std::uint16_t>(byte - 'A' + 'a');
    return byte;
}

bool is_vowel_or_y(std::uint16_t unit)
{
    return unit == 'a' || unit == 'i' || unit == 'u' || unit == 'e' || unit == 'o' || unit == 'y';
}

bool is_name_mark(std::uint16_t unit)
{
    for (std::uint16_t mark : NAME_MARKS)
        if (unit == mark)
            return true;
    return false;
}

// An m that stands for ん: before b, m or p.
bool is_syllable_m(const std::uint16_t *unit, int at, int length)
{
    std::uint16_t next = at + 1 < length ? unit[at + 1] : SEPARATOR;
    return unit[at] == 'm' && (next == 'b' || next == 'm' || next == 'p');
}

// The second letter of a long vowel: o then u, o or h, or u then u, where
// the letter after it does not begin a syllable with it.
bool is_long_vowel(const std::uint16_t *unit, int at, int length)
{
    std::uint16_t first = unit[at];
    std::uint16_t second = at + 1 < length ? unit[at + 1] : SEPARATOR;
    bool pair = (first == 'o' && (second == 'u' || second == 'o' || second == 'h'))
                || (first == 'u' && second == 'u');
    if (!pair)
        return false;
    return at + 2 >= length || !is_vowel_or_y(unit[at + 2]);
}

} // namespace

bool fold_name(const char *text, folded_name &name, fold_level level)
{
    // First the characters, the words' separators kept (the marks dropped
    // when spellings fold); then the romaji's spellings, which look at the
    // letter after and at where a word ends.
    const bool spellings = level == FOLD_SPELLINGS;
    std::uint16_t units[FOLDED_UNITS];
    int count = 0;
    const unsigned char *at = reinterpret_cast<const unsigned char *>(text);
    while (*at != '\0') {
        if (count == FOLDED_UNITS)
            return false;
        std::uint16_t unit = next_unit(at);
        if (!spellings || !is_name_mark(unit))
            units[count++] = unit;
    }
    name.length = 0;
    for (int index = 0; index < count; ++index) {
        if (units[index] == SEPARATOR)
            continue;
        if (!spellings) {
            name.unit[name.length++] = units[index];
            continue;
        }
        name.unit[name.length++] = is_syllable_m(units, index, count) ? 'n' : units[index];
        if (is_long_vowel(units, index, count))
            ++index;
    }
    return true;
}
