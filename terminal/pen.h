// The renderer's pen: the attribute the terminal draws in, changed by the
// shortest SGR sequences the terminal's entry offers.
#pragma once

#include "terminal/escape_sequences.h"
#include "terminal/renderer_state.h"

// True when the attribute is reversed white (dark characters on white).
bool pen_is_reversed(int attribute);

// Joins SGR sequences that follow each other into one, their parameters in
// order: "\033[27m\033[40m" becomes "\033[27;40m", and an empty list counts
// as its 0 ("\033[m\033[40m" becomes "\033[0;40m").
void pen_join_sgr(char (&pen)[4 * SEQUENCE_BYTES]);

// The pen to the attribute by the shortest way: the changes alone (the
// colour, reverse on, or reverse off where the terminal can end it alone),
// or normal attributes and all of the attribute anew.
void pen_set(renderer &state, int attribute, output_buffer &out);
