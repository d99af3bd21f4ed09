/*
 * Turns an emulated screen into a list of strings that can be compared, and waits for the screen
 * to match a list taken earlier. Each row gives one string of characters with their colours and
 * reverse flag, and a last one tells of the cursor. The wait builds a new list at each check and
 * compares it whole; bold is not part of it.
 */
#include "screen_picture.h"

#include <sstream>

namespace {

constexpr int CONSOLE_COLUMNS = 80;
constexpr int CONSOLE_ROWS = 25;

} // namespace

std::vector<std::string> screen_picture(const emulated_screen &screen)
{
    std::vector<std::string> rows;
    // A smaller screen gives fewer rows, so its picture never equals one of full height.
    for (int row = 0; row < CONSOLE_ROWS && row < screen.rows(); ++row) {
        std::ostringstream line;
        line << row << ":";
        for (int column = 0; column < CONSOLE_COLUMNS && column < screen.columns(); ++column) {
            const std::string character = screen.cell(column, row);
            line << " " << character;
            // The second cell of a wide character has no attributes of its own.
            if (!character.empty())
                line << "/" << screen.foreground(column, row) << "/" << screen.background(column, row)
                     << (screen.reversed(column, row) ? "r" : "");
        }
        rows.push_back(line.str());
    }
    // The cursor's string comes last, after the rows.
    const screen_position cursor = screen.cursor();
    // A hidden cursor's place shows nothing.
    rows.push_back(screen.cursor_visible() ? "cursor shown at " + std::to_string(cursor.column) + ", "
                                                 + std::to_string(cursor.row)
                                           : "cursor hidden");
    return rows;
}

testing::AssertionResult wait_for_picture(screen_session &app, const std::vector<std::string> &picture,
                                          std::string_view what)
{
    testing::AssertionResult waited =
        app.wait_until([&] { return screen_picture(app.screen()) == picture; }, what);
    if (!waited) {
        const std::vector<std::string> now = screen_picture(app.screen());
        // Only the first difference is added, as the wait's own message already holds the screen.
        for (std::size_t row = 0; row < picture.size(); ++row)
            if (row >= now.size() || now[row] != picture[row]) {
                waited << "\nfirst row that differs: " << row << "\nnow:    "
                       << (row < now.size() ? now[row] : "") << "\nbefore: " << picture[row];
                break;
            }
    }
    return waited;
}
