#include "shell/title_question.h"

#include <cstdint>
#include <cstring>

#include "console/colours.h"
#include "console/console.h"
#include "console/screen_size.h"
#include "register/person_table.h"

namespace {

constexpr std::int16_t QUESTION_ROW = 14;
constexpr std::int16_t ANSWERS_ROW = 15;
// The questions are centred under the frame, whose middle is column 38.
constexpr std::int16_t CENTRE_COLUMN = 38;
constexpr const char *BLANK_ROW =
    "                                                                              ";

struct title_question {
    const char *question;
    const char *answers;
};

// The quit question names the kinds of change not saved, in this order:
// "登録・削除したデータが…".
struct change_name {
    table_change kind;
    const char *name;
};
constexpr change_name CHANGE_NAMES[] = {
    {CHANGED_BY_REGISTRATION, "登録"},
    {CHANGED_BY_CORRECTION, "修正"},
    {CHANGED_BY_DELETION, "削除"},
};
constexpr const char *CHANGE_SEPARATOR = "・";
constexpr const char *QUIT_QUESTION_END = "したデータがまだ記録されていません";
constexpr const char *QUIT_ANSWERS = "Y:記録して終了  N:記録しないで終了  ESC:メニューに戻る";

constexpr title_question OVERWRITE_QUESTION = {
    "DATAFILEがほかのプログラムで書き換えられています",
    "Y:上書きして記録  M:両方の人をまとめて記録  N:記録しないで戻る",
};

constexpr title_question REWRITE_QUESTION = {
    "DATAFILEはUTF-8です。ファイル全体をシフトJISで記録しますか",
    "Y:シフトJISで記録  N:記録しないで戻る",
};

// Shift-JIS characters take as many columns as bytes, so a text's width is
// its length.
std::int16_t centred_column(const char *text)
{
    return static_cast<std::int16_t>(CENTRE_COLUMN - static_cast<std::int16_t>(std::strlen(text) / 2));
}

void show_question(const title_question &shown)
{
    print(CONSOLE_WHITE);
    move_cursor(1, QUESTION_ROW);
    print("%s", BLANK_ROW);
    move_cursor(1, ANSWERS_ROW);
    print("%s", BLANK_ROW);
    print(CONSOLE_GREEN);
    move_cursor(centred_column(shown.question), QUESTION_ROW);
    print("%s", shown.question);
    print(CONSOLE_WHITE);
    move_cursor(centred_column(shown.answers), ANSWERS_ROW);
    print("%s", shown.answers);
}

title_answer wait_answer()
{
    std::int16_t key = read_answer_key("YN");
    return key == 'Y' ? ANSWER_YES : key == 'N' ? ANSWER_NO : ANSWER_BACK;
}

} // namespace

title_answer ask_quit_with_unsaved_persons()
{
    unsigned char changes = person_table_changes;
    char question[128] = "";
    for (const change_name &change : CHANGE_NAMES) {
        if ((changes & change.kind) == 0)
            continue;
        if (question[0] != '\0')
            std::strcat(question, CHANGE_SEPARATOR);
        std::strcat(question, change.name);
    }
    std::strcat(question, QUIT_QUESTION_END);
    show_question({question, QUIT_ANSWERS});
    return wait_answer();
}

void show_title_word(const char *word)
{
    print(CONSOLE_WHITE);
    std::int16_t column = centred_column(word);
    // A long word (a long path) starts at the left and stops before the last
    // column, as the blank row does.
    if (column < 1)
        column = 1;
    move_cursor(column, QUESTION_ROW);
    print_cut(column, LAST_COLUMN, "%s", word);
}

void clear_title_word()
{
    print(CONSOLE_WHITE);
    move_cursor(1, QUESTION_ROW);
    print("%s", BLANK_ROW);
}

changed_file_answer ask_about_changed_file()
{
    show_question(OVERWRITE_QUESTION);
    std::int16_t key = read_answer_key("YMN");
    return key == 'Y' ? CHANGED_OVERWRITE : key == 'M' ? CHANGED_MERGE : CHANGED_KEEP;
}

title_answer ask_about_shift_jis_rewrite()
{
    show_question(REWRITE_QUESTION);
    // Escape keeps the file as N does.
    return wait_answer() == ANSWER_YES ? ANSWER_YES : ANSWER_NO;
}
