// The PC-98 console's colours, the one table of them: the six character
// colours the screens choose by role, and the reversed white of the
// highlight bar. The screens write a colour by its name; the screen model
// reads the sequences, the printouts the names.
//
// The names are macros so that a colour can stand inside a longer literal,
// as in "DATAFILE(" CONSOLE_YELLOW "%s" CONSOLE_WHITE ")", and a screen still
// writes its text and colours as one string.
#pragma once

#define CONSOLE_RED "\033[31m"
#define CONSOLE_GREEN "\033[32m"
#define CONSOLE_YELLOW "\033[33m"
#define CONSOLE_MAGENTA "\033[35m"
#define CONSOLE_CYAN "\033[36m"
#define CONSOLE_WHITE "\033[37m"
#define CONSOLE_REVERSED_WHITE "\033[47m"

// A cell's or a line's colour: the rows of COLOUR_CODES.
enum console_colour : unsigned char {
    COLOUR_RED,
    COLOUR_GREEN,
    COLOUR_YELLOW,
    COLOUR_MAGENTA,
    COLOUR_CYAN,
    COLOUR_WHITE,
    COLOUR_REVERSED_WHITE,
};
inline constexpr int COLOUR_COUNT = 7;

struct colour_code {
    const char *sequence;  // as the screens write it
    const char *name;      // as the printouts name it
    int colour;            // the ANSI colour the terminal shows it in: 1 red ... 7 white
    bool reversed;
};

inline constexpr colour_code COLOUR_CODES[COLOUR_COUNT] = {
    {CONSOLE_RED, "red", 1, false},
    {CONSOLE_GREEN, "green", 2, false},
    {CONSOLE_YELLOW, "yellow", 3, false},
    {CONSOLE_MAGENTA, "magenta", 5, false},
    {CONSOLE_CYAN, "cyan", 6, false},
    {CONSOLE_WHITE, "white", 7, false},
    {CONSOLE_REVERSED_WHITE, "reversed white", 7, true},
};
