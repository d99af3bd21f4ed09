/*
 * Splits Shift-JIS text at character boundaries and makes text of data printable. The copying
 * routine relies on the cutting one, which tests byte pairs with the lead and trail checks.
 */
#include "console/sjis.h"

#include <cstring>

bool sjis_is_lead_byte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool sjis_is_trail_byte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

std::size_t sjis_cut_length(const char *text, std::size_t length, std::size_t limit)
{
    std::size_t kept = 0;
    while (kept < length) {
        // A lead byte without a valid trail byte after it counts as one byte, so the walk still
        // advances. For 41 95 5C (hex) with limit 2, the pair would reach 3, so 1 is returned.
        std::size_t width = 1;
        if (sjis_is_lead_byte(static_cast<unsigned char>(text[kept])) && kept + 1 < length
            && sjis_is_trail_byte(static_cast<unsigned char>(text[kept + 1])))
            width = 2;
        if (kept + width > limit)
            break;
        kept += width;
    }
    return kept;
}

void sjis_copy_cut(char *field, std::size_t field_size, const char *text, std::size_t length)
{
    if (field_size == 0)
        return;
    // One byte is held back for the zero; memmove allows text to overlap field.
    std::size_t kept = sjis_cut_length(text, length, field_size - 1);
    std::memmove(field, text, kept);
    field[kept] = '\0';
}

bool is_control_byte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

void printable_copy(char *shown, std::size_t size, const char *text)
{
    if (size == 0)
        return;
    std::size_t length = 0;
    for (; length + 1 < size && text[length] != '\0'; ++length) {
        unsigned char byte = static_cast<unsigned char>(text[length]);
        shown[length] = is_control_byte(byte) ? CONTROL_BYTE_SHOWN : text[length];
    }
    shown[length] = '\0';
}
