/*
 * Runs register_person against scripted keys and checks three things: the exact bytes written to
 * the screen, the person_table slot that gets filled, and person_count. Each test queues its keys
 * with capture_keys, calls register_person, then compares captured_output with a string put
 * together by the byte builders near the top. The form writes into the slot whose index is
 * person_count at the call, and only a Y at the final question raises that count, so declined or
 * abandoned values stay in the slot for the next run. All of this is global state, which the base
 * fixture clears before each test.
 */
#include "dialogues/registration_form.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/person_table.h"
#include "support/byte_streams.h"
#include "support/capture_stream.h"
#include "support/form_keys.h"

namespace {

using prompt_list = std::vector<std::string>;

// The prompts as the form's screen shows them, for the tests of the whole
// screen; the other tests take them from the form's own table, so that a
// new field breaks only the tests of the fields.
const prompt_list SCREEN_PROMPTS = {
    "   名前（姓）を入力してね！ Ex.) 赤馬\n   : ",
    "   なんて読むの？（ヘボン式ローマ字） Ex.) akauma\n   : ",
    "   名前（名）を入力してね！ Ex.) 太郎\n   : ",
    "   なんて読むの？（ヘボン式ローマ字） Ex.) tarou\n   : ",
    "   生まれた年を入力してね！（西暦で） Ex.) 1969\n   : ",
    "   生まれた月を入力してね！ Ex.) 12\n   : ",
    "   生まれた日を入力してね！ Ex.) 18\n   : ",
};

// Reads the prompts out of the form's own table in field order, so that an index into the result
// is a field number.
prompt_list program_prompts()
{
    prompt_list prompts;
    for (int field = 0; field < FORM_FIELD_COUNT; ++field)
        prompts.push_back(form_field_row(field).prompt);
    return prompts;
}

// Filled during static initialization, before main runs, so form_field_row has to work that early.
// The byte builders below take this list as their default argument.
const prompt_list PROMPTS = program_prompts();

// The example person, a field named with each reply.
const std::vector<form_reply> EXAMPLE_PERSON = {
    {FIELD_FAMILY_KANJI, "赤馬"}, {FIELD_FAMILY_ROMAJI, "akauma"}, {FIELD_GIVEN_KANJI, "太郎"},
    {FIELD_GIVEN_ROMAJI, "tarou"}, {FIELD_BIRTH_YEAR, "1969"},    {FIELD_BIRTH_MONTH, "12"},
    {FIELD_BIRTH_DAY, "18"}};
// Globals of one file are initialized from top to bottom, so this has to stay below
// EXAMPLE_PERSON, which it is built from.
const std::string EXAMPLE_KEYS = form_keys(EXAMPLE_PERSON);

// The example's replies to the first count fields, as the form echoes
// them: nothing for a field the example does not name.
std::vector<std::string> example_replies(int count)
{
    // The count becomes the vector's size, so it must not be negative. Slots that no reply fills
    // stay empty strings.
    std::vector<std::string> replies(static_cast<std::size_t>(count));
    // The replies are placed by field number and not by their position in the list. With a count
    // of 2, only 赤馬 and akauma pass the check and land in slots 0 and 1; without it the later
    // fields would be written past the end.
    for (const form_reply &reply : EXAMPLE_PERSON)
        if (reply.field < count)
            replies[reply.field] = reply.text;
    return replies;
}

// The example's seven replies, as the tests of the whole screen type them.
const std::vector<std::string> EXAMPLE_REPLIES = example_replies(FIELD_BIRTH_DAY + 1);

// The replies as typed lines, Enter after each.
std::string typed(const std::vector<std::string> &replies)
{
    // An empty reply becomes a lone Enter: {"", "a"} gives "\ra\r".
    std::string keys;
    for (const std::string &reply : replies)
        keys += reply + "\r";
    return keys;
}

// A name of four letters and a date.
std::vector<form_reply> dated(const std::string &year, const std::string &month, const std::string &day)
{
    // The names are the shortest that pass the form's checks, so that only the date decides what
    // happens in the tests using them.
    return {{FIELD_FAMILY_KANJI, "a"}, {FIELD_FAMILY_ROMAJI, "b"}, {FIELD_GIVEN_KANJI, "c"},
            {FIELD_GIVEN_ROMAJI, "d"}, {FIELD_BIRTH_YEAR, year},   {FIELD_BIRTH_MONTH, month},
            {FIELD_BIRTH_DAY, day}};
}

// The form's screen up to the question, with the echoed replies.
std::string form_bytes(const std::vector<std::string> &replies, const prompt_list &prompts = PROMPTS)
{
    // The opening clears the screen and shows the cursor. Each prompt is green and the typed reply
    // white. Enter is typed as \r but echoed as \n, which is why the replies end differently here
    // than in typed(). With more replies than prompts, at() throws instead of reading past the
    // list.
    std::string bytes = "\033[2J\033[>5l\n\n";
    for (std::size_t field = 0; field < replies.size(); ++field)
        bytes += "\033[32m" + prompts.at(field) + "\033[37m" + replies[field] + "\n";
    return bytes;
}

// The numbers come in as text so that a test spells out the very digits it expects. The names come
// in already joined by a space, which the form writes even when the given name is empty: 仮 alone
// must be passed as "仮 ".
std::string confirmation_bytes(const std::string &year, const std::string &month,
                               const std::string &day, const std::string &names_kanji,
                               const std::string &names_romaji, const std::string &age)
{
    // The last reply's echo has already ended its line, so the leading \n makes a blank line. No
    // \n follows the question, so whatever the form writes next comes straight after the colon.
    return "\nあなたは \033[33m" + year + " \033[37m年 \033[33m" + month + " \033[37m月 \033[33m" + day
        + " \033[37m日 生まれの \n          \033[33m" + names_kanji + " \033[37m（\033[33m"
        + names_romaji + "\033[37m） さん \033[33m" + age + "\033[37m歳 ですね\n"
        + "\n間違いありませんか？(Y/N):";
}

// Gives each test an empty table, a fixed date and an empty capture. It does not touch
// person_table_changes, so a test that looks at the change mark has to clear that itself.
class registration_form_test : public testing::Test {
protected:
    void SetUp() override
    {
        // Zeroed names are empty strings and zeroed dates are no dates, which is what makes slot 0
        // fresh: the form then refuses an empty reply where a value is required.
        std::memset(&person_table, 0, sizeof person_table);
        person_count = 0;
        // The tests that expect age to be still 0 after a registration rely on this.
        reading_state = {};
        // A fixed today keeps the expected ages independent of the clock. Against 1995-06-01, a
        // birth on 1969-12-18 gives 1995 - 1969 = 26, less one because December is still to come:
        // 25.
        today_year = 1995;
        today_month = 6;
        today_day = 1;
        capture_reset();
    }
};

// The whole screen is compared against SCREEN_PROMPTS, the texts written out in this test, so a
// changed prompt in the form's table fails here instead of matching itself.
TEST_F(registration_form_test, the_example_person_writes_the_form_and_its_confirmation)
{
    capture_keys(typed(EXAMPLE_REPLIES) + "Y");
    register_person();
    EXPECT_PRED_FORMAT2(same_bytes,
                        form_bytes(EXAMPLE_REPLIES, SCREEN_PROMPTS)
                            + confirmation_bytes("1969", "12", "18", "赤馬 太郎", "akauma tarou", "25")
                            + "\033[>5h",
                        captured_output());
    // An assertion that stops the test: if nobody was counted, the checks of slot 0 below would
    // only add noise.
    ASSERT_EQ(person_count, 1);
    EXPECT_STREQ(person_table.family_kanji[0], "赤馬");
    EXPECT_STREQ(person_table.given_kanji[0], "太郎");
    EXPECT_STREQ(person_table.family_romaji[0], "akauma");
    EXPECT_STREQ(person_table.given_romaji[0], "tarou");
    EXPECT_EQ(person_table.birth_year[0], 1969);
    EXPECT_EQ(person_table.birth_month[0], 12);
    EXPECT_EQ(person_table.birth_day[0], 18);
    // The age is the confirmation's alone: the reading's numbers are the
    // reading's to set.
    EXPECT_EQ(reading_state.age, 0);
}

// The keys are typed at the Y/N question, after the seven replies. keys_left is how many of them
// must remain unread once the form has returned.
struct answer_case {
    const char *name;
    std::string keys;
    bool counted;
    std::size_t keys_left;
    friend void PrintTo(const answer_case &c, std::ostream *os) { *os << c.name; }
};

class answer_test : public registration_form_test,
                    public testing::WithParamInterface<answer_case> {};

// The question waits until it gets a Y or an N in either case. Other keys are swallowed without an
// echo, among them Enter, Escape and cursor up, which do have an effect at the prompts.
TEST_P(answer_test, only_y_counts_and_other_keys_leave_no_trace)
{
    const answer_case &c = GetParam();
    // Five people are already registered, so the form fills slot 5, the sixth.
    person_count = 5;
    capture_keys(EXAMPLE_KEYS + c.keys);
    register_person();
    EXPECT_EQ(person_count, c.counted ? 6 : 5);
    EXPECT_EQ(capture_keys_left(), c.keys_left);
    const std::string &output = captured_output();
    std::string question = "(Y/N):";
    ASSERT_GE(output.size(), question.size());
    // Searches from the end for the question, then requires the cursor sequence right behind it.
    // An echoed key, even the answer itself, would stand between the two.
    EXPECT_EQ(output.substr(output.rfind(question)), question + "\033[>5h");
    // This holds for the N cases as well: declining leaves the values in the slot, and only the
    // count tells whether they belong to a person.
    EXPECT_STREQ(person_table.family_kanji[5], "赤馬");
}

// The literal is split after \x0b because a hex escape takes in as many hex digits as follow;
// joined, the 1 would become part of the escape. In the last case the N ends the form, so both y
// keys stay unread.
INSTANTIATE_TEST_SUITE_P(
    keys, answer_test,
    testing::Values(answer_case{"upper_y", "Y", true, 0}, answer_case{"lower_y", "y", true, 0},
                    answer_case{"upper_n", "N", false, 0}, answer_case{"lower_n", "n", false, 0},
                    answer_case{"other_keys_then_y", "x\r\033\n\x0b" "1 赤Y", true, 0},
                    answer_case{"other_keys_then_n", "ab?n", false, 0},
                    answer_case{"keys_after_the_answer_stay", "Nyy", false, 2}),
    [](const testing::TestParamInfo<answer_case> &info) { return std::string(info.param.name); });

// The first run is declined, so person_count stays 0 and the second run gets the same slot. Its
// old values then count as answers, and an empty reply keeps them where a fresh slot would refuse
// it.
TEST_F(registration_form_test, after_n_empty_replies_keep_the_declined_values)
{
    capture_keys(typed({"仮名", "kamei", "花子", "hanako", "1991", "2", "3"}) + "N");
    register_person();
    ASSERT_EQ(person_count, 0);
    // Drops the first run's output, so the comparison at the end sees only the second form.
    capture_reset();
    capture_keys(typed({"", "", "", "", "", "", ""}) + "Y");
    register_person();
    ASSERT_EQ(person_count, 1);
    EXPECT_STREQ(person_table.family_kanji[0], "仮名");
    EXPECT_STREQ(person_table.family_romaji[0], "kamei");
    EXPECT_STREQ(person_table.given_kanji[0], "花子");
    EXPECT_STREQ(person_table.given_romaji[0], "hanako");
    EXPECT_EQ(person_table.birth_year[0], 1991);
    EXPECT_EQ(person_table.birth_month[0], 2);
    EXPECT_EQ(person_table.birth_day[0], 3);
    // The kept values are not echoed after their prompts; they show up first in the confirmation.
    // The age is 1995 - 1991 = 4, since February has passed by June.
    EXPECT_PRED_FORMAT2(same_bytes,
                        form_bytes({"", "", "", "", "", "", ""}, SCREEN_PROMPTS)
                            + confirmation_bytes("1991", "2", "3", "仮名 花子", "kamei hanako", "4")
                            + "\033[>5h",
                        captured_output());
}

// A prompt still waiting for its reply: form_bytes adds the echo and the line end, this does not.
std::string prompt_bytes(int field, const prompt_list &prompts = PROMPTS)
{
    return "\033[32m" + prompts.at(static_cast<std::size_t>(field)) + "\033[37m";
}

// The red is not switched back here, because the prompt that follows each refusal sets its own
// colour.
std::string refusal_bytes(const std::string &reason)
{
    return "\033[31m   " + reason + "\n";
}

// A registration needs a family name, a romaji with a letter and a date:
// in a fresh slot an empty reply to them is refused and asked again; the
// given name may stay empty.
TEST_F(registration_form_test, empty_replies_in_a_fresh_slot_are_asked_again)
{
    const auto prompt = [](int field) { return prompt_bytes(field, SCREEN_PROMPTS); };
    // Twelve replies for seven fields. The family name, its romaji, the year, the month and the
    // day each take an empty reply that is refused and then a good one (5 x 2); both given names
    // take a single empty reply that is accepted.
    capture_keys(typed({"", "仮", "", "kari", "", "", "", "1990", "", "1", "", "2"}) + "y");
    register_person();
    ASSERT_EQ(person_count, 1);
    EXPECT_STREQ(person_table.family_kanji[0], "仮");
    EXPECT_STREQ(person_table.family_romaji[0], "kari");
    EXPECT_STREQ(person_table.given_kanji[0], "");
    EXPECT_STREQ(person_table.given_romaji[0], "");
    EXPECT_EQ(person_table.birth_year[0], 1990);
    EXPECT_EQ(person_table.birth_month[0], 1);
    EXPECT_EQ(person_table.birth_day[0], 2);
    // The refusal of the day quotes the year and month just typed and the length of that month, so
    // it depends on both being stored before the day is asked.
    EXPECT_PRED_FORMAT2(same_bytes,
                        "\033[2J\033[>5l\n\n" + prompt(0) + "\n" + refusal_bytes("姓を入力してね（空にはできないよ）")
                            + prompt(0) + "仮\n" + prompt(1) + "\n"
                            + refusal_bytes("読みをローマ字で入力してね（英字が要るよ）") + prompt(1) + "kari\n"
                            + prompt(2) + "\n" + prompt(3) + "\n" + prompt(4) + "\n"
                            + refusal_bytes("生まれた年は西暦（1969）か和暦（昭和44、S44）で入力してね") + prompt(4)
                            + "1990\n" + prompt(5) + "\n" + refusal_bytes("月は1から12の数で入力してね")
                            + prompt(5) + "1\n" + prompt(6) + "\n"
                            + refusal_bytes("1990年1月の日は1から31までだよ") + prompt(6) + "2\n"
                            + confirmation_bytes("1990", "1", "2", "仮 ", "kari ", "5") + "\033[>5h",
                        captured_output());
}

// Cursor up goes back a reply, keeping what the replies before it stored.
TEST_F(registration_form_test, cursor_up_asks_the_reply_before_again)
{
    // After two replies the form is at field 2, and one \v returns it to field 1. There oomori
    // replaces akauma and 太郎 answers field 2, leaving the form at field 3, from where three more
    // \v reach field 0. The seven replies that follow overwrite everything.
    capture_keys(typed({"赤馬", "akauma"}) + "\v" + typed({"oomori", "太郎"}) + "\v\v\v"
                 + form_keys({{FIELD_FAMILY_KANJI, "黒馬"},
                              {FIELD_FAMILY_ROMAJI, "kuroma"},
                              {FIELD_GIVEN_KANJI, "太郎"},
                              {FIELD_GIVEN_ROMAJI, "tarou"},
                              {FIELD_BIRTH_YEAR, "1969"},
                              {FIELD_BIRTH_MONTH, "12"},
                              {FIELD_BIRTH_DAY, "18"}})
                 + "Y");
    register_person();
    ASSERT_EQ(person_count, 1);
    EXPECT_STREQ(person_table.family_kanji[0], "黒馬");
    EXPECT_STREQ(person_table.family_romaji[0], "kuroma");
    const std::string &output = captured_output();
    // Cursor up echoes nothing but a line end, and then the earlier prompt is written again.
    const std::string back_to_romaji = prompt_bytes(2) + "\n" + prompt_bytes(1) + "oomori\n";
    EXPECT_NE(output.find(back_to_romaji), std::string::npos) << output;
    // Up on the first reply asks it again.
    capture_reset();
    capture_keys("\v" + EXAMPLE_KEYS + "N");
    register_person();
    EXPECT_PRED_FORMAT2(same_bytes,
                        ("\033[2J\033[>5l\n\n" + prompt_bytes(0) + "\n" + prompt_bytes(0)).substr(0, 40),
                        captured_output().substr(0, 40));
}

// The replies are in screen order, one for each of the seven prompts. The remaining members are
// what the slot must hold afterwards.
struct reply_case {
    const char *name;
    std::vector<std::string> replies;
    std::string family_kanji;
    std::string family_romaji;
    std::string given_kanji;
    std::string given_romaji;
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    friend void PrintTo(const reply_case &c, std::ostream *os) { *os << c.name; }
};

class reply_test : public registration_form_test,
                   public testing::WithParamInterface<reply_case> {};

// Each case ends with Y, yet the checks read slot 0 directly and would see the same values after
// an N.
TEST_P(reply_test, each_reply_is_parsed_into_its_field)
{
    const reply_case &c = GetParam();
    // Earlier values in the slot, as a declined registration leaves them.
    std::strcpy(person_table.family_kanji[0], "前");
    std::strcpy(person_table.family_romaji[0], "mae");
    std::strcpy(person_table.given_kanji[0], "後");
    std::strcpy(person_table.given_romaji[0], "ato");
    person_table.birth_year[0] = 1;
    person_table.birth_month[0] = 2;
    person_table.birth_day[0] = 3;
    capture_keys(typed(c.replies) + "Y");
    register_person();
    // Wrapped in std::string so that the text is compared and not the address of the array.
    EXPECT_EQ(std::string(person_table.family_kanji[0]), c.family_kanji);
    EXPECT_EQ(std::string(person_table.family_romaji[0]), c.family_romaji);
    EXPECT_EQ(std::string(person_table.given_kanji[0]), c.given_kanji);
    EXPECT_EQ(std::string(person_table.given_romaji[0]), c.given_romaji);
    EXPECT_EQ(person_table.birth_year[0], c.year);
    EXPECT_EQ(person_table.birth_month[0], c.month);
    EXPECT_EQ(person_table.birth_day[0], c.day);
}

// Repeats a whole piece, which std::string's count and char constructor cannot do for a character
// of more than one byte.
std::string times(const std::string &piece, int count)
{
    std::string text;
    for (int index = 0; index < count; ++index)
        text += piece;
    return text;
}

// A kanji takes two bytes and a kanji name holds 15 bytes of text. Eight 赤 (16 bytes) are cut to
// seven (14), because half a character is not kept, while A and seven 赤 (15) fit whole. Romaji
// stop at 31 letters, counted after conversion: a and sixteen あ are 33 typed bytes but only 17
// letters. A number ends at its first non-digit, so "1969 12" gives 1969 and "18日" gives 18.
INSTANTIATE_TEST_SUITE_P(
    replies, reply_test,
    testing::Values(
        reply_case{"romaji_words_joined_blanks_around_left_out",
                   {" 赤馬 ", " akauma tarou", "\t太郎", "tarou  x", "1969 12", "12 18", "18日"},
                   "赤馬", "akaumatarou", "太郎", "taroux", 1969, 12, 18},
        reply_case{"full_width_letters_narrowed_in_romaji_only",
                   {"赤馬", "ａ", "ｂ", "ｃ", "1969年", "+12", "18"},
                   "赤馬", "a", "ｂ", "c", 1969, 12, 18},
        reply_case{"no_word_or_number_keeps_the_field",
                   {"   ", "", "\t", " ", "", "", ""},
                   "前", "mae", "後", "ato", 1, 2, 3},
        reply_case{"too_long_replies_stop_at_the_field",
                   {times("赤", 8), std::string(40, 'r'), "A" + times("太", 8),
                    "a" + times("あ", 16), "1969", "12", "18"},
                   times("赤", 7), std::string(31, 'r'), "A" + times("太", 7),
                   std::string(17, 'a'), 1969, 12, 18},
        reply_case{"full_field_widths_are_kept_whole",
                   {"A" + times("赤", 7), std::string(31, 'r'), times("太", 7), times("あ", 15) + "b",
                    "1969", "12", "18"},
                   "A" + times("赤", 7), std::string(31, 'r'), times("太", 7), std::string(15, 'a') + "b",
                   1969, 12, 18}),
    [](const testing::TestParamInfo<reply_case> &info) { return std::string(info.param.name); });

struct age_case {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t age;
    friend void PrintTo(const age_case &c, std::ostream *os) { *os << c.year << "-" << c.month << "-" << c.day; }
};

class age_test : public registration_form_test, public testing::WithParamInterface<age_case> {};

// The month decides before the day. Born on 1969-01-07 gives the full 26 although 7 is later than
// today's 1, while 1969-06-02 is one day short and gives 25. 1994-06-02 gives 1 - 1 = 0.
TEST_P(age_test, the_confirmation_shows_the_age_of_the_typed_date)
{
    const age_case &c = GetParam();
    capture_keys(form_keys(dated(std::to_string(c.year), std::to_string(c.month), std::to_string(c.day)))
                 + "N");
    register_person();
    EXPECT_EQ(reading_state.age, 0);
    // The search text includes the colour codes and 歳, so the same digits in the year, month or
    // day cannot match by accident.
    EXPECT_NE(captured_output().find("\033[33m" + std::to_string(c.age) + "\033[37m歳 ですね\n"),
              std::string::npos);
}

// Today is 1995-06-01: the age goes up on the birthday itself.
INSTANTIATE_TEST_SUITE_P(dates, age_test,
                         testing::Values(age_case{1969, 6, 1, 26}, age_case{1969, 6, 2, 25},
                                         age_case{1969, 7, 1, 25}, age_case{1969, 1, 7, 26},
                                         age_case{1995, 6, 1, 0}, age_case{1994, 6, 2, 0}));

// The parameter is the number of complete lines typed before the input runs out.
class end_of_input_test : public registration_form_test,
                          public testing::WithParamInterface<int> {};

// When the keys run out, the form does not return: program_exit is thrown through register_person,
// which lets the test carry on and look at the state left behind.
TEST_P(end_of_input_test, ends_the_program_as_quitting_does_without_counting)
{
    int lines = GetParam();
    person_count = 3;
    std::vector<std::string> replies = example_replies(lines);
    capture_keys(typed(replies));
    // Written out instead of EXPECT_THROW because the exit status has to be checked too.
    try {
        register_person();
        FAIL() << "the form went on after the end of input";
    } catch (const program_exit &exit) {
        EXPECT_EQ(exit.status, 0);
    }
    EXPECT_EQ(person_count, 3);
    std::string expected = form_bytes(replies);
    // With 3 lines the form has echoed fields 0 to 2 and is waiting at prompt 3. With one line for
    // each field no prompt is left and it is waiting at the question.
    if (lines < FORM_FIELD_COUNT)
        expected += prompt_bytes(lines);
    else
        expected += confirmation_bytes("1969", "12", "18", "赤馬 太郎", "akauma tarou", "25");
    // The way out clears the screen and leaves the cursor shown, unlike a normal return, which
    // ends with the sequence that hides it.
    EXPECT_PRED_FORMAT2(same_bytes, expected + "\033[2J\033[>5l", captured_output());
}

// Fewer complete lines than fields end at a prompt; one for each field ends
// at the question.
INSTANTIATE_TEST_SUITE_P(lines_typed, end_of_input_test, testing::Range(0, FORM_FIELD_COUNT + 1));

TEST_F(registration_form_test, only_a_confirmed_registration_marks_the_table_changed)
{
    // N comes first, so the Y run meets a slot that already holds the same values. Storing replies
    // must not set the mark; only the confirmation does.
    for (const char *answer : {"N", "Y"}) {
        person_table_changes = 0;
        capture_reset();
        capture_keys(EXAMPLE_KEYS + answer);
        register_person();
        EXPECT_EQ(table_has_changes(), std::string(answer) == "Y");
    }
}

// The parameter is the field at whose prompt Escape is pressed, which is also the number of
// replies completed before it.
class escape_test : public registration_form_test, public testing::WithParamInterface<int> {};

// Escape at reply n (half typed): the replies before it are in the slot,
// the fields from it on keep their earlier values, nothing is counted, and
// the form hides the cursor again for the title.
TEST_P(escape_test, leaves_the_form_keeping_the_replies_before_it)
{
    int field = GetParam();
    // Makes slot 2 the one being filled, so the earlier values below have to go there.
    person_count = 2;
    std::strcpy(person_table.family_kanji[2], "前");
    std::strcpy(person_table.family_romaji[2], "mae");
    std::strcpy(person_table.given_kanji[2], "後");
    std::strcpy(person_table.given_romaji[2], "ato");
    person_table.birth_year[2] = 1;
    person_table.birth_month[2] = 2;
    person_table.birth_day[2] = 3;
    person_table_changes = 0;
    std::vector<std::string> replies(EXAMPLE_REPLIES.begin(), EXAMPLE_REPLIES.begin() + field);
    // The 9 is a reply begun but not entered. The Y is there to stay unread: if the form still
    // asked its question after Escape, it would take that key and count the person.
    capture_keys(typed(replies) + "9\033Y");
    register_person();
    EXPECT_EQ(person_count, 2);
    EXPECT_FALSE(table_has_changes());
    EXPECT_EQ(capture_keys_left(), 1u);
    EXPECT_PRED_FORMAT2(same_bytes, form_bytes(replies) + prompt_bytes(field) + "9\033[>5h",
                        captured_output());
    // A field is new only if its number is below the one escaped from. With field 2, 赤馬 and akauma
    // are stored while the given name is still 後.
    EXPECT_STREQ(person_table.family_kanji[2], field > 0 ? "赤馬" : "前");
    EXPECT_STREQ(person_table.family_romaji[2], field > 1 ? "akauma" : "mae");
    EXPECT_STREQ(person_table.given_kanji[2], field > 2 ? "太郎" : "後");
    EXPECT_STREQ(person_table.given_romaji[2], field > 3 ? "tarou" : "ato");
    EXPECT_EQ(person_table.birth_year[2], field > 4 ? 1969 : 1);
    EXPECT_EQ(person_table.birth_month[2], field > 5 ? 12 : 2);
    // No condition here: the day is the last field, so even the latest Escape comes before it is
    // stored.
    EXPECT_EQ(person_table.birth_day[2], 3);
}

// The upper end of Range is left out, so this covers prompts 0 to 6.
INSTANTIATE_TEST_SUITE_P(at_reply, escape_test, testing::Range(0, 7));

struct digits_case {
    const char *name;
    std::string reply;
    std::int32_t year;  // 0: refused with reason
    std::string reason;
    friend void PrintTo(const digits_case &c, std::ostream *os) { *os << c.name; }
};

class full_width_digits : public registration_form_test,
                          public testing::WithParamInterface<digits_case> {};

// The year reply: a number in either width, or the refusal and the
// question again (the end of input then ends the program).
TEST_P(full_width_digits, are_read_as_ascii_ones)
{
    const digits_case &c = GetParam();
    // A value other than 0, so that a refused reply can be seen to leave the field alone. Having
    // an earlier year does not make a bad reply acceptable; only an empty one keeps it.
    person_table.birth_year[0] = 7;
    if (c.year != 0) {
        // The N leaves the parsed year in slot 0, where it can be read without registering
        // anybody.
        capture_keys(form_keys(dated(c.reply, "1", "1")) + "N");
        register_person();
        EXPECT_EQ(person_table.birth_year[0], c.year);
        return;
    }
    // The keys stop after the year reply, so the form asks again, finds no input and ends by the
    // exception expected below.
    capture_keys(form_keys(dated(c.reply, "", ""), FIELD_BIRTH_YEAR + 1));
    EXPECT_THROW(register_person(), program_exit);
    EXPECT_EQ(person_table.birth_year[0], 7);
    EXPECT_NE(captured_output().find(refusal_bytes(c.reason) + prompt_bytes(FIELD_BIRTH_YEAR)), std::string::npos)
        << captured_output();
}

const std::string NOT_A_YEAR = "生まれた年は西暦（1969）か和暦（昭和44、S44）で入力してね";

INSTANTIATE_TEST_SUITE_P(
    replies, full_width_digits,
    testing::Values(digits_case{"full_width_year", "１９８５", 1985, ""},
                    digits_case{"mixed_widths", "１9８5", 1985, ""},
                    digits_case{"followed_by_a_kanji", "１９６９年", 1969, ""},
                    digits_case{"after_blanks", " \t１８", 18, ""},
                    digits_case{"stops_at_a_full_width_space", "１２　３", 12, ""},
                    digits_case{"full_width_minus", "－３", 0, NOT_A_YEAR},
                    digits_case{"ascii_minus_and_full_width_digits", "-１２", 0, NOT_A_YEAR},
                    // Nothing else changes: a full-width space or plus is no blank or sign.
                    digits_case{"after_a_full_width_space", "　１２", 0, NOT_A_YEAR},
                    digits_case{"full_width_plus", "＋３", 0, NOT_A_YEAR},
                    digits_case{"full_width_minus_twice", "－－３", 0, NOT_A_YEAR},
                    // ｂ (82 82) then P (50): no １ (82 50) begins inside it.
                    digits_case{"walks_whole_characters", "\x82\x82\x50", 0, NOT_A_YEAR},
                    digits_case{"too_large", "９９９９９９９９９９９", 0, "2147483647年はまだ来ていないよ"}),
    [](const testing::TestParamInfo<digits_case> &info) { return std::string(info.param.name); });

} // namespace
