// Steps through the title menu that many screen tests take: moving the
// highlight, registering a person, saving, and the questions asked under
// the frame.
#pragma once

#include <string>
#include <vector>

#include "screen_harness.h"

inline constexpr int QUESTION_ROW = 14;
inline constexpr int ANSWERS_ROW = 15;
inline constexpr const char *QUIT_QUESTION = "登録したデータがまだ記録されていません";
inline constexpr const char *QUIT_ANSWERS = "Y:記録して終了  N:記録しないで終了  ESC:メニューに戻る";

// Moves the highlight from item `from` to item `to`, waiting for each step.
testing::AssertionResult move_to_item(screen_session &app, int from, int to);

// Registers a person from the title screen (item 0 highlighted) and answers
// Y: the replies in the form's order, Enter alone for the fields after them.
testing::AssertionResult register_from_menu(screen_session &app,
                                            const std::vector<std::string> &replies);

// The two lines of a question under the title screen's frame, the rest of
// the screen untouched.
testing::AssertionResult question_shown(screen_session &app, const char *question,
                                        const char *answers);

// From the title screen with item `from` highlighted: the save item, and
// back at the title once the person file (the session's own, or the one at
// path) has been written.
testing::AssertionResult save_from_title(screen_session &app, int from, std::string path = "");

// A recovery file's person lines: its bytes without the first line that
// says what its table was made from (a line beginning with a zero byte).
std::string without_recovery_header(const std::string &bytes);
std::optional<std::string> recovery_persons(const std::string &path);

// The bytes of a file, none when it cannot be read.
std::optional<std::string> read_bytes(const std::string &path);
void write_bytes(const std::string &path, const std::string &bytes);
