// The key decoder, fed as the terminal's reads feed it: byte by byte, and
// wherever the bytes came in separate reads the wait for the next byte may
// have run out. The first byte chooses the encoding, where the keys come
// from and one of two checks:
// - script: keys of a table of real keyboards' sequences, their bytes parted
//   anywhere, waits running out only between keys (after a lone Escape
//   always): the decoder gives exactly the table's keys;
// - free: any bytes, waits running out anywhere: the Escape key only ever
//   comes from a lone ESC, never out of a longer sequence, and every key is
//   one whole Shift-JIS character.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "terminal/keys.h"
#include "console/sjis.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr unsigned char ESCAPE = 0x1B;
constexpr std::size_t MOST_KEYS = 4096;

struct key_list {
    key_event keys[MOST_KEYS];
    std::size_t count;
};

void add_key(key_list &list, const key_event &key)
{
    if (list.count < MOST_KEYS)
        list.keys[list.count++] = key;
}

key_event one_byte_key(unsigned char byte)
{
    return key_event{{byte, 0}, 1};
}

bool same_key(const key_event &left, const key_event &right)
{
    return left.length == right.length && left.bytes[0] == right.bytes[0] &&
           (left.length < 2 || left.bytes[1] == right.bytes[1]);
}

// A key that the screens or the line editor may take: one byte that begins
// no two-byte character, or a lead byte with its trail byte.
bool whole_character(const key_event &key)
{
    if (key.length == 1)
        return !sjis_is_lead_byte(key.bytes[0]);
    return key.length == 2 && sjis_is_lead_byte(key.bytes[0]) && sjis_is_trail_byte(key.bytes[1]);
}

struct entry {
    const char *bytes;
    unsigned char key;  // 0: the sequence gives no key
};

// What keyboards send, and the PC-98 key it is (or none).
constexpr entry SEQUENCES[] = {
    {"\033[A", PC_KEY_CURSOR_UP},       {"\033[B", PC_KEY_CURSOR_DOWN},    {"\033OA", PC_KEY_CURSOR_UP},
    {"\033OB", PC_KEY_CURSOR_DOWN},     {"\033OM", PC_KEY_ENTER},          {"\033[1;5B", PC_KEY_CURSOR_DOWN},
    {"\033[1;2A", PC_KEY_CURSOR_UP},    {"\r", PC_KEY_ENTER},              {"\n", PC_KEY_CURSOR_DOWN},
    {"\013", PC_KEY_CURSOR_UP},         {"\b", PC_KEY_BACKSPACE},          {"\177", PC_KEY_RUBOUT},
    {"\025", PC_KEY_ERASE_LINE},        {"\033[C", PC_KEY_CURSOR_RIGHT},   {"\033[D", PC_KEY_CURSOR_LEFT},
    {"\033[H", PC_KEY_HOME},            {"\033[3~", PC_KEY_DELETE},        {"\033[15~", 0},
    {"\033[[A", PC_KEY_F1},           {"\033OP", PC_KEY_F1},           {"\033[200~", 0},
    {"\033[?1;2c", 0},               {"\033[<0;12;5M", 0},           {"\033[M !!", 0},
    {"\033]11;rgb:ffff/ffff/ffff\007", 0}, {"\033]11;rgb:0/0/0\033\\", 0},
    {"\033P1$r0m\033\\", 0},         {"\033[5~", PC_KEY_PAGE_UP},       {"\033[6~", PC_KEY_PAGE_DOWN},
    {"\033[F", PC_KEY_END},             {"\033OH", PC_KEY_HOME},           {"\033[4~", PC_KEY_END},
    {"\033[1;5C", PC_KEY_CURSOR_RIGHT}, {"\033[2~", 0},                 {"\033[1;3~", PC_KEY_HOME},
    {"\033[11~", PC_KEY_F1},
};
constexpr std::size_t SEQUENCE_COUNT = sizeof SEQUENCES / sizeof SEQUENCES[0];

// "あ" in each encoding, and its CP932 bytes.
constexpr unsigned char A_CP932[2] = {0x82, 0xA0};

struct script {
    unsigned char bytes[4 * MOST_KEYS];
    bool wait_runs_out[4 * MOST_KEYS];  // before the byte at the same index
    std::size_t length;
    key_list expected;
};

// A key goes in whole or not at all: a cut one would be another key.
void append(script &plan, const char *bytes, std::size_t length)
{
    std::memcpy(plan.bytes + plan.length, bytes, length);
    plan.length += length;
}

void wait_before_next(script &plan, std::size_t at)
{
    if (at < sizeof plan.bytes)
        plan.wait_runs_out[at] = true;
}

// Two fuzz bytes a key: which key, and whether the wait runs out after it.
void make_script(const std::uint8_t *data, std::size_t size, terminal_encoding encoding,
                 key_source source, script &plan)
{
    plan.length = 0;
    plan.expected.count = 0;
    std::memset(plan.wait_runs_out, 0, sizeof plan.wait_runs_out);
    constexpr std::size_t LONGEST_KEY = 32;
    for (std::size_t index = 0; index + 1 < size; index += 2) {
        if (plan.length + LONGEST_KEY > sizeof plan.bytes || plan.expected.count + 2 > MOST_KEYS)
            break;
        unsigned char choice = data[index];
        unsigned char detail = data[index + 1];
        std::size_t at_end = 0;
        if (choice < SEQUENCE_COUNT) {
            const entry &sequence = SEQUENCES[choice];
            append(plan, sequence.bytes, std::strlen(sequence.bytes));
            if (sequence.key != 0)
                add_key(plan.expected, one_byte_key(sequence.key));
        } else if (choice < 0x60) {
            // A printable ASCII key.
            char byte = static_cast<char>(0x20 + detail % 0x5F);
            append(plan, &byte, 1);
            add_key(plan.expected, one_byte_key(static_cast<unsigned char>(byte)));
        } else if (choice < 0x80) {
            // The Escape key: the wait for more always runs out after it.
            append(plan, "\033", 1);
            add_key(plan.expected, one_byte_key(PC_KEY_ESCAPE));
            at_end = 1;
        } else if (choice < 0xA0) {
            // Alt with a letter: no key from a keyboard; from a pipe there is
            // no Alt, so it is Escape and the letter.
            char bytes[2] = {'\033', static_cast<char>('a' + detail % 26)};
            append(plan, bytes, 2);
            if (source == KEYS_FROM_PIPE) {
                add_key(plan.expected, one_byte_key(PC_KEY_ESCAPE));
                add_key(plan.expected, one_byte_key(static_cast<unsigned char>(bytes[1])));
            }
        } else {
            // "あ", as the terminal encodes it.
            if (encoding == ENCODING_UTF8)
                append(plan, "\343\201\202", 3);
            else if (encoding == ENCODING_EUC_JP)
                append(plan, "\244\242", 2);
            else
                append(plan, reinterpret_cast<const char *>(A_CP932), 2);
            add_key(plan.expected, key_event{{A_CP932[0], A_CP932[1]}, 2});
        }
        if (at_end != 0 || (detail & 0x80) != 0)
            wait_before_next(plan, plan.length);
    }
}

// Feeds the decoder as the terminal's read loop does; the wait before a byte
// runs out where the plan says so, and at the end of the input.
template <typename on_key>
void run_decoder(key_decoder &decoder, const unsigned char *bytes, const bool *wait_runs_out,
                 std::size_t length, on_key take)
{
    key_event key{};
    for (std::size_t index = 0; index < length; ++index) {
        FUZZ_CHECK(key_decoder_waiting(decoder) == (key_decoder_timeout_ms(decoder) >= 0));
        if (wait_runs_out[index] && key_decoder_waiting(decoder)) {
            if (key_timeout(decoder, key))
                take(key, true, index);
            FUZZ_CHECK(!key_decoder_waiting(decoder));
        }
        if (feed_key_byte(decoder, bytes[index], key))
            take(key, false, index);
        if (take_pending_key(decoder, key))
            take(key, false, index);
    }
    if (key_decoder_waiting(decoder) && key_timeout(decoder, key))
        take(key, true, length);
}

void check_script(key_decoder &decoder, const std::uint8_t *data, std::size_t size)
{
    static script plan;
    static key_list decoded;
    make_script(data, size, decoder.encoding, decoder.source, plan);
    decoded.count = 0;
    run_decoder(decoder, plan.bytes, plan.wait_runs_out, plan.length,
                [](const key_event &key, bool, std::size_t) { add_key(decoded, key); });
    std::size_t agree = 0;
    while (agree < decoded.count && agree < plan.expected.count &&
           same_key(decoded.keys[agree], plan.expected.keys[agree]))
        ++agree;
    if (agree < decoded.count || agree < plan.expected.count) {
        std::fprintf(stderr, "keys agree up to %zu of %zu decoded, %zu expected\n", agree,
                     decoded.count, plan.expected.count);
        for (std::size_t index = agree; index < agree + 4; ++index)
            std::fprintf(stderr, "  decoded %d, expected %d\n",
                         index < decoded.count ? decoded.keys[index].bytes[0] : -1,
                         index < plan.expected.count ? plan.expected.keys[index].bytes[0] : -1);
        for (std::size_t index = plan.length > 48 ? plan.length - 48 : 0; index < plan.length; ++index)
            std::fprintf(stderr, "%s%02x", plan.wait_runs_out[index] ? " | " : " ", plan.bytes[index]);
        std::fprintf(stderr, "\n");
    }
    FUZZ_CHECK(agree == decoded.count && agree == plan.expected.count);
}

// Bytes as they come, each with a flag byte: the wait before it runs out
// when the flag's low bit is set.
void check_free(key_decoder &decoder, const std::uint8_t *data, std::size_t size)
{
    static unsigned char bytes[8192];
    static bool wait_runs_out[8192];
    std::size_t length = 0;
    for (std::size_t index = 0; index + 1 < size && length < sizeof bytes; index += 2) {
        bytes[length] = data[index];
        wait_runs_out[length] = (data[index + 1] & 1) != 0;
        ++length;
    }
    key_source source = decoder.source;
    run_decoder(decoder, bytes, wait_runs_out, length,
                [&](const key_event &key, bool from_timeout, std::size_t index) {
                    FUZZ_CHECK(whole_character(key));
                    if (key.length != 1 || key.bytes[0] != PC_KEY_ESCAPE)
                        return;
                    // The last byte before the wait ran out was a lone ESC...
                    if (from_timeout) {
                        FUZZ_CHECK(index > 0 && bytes[index - 1] == ESCAPE);
                        return;
                    }
                    // ...or, from a pipe, an ESC came before a byte that
                    // begins no sequence (and is taken as a key of its own).
                    FUZZ_CHECK(source == KEYS_FROM_PIPE);
                    FUZZ_CHECK(index > 0 && bytes[index - 1] == ESCAPE);
                    FUZZ_CHECK(std::strchr("[O]P_^X", bytes[index]) == nullptr ||
                               bytes[index] == 0);
                });
}

constexpr const char *CODESETS[] = {"UTF-8", "SHIFT_JIS", "EUC-JP", "ISO-8859-7"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    unsigned char choice = data[0];
    terminal_charset charset = charset_from_codeset(CODESETS[choice % 4]);
    key_source source = (choice & 4) != 0 ? KEYS_FROM_PIPE : KEYS_FROM_TERMINAL;
    bool scripted = (choice & 8) != 0;
    // A script of "あ" needs a terminal encoding that has it.
    if (scripted && charset.encoding == ENCODING_OTHER)
        charset = charset_from_codeset("UTF-8");
    static key_decoder decoder;
    FUZZ_CHECK(key_decoder_open(decoder, charset, source));
    if (scripted)
        check_script(decoder, data + 1, size - 1);
    else
        check_free(decoder, data + 1, size - 1);
    key_decoder_close(decoder);
    return 0;
}
