// The Japanese locales that tests run the program in, made with localedef
// into the build folder (NUMERIA_TEST_LOCALES) on first use.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// The folder for LOCPATH that holds ja_JP.EUC-JP, ja_JP.SJIS, ja_JP.UTF-8
// and the 8-bit en_US.ISO-8859-1.
std::filesystem::path japanese_locales();

// Whether a test can run in the locale LANG names: one that is not C must
// have been made in locales (C.UTF-8 is always there).
testing::AssertionResult locale_ready(const std::filesystem::path &locales,
                                      const std::string &locale);
