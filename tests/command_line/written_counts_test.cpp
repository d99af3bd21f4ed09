// The counts that the help, the catalogue, the README and the manual pages
// write out in words ("four result screens", "twelve years to a page"),
// against the program's own tables: a new screen or a longer page must
// change every text that counts them, and a text that is left behind
// fails here with its file and line.
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "dialogues/form_fields.h"
#include "reading/pair_reading.h"
#include "reading/pair_screens.h"
#include "reading/reading_screens.h"
#include "reading/timeline.h"
#include "register/person_columns.h"
#include "register/person_table.h"

namespace {

namespace fs = std::filesystem;

// The reading's first screen is the personal data; the result screens are
// the ones after it.
constexpr int RESULT_SCREENS = READING_SCREENS - 1;

// The texts a user reads, from the top of the sources. The help's English
// is in shell/usage.cpp and again as the catalogue's keys.
const char *const TEXTS[] = {
    "README.md", "docs/numeria.1", "docs/ja/numeria.1", "po/ja.po", "shell/usage.cpp",
};

// A count as the texts write it. In a phrase, "%N" stands for the number
// (digits, an English word or a kanji numeral), and a blank for any run of
// blanks and line ends; case does not count.
struct written_count {
    const char *name;
    int count;
    const char *what;  // the table's fact, for the message
    std::vector<const char *> phrases;
    friend void PrintTo(const written_count &c, std::ostream *os) { *os << c.name; }
};

const written_count COUNTS[] = {
    {"result_screens", RESULT_SCREENS, "READING_SCREENS less the personal data screen",
     {"%N result screens", "%Nつの結果画面"}},
    {"reading_screens", READING_SCREENS, "READING_SCREENS",
     {"the %N screens in the order a reading shows them", "占いの%Nつの画面"}},
    {"pair_screens", PAIR_SCREENS, "PAIR_SCREENS",
     {"pair's %N screens", "second person shows %N screens", "相性の%Nつの画面",
      "Enter を押すと%Nつの画面"}},
    {"timeline_page", TIMELINE_PAGE_ROWS, "TIMELINE_PAGE_ROWS",
     {"%N years to a page", "%N birthdays from", "一ページ%N年"}},
    {"timeline_years", TIMELINE_DEFAULT_YEARS, "TIMELINE_DEFAULT_YEARS",
     {"for %N years (or", "in place of %N.", "%N without it", "から %N 年分", "%N 年の代わりに"}},
    {"timeline_most_years", TIMELINE_MOST_YEARS, "TIMELINE_MOST_YEARS",
     {"--years COUNT, at most %N)", "count from 1 to %N\"", "COUNT years (1 to %N,", "years (1 to %N)",
      "%N years in all", "for %N years:", "最大 %N 年", "1 から %N までの年数", "(1 から %N) 出す",
      "年で%N年分"}},
    {"person_file_fields", static_cast<int>(std::size(PERSON_FIELDS)), "the rows of PERSON_FIELDS",
     {"%N fields separated", "the %N fields are", "%Nつの欄"}},
    {"form_replies", FORM_FIELD_COUNT, "FORM_FIELD_COUNT", {"after the %N replies"}},
    {"csv_columns", PERSON_COLUMNS, "PERSON_COLUMNS",
     {"the %N columns must", "columns are those %N in that order", "columns are the %N in the order",
      "more than %N fields without a header", "%Nつの列", "上の%Nつ", "項目が%Nつより多い"}},
    {"pair_years", PAIR_YEARS, "PAIR_YEARS",
     {"%N years from this one", "%N years from the one of the day", "next %N years", "今年からの%N年",
      "その日の年から%N年"}},
};

struct number_word {
    const char *word;
    int value;
};

// Where one word ends another, the longer comes first.
const number_word NUMBER_WORDS[] = {
    {"one", 1},  {"two", 2},     {"three", 3},   {"four", 4},        {"five", 5},   {"six", 6},
    {"seven", 7}, {"eight", 8},  {"nine", 9},    {"ten", 10},        {"eleven", 11}, {"twelve", 12},
    {"a hundred", 100},
    {"十一", 11}, {"十二", 12},  {"十", 10},     {"一", 1},          {"二", 2},     {"三", 3},
    {"四", 4},    {"五", 5},     {"六", 6},      {"七", 7},          {"八", 8},     {"九", 9},
    {"百", 100},
};

bool is_letter_or_digit(char byte)
{
    return std::isalnum(static_cast<unsigned char>(byte)) != 0;
}

// A text with each run of blanks and line ends as one blank and ASCII in
// lower case, so that a phrase matches over a line end and at the start of
// a sentence; with the line each byte came from.
struct flat_text {
    std::string bytes;
    std::vector<int> lines;
};

flat_text flattened(const std::string &text)
{
    flat_text flat;
    int line = 1;
    for (char byte : text) {
        const bool blank = byte == ' ' || byte == '\t' || byte == '\n';
        if (!blank || flat.bytes.empty() || flat.bytes.back() != ' ') {
            flat.bytes += blank ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
            flat.lines.push_back(line);
        }
        line += byte == '\n';
    }
    return flat;
}

struct number_found {
    std::size_t begin;
    std::size_t end;
    int value;
};

// The number that ends at end in text, if one does.
bool number_ending_at(const std::string &text, std::size_t end, number_found &found)
{
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1])))
        --begin;
    if (begin < end) {
        found = {begin, end, std::stoi(text.substr(begin, end - begin))};
        return begin == 0 || !is_letter_or_digit(text[begin - 1]);
    }
    for (const number_word &number : NUMBER_WORDS) {
        const std::size_t length = std::strlen(number.word);
        if (length > end || text.compare(end - length, length, number.word) != 0)
            continue;
        begin = end - length;
        found = {begin, end, number.value};
        // An English word stands alone; a kanji numeral needs no blank.
        return !is_letter_or_digit(number.word[0]) || begin == 0 || !is_letter_or_digit(text[begin - 1]);
    }
    return false;
}

class written_count_of : public testing::TestWithParam<written_count> {};

TEST_P(written_count_of, is_the_tables_in_every_text)
{
    const written_count &fact = GetParam();
    std::vector<flat_text> texts;
    for (const char *name : TEXTS)
        texts.push_back(flattened(read_file(fs::path(NUMERIA_SOURCE_DIR) / name)));
    for (const char *phrase : fact.phrases) {
        const std::string lower = flattened(phrase).bytes;
        const std::size_t number_at = lower.find("%n");
        ASSERT_NE(number_at, std::string::npos) << phrase;
        const std::string before = lower.substr(0, number_at);
        const std::string after = lower.substr(number_at + 2);
        ASSERT_FALSE(after.empty()) << "the number is found before the rest of " << phrase;
        int found = 0;
        for (std::size_t file = 0; file < texts.size(); ++file) {
            const std::string &text = texts[file].bytes;
            for (std::size_t at = text.find(after); at != std::string::npos; at = text.find(after, at + 1)) {
                number_found number{};
                if (!number_ending_at(text, at, number) || number.begin < before.size()
                    || text.compare(number.begin - before.size(), before.size(), before) != 0)
                    continue;
                ++found;
                EXPECT_EQ(number.value, fact.count)
                    << TEXTS[file] << ":" << texts[file].lines[number.begin] << ": \""
                    << text.substr(number.begin - before.size(), at + after.size() - number.begin + before.size())
                    << "\" says " << number.value << ", but " << fact.what << " is " << fact.count;
            }
        }
        // A phrase that no text holds any more is mended here with the text.
        EXPECT_GT(found, 0) << "no text says \"" << phrase << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(counts, written_count_of, testing::ValuesIn(COUNTS),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
