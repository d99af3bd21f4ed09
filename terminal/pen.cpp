#include "terminal/pen.h"

#include <cstring>

#include "console/colours.h"

namespace {

void append(char (&target)[4 * SEQUENCE_BYTES], const char *text)
{
    if (std::strlen(target) + std::strlen(text) < sizeof target)
        std::strcat(target, text);
}

// The length of the SGR sequence text starts with, parameters only
// ("\033[" digits and ';', then 'm'); 0 where it starts with anything else.
std::size_t sgr_length(const char *text)
{
    if (text[0] != '\033' || text[1] != '[')
        return 0;
    std::size_t at = 2;
    while ((text[at] >= '0' && text[at] <= '9') || text[at] == ';')
        ++at;
    return text[at] == 'm' ? at + 1 : 0;
}

} // namespace

bool pen_is_reversed(int attribute)
{
    return COLOUR_CODES[attribute].reversed;
}

// Joins SGR sequences that follow each other into one, their parameters in
// order: "\033[27m\033[40m" becomes "\033[27;40m", and an empty list counts
// as its 0 ("\033[m\033[40m" becomes "\033[0;40m"). A terminal takes SGR's
// parameters one after another either way, as ECMA-48 has them.
void pen_join_sgr(char (&pen)[4 * SEQUENCE_BYTES])
{
    char joined[sizeof pen];
    std::size_t length = 0;
    std::size_t last_parameters = 0;  // where the SGR just copied has them
    bool after_sgr = false;
    for (std::size_t at = 0; pen[at] != '\0';) {
        const std::size_t sgr = sgr_length(pen + at);
        if (sgr == 0) {
            joined[length++] = pen[at++];
            after_sgr = false;
            continue;
        }
        if (after_sgr) {
            // The 'm' that ended the one before becomes a separator.
            --length;
            if (length == last_parameters)
                joined[length++] = '0';
            joined[length++] = ';';
            if (sgr == 3)
                joined[length++] = '0';
            std::memcpy(joined + length, pen + at + 2, sgr - 2);
            length += sgr - 2;
        } else {
            std::memcpy(joined + length, pen + at, sgr);
            last_parameters = length + 2;
            length += sgr;
        }
        after_sgr = true;
        at += sgr;
    }
    joined[length] = '\0';
    std::memcpy(pen, joined, length + 1);
}

// The pen to the attribute by the shortest way: the changes alone (the
// colour, reverse on, or reverse off where the terminal can end it alone),
// or normal attributes and all of the attribute anew.
void pen_set(renderer &state, int attribute, output_buffer &out)
{
    if (state.pen == attribute)
        return;
    const char *chosen = state.full_pen[attribute];
    char changes[4 * SEQUENCE_BYTES] = "";
    if (state.pen >= 0) {
        const colour_code &from = COLOUR_CODES[state.pen];
        const colour_code &to = COLOUR_CODES[attribute];
        bool reachable = true;
        if (from.reversed && !to.reversed) {
            reachable = state.sequences->reverse_off[0] != '\0';
            append(changes, state.sequences->reverse_off);
        }
        if (from.colour != to.colour)
            append(changes, state.colour_pen[attribute]);
        if (to.reversed && !from.reversed)
            append(changes, state.sequences->reverse);
        pen_join_sgr(changes);
        if (reachable && std::strlen(changes) < std::strlen(chosen))
            chosen = changes;
    }
    output_put_text(out, chosen);
    state.pen = attribute;
}
