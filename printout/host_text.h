// The program's Shift-JIS texts written to a file in a host encoding (the
// locale's codeset for text, UTF-8 for JSON), and the other way for an
// argument of the command line. Control bytes show as "?", as on the screen.
#pragma once

#include <cstddef>
#include <cstdio>

#include "register/system_reason.h"
#include "terminal/encoding.h"

struct host_writer {
    std::FILE *out;
    host_encoder to_host;  // Shift-JIS into the file's codeset
    iconv_t to_cp932;      // from the locale's codeset, for arguments (convert_for_screen)
};

// Sets the locale from the environment on first use. False when iconv knows
// no CP932.
bool open_host_writer(host_writer &writer, std::FILE *out, bool utf8);
void close_host_writer(host_writer &writer);

// Converts a Shift-JIS text (length bytes) into converted, which is left
// zero-terminated; what does not fit is left out at a character's end.
void host_text_of(host_writer &writer, const char *text, std::size_t length, char *converted,
                  std::size_t size);

// Converts an argument of the command line (a person's name, in the
// locale's codeset) into Shift-JIS as a typed reply is taken: in a UTF-8
// locale a combining voiced mark joins the kana before it and a variation
// selector is left out, as some systems paste them; the rest as
// convert_for_screen converts it. False when it does not fit into wanted
// (size bytes) whole, as the start of a cut name could name someone else.
bool argument_as_typed(const host_writer &writer, const char *argument, char *wanted, std::size_t size);

// Writes a Shift-JIS text converted, count times.
void write_host_text(host_writer &writer, const char *text, std::size_t length, long count = 1);

// Writes bytes as they are: ASCII syntax and escape sequences.
void write_raw(host_writer &writer, const char *text);

// Why a file operation failed (message_reason) in the locale's codeset, for
// a line on standard error; the system's English where it cannot be
// converted.
void host_message_reason(int error, reason_use use, char *text, std::size_t size);
