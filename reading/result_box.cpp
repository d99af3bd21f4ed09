/*
 * Draws stacked boxes row by row, neighbours sharing a border.
 */
#include "reading/result_box.h"

#include "console/console.h"

static_assert(sizeof RESULT_BOX_BORDER - 1 == 64);
static_assert(sizeof RESULT_BOX_SIDE - 1 == 64);
static_assert(sizeof RESULT_BOX_INSIDE_BLANK - 1 == 62);

void draw_result_box(std::span<const std::int16_t> border_rows)
{
    if (border_rows.empty())
        return;
    // Moves on only at a match, so the rows must strictly ascend: 3, 3, 7 would stay on the second
    // 3 and draw row 7 as a side.
    std::size_t next_border = 0;
    for (std::int16_t row = border_rows.front(); row <= border_rows.back(); ++row) {
        bool border = next_border < border_rows.size() && border_rows[next_border] == row;
        if (border)
            ++next_border;
        move_cursor(RESULT_BOX_COLUMN, row);
        print("%s", border ? RESULT_BOX_BORDER : RESULT_BOX_SIDE);
    }
}
