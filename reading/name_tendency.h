// The last result screen: four tendencies read from the letter tallies.
#pragma once

void show_name_tendency();
void draw_name_tendency_frame();
