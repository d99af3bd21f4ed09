// A page the program writes, checked as HTML5 and printed to PDF by a real
// browser, and the text taken back out of the PDF.
#pragma once

#include <filesystem>
#include <string>

// Debian's own interpreter, where python3-html5lib installs.
inline constexpr char PYTHON[] = "/usr/bin/python3";
inline constexpr char HTML5_CHECK[] =
    "import html5lib, sys\n"
    "parser = html5lib.HTMLParser(strict=True)\n"
    "parser.parse(open(sys.argv[1], 'rb'))\n";

// A shell command's exit status, or -1 where it did not exit.
int run_tool(const std::string &command);
bool have_tool(const char *name);

// Without any kind of blank, as text taken out of a PDF has them its own way.
std::string without_blanks(const std::string &text);

// Headless Chromium prints the page in folder to pdf, its own profile in
// folder/browser and what it says in folder/browser.log; its exit status.
int print_to_pdf(const std::filesystem::path &folder, const std::filesystem::path &page,
                 const std::filesystem::path &pdf);
