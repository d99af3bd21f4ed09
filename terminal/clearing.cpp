#include "terminal/clearing.h"

#include <cstring>

#include "console/colours.h"
#include "console/screen_size.h"
#include "terminal/pen.h"

namespace {

// The colour most blanks of the model have: a clear in it leaves the
// fewest to draw.
int most_blanks_colour(const screen_model &model)
{
    int count[COLOUR_COUNT] = {};
    for (int row = 0; row < model.rows; ++row) {
        const screen_cell *cells = model.cells[row];
        // A row of one cell throughout (most of a screen's blank rows).
        if (std::memcmp(cells, cells + 1, sizeof(screen_cell) * (SCREEN_COLUMNS - 1)) == 0) {
            count[cells[0].attribute] += cell_is_blank(cells[0]) ? SCREEN_COLUMNS : 0;
            continue;
        }
        for (int column = 0; column < SCREEN_COLUMNS; ++column)
            if (cell_is_blank(cells[column]))
                ++count[cells[column].attribute];
    }
    int most = COLOUR_WHITE;
    for (int attribute = 0; attribute < COLOUR_COUNT; ++attribute)
        if (!pen_is_reversed(attribute) && count[attribute] > count[most])
            most = attribute;
    return most;
}

} // namespace

screen_cell clearing_blank_in(int attribute)
{
    return {{' ', 0}, static_cast<unsigned char>(attribute), CELL_SINGLE};
}

// True when the rest of the row from column is blank in the model and
// blanking it whole is shorter than drawing its dirty cells.
bool clearing_rest_is_worth_it(const renderer &state, const screen_cell *model_row, const bool *dirty,
                               int column)
{
    std::size_t dirty_cells = 0;
    for (int at = column; at < SCREEN_COLUMNS; ++at) {
        if (!cell_is_blank(model_row[at]) || pen_is_reversed(model_row[at].attribute)
            || model_row[at].attribute != model_row[column].attribute)
            return false;
        dirty_cells += dirty[at] ? 1 : 0;
    }
    return dirty_cells > std::strlen(state.sequences->clear_to_row_end);
}

// Where the cursor stands on the row past the first of its blanks to be
// drawn, blanking the row from its start to the cursor (the cursor's cell
// too, which must split no character) may be shorter: the start-up
// message under the title's date.
bool clearing_may_clear_start(const renderer &state, const screen_cell *model_row, int row,
                              const bool *dirty)
{
    const int cursor = state.cursor_column;
    return state.sequences->clear_to_row_start[0] != '\0' && state.cursor_row == row && cursor > 0
           && cursor < SCREEN_COLUMNS && state.pen >= 0 && !pen_is_reversed(state.pen)
           && state.shown[row][cursor].part != CELL_LEFT && dirty[0] && cell_is_blank(model_row[0])
           && model_row[0].attribute == state.pen;
}

// A cleared terminal: black, in the plain pen most blanks have, cursor at
// the top-left corner.
void clearing_clear_terminal(renderer &state, const screen_model &model, output_buffer &out)
{
    pen_set(state, most_blanks_colour(model), out);
    output_put_text(out, state.sequences->clear);
    for (screen_cell &cell : state.shown[0])
        cell = clearing_blank_in(state.pen);
    for (int row = 1; row < SCREEN_ROWS; ++row)
        std::memcpy(state.shown[row], state.shown[0], sizeof state.shown[0]);
    state.cursor_column = 0;
    state.cursor_row = 0;
    state.known = true;
}
