// The keys that answer the registration form, for the unit tests that
// register or edit a person on their way to what they test. The fields are
// counted from the program's own form (dialogues/form_fields.h), so that a
// new field breaks only the tests that check the fields.
#pragma once

#include <string>
#include <vector>

#include "dialogues/form_fields.h"

// One reply typed into the form, in the calling source's encoding.
struct form_reply {
    form_field_index field;
    std::string text;
};

// The replies to the fields before last (all of them by default), first to
// last, each followed by Enter: a field named in replies gets its text, every
// other field Enter alone, which keeps its value (nothing in a fresh slot,
// the person's own in an edit).
std::string form_keys(const std::vector<form_reply> &replies, int last = FORM_FIELD_COUNT);
