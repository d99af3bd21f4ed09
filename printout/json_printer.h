// The person list and a reading as one JSON document in UTF-8. The keys are
// documented in the manual page; keep them stable.
#pragma once

#include <cstdint>

struct host_writer;

// {"persons": [person, ...]}; writer must convert to UTF-8.
void write_person_list_json(host_writer &writer);

// The person, today's date, the numbers, the lists, the tallies of the
// letter values 1 to 8, the lines of each screen with their parts'
// colours, and the working's lines as steps.
void write_reading_json(host_writer &writer, std::int16_t index);

// {"readings": [reading, ...]}: every person's reading as write_reading_json
// writes it, in the picker's order.
void write_every_reading_json(host_writer &writer);

// The person, today's date and one object per year of the timeline.
void write_timeline_json(host_writer &writer, std::int16_t index, std::int32_t from_age, int years);

// The compatibility of slots first and second: today's date, both
// persons and their numbers, the compatibility number, the complements,
// the tendencies and the years, the lines of the pair's screens, and as
// steps both workings and the working of each number of the pair.
void write_pair_json(host_writer &writer, std::int16_t first, std::int16_t second);
