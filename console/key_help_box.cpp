#include "console/key_help_box.h"

#include "console/colours.h"
#include "console/console.h"
#include "console/screen_size.h"
#include "console/sequences.h"
#include "console/stream.h"

namespace {

// "+", 42 "-", "+"; "|", 42 blanks, "|".
constexpr char BORDER[] = "+------------------------------------------+";
constexpr char SIDE[] = "|                                          |";
constexpr int INSIDE_COLUMNS = sizeof BORDER - 3;
static_assert(sizeof SIDE == sizeof BORDER);
static_assert(2 + KEY_HELP_NAME_COLUMNS + KEY_HELP_TEXT_COLUMNS + 2 == INSIDE_COLUMNS);
static_assert(KEY_HELP_COLUMN + static_cast<int>(sizeof BORDER) - 1 <= SCREEN_COLUMNS);

constexpr char TITLE[] = "【 キー操作 】";
constexpr char CLOSE_PROMPT[] = "何かキーを押したら閉じるのだぁ！";

// Border, title, border, the entries, a blank row, the prompt, border: the
// last of them no lower than the prompt row, so that a terminal of
// PROMPT_ROW + 1 rows shows the whole box.
static_assert(KEY_HELP_TOP_ROW + 5 + static_cast<int>(KEY_HELP_ENTRIES) <= PROMPT_ROW);

// Writes text centred inside the box's row, from its left side on.
void centre_inside(std::int16_t row, int columns)
{
    move_cursor(static_cast<std::int16_t>(KEY_HELP_COLUMN + 1 + (INSIDE_COLUMNS - columns) / 2), row);
}

} // namespace

bool is_help_key(key_screen screen, int code)
{
    return key_action_of(screen, code) == ACTION_HELP;
}

void show_key_help(key_screen screen)
{
    const program_key *entries[KEY_HELP_ENTRIES];
    std::size_t count = key_help_entries(screen, entries, KEY_HELP_ENTRIES);
    stream_keep_screen();
    // The form shows the cursor; the box has none, and the kept screen
    // brings it back.
    print(CONSOLE_HIDE_CURSOR);
    std::int16_t row = KEY_HELP_TOP_ROW;
    std::int16_t last_row = static_cast<std::int16_t>(row + 5 + static_cast<int>(count));
    print(CONSOLE_GREEN);
    for (std::int16_t at = row; at <= last_row; ++at) {
        move_cursor(KEY_HELP_COLUMN, at);
        bool border = at == row || at == row + 2 || at == last_row;
        print("%s", border ? BORDER : SIDE);
    }
    print(CONSOLE_WHITE);
    centre_inside(static_cast<std::int16_t>(row + 1), static_cast<int>(sizeof TITLE - 1));
    print("%s", TITLE);
    for (std::size_t entry = 0; entry < count; ++entry) {
        move_cursor(KEY_HELP_COLUMN + 3, static_cast<std::int16_t>(row + 3 + static_cast<int>(entry)));
        print(CONSOLE_YELLOW);
        print("%-*.*s", KEY_HELP_NAME_COLUMNS, KEY_HELP_NAME_COLUMNS, entries[entry]->name);
        print(CONSOLE_WHITE);
        print_cut(static_cast<std::int16_t>(KEY_HELP_COLUMN + 3 + KEY_HELP_NAME_COLUMNS),
                  static_cast<std::int16_t>(KEY_HELP_COLUMN + 1 + INSIDE_COLUMNS), "%s",
                  entries[entry]->help);
    }
    print(CONSOLE_CYAN);
    centre_inside(static_cast<std::int16_t>(last_row - 1), static_cast<int>(sizeof CLOSE_PROMPT - 1 + 2));
    print("%s", CLOSE_PROMPT);
    print(CONSOLE_YELLOW);
    print("☆");
    print(CONSOLE_WHITE);
    read_key();
    stream_restore_screen();
}
