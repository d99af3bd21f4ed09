// The registration form: fills slot person_count and counts it on Y.
#pragma once

void register_person();
