/*
 * Turns an error number into words by linear search through small tables, each lookup falling back
 * to a wider one: read refusals, then save failures, then the program's own reasons in English,
 * then the C library's text. One int carries both kinds of error, errno values above 0 and the
 * program's own below 0, so neither is taken for the other. The message language and the kind of
 * operation decide where a search enters this chain.
 */
#include "register/system_reason.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

#include "console/messages.h"
#include "register/loaded_file.h"

namespace {

struct reason_text {
    int error;
    const char *text;
};

// A new reason below 0 needs a row here and in OWN_REASONS, or the C library is asked about a
// number it does not know.
constexpr reason_text SAVE_FAILURE_REASONS[] = {
    {EACCES, "書き込む権限がありません"},
    {EPERM, "書き込む権限がありません"},
    {EROFS, "読み出し専用のファイルシステムです"},
    {ENOSPC, "ディスクの空きがありません"},
    {EDQUOT, "ディスクの使用量の制限を超えています"},
    {EISDIR, "フォルダです"},
    {ENOTDIR, "フォルダではありません"},
    {ENOENT, "ファイルまたはフォルダがありません"},
    {EIO, "入出力エラーです"},
    {EEXIST, "同じ名前のファイルがすでにあります"},
    {EBUSY, "ファイルが使用中です"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {EFBIG, "ファイルが大きすぎます"},
    {EWOULDBLOCK, "ほかのプログラムがDATAFILEを使っています"},
    {ELOOP, "シンボリックリンクです"},
    {ENAMETOOLONG, "ファイル名が長すぎます"},
    {OWNER_NOT_KEPT, "ファイルの所有者とグループを保てません"},
    {NOT_A_REGULAR_FILE, "通常のファイルではありません"},
    {LARGER_THAN_PERSON_FILE_BOUND, "16 MiB より大きいファイルです"},
    {THE_RUNNING_PROGRAM, "実行中のプログラムそのものです"},
    {FOREIGN_LINK, "ほかのユーザーのシンボリックリンクです"},
    {NOT_THE_USERS_FILE, "ほかのユーザーのファイルです"},
    {WRITABLE_BY_OTHERS, "ほかのユーザーも書き込めるファイルです"},
    {REPLACED_WHILE_CHECKED, "調べている間に置き換えられました"},
    {NO_PERSON_FILE_PATH, "DATAFILEの場所を決められません（HOMEがないか長すぎます）"},
    {CHARACTERS_WITHOUT_SHIFT_JIS, "シフトJISにない文字があるUTF-8のファイルです（読むだけです）"},
    {SEVERAL_NAMES_OF_ANOTHER_USER, "ほかのユーザーの、名前が複数あるファイルです"},
};

// Where reading, not writing, was refused.
constexpr reason_text READ_REFUSAL_REASONS[] = {
    {EACCES, "読み出す権限がありません"},
    {EPERM, "読み出す権限がありません"},
};

// Both tables spell the bound out as text, so changing it stops the build until they are reworded.
static_assert(PERSON_FILE_MAX_BYTES == 16 * 1024 * 1024, "the reason names the bound");

// The program's own reasons in the system's style, for the farewell after a
// file that cannot be loaded.
constexpr reason_text OWN_REASONS[] = {
    {NOT_A_REGULAR_FILE, "not a regular file"},
    {LARGER_THAN_PERSON_FILE_BOUND, "larger than 16 MiB"},
    {THE_RUNNING_PROGRAM, "the running program itself"},
    {OWNER_NOT_KEPT, "its owner and group cannot be kept"},
    {FOREIGN_LINK, "a symbolic link of another user in a folder others can write"},
    {NOT_THE_USERS_FILE, "a file of another user"},
    {WRITABLE_BY_OTHERS, "writable by other users"},
    {REPLACED_WHILE_CHECKED, "replaced while it was checked"},
    {NO_PERSON_FILE_PATH, "no home folder, or its path is too long"},
    {CHARACTERS_WITHOUT_SHIFT_JIS, "UTF-8 with characters that Shift-JIS has no code for"},
    {SEVERAL_NAMES_OF_ANOTHER_USER, "a file of another user with several names, in a folder others can write"},
};

} // namespace

const char *system_reason(int error)
{
    for (const reason_text &reason : OWN_REASONS)
        if (reason.error == error)
            return reason.text;
    // Made on the first call and kept, since the text returned may depend on it.
    static locale_t plain_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // strerror_l must not be given a null locale; strerror follows the current one, so its text
    // may be translated.
    if (plain_locale == static_cast<locale_t>(0))
        return std::strerror(error);
    return strerror_l(error, plain_locale);
}

const char *save_failure_reason(int error)
{
    for (const reason_text &reason : SAVE_FAILURE_REASONS)
        if (reason.error == error)
            return reason.text;
    return system_reason(error);
}

const char *read_refusal_reason(int error)
{
    // EACCES is answered here, while ENOENT goes on to the save table, whose words fit a read too.
    for (const reason_text &reason : READ_REFUSAL_REASONS)
        if (reason.error == error)
            return reason.text;
    return save_failure_reason(error);
}

const char *message_reason(int error, reason_use use)
{
    // The English text ignores use: EACCES reads the same for both.
    if (!messages_in_language("ja"))
        return system_reason(error);
    return use == REASON_OF_A_READ ? read_refusal_reason(error) : save_failure_reason(error);
}
