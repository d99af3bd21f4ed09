// The title screen and its main menu.
#pragma once

#include <cstdint>

[[noreturn]] void run_main_menu(const char *path);
void draw_title_header();
void draw_title_frame();
void print_menu_item(std::int16_t index);
