/*
 * Runs outside tools through the shell and reduces their result to an exit status, and strips
 * blanks from text so that two layouts of it compare equal. Paths go into the commands unquoted,
 * so they must hold no blanks or shell characters.
 */
#include "printed_pages.h"

#include <unistd.h>

#include <cstdlib>

int run_tool(const std::string &command)
{
    int status = std::system(command.c_str());
    // A command ended by a signal, or a shell that could not be started, gives -1, which no exit
    // status can be.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have_tool(const char *name)
{
    return run_tool(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

std::string without_blanks(const std::string &text)
{
    std::string kept;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 3, "　") == 0) {
            // The ideographic space takes three bytes in UTF-8: two are skipped here, the third by
            // the loop.
            at += 2;
            continue;
        }
        if (text[at] != ' ' && text[at] != '\n' && text[at] != '\t' && text[at] != '\f')
            kept += text[at];
    }
    return kept;
}

int print_to_pdf(const std::filesystem::path &folder, const std::filesystem::path &page,
                 const std::filesystem::path &pdf)
{
    std::string browser = "timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update --disable-sync"
                          " --no-pdf-header-footer --user-data-dir="
        + (folder / "browser").string();
    // Its sandbox refuses to run as root, and only there is it left out.
    if (geteuid() == 0)
        browser += " --no-sandbox";
    browser += " --print-to-pdf=" + pdf.string() + " file://" + page.string() + " >"
        + (folder / "browser.log").string() + " 2>&1";
    return run_tool(browser);
}
