// Draws the terminal from the screen model by difference. The renderer
// keeps what the terminal shows now; each render sends only the cells that
// differ from the model, with the shortest cursor moves and colour changes
// the terminal's sequences offer, and leaves the cursor where the console
// has it. Characters become the terminal's encoding here: Shift-JIS kept,
// or converted to UTF-8, EUC-JP or another codeset, every character taking
// as many columns as it has Shift-JIS bytes. A sign that the terminal may
// draw one column wide (East Asian Ambiguous: "■", "☆", Greek, box drawing)
// is drawn over two blanks, so that it covers both its columns either way.
//
// Safe for any model: render writes at most RENDER_BUFFER_BYTES, and a
// character iconv or the terminal's codeset cannot take shows as "?" per
// column.
#pragma once

#include "terminal/encoding.h"
#include "terminal/escape_sequences.h"
#include "terminal/renderer_state.h"
#include "terminal/screen_model.h"

// Sets up a renderer for the charset, the terminal's picture unknown. False
// when iconv has no CP932 (or no conversion to the codeset).
bool renderer_open(renderer &state, const terminal_sequences *sequences,
                   const terminal_charset &charset);
void renderer_close(renderer &state);

// The terminal's picture is lost (a resize, a resume, anything written
// behind the renderer's back): the next render clears and draws it all.
void renderer_forget(renderer &state);

// Appends to out what turns the terminal's picture into the model's.
void render(renderer &state, const screen_model &model, output_buffer &out);

// The same but for the cursor, for a picture that another render follows
// in the same write: showing or placing the cursor in between would only
// flicker or cost bytes.
void render_cells(renderer &state, const screen_model &model, output_buffer &out);

// A text of PC-98 bytes alone on a cleared screen at the top-left corner,
// in white (a notice in place of the screen); the picture is then unknown.
void render_notice(renderer &state, const char *text, output_buffer &out);

// A text for the restored terminal (the farewell on standard error): the
// characters converted, every control byte "?" except the line feed, no
// sequences and no cursor model. Takes what fits into out.
void render_plain_text(renderer &state, const char *text, output_buffer &out);
