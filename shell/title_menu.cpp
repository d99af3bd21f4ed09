#include "shell/title_menu.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/console.h"
#include "console/key_help_box.h"
#include "console/exit_status.h"
#include "console/key_table.h"
#include "console/sequences.h"
#include "console/text_from_host.h"
#include "dialogues/registration_form.h"
#include "reading/reading_sequence.h"
#include "register/data_folder.h"
#include "dialogues/person_picker.h"
#include "register/person_file.h"
#include "register/person_merge.h"
#include "register/person_table.h"
#include "register/system_reason.h"
#include "shell/start_up.h"
#include "shell/title_question.h"

namespace {

constexpr std::int16_t MENU_ITEMS = 4;
constexpr std::int16_t MENU_COLUMN = 30;
constexpr std::int16_t MENU_FIRST_ROW = 8;

constexpr const char *MENU_LABELS[MENU_ITEMS] = {
    "   データ登録   ",
    "   占い開始     ",
    "   データ記録   ",
    "   終了         ",
};

constexpr std::int16_t FRAME_COLUMN = 24;
constexpr std::int16_t FRAME_FIRST_ROW = 7;
constexpr const char *FRAME_ROWS[] = {
    "     +----------------+     ",
    "     |                |     ",
    "    .|                |.    ",
    "    ||                ||    ",
    "   +<|                |>+   ",
    " _^-_+----------------+_-^_ ",
};


enum menu_item : std::int16_t { ITEM_REGISTER, ITEM_READING, ITEM_SAVE, ITEM_QUIT };

void draw_menu_item(std::int16_t index, bool selected)
{
    print(selected ? CONSOLE_REVERSED_WHITE : CONSOLE_WHITE);
    move_cursor(MENU_COLUMN, static_cast<std::int16_t>(MENU_FIRST_ROW + index));
    print_menu_item(index);
}

void draw_menu_items(std::int16_t selection)
{
    for (std::int16_t index = 0; index < MENU_ITEMS; ++index)
        draw_menu_item(index, index == selection);
}

void draw_title_screen(std::int16_t selection)
{
    draw_title_header();
    draw_title_frame();
    draw_menu_items(selection);
}

// The words after an item that did something the screen does not show, or
// that could not run.
constexpr const char *SAVED_WORD = "記録しました（%d 人）  ";
// The first words, until the first key: the file in use, as start-up found it.
constexpr const char *FILE_WORD = "DATAFILE(";
constexpr const char *READ_WORD_END = ")を読み込みました（%d 人）";
constexpr const char *NOT_THERE_WORD_END = ")はまだありません";
constexpr const char *NOBODY_WORD = "まだ誰も登録されていません";
constexpr const char *FULL_WORD = "これ以上登録できません（%d 人まで）";
constexpr std::size_t WORD_BYTES = PATH_MAX + 64;
constexpr int WORD_COLUMNS = 78;

// Saves, asking first when another program changed the file: SAVE_DONE,
// SAVE_NOTHING_TO_DO, SAVE_FAILED (the reason was shown), or
// SAVE_FILE_CHANGED when the user chose not to overwrite, or not to
// rewrite a UTF-8 file in Shift-JIS.
save_result save_from_menu(const char *path)
{
    // The data folder is made only when there is something to write into it;
    // a folder that cannot be made shows as the save's own failure.
    if (person_count > 0 || table_has_changes())
        make_data_folder();
    if (person_file_seen.read_as == FILE_IN_UTF8 && (person_count > 0 || table_has_changes())) {
        if (ask_about_shift_jis_rewrite() != ANSWER_YES)
            return SAVE_FILE_CHANGED;
        person_file_seen.read_as = FILE_IN_SHIFT_JIS;
    }
    save_result result = save_person_file(path);
    while (result == SAVE_FILE_CHANGED) {
        changed_file_answer answer = ask_about_changed_file();
        if (answer == CHANGED_KEEP)
            return SAVE_FILE_CHANGED;
        if (answer == CHANGED_OVERWRITE) {
            result = save_person_file(path, true);
            continue;
        }
        if (int error = merge_with_person_file(path); error != 0) {
            show_save_error(path, error);
            return SAVE_FAILED;
        }
        // The merged table is shown before it is written.
        if (person_count > 0)
            pick_person();
        result = save_person_file(path);
    }
    return result;
}

// Quitting asks first while persons are not saved. Returns when the menu
// goes on.
void quit_from_menu(const char *path)
{
    if (!table_has_changes())
        end_program(STATUS_DONE);
    title_answer answer = ask_quit_with_unsaved_persons();
    if (answer == ANSWER_NO)
        end_program(STATUS_DONE);
    if (answer == ANSWER_YES) {
        save_result saved = save_from_menu(path);
        if (saved == SAVE_DONE || saved == SAVE_NOTHING_TO_DO)
            end_program(STATUS_DONE);
    }
}

// A word that names the file between before and after: by its path, or by
// its name alone where the path would not fit the row.
void say_with_file(char *word, const char *before, const char *path, const char *after)
{
    char shown[PATH_MAX];
    text_from_host(path, shown, sizeof shown);
    int length = std::snprintf(word, WORD_BYTES, "%s%s%s", before, shown, after);
    const char *slash = std::strrchr(shown, '/');
    if (length > WORD_COLUMNS && slash != nullptr)
        std::snprintf(word, WORD_BYTES, "%s%s%s", before, slash + 1, after);
}

void say_saved(const char *path, char *word)
{
    char before[64];
    std::snprintf(before, sizeof before, SAVED_WORD, static_cast<int>(person_count));
    say_with_file(word, before, path, "");
}

// Which file is in use, and what start-up found there; nothing where
// start-up did not look.
void say_file_in_use(const char *path, char *word)
{
    word[0] = '\0';
    if (found_at_start.finding == FILE_NOT_LOOKED_FOR)
        return;
    if (path[0] == '\0') {
        std::snprintf(word, WORD_BYTES, "%s", save_failure_reason(NO_PERSON_FILE_PATH));
        return;
    }
    if (found_at_start.finding == FILE_NOT_THERE) {
        say_with_file(word, FILE_WORD, path, NOT_THERE_WORD_END);
        return;
    }
    char after[64];
    std::snprintf(after, sizeof after, READ_WORD_END, found_at_start.persons);
    say_with_file(word, FILE_WORD, path, after);
}

// Runs the item; word is left with what to say after it, or empty.
void run_menu_item(std::int16_t selection, const char *path, char *word)
{
    word[0] = '\0';
    switch (selection) {
    case ITEM_REGISTER:
        if (person_count < REGISTER_LIMIT)
            register_person();
        else
            std::snprintf(word, WORD_BYTES, FULL_WORD, REGISTER_LIMIT);
        break;
    case ITEM_READING:
        if (person_count > 0)
            run_reading();
        else
            std::snprintf(word, WORD_BYTES, "%s", NOBODY_WORD);
        break;
    case ITEM_SAVE:
        if (save_result saved = save_from_menu(path); saved == SAVE_DONE)
            say_saved(path, word);
        else if (saved == SAVE_NOTHING_TO_DO)
            std::snprintf(word, WORD_BYTES, "%s", NOBODY_WORD);
        break;
    case ITEM_QUIT:
        quit_from_menu(path);
        break;
    default:
        break;
    }
}

} // namespace

void draw_title_header()
{
    move_cursor(24, 2);
    print(CONSOLE_GREEN);
    print("ヌメリア");
    print(CONSOLE_RED);
    print("   Version " NUMERIA_VERSION);
    move_cursor(24, 3);
    print(CONSOLE_WHITE);
    print("   Programed by ぬえもり");
    move_cursor(60, 0);
    print("【 %ld年%ld月%ld日 】", static_cast<long>(today_year), static_cast<long>(today_month),
          static_cast<long>(today_day));
}

void draw_title_frame()
{
    print(CONSOLE_GREEN);
    std::int16_t row = FRAME_FIRST_ROW;
    for (const char *frame_row : FRAME_ROWS) {
        move_cursor(FRAME_COLUMN, row++);
        print("%s", frame_row);
    }
}

void print_menu_item(std::int16_t index)
{
    if (index >= 0 && index < MENU_ITEMS)
        print("%s", MENU_LABELS[index]);
}

void run_main_menu(const char *path)
{
    print(CONSOLE_CLEAR_SCREEN);
    print(CONSOLE_HIDE_CURSOR);
    std::int16_t selection = 0;
    draw_title_screen(selection);
    static char word[WORD_BYTES];
    say_file_in_use(path, word);
    if (word[0] != '\0')
        show_title_word(word);
    for (;;) {
        key_action action = key_action_of(KEYS_ON_TITLE_MENU, read_key());
        if (action == ACTION_HELP) {
            show_key_help(KEYS_ON_TITLE_MENU);
            continue;
        }
        if (word[0] != '\0') {
            clear_title_word();
            word[0] = '\0';
        }
        draw_menu_item(selection, false);
        if (action == ACTION_DOWN && selection < MENU_ITEMS - 1)
            ++selection;
        if (action == ACTION_UP && selection > 0)
            --selection;
        draw_menu_item(selection, true);
        if (action != ACTION_CHOOSE)
            continue;
        run_menu_item(selection, path, word);
        print(CONSOLE_CLEAR_SCREEN);
        draw_title_screen(selection);
        if (word[0] != '\0')
            show_title_word(word);
    }
}
