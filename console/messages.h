// The messages written outside the full screen (standard error, the help),
// in the user's language through gettext: the English text is the key into
// the catalogue (po/ja.po), and what comes back is in the locale's codeset.
// The screens' own texts never go through here.
#pragma once

// Takes the messages' language and codeset from the locale, and finds the
// catalogues beside the running program. Once, before the first message.
void open_message_catalogue();

// The text in the user's language, or english itself where the catalogue
// has none (the C locale). A printf format keeps its arguments.
const char *translated(const char *english) __attribute__((format_arg(1)));

// As translated, for a text that names a count: one or many in English,
// as the language's own rule chooses in the catalogue.
const char *translated_count(const char *one, const char *many, unsigned long count)
    __attribute__((format_arg(1))) __attribute__((format_arg(2)));

// True when the messages come from the catalogue of language (its
// "Language:" field, as "ja"): for texts that are not messages of their own
// but must be in the messages' language, such as the reasons of a failure.
bool messages_in_language(const char *language);

// Marks a text of a table as a message, so that the catalogue has it; the
// table's user hands it to translated() where it is written.
constexpr const char *message_text(const char *english)
{
    return english;
}
