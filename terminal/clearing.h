// Blanking by the terminal's own erases: the rest of a row, its start, the
// whole terminal.
#pragma once

#include "terminal/renderer_state.h"
#include "terminal/screen_model.h"

// A blank cell in the attribute, as an erase leaves it.
screen_cell clearing_blank_in(int attribute);

// True when the rest of the row from column is blank in the model and
// blanking it whole is shorter than drawing its dirty cells.
bool clearing_rest_is_worth_it(const renderer &state, const screen_cell *model_row, const bool *dirty,
                               int column);

// Where the cursor stands on the row past the first of its blanks to be
// drawn, blanking the row from its start to the cursor (the cursor's cell
// too, which must split no character) may be shorter: the start-up
// message under the title's date.
bool clearing_may_clear_start(const renderer &state, const screen_cell *model_row, int row,
                              const bool *dirty);

// A cleared terminal: black, in the plain pen most blanks have, cursor at
// the top-left corner.
void clearing_clear_terminal(renderer &state, const screen_model &model, output_buffer &out);
