// The third result screen: the period of life of the age number and the
// vocations of the birth number.
#pragma once

void show_life_cycle_and_vocation();
void draw_life_cycle_and_vocation_frame();
