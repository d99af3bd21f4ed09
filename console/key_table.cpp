/*
 * Keeps one constant table that ties key codes on each screen to an action and, for some rows, to
 * a label and help text. Key lookup and help listing both scan this table from the top and filter
 * by screen, so a row's place decides only the order in which help shows it. A compile-time check
 * keeps a code from standing in two rows of one screen, which makes the first match the sole
 * match. The text of the printed key list is separate from the table and has to be kept in step
 * with it by hand.
 */
#include "console/key_table.h"

#include <cstdio>

#include "console/key_codes.h"
#include "console/messages.h"

namespace {

// Codes left out of a row's braces are filled with 0, so {'E', 'e'} is held as 'E', 'e', 0 and {}
// as three zeros. Letters match by exact code: a key that should work in both cases needs both
// listed, while 'n' alone leaves 'N' without an action. Rows with a null name have a null help
// too, and key_help_entries leaves them out.
constexpr program_key PROGRAM_KEYS[] = {
    // The help key's own rows have no name: the box it opens has no need
    // to tell it, and the key lines stay as they were.
    {KEYS_ON_TITLE_MENU, ACTION_DOWN, {PC_KEY_CURSOR_DOWN}, "↑↓", ":選ぶ"},
    {KEYS_ON_TITLE_MENU, ACTION_UP, {PC_KEY_CURSOR_UP}, nullptr, nullptr},
    {KEYS_ON_TITLE_MENU, ACTION_CHOOSE, {PC_KEY_ENTER}, "Enter", ":決める"},
    {KEYS_ON_TITLE_MENU, ACTION_HELP, {PC_KEY_F1, '?'}, nullptr, nullptr},

    {KEYS_ON_PICKER, ACTION_CHOOSE, {PC_KEY_ENTER}, "Enter", ":占う"},
    {KEYS_ON_PICKER, ACTION_CORRECT, {'E', 'e'}, "E", ":修正"},
    {KEYS_ON_PICKER, ACTION_DELETE, {PC_KEY_DELETE, 'D', 'd'}, "Del/D", ":削除"},
    {KEYS_ON_PICKER, ACTION_SEARCH, {'/'}, "/", ":検索"},
    {KEYS_ON_PICKER, ACTION_NEXT_MATCH, {'n'}, "n", ":次を検索"},
    {KEYS_ON_PICKER, ACTION_WORKING, {'K', 'k'}, "K", ":内訳"},
    {KEYS_ON_PICKER, ACTION_TIMELINE, {'T', 't'}, "T", ":年表"},
    {KEYS_ON_PICKER, ACTION_BACK, {PC_KEY_ESCAPE}, "Esc", ":戻る"},
    {KEYS_ON_PICKER, ACTION_DOWN, {PC_KEY_CURSOR_DOWN}, "↑↓", ":選ぶ"},
    {KEYS_ON_PICKER, ACTION_UP, {PC_KEY_CURSOR_UP}, nullptr, nullptr},
    {KEYS_ON_PICKER, ACTION_PAGE_UP, {PC_KEY_PAGE_UP}, "PgUp/PgDn", ":ページ"},
    {KEYS_ON_PICKER, ACTION_PAGE_DOWN, {PC_KEY_PAGE_DOWN}, nullptr, nullptr},
    {KEYS_ON_PICKER, ACTION_FIRST, {PC_KEY_HOME}, "Home/End", ":最初/最後"},
    {KEYS_ON_PICKER, ACTION_LAST, {PC_KEY_END}, nullptr, nullptr},
    {KEYS_ON_PICKER, ACTION_HELP, {PC_KEY_F1, '?'}, nullptr, nullptr},
    // Last, so that the keys before it stay where they were.
    {KEYS_ON_PICKER, ACTION_PAIR, {'A', 'a'}, "A", ":相性"},

    {KEYS_ON_PICKER_SEARCH, ACTION_CHOOSE, {PC_KEY_ENTER}, "Enter", ":決める"},
    {KEYS_ON_PICKER_SEARCH, ACTION_BACK, {PC_KEY_ESCAPE}, "Esc", ":やめる"},
    {KEYS_ON_PICKER_SEARCH, ACTION_ERASE, {PC_KEY_BACKSPACE, PC_KEY_RUBOUT}, nullptr, nullptr},
    {KEYS_ON_PICKER_SEARCH, ACTION_HELP, {PC_KEY_F1}, nullptr, nullptr},  // "?" is typed here

    // The second person's picker moves and searches as the first; it
    // neither corrects nor deletes, which would move the first person.
    {KEYS_ON_PARTNER_PICKER, ACTION_CHOOSE, {PC_KEY_ENTER}, "Enter", ":相性を見る"},
    {KEYS_ON_PARTNER_PICKER, ACTION_SEARCH, {'/'}, "/", ":検索"},
    {KEYS_ON_PARTNER_PICKER, ACTION_NEXT_MATCH, {'n'}, "n", ":次を検索"},
    {KEYS_ON_PARTNER_PICKER, ACTION_BACK, {PC_KEY_ESCAPE}, "Esc", ":戻る"},
    {KEYS_ON_PARTNER_PICKER, ACTION_DOWN, {PC_KEY_CURSOR_DOWN}, "↑↓", ":選ぶ"},
    {KEYS_ON_PARTNER_PICKER, ACTION_UP, {PC_KEY_CURSOR_UP}, nullptr, nullptr},
    {KEYS_ON_PARTNER_PICKER, ACTION_PAGE_UP, {PC_KEY_PAGE_UP}, "PgUp/PgDn", ":ページ"},
    {KEYS_ON_PARTNER_PICKER, ACTION_PAGE_DOWN, {PC_KEY_PAGE_DOWN}, nullptr, nullptr},
    {KEYS_ON_PARTNER_PICKER, ACTION_FIRST, {PC_KEY_HOME}, "Home/End", ":最初/最後"},
    {KEYS_ON_PARTNER_PICKER, ACTION_LAST, {PC_KEY_END}, nullptr, nullptr},
    {KEYS_ON_PARTNER_PICKER, ACTION_HELP, {PC_KEY_F1, '?'}, nullptr, nullptr},

    {KEYS_ON_TIMELINE, ACTION_PAGE_DOWN, {PC_KEY_PAGE_DOWN}, "PageDown", ":次の12年"},
    {KEYS_ON_TIMELINE, ACTION_PAGE_UP, {PC_KEY_PAGE_UP}, "PageUp", ":前の12年"},
    {KEYS_ON_TIMELINE, ACTION_BACK, {PC_KEY_ESCAPE}, "Esc", ":戻る"},
    {KEYS_ON_TIMELINE, ACTION_HELP, {PC_KEY_F1, '?'}, nullptr, nullptr},

    // The line editor acts on these itself; the rows tell them in the box.
    {KEYS_ON_FORM, ACTION_CHOOSE, {PC_KEY_ENTER}, "Enter", ":決める"},
    {KEYS_ON_FORM, ACTION_UP, {PC_KEY_CURSOR_UP}, "↑", ":前の項目に戻る"},
    {KEYS_ON_FORM, ACTION_BACK, {PC_KEY_ESCAPE}, "Esc", ":タイトルに戻る"},
    {KEYS_ON_FORM, ACTION_NONE, {PC_KEY_CURSOR_LEFT, PC_KEY_CURSOR_RIGHT}, "←→", ":カーソルを動かす"},
    {KEYS_ON_FORM, ACTION_FIRST, {PC_KEY_HOME}, "Home/End", ":行の頭/行の末"},
    {KEYS_ON_FORM, ACTION_LAST, {PC_KEY_END}, nullptr, nullptr},
    {KEYS_ON_FORM, ACTION_ERASE, {PC_KEY_BACKSPACE, PC_KEY_RUBOUT, PC_KEY_DELETE}, "BS/Del", ":1字消す"},
    {KEYS_ON_FORM, ACTION_ERASE_LINE, {PC_KEY_ERASE_LINE}, "Ctrl-U", ":全部消す"},
    {KEYS_ON_FORM, ACTION_HELP, {PC_KEY_F1}, nullptr, nullptr},  // "?" is typed here

    // Every other key goes on: a row without codes tells it.
    {KEYS_ON_READING, ACTION_NONE, {}, "ほかのキー", ":先に進む"},
    {KEYS_ON_READING, ACTION_BACK, {PC_KEY_ESCAPE}, "Esc", ":タイトルに戻る"},
    {KEYS_ON_READING, ACTION_HELP, {PC_KEY_F1, '?'}, nullptr, nullptr},

    {KEYS_ON_PAIR, ACTION_NONE, {}, "ほかのキー", ":先に進む"},
    {KEYS_ON_PAIR, ACTION_BACK, {PC_KEY_ESCAPE}, "Esc", ":人物の選択に戻る"},
    {KEYS_ON_PAIR, ACTION_HELP, {PC_KEY_F1, '?'}, nullptr, nullptr},
};

// The help's list of keys: an entry of the catalogue for each screen, so
// that each language lays out its own lines.
constexpr const char *KEY_LIST[] = {
    message_text("Keys:\n"),
    message_text("  title screen   cursor down/up (Ctrl-J/Ctrl-K) choose, Enter runs\n"),
    message_text("  registration   type each answer and Enter; Y or N to confirm; Escape\n"
                 "                 back to the title; left/right, Home, End move; Backspace,\n"
                 "                 Delete, Ctrl-U erase\n"),
    message_text("  person picker  cursor down/up choose, Enter reads, E corrects, Delete or\n"
                 "                 D deletes, K shows the working, T the age numbers of the\n"
                 "                 years ahead, / searches (n: the next match), PageDown/\n"
                 "                 PageUp pages, Home/End first/last, Escape back\n"),
    message_text("  compatibility  A on a person opens a second picker, the first person\n"
                 "                 marked; Enter on the second shows the pair's screens, any\n"
                 "                 key goes on, Escape back to the picker\n"),
    message_text("  result screens any key goes on, Escape back to the title\n"),
    message_text("  quitting       with unsaved persons, Y saves and quits, N quits unsaved\n"),
    message_text("  help           F1 (or Ctrl-/) on the title, the registration, the picker\n"
                 "                 and the reading screens, and ? where nothing is typed,\n"
                 "                 shows their keys; any key closes it\n"),
    message_text("  anywhere       Ctrl-C quits, Ctrl-Z suspends (fg resumes)\n"),
};

// Compares as int, so a code outside 0 to 255, such as -1, matches no row instead of being cut
// down to a byte that might.
constexpr bool acts_on(const program_key &key, int code)
{
    for (unsigned char own : key.codes) {
        // The zero test keeps padding from counting as a key: without it code 0 on the title menu
        // would match the first row and give ACTION_DOWN.
        if (own != 0 && own == code)
            return true;
    }
    return false;
}

// A code has one row on a screen: a second would never be reached.
constexpr bool codes_unique()
{
    for (const program_key &key : PROGRAM_KEYS) {
        for (const program_key &other : PROGRAM_KEYS) {
            // The same code may serve different screens, as Enter does, so only rows of one screen
            // are compared; a row is skipped against itself because its own codes would always
            // clash.
            if (&other == &key || other.screen != key.screen)
                continue;
            for (unsigned char code : key.codes) {
                if (code != 0 && acts_on(other, code))
                    return false;
            }
        }
    }
    return true;
}
// Adding 'k' to a second picker row, for example, stops the build here. A code repeated inside one
// row is not noticed.
static_assert(codes_unique(), "a key code has two rows on one screen");

} // namespace

// On the picker 'd' gives ACTION_DELETE; on the title menu no row has it, so the result is
// ACTION_NONE.
key_action key_action_of(key_screen screen, int code)
{
    for (const program_key &key : PROGRAM_KEYS) {
        if (key.screen == screen && acts_on(key, code))
            return key.action;
    }
    // ACTION_NONE is also the action of the form's left and right row, so a caller cannot tell
    // from it whether a row matched. On the reading screens an ordinary key ends here as well,
    // since the row that describes it has no codes.
    return ACTION_NONE;
}

// The pointers stored lead into the constant table, so they stay valid for the whole run and the
// caller frees nothing.
std::size_t key_help_entries(key_screen screen, const program_key **shown, std::size_t size)
{
    std::size_t count = 0;
    for (const program_key &key : PROGRAM_KEYS) {
        // Named rows beyond size are dropped without notice, and the count returned is the number
        // stored, not the number found. The picker has 12 named rows, so an array of 13 holds them
        // with one place to spare.
        if (key.screen == screen && key.name != nullptr && count < size)
            shown[count++] = &key;
    }
    return count;
}

void print_key_list()
{
    // Each text goes through translated only when it is printed. fputs adds no newline, so every
    // entry, and its translation, must carry its own; a percent sign in the text is printed as it
    // stands.
    for (const char *screen : KEY_LIST)
        std::fputs(translated(screen), stdout);
}
