// The renderer's parameterized sequences (cursor moves, repeats, erases),
// each formatted by terminfo once per parameter set: costing a move tries
// several ways to every cell, and tiparm is by far the dearest part of it.
#pragma once

#include <cstddef>

#include "terminal/escape_sequences.h"

// Which of the terminal's formats a sequence is made from.
enum motion_format {
    MOTION_ADDRESS,
    MOTION_UP,
    MOTION_DOWN,
    MOTION_RIGHT,
    MOTION_LEFT,
    MOTION_REPEAT,
    MOTION_ERASE,
};

// A key of its own for a renderer just opened on its sequences: what was
// formatted under another key is never taken for it.
unsigned formatted_motions_open();

// As format_sequence(target, format, first, second), format being the
// renderer's `which`, taken from what was formatted under the same key
// before where it can be; returns the length of target.
std::size_t formatted_motion(char (&target)[SEQUENCE_BYTES], unsigned key, motion_format which,
                             const char *format, int first, int second = 0);
