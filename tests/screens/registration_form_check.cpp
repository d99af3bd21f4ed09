/*
 * Compares the form on the emulated screen with the program's own prompts, and builds the keys
 * that answer it. Texts are cut into characters and measured in columns, so that colours and
 * cursor positions can be checked cell by cell. The waiting functions look at the cursor's row
 * instead of fixed rows, so they hold when the form has scrolled.
 */
#include "registration_form_check.h"

std::string form_prompt_line(int field)
{
    // The table holds Shift-JIS; the emulator reports UTF-8.
    const std::string prompt = from_sjis(form_field_row(field).prompt);
    // A prompt without a line break is returned whole, as find then gives npos.
    return prompt.substr(0, prompt.find('\n'));
}

std::vector<std::string> characters_of(const std::string &utf8)
{
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[at]);
        // The lead byte tells the length: 赤 starts with 0xE8 and takes 3 bytes. The text must be
        // valid UTF-8, as stray continuation bytes are not recognised.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.push_back(utf8.substr(at, length));
        at += length;
    }
    return characters;
}

int width_of(const std::string &utf8)
{
    // Shift-JIS spends two bytes on a kanji and one on an ASCII letter, so its size serves as the
    // width: "赤馬x" gives 5.
    return static_cast<int>(to_sjis(utf8).size());
}

testing::AssertionResult all_in_colour(const emulated_screen &screen, int column, int row,
                                       const std::string &text, int colour)
{
    for (const std::string &character : characters_of(text)) {
        if (screen.foreground(column, row) != colour || screen.reversed(column, row))
            return testing::AssertionFailure()
                << "(" << column << ", " << row << ") has colour " << screen.foreground(column, row)
                << (screen.reversed(column, row) ? " reversed" : "") << ", not " << colour << "\n"
                << screen.describe();
        column += width_of(character);
    }
    return testing::AssertionSuccess();
}

void expect_line(const emulated_screen &screen, int row, const std::vector<piece> &pieces)
{
    int column = 0;
    for (const piece &part : pieces) {
        EXPECT_TRUE(screen.shows(column, row, part.text))
            << "\"" << part.text << "\" at (" << column << ", " << row << ")\n" << screen.describe();
        EXPECT_TRUE(all_in_colour(screen, column, row, part.text, part.colour));
        column += width_of(part.text);
    }
}

testing::AssertionResult wait_for_reply_prompt(screen_session &app, int field,
                                               const std::string &kept)
{
    // With nothing kept the row is compared without the blank after the colon, though the cursor
    // still stands behind that blank.
    const std::string line = kept.empty() ? std::string("   :") : REPLY_PROMPT + kept;
    return app.wait_until(
        [&] {
            const emulated_screen &screen = app.screen();
            const screen_position cursor = screen.cursor();
            // The test for a row above 0 comes before row - 1 is read.
            return cursor.column == REPLY_COLUMN + width_of(kept) && cursor.row > 0
                && screen.row_text(cursor.row) == line
                && screen.row_text(cursor.row - 1) == form_prompt_line(field);
        },
        std::string("the reply prompt of field ") + std::to_string(field) + " with \"" + kept + "\"");
}

testing::AssertionResult wait_for_confirmation(screen_session &app)
{
    return app.wait_until(
        [&] {
            screen_position cursor = app.screen().cursor();
            return cursor.column == QUESTION_END_COLUMN && app.screen().row_text(cursor.row) == QUESTION;
        },
        "the confirmation question");
}

testing::AssertionResult keep_to_confirmation(screen_session &app, int first)
{
    for (int field = first; field < FORM_FIELD_COUNT; ++field) {
        if (testing::AssertionResult asked = wait_for_reply_prompt(app, field); !asked)
            return asked;
        app.send(KEY_ENTER);
    }
    return wait_for_confirmation(app);
}

std::string form_reply_keys(const std::vector<form_change> &changes, int first, int last)
{
    // Octal 025 is Ctrl-U.
    constexpr const char *CLEAR_REPLY = "\025";
    std::string keys;
    for (int field = first; field < last; ++field) {
        // A change of field 4 to "1920" among seven gives four Enters, Ctrl-U, 1920, Enter, then
        // two Enters.
        for (const form_change &change : changes)
            if (change.field == field)
                keys += CLEAR_REPLY + change.value;
        keys += KEY_ENTER;
    }
    return keys;
}
