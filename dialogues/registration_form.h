// The registration form: fills slot person_count and counts it on Y. Escape
// at any reply leaves it, nothing counted, the replies before kept in the
// slot as the next registration's defaults.
#pragma once

void register_person();

// The same form on a copy of person index, its values the defaults: true
// when Y replaced the person with the copy.
bool edit_person(int index);
