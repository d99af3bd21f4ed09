// Standard input, output and error closed by whoever started the program.
#pragma once

struct closed_descriptors {
    bool input;
    bool output;
    bool error;
};

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that
// no file or pipe the program opens later takes its number (the signal pipe
// on 0 was read as keys, for ever). Call it first, before anything opens a
// file. Returns which were closed.
closed_descriptors standard_descriptors_open();
