// A text of the host system (a file path, a message in the locale's
// codeset) as the console shows it. Its own file, apart from the waits:
// the person register calls it while the waits call the register at a
// hang-up, and neither needs the other's file for it.
#pragma once

#include <cstddef>

// The text as Shift-JIS for print, into shown (size bytes, zero byte
// included), its control bytes shown as "?" as printable_copy shows them.
void text_from_host(const char *text, char *shown, std::size_t size);
