#include "register/system_reason.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

namespace {

struct reason_text {
    int error;
    const char *text;
};

constexpr reason_text SAVE_FAILURE_REASONS[] = {
    {EACCES, "書き込む権限がありません"},
    {EPERM, "書き込む権限がありません"},
    {EROFS, "読み出し専用のファイルシステムです"},
    {ENOSPC, "ディスクの空きがありません"},
    {EDQUOT, "ディスクの使用量の制限を超えています"},
    {EISDIR, "ディレクトリです"},
    {ENOENT, "ファイルまたはディレクトリがありません"},
    {EIO, "入出力エラーです"},
};

} // namespace

const char *system_reason(int error)
{
    static locale_t plain_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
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
