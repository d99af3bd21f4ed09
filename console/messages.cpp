#include "console/messages.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *TEXT_DOMAIN = "numeria";
// Where the catalogues lie from the program's own folder: in the build
// tree, the folder the build makes beside the program; installed, the
// install's own tree, so that a DESTDIR or a moved install finds its own.
// Else the place the install was configured for.
constexpr const char *INSTALLED_CATALOGUES = "/" NUMERIA_CATALOGUES_FROM_PROGRAM;
constexpr const char *BUILT_CATALOGUES = "/locale";

bool is_folder(const char *path)
{
    struct stat status{};
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder of the running program, or false when the system does not say.
bool program_folder(char *folder, std::size_t size)
{
    ssize_t length = readlink("/proc/self/exe", folder, size - 1);
    if (length <= 0)
        return false;
    folder[length] = '\0';
    char *slash = std::strrchr(folder, '/');
    if (slash == nullptr)
        return false;
    *slash = '\0';
    return true;
}

} // namespace

void open_message_catalogue()
{
    // Only the language and the codeset: numbers and dates keep the C rules.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    char folder[PATH_MAX];
    char catalogues[PATH_MAX + 64];
    const char *chosen = NUMERIA_CATALOGUES;
    if (program_folder(folder, sizeof folder)) {
        std::snprintf(catalogues, sizeof catalogues, "%s%s", folder, BUILT_CATALOGUES);
        if (!is_folder(catalogues))
            std::snprintf(catalogues, sizeof catalogues, "%s%s", folder, INSTALLED_CATALOGUES);
        if (is_folder(catalogues))
            chosen = catalogues;
    }
    bindtextdomain(TEXT_DOMAIN, chosen);
    textdomain(TEXT_DOMAIN);
}

const char *translated(const char *english)
{
    return dgettext(TEXT_DOMAIN, english);
}

const char *translated_count(const char *one, const char *many, unsigned long count)
{
    return dngettext(TEXT_DOMAIN, one, many, count);
}

bool messages_in_language(const char *language)
{
    // The translation of "" is the catalogue's header; without a catalogue
    // (the C locale) it stays "".
    const char *header = dgettext(TEXT_DOMAIN, "");
    constexpr char FIELD[] = "Language: ";
    for (const char *line = header; line != nullptr && *line != '\0';) {
        if (std::strncmp(line, FIELD, sizeof FIELD - 1) == 0) {
            const char *value = line + sizeof FIELD - 1;
            std::size_t length = std::strlen(language);
            // "ja" also names "ja_JP".
            return std::strncmp(value, language, length) == 0
                && (value[length] == '\n' || value[length] == '_' || value[length] == '\0');
        }
        line = std::strchr(line, '\n');
        if (line != nullptr)
            ++line;
    }
    return false;
}
