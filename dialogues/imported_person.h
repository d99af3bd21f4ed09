// A person from a row of the client list, through the registration form's
// own rules (person_rules.h): what the form would store for these replies,
// or the first field it would refuse and why.
#pragma once

#include <cstddef>

#include "dialogues/person_rules.h"
#include "register/person_columns.h"
#include "register/person_table.h"

struct imported_fields {
    const char *text[PERSON_COLUMNS];  // null for a column the row lacks
    std::size_t length[PERSON_COLUMNS];
    bool utf8;  // else Shift-JIS
};

// Fills who (emptied first) as the form would from a reply to each field.
// False with *refused the field and reason its refusal (Shift-JIS).
bool person_from_fields(const imported_fields &fields, person &who, person_column *refused,
                        char (&reason)[REPLY_REASON_BYTES]);
