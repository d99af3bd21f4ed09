/*
 * Recognises the person picker by searching the text of the whole screen, and drives an edit in
 * lockstep: each form reply is sent only after its prompt has been seen.
 */
#include "picker_steps.h"

#include "console/key_table.h"
#include "registration_form_check.h"

namespace {

constexpr const char *PICKER_HEADING = "【 誰を占うの？ 】";

} // namespace

std::string picker_first_key()
{
    const program_key *first = nullptr;
    if (key_help_entries(KEYS_ON_PICKER, &first, 1) == 0 || first == nullptr)
        return "";
    // The table holds Shift-JIS; the emulator reports UTF-8.
    return from_sjis(std::string(first->name) + first->help);
}

bool picker_is_shown(const emulated_screen &screen)
{
    // Looked up once and kept, since the wait in picker_shown may call this many times.
    static const std::string first_key = picker_first_key();
    const std::string shown = screen.contents();
    // An empty string is found in any text, so without the first test a failed table lookup would
    // let the heading alone pass.
    return !first_key.empty() && shown.find(PICKER_HEADING) != std::string::npos
        && shown.find(first_key) != std::string::npos;
}

testing::AssertionResult picker_shown(screen_session &app)
{
    return app.wait_until([&] { return picker_is_shown(app.screen()); },
                          "the person picker with its key line (" + picker_first_key() + ")");
}

testing::AssertionResult edit_in_picker(screen_session &app, int index, const std::vector<std::string> &kept,
                                        const std::vector<form_change> &changes)
{
    if (testing::AssertionResult shown = picker_shown(app); !shown)
        return shown;
    // Index 0 sends nothing; index 2 sends two KEY_DOWN with no wait between them.
    for (int step = 0; step < index; ++step)
        app.send(KEY_DOWN);
    app.send("E");
    for (int field = 0; field < FORM_FIELD_COUNT; ++field) {
        const std::size_t at = static_cast<std::size_t>(field);
        const std::string value = at < kept.size() ? kept[at] : std::string();
        if (testing::AssertionResult asked = wait_for_reply_prompt(app, field, value); !asked)
            return asked;
        // One field's keys at a time, so the next field's starting value is checked before
        // anything is typed there.
        app.send(form_reply_keys(changes, field, field + 1));
    }
    if (testing::AssertionResult asked = wait_for_confirmation(app); !asked)
        return asked;
    app.send("Y");
    return picker_shown(app);
}
