#include "register/person_table.h"

person_slots person_table;
std::int16_t person_count;
bool person_table_changed;

std::int32_t today_year;
std::int32_t today_month;
std::int32_t today_day;

reading_values reading_state;
