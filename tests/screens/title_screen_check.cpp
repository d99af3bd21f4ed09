/*
 * Compares the emulated terminal with the title screen the tests expect, and waits until the two
 * agree. title_screen_text builds the whole expected text from the same tables that
 * title_screen_shown then uses to check colours and highlight piece by piece. The wait functions
 * run that check inside wait_until and keep its last result, so that a timeout names the remaining
 * difference. A map shared by all sessions in the process remembers when each title was first seen
 * with its start-up word, which decides whether that word may still stand there.
 */
#include "title_screen_check.h"

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

namespace {

// Columns and rows count from 0, while the terminal's own cursor sequences count from 1: column
// 32, row 2 here is "\033[3;33H" there.
struct piece {
    const char *name;
    int column;
    int row;
    const char *text;
    int colour;
};

constexpr piece TITLE_PIECES[] = {
    {"title", 24, 2, "ヌメリア", COLOUR_GREEN},
    {"version", 32, 2, "   Version 1.0", COLOUR_RED},
    {"credit", 24, 3, "   Programed by ぬえもり", COLOUR_WHITE},
};

constexpr int FRAME_COLUMN = 24;
constexpr int FRAME_FIRST_ROW = 7;
// Plain ASCII, so a byte offset into a row is also a column offset; the substr calls on frame rows
// depend on it.
constexpr const char *FRAME_ROWS[] = {
    "     +----------------+     ",
    "     |                |     ",
    "    .|                |.    ",
    "    ||                ||    ",
    "   +<|                |>+   ",
    " _^-_+----------------+_-^_ ",
};
constexpr int FRAME_WIDTH = 28;

constexpr int MENU_COLUMN = 30;
constexpr int MENU_FIRST_ROW = 8;
constexpr int MENU_ITEMS = 4;
constexpr int LABEL_WIDTH = 16;
constexpr const char *MENU_LABELS[MENU_ITEMS] = {
    "   データ登録   ",
    "   占い開始     ",
    "   データ記録   ",
    "   終了         ",
};

// The columns at which each character of text starts, from column on, and
// the column behind the text last.
std::vector<int> character_columns(int column, std::string_view text)
{
    // The lead byte of each UTF-8 character gives both its length and its width: below 0x80 one
    // byte and one column, else two to four bytes and two columns. "aヌ" from column 5 gives 5, 6,
    // 8. From column 0 the last entry is the width of the text.
    std::vector<int> columns;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        columns.push_back(column);
        column += lead < 0x80 ? 1 : 2;
        at += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    }
    columns.push_back(column);
    return columns;
}

// Text at its place, every character in colour on black, reversed or not.
testing::AssertionResult piece_shown(const emulated_screen &screen, const char *name, int column,
                                     int row, std::string_view text, int colour, bool reversed)
{
    if (!screen.shows(column, row, text))
        return testing::AssertionFailure()
               << name << ": \"" << text << "\" not at (" << column << ", " << row << "), found \""
               << screen.text(column, row, character_columns(0, text).back()) << "\"";
    // The text is known to be in place by now, so these columns point at its characters. The last
    // entry lies behind the text and may belong to another piece, so it is dropped.
    std::vector<int> columns = character_columns(column, text);
    columns.pop_back();
    for (int at : columns) {
        if (screen.foreground(at, row) != colour || screen.reversed(at, row) != reversed ||
            screen.background(at, row) != COLOUR_BLACK)
            return testing::AssertionFailure()
                   << name << ": cell (" << at << ", " << row << ") \"" << screen.cell(at, row)
                   << "\" has colour " << screen.foreground(at, row) << " on "
                   << screen.background(at, row) << (screen.reversed(at, row) ? " reversed" : "")
                   << ", expected " << colour << " on " << COLOUR_BLACK
                   << (reversed ? " reversed" : "");
    }
    return testing::AssertionSuccess();
}


// The word after an item: white, centred under the frame on row 14.
constexpr int WORD_ROW = 14;
constexpr int WORD_CENTRE_COLUMN = 38;

int word_column(const std::string &word)
{
    // Half the width in columns, not bytes: a word of 13 wide characters is 26 columns and starts
    // at 38 - 13 = 25. Very wide words would start at column 0 or below and are held at column 1.
    int column = WORD_CENTRE_COLUMN - character_columns(0, word).back() / 2;
    return column < 1 ? 1 : column;
}

}  // namespace

std::string saved_word(int persons, const std::string &path)
{
    const std::string word = "記録しました（" + std::to_string(persons) + " 人）  ";
    // 78 columns is the widest word that, starting at column 1, still leaves the last of the 80
    // columns free.
    if (character_columns(0, word + path).back() <= 78)
        return word + path;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    return word + path.substr(path.rfind('/') + 1);
}

std::string title_screen_text(const std::string &date_line, const std::string &word)
{
    // The frame ends on row 12, so 13 rows do without a word; with one, row 13 stays blank and row
    // 14 holds it.
    std::vector<std::string> rows(word.empty() ? 13 : WORD_ROW + 1);
    if (!word.empty())
        rows[WORD_ROW] = std::string(word_column(word), ' ') + word;
    rows[0] = std::string(60, ' ') + date_line;
    rows[2] = std::string(24, ' ') + "ヌメリア   Version 1.0";
    rows[3] = std::string(24, ' ') + "   Programed by ぬえもり";
    for (int index = 0; index < 6; ++index) {
        const std::string frame = FRAME_ROWS[index];
        // Negative on the frame's top row, 0 to 3 on the rows with labels and 4 on the bottom row,
        // so the first and last rows are taken whole.
        const int item = FRAME_FIRST_ROW + index - MENU_FIRST_ROW;
        rows[FRAME_FIRST_ROW + index] =
            std::string(FRAME_COLUMN, ' ') +
            (item >= 0 && item < MENU_ITEMS
                 ? frame.substr(0, MENU_COLUMN - FRAME_COLUMN) + MENU_LABELS[item] +
                       frame.substr(MENU_COLUMN - FRAME_COLUMN + LABEL_WIDTH)
                 : frame);
    }
    // Trailing spaces are cut from each row; a blank row becomes empty because npos + 1 is 0. Line
    // feeds stand only between rows, so the last one goes.
    std::string text;
    for (const std::string &row : rows)
        text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    text.pop_back();
    return text;
}

testing::AssertionResult title_screen_shown(const emulated_screen &screen, int selected,
                                            const std::string &date_line, const std::string &word)
{
    // The whole text comes first because the checks below look only at the cells of known pieces:
    // a stray character elsewhere is caught here alone.
    const std::string expected = title_screen_text(date_line, word);
    if (screen.contents() != expected)
        return testing::AssertionFailure() << "the screen's text is not the title screen's; expected\n"
                                           << expected;
    for (const piece &p : TITLE_PIECES)
        if (auto shown = piece_shown(screen, p.name, p.column, p.row, p.text, p.colour, false); !shown)
            return shown;
    if (auto shown = piece_shown(screen, "date", 60, 0, date_line, COLOUR_WHITE, false); !shown)
        return shown;
    if (!word.empty())
        if (auto shown = piece_shown(screen, "word", word_column(word), WORD_ROW, word, COLOUR_WHITE, false);
            !shown)
            return shown;
    for (int index = 0; index < 6; ++index) {
        const std::string frame = FRAME_ROWS[index];
        const int row = FRAME_FIRST_ROW + index;
        const bool holds_label = row >= MENU_FIRST_ROW && row < MENU_FIRST_ROW + MENU_ITEMS;
        // On a label row the frame is two parts, columns 0 to 5 and 22 to 27 of its 28; the 16
        // between belong to the label, which has its own colour and highlight.
        const int left = holds_label ? MENU_COLUMN - FRAME_COLUMN : FRAME_WIDTH;
        const int right = MENU_COLUMN - FRAME_COLUMN + LABEL_WIDTH;
        if (auto shown = piece_shown(screen, "frame", FRAME_COLUMN, row, frame.substr(0, left),
                                     COLOUR_GREEN, false);
            !shown)
            return shown;
        if (holds_label)
            if (auto shown = piece_shown(screen, "frame", FRAME_COLUMN + right, row,
                                         frame.substr(right), COLOUR_GREEN, false);
                !shown)
                return shown;
    }
    for (int item = 0; item < MENU_ITEMS; ++item) {
        std::ostringstream name;
        name << "menu item " << item;
        if (auto shown = piece_shown(screen, name.str().c_str(), MENU_COLUMN, MENU_FIRST_ROW + item,
                                     MENU_LABELS[item], COLOUR_WHITE, item == selected);
            !shown)
            return shown;
    }
    if (screen.cursor_visible())
        return testing::AssertionFailure() << "the cursor is shown";
    return testing::AssertionSuccess();
}

testing::AssertionResult wait_for_title_after_save(screen_session &app, int selected,
                                                   const std::string &path)
{
    testing::AssertionResult last = testing::AssertionFailure();
    auto waited = app.wait_until(
        [&] {
            const std::string row = app.screen().row_text(WORD_ROW);
            const std::size_t open = row.find("（");
            // The full-width bracket takes three bytes in UTF-8, and atoi stops at the space
            // behind the number. The count comes from the screen itself, so any count is accepted;
            // with no bracket, -1 yields a word that a blank row cannot match.
            const int persons = open == std::string::npos ? -1 : std::atoi(row.c_str() + open + 3);
            last = title_screen_shown(app.screen(), selected, TITLE_DATE_1995_06_01,
                                      saved_word(persons, path));
            return static_cast<bool>(last);
        },
        "the title screen with item " + std::to_string(selected) + " and the word after a save");
    if (!waited)
        waited << "\nlast difference: " << last.message();
    return waited;
}

namespace {

// For each session (by its folder), the key bytes sent when the title was
// first seen holding the start-up word: the first key after it takes the
// word away.
std::map<std::string, std::size_t> start_word_seen;

bool is_start_up_word(const std::string &row)
{
    // regex_match must cover the whole row, so the caller strips the centring spaces first. The
    // escaped brackets are the ASCII ones around the path; the full-width ones are ordinary
    // characters.
    static const std::regex START_UP_WORD("DATAFILE\\(.+\\)(を読み込みました（[0-9]+ 人）|はまだありません)");
    return std::regex_match(row, START_UP_WORD) || row == NO_PATH_WORD;
}

// The word the title must show when the test expects none: the start-up
// word where the title still shows it and no key was sent since it was
// first seen, else none.
std::string start_up_word_kept(const screen_session &app)
{
    std::string row = app.screen().row_text(WORD_ROW);
    row.erase(0, row.find_first_not_of(' '));
    if (!is_start_up_word(row))
        return "";
    // A title not yet recorded may show the word. Once it is recorded, any further key bytes make
    // the expected word empty, so the wait goes on until the word has left the screen.
    auto seen = start_word_seen.find(app.directory());
    if (seen != start_word_seen.end() && seen->second != app.key_bytes_sent())
        return "";
    return row;
}

}  // namespace

std::string start_up_word(const std::string &path, int persons)
{
    const std::string end = persons < 0 ? ")はまだありません" : ")を読み込みました（" + std::to_string(persons) + " 人）";
    // Measured in columns with the text around the path included, so a longer count or ending
    // leaves less room for the path.
    if (character_columns(0, "DATAFILE(" + path + end).back() <= 78)
        return "DATAFILE(" + path + end;
    return "DATAFILE(" + path.substr(path.rfind('/') + 1) + end;
}

testing::AssertionResult wait_for_title_screen(screen_session &app, int selected,
                                               const std::string &date_line, const std::string &word)
{
    testing::AssertionResult last = testing::AssertionFailure();
    auto waited = app.wait_until(
        [&] {
            // Worked out anew at each poll, since the start-up word may appear or vanish while
            // waiting. A word the caller names is expected as it is.
            const std::string kept = word.empty() ? start_up_word_kept(app) : "";
            const std::string &expected = kept.empty() ? word : kept;
            last = title_screen_shown(app.screen(), selected, date_line, expected);
            // Recorded only when the whole title matched. emplace leaves an existing entry alone,
            // so later polls cannot move the mark past a key already sent.
            if (last && is_start_up_word(expected))
                start_word_seen.emplace(app.directory(), app.key_bytes_sent());
            return static_cast<bool>(last);
        },
        "the title screen with item " + std::to_string(selected) + " highlighted");
    if (!waited)
        waited << "\nlast difference: " << last.message();
    return waited;
}

testing::AssertionResult choose_reading_item(screen_session &app)
{
    // Each key goes out only after the screen shows the state it acts on. Success means that Enter
    // was sent, not that the next screen has appeared; the caller waits for that.
    if (testing::AssertionResult shown = wait_for_title_screen(app, 0); !shown)
        return shown;
    app.send(KEY_DOWN);
    if (testing::AssertionResult moved = wait_for_title_screen(app, 1); !moved)
        return moved;
    app.send(KEY_ENTER);
    return testing::AssertionSuccess();
}
