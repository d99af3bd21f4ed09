#include "support/japanese_locales.h"

#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

// The Japanese locales are compiled once into the build folder; parallel
// tests each build into a folder of their own and the first rename wins.
fs::path japanese_locales()
{
    const fs::path locales = NUMERIA_TEST_LOCALES;
    fs::create_directories(locales);
    struct made_locale {
        const char *name;
        const char *charmap;
        const char *source;
    };
    for (const made_locale &made : {made_locale{"ja_JP.EUC-JP", "EUC-JP", "ja_JP"},
                                    made_locale{"ja_JP.SJIS", "SHIFT_JIS", "ja_JP"},
                                    made_locale{"ja_JP.UTF-8", "UTF-8", "ja_JP"},
                                    made_locale{"en_US.ISO-8859-1", "ISO-8859-1", "en_US"}}) {
        const std::string name = made.name;
        if (fs::exists(locales / name / "LC_CTYPE"))
            continue;
        std::string building = (locales / "building-XXXXXX").string();
        if (mkdtemp(building.data()) == nullptr)
            continue;
        // Shift-JIS draws a warning (it is not ASCII at 0x5C and 0x7E) and a
        // status of 1; the locale is made all the same.
        const std::string command = "localedef --no-archive -f " + std::string(made.charmap) + " -i "
                                    + made.source + " " + building + "/" + name + " >/dev/null 2>&1";
        std::system(command.c_str());
        std::error_code ignored;
        fs::rename(fs::path(building) / name, locales / name, ignored);
        fs::remove_all(building, ignored);
    }
    return locales;
}

testing::AssertionResult locale_ready(const fs::path &locales, const std::string &locale)
{
    if (locale.rfind("C", 0) == 0 || fs::exists(locales / locale / "LC_CTYPE"))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "localedef (Debian package locales) could not make " << locale;
}
