// Names of the files made beside the person file, made to fit the folder's
// limit on a name (NAME_MAX) however long the person file's name is.
#pragma once

#include <cstddef>

// The name name followed by suffix, with room bytes left for what a caller
// adds after it (random letters): name and suffix as they are when that
// fits; else as much of name as leaves room for "-", 16 hexadecimal digits
// of a hash of the whole name, the suffix and room, cut before a UTF-8
// character rather than inside one. Two names that differ only past the
// cut still get names of their own. out holds size bytes (NAME_MAX + 1).
void fitting_name(const char *name, const char *suffix, std::size_t room, char *out,
                  std::size_t size);
