// The program's keys: on which screen each code acts and what it does
// there, with the help the screen's key line shows for it, and the key
// list that --help prints. A screen asks key_action_of what a key does
// and draws its key line from key_help_entries, so a new key is a new row
// of console/key_table.cpp (its code in console/key_codes.h when it is
// not a letter) and the case that acts on it in its screen.
#pragma once

#include <cstddef>

// The screens whose keys the table holds.
enum key_screen : unsigned char {
    KEYS_ON_TITLE_MENU,
    KEYS_ON_PICKER,
    KEYS_ON_PICKER_SEARCH,  // the search line under the picker's frame
    KEYS_ON_PARTNER_PICKER, // the picker of the second person of a pair
    KEYS_ON_TIMELINE,
    KEYS_ON_READING,  // the reading's screens and their pauses
    KEYS_ON_FORM,     // a reply of the registration form, edited on the terminal's side
    KEYS_ON_PAIR,     // the screens of a pair, back to the picker
};

// What a key does on its screen.
enum key_action : unsigned char {
    ACTION_NONE,
    ACTION_DOWN,
    ACTION_UP,
    ACTION_CHOOSE,  // Enter: runs the item, reads the person, ends the search
    ACTION_BACK,    // Escape
    ACTION_CORRECT,
    ACTION_DELETE,
    ACTION_SEARCH,
    ACTION_NEXT_MATCH,
    ACTION_WORKING,
    ACTION_TIMELINE,
    ACTION_PAGE_DOWN,
    ACTION_PAGE_UP,
    ACTION_FIRST,
    ACTION_LAST,
    ACTION_ERASE,   // Backspace on the search line
    ACTION_PAIR,    // the compatibility with a second person
    ACTION_ERASE_LINE,
    ACTION_HELP,    // F1 (and "?" where nothing is typed): the screen's keys in a box
};

inline constexpr std::size_t PROGRAM_KEY_CODES = 3;

struct program_key {
    key_screen screen;
    key_action action;
    unsigned char codes[PROGRAM_KEY_CODES];  // the codes that do it; 0 past the last
    // On the screen's key line (Shift-JIS, as many columns as bytes): the
    // key's name and what it does; a row without a name is told by the
    // named row before it ("↑↓" tells both cursor keys).
    const char *name;
    const char *help;
};

// What code does on screen; ACTION_NONE for a key the screen passes over.
key_action key_action_of(key_screen screen, int code);

// The named rows of screen, in the order its key line shows them, into
// shown (size entries at most); gives their count.
std::size_t key_help_entries(key_screen screen, const program_key **shown, std::size_t size);

// The help's list of keys, one paragraph, in the messages' language.
void print_key_list();
