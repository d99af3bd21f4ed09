// The client list in: a spreadsheet's CSV file added to the person file,
// every row through the registration form's rules, all or nothing, and
// saved as the menu's save saves it.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "command_line_support.h"
#include "support/person_lines.h"

namespace {

namespace fs = std::filesystem;

// The order here is also the order in which a row without a header is read. It carries no line
// end, so a test that puts it before rows adds the "\r\n" itself.
const std::string HEADER =
    "family_kanji,given_kanji,family_romaji,given_romaji,birth_year,birth_month,birth_day";

// Persons the form takes, with names a CSV must quote and a kanji of
// NEC's code.
const std::string PERSONS_UTF8 = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                                 + person_line("髙橋", "由美", "takahashi", "yumi", 1980, 2, 29)
                                 + person_line("空野", "\"花\"", "sorano", "hana", 2000, 1, 1)
                                 + person_line("田,中", "", "tanaka", "", 1955, 7, 7);

// GoogleTest builds a new fixture object for each test, so no test sees another's files. The
// fixture does not create the person file: a test that writes none imports into a file that does
// not exist yet.
class csv_import : public testing::Test {
protected:
    fs::path persons() const { return folder / "persons.DAT"; }

    void write(const fs::path &path, const std::string &bytes) const
    {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before a program is started on it. Old content is dropped, not appended to.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::vector<std::string> environment(const std::string &lang) const
    {
        // LOCPATH points the C library at the locales prepared for the tests, so a Japanese LANG
        // does not depend on what the machine has installed.
        return {"PATH=/usr/bin:/bin", "LOCPATH=" + locales.string(), "LANG=" + lang};
    }

    run_result run(std::vector<std::string> arguments, const std::string &lang = "C.UTF-8") const
    {
        // The arguments are taken by value, so the insertion changes only this copy. Every run
        // through here works on the folder's own person file.
        arguments.insert(arguments.begin(), "--file=" + persons().string());
        return run_program(arguments, environment(lang), folder);
    }

    run_result import(const std::string &csv_bytes, const std::string &lang = "C.UTF-8") const
    {
        // The CSV stays in the folder after the run, so a test that compares the folder's names
        // must take clients.csv out again.
        write(csv_path(), csv_bytes);
        return run({"--import", csv_path().string()}, lang);
    }

    fs::path csv_path() const { return folder / "clients.csv"; }

    // The names in the folder, to see that a refused import left nothing.
    std::vector<std::string> names_in_folder() const
    {
        std::vector<std::string> names;
        // Files named stdout and stderr are passed over, so output captured under those names
        // between two listings does not count as a leftover.
        for (const fs::directory_entry &entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "stdout" && entry.path().filename() != "stderr")
                names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no particular order, and the lists are
        // compared as vectors.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The reference below points into this member, so it is declared first and lives as long as
    // the fixture.
    test_folder made;
    const fs::path &folder = made.path;
    const fs::path locales = japanese_locales();
};

// The round trip from a person file through CSV into another file. The source has a name of its
// own, so persons.DAT does not exist when the import starts.
TEST_F(csv_import, list_then_import_into_an_empty_file_gives_the_same_lines)
{
    const std::string original = from_utf8(PERSONS_UTF8, "CP932");
    write(folder / "original.DAT", original);
    // Called directly, not through run(), which would put persons.DAT in front as the file to
    // list.
    run_result list = run_program({"--file=" + (folder / "original.DAT").string(), "--list", "--csv"},
                                  environment("C.UTF-8"), folder);
    ASSERT_EQ(list.status, 0) << list.error;

    run_result imported = import(list.output);
    EXPECT_EQ(imported.status, 0) << imported.error;
    EXPECT_EQ(imported.error, "");
    EXPECT_EQ(imported.output, "4 persons added, 0 were registered already\n");
    // Compared as CP932 bytes, so the comma, the quotes, the empty given name and 髙 must all come
    // through the CSV unchanged.
    EXPECT_EQ(read_file(persons()), original);
}

TEST_F(csv_import, tells_what_it_did_in_japanese_in_a_japanese_locale)
{
    // Without the locale the program could not speak Japanese, and the test would fail for a
    // reason that has nothing to do with the import.
    ASSERT_TRUE(locale_ready(locales, "ja_JP.UTF-8"));
    // The first row of the CSV is this same person, so of the two rows one is counted as
    // registered and one is added.
    write(persons(), from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18), "CP932"));
    run_result imported = import(HEADER + "\r\n赤馬,太郎,akauma,tarou,1969,12,18\r\n髙橋,由美,takahashi,yumi,1980,2,29\r\n",
                                 "ja_JP.UTF-8");
    EXPECT_EQ(imported.status, 0) << imported.error;
    EXPECT_EQ(imported.output, "1 人を追加しました、1 人は登録済みでした\n");
}

// What a Japanese spreadsheet saves: Shift-JIS without a mark, its own
// column order and a column of its own, and replies as a user types them
// into the form: an era year, full-width digits, kana for the romaji.
TEST_F(csv_import, takes_a_shift_jis_file_with_its_header_in_another_order)
{
    // Column names match whatever their case (Given_Romaji), and memo is ignored. 昭和1 is 1926, so
    // 昭和44 gives 1969; １８ and １９８０ give 18 and 1980; アカウマ gives akauma.
    const std::string csv_utf8 =
        "birth_day,memo,Given_Romaji,given_kanji,family_romaji,family_kanji,birth_month,birth_year\r\n"
        "１８,お得意様,たろう,太郎,アカウマ,赤馬,12,昭和44\r\n"
        "29,,yumi,由美,takahashi,髙橋,2,１９８０\r\n";
    // Run in C.UTF-8, so the program must tell Shift-JIS from the bytes themselves and not from
    // the locale.
    run_result imported = import(from_utf8(csv_utf8, "CP932"));
    EXPECT_EQ(imported.status, 0) << imported.error;
    EXPECT_EQ(imported.error, "");
    EXPECT_EQ(to_utf8(read_file(persons()), "CP932"),
              person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                  + person_line("髙橋", "由美", "takahashi", "yumi", 1980, 2, 29));
}

TEST_F(csv_import, takes_the_columns_in_their_order_without_a_header)
{
    // The lines end in a bare LF and the last has no line end at all, yet it counts as a row. Both
    // given names of the second person are empty, which is allowed; an empty family name is not.
    run_result imported = import("赤馬,太郎,akauma,tarou,1969,12,18\n髙橋,,takahashi,,1980,2,29");
    EXPECT_EQ(imported.status, 0) << imported.error;
    EXPECT_EQ(to_utf8(read_file(persons()), "CP932"),
              person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18)
                  + person_line("髙橋", "", "takahashi", "", 1980, 2, 29));
}

// Every refused row is named with the form's reason; the file is as it was
// and nothing is left beside it.
TEST_F(csv_import, refuses_all_for_bad_rows_naming_each_and_changes_nothing)
{
    const std::string before = from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18), "CP932");
    write(persons(), before);
    const std::vector<std::string> names_before = names_in_folder();
    run_result imported = import("\xEF\xBB\xBF" + HEADER + "\r\n"
                                 "鈴木,一郎,suzuki,ichirou,1990,2,30\r\n"
                                 "佐藤,花子,sato,hanako,1991,3,3\r\n"
                                 "山田,太郎,山田,tarou,1970,1,1\r\n"
                                 "\r\n"
                                 "𠮷田,二郎,yoshida,jirou,1980,5,5\r\n");
    const std::string csv = csv_path().string();
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.output, "");
    // In C.UTF-8 the frame of a message is English while the form's reason stays Japanese.
    // February 1990 has 28 days, so the 30th is refused with that range.
    EXPECT_EQ(imported.error,
              "numeria: " + csv + ": line 2: birth_day: 1990年2月の日は1から28までだよ\n"
              "numeria: " + csv + ": line 4: family_romaji: 「山」はローマ字にできないよ\n"
              "numeria: " + csv + ": line 6: family_kanji: U+20BB7 の字はシフトJISにないので使えないよ（「吉」で入力してね）\n"
              "numeria: nothing imported: 3 rows refused\n");
    EXPECT_EQ(read_file(persons()), before);
    std::vector<std::string> names_after = names_in_folder();
    // The earlier listing was made before import() wrote the CSV, so its name is the one expected
    // difference.
    names_after.erase(std::remove(names_after.begin(), names_after.end(), "clients.csv"), names_after.end());
    EXPECT_EQ(names_after, names_before);
}

TEST_F(csv_import, names_a_refused_row_in_the_locales_language_and_codeset)
{
    ASSERT_TRUE(locale_ready(locales, "ja_JP.SJIS"));
    // The CSV is UTF-8 although the locale is Shift-JIS: the locale decides how messages are
    // written, not how the file is read.
    run_result imported = import("鈴木,一郎,suzuki,ichirou,1990,2,30\r\n", "ja_JP.SJIS");
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(first_line(to_utf8(imported.error, "CP932")),
              "numeria: " + csv_path().string() + ": 1 行目: birth_day: 1990年2月の日は1から28までだよ");
    // A refused import does not create the person file where there was none.
    EXPECT_FALSE(fs::exists(persons()));
}

// Rows that the reader cannot make a person of, and headers that do not
// name each column once.
struct malformed_case {
    const char *name;
    std::string csv;
    std::string error;  // after "numeria: <csv>: "
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // the struct's raw bytes.
    friend void PrintTo(const malformed_case &c, std::ostream *os) { *os << c.name; }
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class csv_import_malformed : public csv_import, public testing::WithParamInterface<malformed_case> {};

TEST_P(csv_import_malformed, refuses_and_changes_nothing)
{
    const std::string before = from_utf8(person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18), "CP932");
    write(persons(), before);
    run_result imported = import(GetParam().csv);
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.output, "");
    EXPECT_EQ(first_line(imported.error), "numeria: " + csv_path().string() + ": " + GetParam().error);
    EXPECT_EQ(read_file(persons()), before);
}

// The lengths lie just past each limit: eight kanji are 16 bytes in CP932 against 15, and "sato"
// eight times is 32 letters against 31. An unclosed quote is reported at the line where it opens.
// Case names become test names, so they hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    rows, csv_import_malformed,
    testing::Values(
        malformed_case{"unclosed_quote", "佐藤,花子,sato,hanako,1991,3,3\r\n\"鈴木,一郎,suzuki,ichirou,1990,2,3\r\n",
                       "line 2: a quoted field is not closed"},
        malformed_case{"more_fields_than_columns_without_a_header", "佐藤,花子,sato,hanako,1991,3,3,extra\r\n",
                       "line 1: 8 fields, more than the 7 columns"},
        malformed_case{"a_column_named_twice",
                       "family_kanji,family_kanji,given_kanji,family_romaji,given_romaji,birth_year,birth_month,birth_day\r\n",
                       "line 1: the header names the column 'family_kanji' twice"},
        malformed_case{"a_column_missing", "family_kanji,given_kanji,family_romaji,given_romaji,birth_year,birth_month\r\n",
                       "line 1: the header lacks the column 'birth_day'"},
        malformed_case{"no_family_name", "\"\",花子,sato,hanako,1991,3,3\r\n", "line 1: family_kanji: 姓を入力してね（空にはできないよ）"},
        malformed_case{"no_family_romaji", "佐藤,花子,,hanako,1991,3,3\r\n",
                       "line 1: family_romaji: 読みをローマ字で入力してね（英字が要るよ）"},
        malformed_case{"a_name_of_two_words", "佐藤 佐藤,花子,sato,hanako,1991,3,3\r\n",
                       "line 1: family_kanji: 名前に空白は入れられないよ（一語で入力してね）"},
        malformed_case{"a_kanji_name_past_its_field", "佐藤佐藤佐藤佐藤,花子,sato,hanako,1991,3,3\r\n",
                       "line 1: family_kanji: 名前は15バイト（全角7字）までだよ"},
        malformed_case{"a_romaji_past_its_field", "佐藤,花子,satosatosatosatosatosatosatosato,hanako,1991,3,3\r\n",
                       "line 1: family_romaji: ローマ字にすると31字を超えるよ"},
        malformed_case{"a_long_vowel_of_two_spellings", "大野,花子,ōno,hanako,1991,3,3\r\n",
                       "line 1: family_romaji: U+014D の字は ou か oo か決められないよ（ou / oo で入力してね）"},
        malformed_case{"no_year", "佐藤,花子,sato,hanako,,3,3\r\n", "line 1: birth_year: 生まれた年は西暦（1969）か和暦（昭和44、S44）で入力してね"},
        malformed_case{"an_era_year_past_its_era", "佐藤,花子,sato,hanako,平成40,3,3\r\n", "line 1: birth_year: 平成40年はないよ（平成は31年まで）"},
        malformed_case{"a_month_past_twelve", "佐藤,花子,sato,hanako,1991,13,3\r\n", "line 1: birth_month: 月は1から12の数で入力してね"}),
    [](const testing::TestParamInfo<malformed_case> &info) { return std::string(info.param.name); });

// A person of the fixture list, told apart by the number in the names.
std::string numbered_row(int number)
{
    // The number in base 26, lowest digit first, so that each number has a spelling of its own: 0
    // is "a", 25 is "z", 26 is "ab", 97 is "td".
    std::string letters;
    for (int rest = number;; rest /= 26) {
        letters += static_cast<char>('a' + rest % 26);
        if (rest < 26)
            break;
    }
    // The day stays within 1 to 28, so it exists in every month. Number 97 gives
    // "p97,,xtd,,1997,2,14".
    return "p" + std::to_string(number) + ",,x" + letters + ",," + std::to_string(1950 + number % 50) + ","
           + std::to_string(1 + number % 12) + "," + std::to_string(1 + number % 28) + "\r\n";
}

// The person file's line for the person of numbered_row(). The two must be changed together, or a
// held person is no longer recognised in the rows. The text is all ASCII, so it needs no
// conversion to CP932.
std::string numbered_line(int number)
{
    std::string letters;
    for (int rest = number;; rest /= 26) {
        letters += static_cast<char>('a' + rest % 26);
        if (rest < 26)
            break;
    }
    return person_line("p" + std::to_string(number), "", "x" + letters, "", 1950 + number % 50,
                       1 + number % 12, 1 + number % 28);
}

// One import described by numbers of persons. The status also decides where the text is expected:
// on the output for 0, on the error stream otherwise, with the other stream empty.
struct size_case {
    const char *name;
    int held;          // persons 0 to held - 1 in the file
    int first, count;  // the rows: persons first to first + count - 1
    int repeated;      // of them, the first rows once more
    int status;
    std::string said;  // the output, or the error's line
    friend void PrintTo(const size_case &c, std::ostream *os) { *os << c.name; }
};

class csv_import_size : public csv_import, public testing::WithParamInterface<size_case> {};

// Persons already held and rows given twice are counted, not added, and
// do not count against the table's hundred.
TEST_P(csv_import_size, adds_what_fits_and_refuses_more_with_the_count)
{
    const size_case &c = GetParam();
    std::string held;
    for (int number = 0; number < c.held; ++number)
        held += numbered_line(number);
    write(persons(), held);
    std::string rows;
    for (int number = c.first; number < c.first + c.count; ++number)
        rows += numbered_row(number);
    // The repeats come after all the other rows, so each meets a person that the same import has
    // already taken.
    for (int number = c.first; number < c.first + c.repeated; ++number)
        rows += numbered_row(number);
    run_result imported = import(rows);
    EXPECT_EQ(imported.status, c.status) << imported.error;
    std::string expected_file = held;
    if (c.status == 0) {
        EXPECT_EQ(imported.output, c.said);
        EXPECT_EQ(imported.error, "");
        // Persons below c.held are in the file already, so additions start at the larger of the
        // two. With 98 held and rows 97, 98, 99 and 97 again, 98 and 99 are added and the two rows
        // of 97 count as registered.
        for (int number = std::max(c.first, c.held); number < c.first + c.count; ++number)
            expected_file += numbered_line(number);
    } else {
        EXPECT_EQ(imported.output, "");
        EXPECT_EQ(imported.error, c.said);
    }
    EXPECT_EQ(read_file(persons()), expected_file);
}

// The first two cases stand on either side of the limit: 98 held and 2 new make exactly 100, while
// 98 and 3 new make 101 and add nobody, not even the two that would fit.
INSTANTIATE_TEST_SUITE_P(
    sizes, csv_import_size,
    testing::Values(
        size_case{"fills_the_table_to_a_hundred", 98, 97, 3, 1, 0, "2 persons added, 2 were registered already\n"},
        size_case{"one_past_the_table", 98, 98, 3, 0, 1,
                  "numeria: nothing imported: the person file would hold 101 persons, more than the 100 it can hold\n"},
        size_case{"more_than_the_table_into_an_empty_file", 0, 0, 120, 0, 1,
                  "numeria: nothing imported: the person file would hold 120 persons, more than the 100 it can hold\n"},
        size_case{"all_registered_already", 3, 0, 3, 0, 0, "0 persons added, 3 were registered already\n"},
        size_case{"a_row_given_twice", 0, 0, 1, 1, 0, "1 person added, 1 was registered already\n"}),
    [](const testing::TestParamInfo<size_case> &info) { return std::string(info.param.name); });

TEST_F(csv_import, a_csv_file_that_cannot_be_read_is_told)
{
    // Uses run() because import() would write the CSV it names, and here the file must be missing.
    run_result imported = run({"--import", (folder / "none.csv").string()});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.error,
              "numeria: cannot read '" + (folder / "none.csv").string() + "': No such file or directory\n");
    EXPECT_FALSE(fs::exists(persons()));
}

// Whether the program has the file open.
bool has_open(pid_t pid, const fs::path &file)
{
    std::error_code error;
    // /proc/<pid>/fd holds one symbolic link for each open descriptor. With the error code, a
    // process that is already gone gives an empty listing instead of an exception.
    for (const fs::directory_entry &entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        // A descriptor may be closed between the listing and this read; the link then reads as an
        // empty path, which matches no file.
        std::error_code unread;
        if (fs::read_symlink(entry.path(), unread) == file)
            return true;
    }
    return false;
}

// Whether the program sleeps between two tries of a lock, the one wait of
// the import.
bool waiting_for_a_lock(pid_t pid, const fs::path &file)
{
    // wchan names the kernel function the process sleeps in. The open person file is asked for as
    // well, so that a sleep before the program reaches the file is not taken for the wait.
    const std::string wchan = read_file("/proc/" + std::to_string(pid) + "/wchan");
    return wchan.find("nanosleep") != std::string::npos && has_open(pid, file);
}

bool still_running(pid_t pid)
{
    int status = 0;
    // With WNOHANG, waitpid returns 0 only while the child has no end to report, and it does not
    // block.
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Another copy saving holds the lock on the person file, and its save puts
// a new file in place: the import waits for the lock, finds the file
// changed since it read it, and adds its rows to the file as it is now.
TEST_F(csv_import, waits_for_another_save_and_adds_to_what_it_saved)
{
    const std::string first = person_line("赤馬", "太郎", "akauma", "tarou", 1969, 12, 18);
    write(persons(), from_utf8(first, "CP932"));
    write(csv_path(), "髙橋,由美,takahashi,yumi,1980,2,29\r\n");
    // A lock of flock belongs to the open file description, which a child would share through an
    // inherited descriptor. O_CLOEXEC keeps it out of the program, so closing it here really
    // releases the lock. Reading access is enough for an exclusive flock.
    int held = open(persons().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    // Started without waiting for its end: the program cannot finish until this test lets go of
    // the lock.
    pid_t pid = start_program({"--file=" + persons().string(), "--import", csv_path().string()},
                              environment("C.UTF-8"), folder);
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    bool waited = false;
    // Ends when the wait is seen, when the program ends early or after two seconds, so a program
    // that ignores the lock fails the test instead of hanging it.
    while (!waited && still_running(pid) && std::chrono::steady_clock::now() < deadline) {
        waited = waiting_for_a_lock(pid, persons());
        std::this_thread::yield();
    }
    // Not an ASSERT, so that a failure still goes on to release the lock and collect the program.
    EXPECT_TRUE(waited) << "the import did not wait for the lock";
    // The other copy's save: a new file renamed over the one locked.
    const std::string second = person_line("空野", "", "sorano", "", 2000, 1, 1);
    write(folder / "other.tmp", from_utf8(first + second, "CP932"));
    // The rename comes before the lock is released; the other way round, the import could take the
    // lock and find the file still unchanged. The lock stays with the old file, which no longer
    // has the name.
    fs::rename(folder / "other.tmp", persons());
    close(held);

    run_result imported = finish_program(pid, folder);
    EXPECT_EQ(imported.status, 0) << imported.error;
    EXPECT_EQ(imported.output, "1 person added, 0 were registered already\n");
    // The other copy's person stands before the imported one: the import must add to the file as
    // read again, not write back what it read at first.
    EXPECT_EQ(to_utf8(read_file(persons()), "CP932"),
              first + second + person_line("髙橋", "由美", "takahashi", "yumi", 1980, 2, 29));
}

} // namespace
