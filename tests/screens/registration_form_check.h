// What the registration form shows, for the screen tests that type into it.
#pragma once

#include <string>
#include <vector>

// The form's fields, their count and their names (FIELD_BIRTH_YEAR ...),
// are the program's own.
#include "dialogues/form_fields.h"
#include "screen_harness.h"

// The prompt line of field as the form shows it, from the program's own
// table (its Shift-JIS read as UTF-8, the reply's line left out): the
// screen tests wait for it.
std::string form_prompt_line(int field);

inline constexpr const char *REPLY_PROMPT = "   : ";
inline constexpr int REPLY_COLUMN = 5;
inline constexpr const char *QUESTION = "間違いありませんか？(Y/N):";
inline constexpr int QUESTION_END_COLUMN = 26;

// The confirmation of the example person (1969-12-18), registered on 1995-06-01.
inline constexpr const char *EXAMPLE_DATE_LINE = "あなたは 1969 年 12 月 18 日 生まれの";
inline constexpr const char *EXAMPLE_NAMES_LINE =
    "          赤馬 太郎 （akauma tarou） さん 25歳 ですね";

// The UTF-8 characters of a text, one string each.
std::vector<std::string> characters_of(const std::string &utf8);

// Columns a text takes on the console: two for every character that is not ASCII.
int width_of(const std::string &utf8);

// Every character of text, as it stands from (column, row), in colour and
// not reversed (the first cell of a two-column character holds its colour).
testing::AssertionResult all_in_colour(const emulated_screen &screen, int column, int row,
                                       const std::string &text, int colour);

// One piece of a line: its text and colour, placed one after another.
struct piece {
    std::string text;
    int colour;
};

// A line of pieces from column 0, each whole and in its colour.
void expect_line(const emulated_screen &screen, int row, const std::vector<piece> &pieces);

// Until the reply to field is awaited: its prompt on the row above the
// cursor, which waits behind "   : " and the text the reply starts with
// (kept), wherever scrolling has put them.
testing::AssertionResult wait_for_reply_prompt(screen_session &app, int field,
                                               const std::string &kept = "");

// One reply of the form typed anew in an edit: Ctrl-U clears the person's
// value, then value is typed.
struct form_change {
    int field;
    std::string value;
};

// The keys that answer the form's replies first to last - 1 (all of them by
// default): Enter keeps a reply, a change clears it and types its value.
std::string form_reply_keys(const std::vector<form_change> &changes, int first = 0, int last = FORM_FIELD_COUNT);

// Until the form asks whether all is right, its cursor after the question
// (row 20, or 21 when the names' line wraps onto a second row).
testing::AssertionResult wait_for_confirmation(screen_session &app);

// From the reply to field first on, each field the form still asks (with
// nothing kept in it) answered with Enter alone, until the confirmation:
// for the tests that type only the replies they need.
testing::AssertionResult keep_to_confirmation(screen_session &app, int first);
