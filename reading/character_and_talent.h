// The first result screen: the character of the birth number and the latent
// talent of the name number.
#pragma once

void show_character_and_talent();
void draw_character_and_talent_frame();
