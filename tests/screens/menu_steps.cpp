/*
 * Drives the title menu by keys and reads the files a save leaves behind. Each menu step sends a
 * key and then waits for the screen it leads to, and the first wait that fails is returned at
 * once, so a caller sees the step that went wrong. Saving builds on moving the highlight and
 * watches the file itself as well as the screen. The recovery helpers work on a file's raw bytes.
 */
#include "menu_steps.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "registration_form_check.h"
#include "title_screen_check.h"

// From 0 to 2 it sends Down twice and waits for item 1, then item 2. With from equal to to, no key
// is sent and nothing is checked.
testing::AssertionResult move_to_item(screen_session &app, int from, int to)
{
    while (from != to) {
        app.send(from > to ? KEY_UP : KEY_DOWN);
        from += from < to ? 1 : -1;
        if (testing::AssertionResult moved = wait_for_title_screen(app, from); !moved)
            return moved;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult register_from_menu(screen_session &app,
                                            const std::vector<std::string> &replies)
{
    app.send(KEY_ENTER);
    // Replies beyond FORM_FIELD_COUNT are not sent.
    for (int field = 0; field < FORM_FIELD_COUNT; ++field) {
        if (testing::AssertionResult asked = wait_for_reply_prompt(app, field); !asked)
            return asked;
        // A field past the replies given is kept empty with Enter alone.
        const std::size_t at = static_cast<std::size_t>(field);
        app.send((at < replies.size() ? replies[at] : std::string()) + KEY_ENTER);
    }
    if (testing::AssertionResult asked = wait_for_confirmation(app); !asked)
        return asked;
    app.send("Y");
    return wait_for_title_screen(app, 0);
}

testing::AssertionResult question_shown(screen_session &app, const char *question,
                                        const char *answers)
{
    return app.wait_until(
        [&] {
            const emulated_screen &screen = app.screen();
            // Centred on column 38, the half rounded down: 38 columns of text start at column 19,
            // 41 at column 18. The text may be at most 77 columns wide, or the column turns
            // negative and cannot be a count of blanks.
            int question_column = 38 - width_of(question) / 2;
            int answers_column = 38 - width_of(answers) / 2;
            return screen.row_text(QUESTION_ROW) == std::string(question_column, ' ') + question
                && screen.row_text(ANSWERS_ROW) == std::string(answers_column, ' ') + answers
                && all_in_colour(screen, question_column, QUESTION_ROW, question, COLOUR_GREEN)
                && all_in_colour(screen, answers_column, ANSWERS_ROW, answers, COLOUR_WHITE)
                && screen.shows(24, 2, "ヌメリア") && screen.shows(24, 12, " _^-_+");
        },
        std::string("the question ") + question);
}

namespace {

// The file as a save leaves it: replaced (another inode) or written anew.
std::pair<ino_t, long long> written_state(const std::string &path)
{
    struct stat status {};
    // A file not there yet counts as {0, 0}, so its creation is seen as a change too.
    if (stat(path.c_str(), &status) != 0)
        return {0, 0};
    return {status.st_ino, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
}

} // namespace

testing::AssertionResult save_from_title(screen_session &app, int from, std::string path)
{
    if (testing::AssertionResult moved = move_to_item(app, from, 2); !moved)
        return moved;
    if (path.empty())
        path = app.person_file_path();
    // Taken before Enter is sent; read afterwards, it could already be the saved state, and the
    // wait would see no change.
    const auto before = written_state(path);
    app.send(KEY_ENTER);
    if (testing::AssertionResult saved = app.wait_until(
            [&] { return written_state(path) != before; }, "the save done");
        !saved)
        return saved;
    return wait_for_title_after_save(app, 2, path);
}

std::string without_recovery_header(const std::string &bytes)
{
    // Bytes without a leading zero byte, or with no line end, come back unchanged; "\0v\nabc"
    // gives "abc".
    if (bytes.empty() || bytes[0] != '\0' || bytes.find('\n') == std::string::npos)
        return bytes;
    return bytes.substr(bytes.find('\n') + 1);
}

std::optional<std::string> recovery_persons(const std::string &path)
{
    std::optional<std::string> bytes = read_bytes(path);
    if (bytes)
        *bytes = without_recovery_header(*bytes);
    return bytes;
}

std::optional<std::string> read_bytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // An empty file gives an empty string, which differs from the nullopt of one that cannot be
    // opened.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string &path, const std::string &bytes)
{
    // Replaces what the file held; the stream is closed on return, so the bytes are handed over
    // before the caller goes on.
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}
