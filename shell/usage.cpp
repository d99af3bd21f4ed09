#include "shell/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "printout/host_text.h"
#include "terminal/tty_session.h"

namespace {

constexpr char HELP_TEXT[] =
    "使い方: numeria [-f ファイル | --file=ファイル] [-h | --help] [-V | --version]\n"
    "        numeria [-f ファイル] --list [--json]\n"
    "        numeria [-f ファイル] --reading 番号|名前 [--json] [--color[=いつ]]\n"
    "                [--date=YYYY-MM-DD]\n"
    "\n"
    "数秘術で人物を占う、全画面の端末プログラムです。人物を登録して人物ファイルに\n"
    "保存し、一人を選ぶと誕生数・姓名数・運命数・年齢数と四つの結果画面が出ます。\n"
    "\n"
    "オプション:\n"
    "  -f, --file=ファイル  人物ファイルを指定する (相対パスは現在のフォルダから)\n"
    "  -h, --help           この説明を出して終わる\n"
    "  -V, --version        版を出して終わる\n"
    "  --list               人物の一覧 (番号・名前・ローマ字・生年月日) を出す\n"
    "  --reading=番号|名前  その人の占いを文字で出す (番号は --list の番号、名前は\n"
    "                       姓か名か両方を漢字かローマ字で: --reading 'sato hana')\n"
    "  --json               --list か --reading の結果を UTF-8 の JSON で出す\n"
    "  --color[=いつ]       画面の色で出す: always, auto (端末のときだけ), never\n"
    "  --date=YYYY-MM-DD    今日の代わりにその日の占いを出す\n"
    "  --                   オプションの終わり\n"
    "\n"
    "キー:\n"
    "  タイトル画面  カーソル下/上 (Ctrl-J/Ctrl-K) で項目を選び、Enter で実行\n"
    "  データ登録    答えを入力して Enter、確認は Y か N、Escape でタイトルに戻る\n"
    "                左右キー, Home, End で動き、Backspace, Delete, Ctrl-U で消す\n"
    "  人物の選択    カーソル下/上で選び、Enter で占う、E で修正、Delete か D で削除\n"
    "                PageDown/PageUp でページ、Home/End で最初/最後、Escape で戻る\n"
    "  結果画面      何かキーを押すと次へ\n"
    "  終了          記録していないデータがあれば Y:記録して終了 N:記録しないで終了\n"
    "  どこでも      Ctrl-C で終了、Ctrl-Z で一時停止 (fg で戻る)\n"
    "\n"
    "人物ファイルを探す順:\n"
    "  1. --file のファイル\n"
    "  2. 環境変数 NUMERIA_FILE のファイル\n"
    "  3. プログラムの隣にすでにある人物ファイル (NUMERIA.EXE なら NUMERIA.DAT)\n"
    "  4. $XDG_DATA_HOME/numeria/numeria.DAT\n"
    "     (XDG_DATA_HOME が絶対パスでなければ ~/.local/share/numeria/numeria.DAT)\n"
    "     このフォルダは最初の保存のときにモード 0700 で作られます\n"
    "\n"
    "終了ステータス:\n"
    "  0    終了を選んだ、または入力が終わった\n"
    "  1    端末に表示できない (80 桁 22 行より小さい、カーソル移動ができない)\n"
    "       --reading に合う人物がいない、結果を書き出せない\n"
    "  2    コマンドラインの誤り\n"
    "  255  人物ファイルを読めない\n"
    "  128+シグナル番号  中断または終了のシグナル (Ctrl-C なら 130)\n"
    "\n"
    "くわしくは man numeria を見てください。\n";

constexpr char VERSION_TEXT[] = "numeria " NUMERIA_VERSION "\n";

// Writes Shift-JIS text to standard output in the locale's codeset, as the
// screens show it.
bool write_in_locale(const char *text)
{
    host_writer writer{};
    if (!open_host_writer(writer, stdout, false))
        return false;
    write_host_text(writer, text, std::strlen(text));
    close_host_writer(writer);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int printed(bool written)
{
    return written ? STATUS_DONE : report_write_error(errno);
}

} // namespace

int print_help()
{
    return printed(write_in_locale(HELP_TEXT));
}

int print_version()
{
    return printed(write_in_locale(VERSION_TEXT));
}

int report_write_error(int error)
{
    char line[256];
    std::snprintf(line, sizeof line, "numeria: cannot write the output: %s\n", std::strerror(error));
    write_all(STDERR_FILENO, line, std::strlen(line));
    return STATUS_NOT_WRITTEN;
}

int report_usage_error(const char *problem)
{
    // The problem quotes arguments, which come in the locale's encoding already.
    char line[512];
    int length = std::snprintf(line, sizeof line, "numeria: %s (see 'numeria --help')\n", problem);
    if (length > 0)
        write_all(STDERR_FILENO, line, std::strlen(line));
    return STATUS_USAGE_ERROR;
}
