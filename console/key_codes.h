// The PC-98 key codes that read_key gives and the screens act on: the one
// table of them. The host terminal's key decoder produces these codes.
#pragma once

inline constexpr unsigned char KEY_CURSOR_DOWN = 10;
inline constexpr unsigned char KEY_CURSOR_UP = 11;
inline constexpr unsigned char KEY_ENTER = 13;
inline constexpr unsigned char KEY_ESCAPE = 27;
