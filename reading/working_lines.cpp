/*
 * Turns the logged steps of a reading's computation into coloured, sectioned and paged lines that
 * show how its numbers came about. collect_working runs compute_reading with the step log on, then
 * replays the steps in order through add_step, which writes lines with add_working_line;
 * place_on_pages numbers the pages at the end. The builder carries what one step leaves for a
 * later one, such as pending digit sums and reduced parts, so the order of the steps matters. The
 * results printed are the logged ones, while the letter tallies are read from reading_state as the
 * computation left them.
 */
#include "reading/working_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/colours.h"
#include "console/sjis.h"
#include "numerology/age_numbers.h"
#include "numerology/reading_numbers.h"
#include "numerology/reduction.h"
#include "numerology/step_log.h"
#include "register/person_table.h"

namespace {

constexpr const char PERSON_LINE[] = " %s %s";
constexpr const char DATES_LINE[] = " %ld年%ld月%ld日生まれ、%ld年%ld月%ld日の占い";
constexpr const char AGE_HEADING[] = " ＜年齢＞";
constexpr const char AGE_BEFORE_BIRTHDAY[] = "  %ld - %ld = %ld、今年の誕生日の前なので 1 を引く";
constexpr const char AGE_ON_OR_AFTER[] = "  %ld - %ld = %ld、今年の誕生日を過ぎている";
constexpr const char BIRTHDAY_MOVED[] = "  %ld年に %ld月%ld日はないので、誕生日は %ld月%ld日";
constexpr const char BIRTHDAY_NEXT_YEAR[] = "  %ld年に %ld月%ld日はないので、誕生日は %ld年%ld月%ld日";
constexpr const char AGE_RESULT[] = "  年齢 %ld 歳";
constexpr const char BIRTH_HEADING[] = " ＜誕生数＞ 年・月・日をそれぞれ縮める";
// Indexed by the part number that the step carries, so the order must stay year, month, day.
constexpr const char *BIRTH_PART_NAMES[] = {"年", "月", "日"};
constexpr const char BIRTH_MASTER[] = "  %s %s のため誕生数 %ld%s";
constexpr const char ELEVEN_FIRST[] = " (11 は 22 より先)";
constexpr const char BIRTH_JOINED[] = "  %ld×100 + %ld×10 + %ld = %ld";
constexpr const char BIRTH_RESULT[] = "  %s で誕生数 %ld";
constexpr const char NAME_HEADING[] = " ＜姓名数＞ ローマ字の文字の値";
constexpr const char *NAME_PART_NAMES[] = {"姓", "名"};
constexpr const char NAME_PART_LINE[] = " %s %s";
constexpr const char NAME_SUM_KEPT[] = "   合計 %ld はそのまま";
constexpr const char NAME_SUM[] = "   合計 %s";
constexpr const char NAME_MASTER[] = "  %sの数 %ld のため姓名数 %ld%s";
constexpr const char NAME_JOINED[] = "  %ld×10 + %ld = %ld";
constexpr const char NAME_RESULT[] = "  %s で姓名数 %ld";
constexpr const char LETTERS_HEADING[] = " ＜運命数＞ 文字の値 1 から 8 の数";
constexpr const char LETTER_COUNT_LINE[] = "  %d : %2d  %-4s %s";
constexpr const char FREQUENT_MARK[] = "頻出";
constexpr const char MISSING_MARK[] = "欠落";
constexpr const char NOT_LETTERS_LINE[] = "  文字でないバイト %d (数えない)";
constexpr const char FREQUENT_RESULT[] = "  頻出 %s";
constexpr const char MISSING_RESULT[] = "  欠落 %s";
constexpr const char AGE_NUMBER_HEADING[] = " ＜年齢数＞ 年齢と日を 1 から 9 の数にする";
constexpr const char *CYCLE_PART_NAMES[] = {"年齢", "日"};
constexpr const char CYCLE_FOLDED[] = "  %s %s、%ld として数える";
constexpr const char CYCLE_PLAIN[] = "  %s %s";
constexpr const char COUNTED[] = "  %ld から数えて %ld まで %ld 番目";
constexpr const char COUNTED_ROUND[] = "  %ld から数えて 9 の次は 1、%ld まで %ld 番目";
constexpr const char NOT_REACHED[] = "  %ld から数えても 9 の次は 1 で %ld には届かない";
constexpr const char AGE_NUMBER_RESULT[] = "  年齢数 %ld";
constexpr const char MASTER_STOP[] = " (%ld で止める)";
constexpr const char ARROW[] = " → ";
constexpr const char MARK[] = "■";
constexpr const char MORE_MARKS[] = "…";

// A bar longer than this stays inside the box and ends in MORE_MARKS.
constexpr int MOST_MARKS = 20;
// The columns of one line of letters, "a=1" or "<83>=0" each.
constexpr std::size_t LETTERS_LINE_COLUMNS = 56;
// Values 1 to 8 index letter_counts directly; slot 0 counts the bytes that are not letters.
constexpr int LETTER_VALUES = 8;
constexpr std::size_t PIECE_BYTES = 96;

// What add_step remembers between steps. collect_working clears it before each replay, so nothing
// of an earlier person leaks into the next working.
struct working_builder {
    working_lines *out;
    working_section section;
    // The digit sums that a reduction reported and its caller did not yet.
    int chain_length;
    std::int32_t chain[8];
    // The number the first pending sum was taken of. take_chain compares it with its own value to
    // tell whether the sums belong to that value.
    std::int32_t chain_start;
    // Reported name numbers, family first.
    int name_part;
    // The reduced number of each name, kept for the joining line and for telling which name held a
    // master number.
    std::int32_t name_numbers[2];
    // Letters gathered for the current line, each entry with a blank before it; written out by
    // flush_letters.
    char letters[PIECE_BYTES];
    bool part_headed[2];
    // For year, month and day: the value as given at 0, its reduced number at 1.
    std::int32_t birth_parts[3][2];
    // The numbers counted with: the age's at 0, the day's at 1.
    std::int32_t cycle_digits[2];
};

// The attribute makes the compiler check the arguments against literal formats. It matters because
// most formats want long, so 32-bit values must be cast at the call.
void add_working_line(working_builder &builder, console_colour colour, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

void add_working_line(working_builder &builder, console_colour colour, const char *format, ...)
{
    working_lines &out = *builder.out;
    // A full list drops further lines silently, so a very long working loses its end.
    if (out.count >= WORKING_LINES)
        return;
    working_line &line = out.lines[out.count++];
    line.section = builder.section;
    line.colour = colour;
    line.page = 1;
    char text[WORKING_LINE_BYTES * 2];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length it wanted, which can exceed the buffer, so the length really
    // written is measured.
    std::size_t kept = length > 0 ? std::strlen(text) : 0;
    // Empty fields and lists leave blanks at the end. Trimming by byte is sound in Shift-JIS,
    // where a blank's code is never the second byte of a character.
    while (kept > 0 && text[kept - 1] == ' ')
        --kept;
    sjis_copy_cut(line.text, sizeof line.text, text, kept);
}

// "value → sum → sum" of the pending digit sums, then forgets them; the
// note of a reduction that stopped at 11 or 22 when noted.
void take_chain(working_builder &builder, std::int32_t value, char *text, std::size_t size,
                bool noted)
{
    int length = std::snprintf(text, size, "%ld", static_cast<long>(value));
    // Sums that began at another number are not shown, just the value itself. For 1987 with the
    // sums 25 and 7 pending, the text becomes "1987 → 25 → 7".
    bool chained = builder.chain_length > 0 && builder.chain_start == value;
    for (int at = 0; chained && at < builder.chain_length && length >= 0; ++at)
        length += std::snprintf(text + length, size - static_cast<std::size_t>(length), "%s%ld",
                                ARROW, static_cast<long>(builder.chain[at]));
    if (chained && noted && length >= 0) {
        std::int32_t last = builder.chain[builder.chain_length - 1];
        // Sums of 29 end at 11, which gets the note that the reduction stopped there; a chain
        // ending at 7 gets none.
        if (is_master_number(last))
            std::snprintf(text + length, size - static_cast<std::size_t>(length), MASTER_STOP,
                          static_cast<long>(last));
    }
    // Cleared even when the sums did not match, or they would be taken for the start of the next
    // chain.
    builder.chain_length = 0;
}

void start_section(working_builder &builder, working_section section, const char *heading)
{
    // The heading appears once as long as the steps of a section come together; returning to an
    // earlier section would write it again.
    if (builder.section == section)
        return;
    // Set before the line is added so that the heading itself counts as part of the new section
    // when pages are laid out.
    builder.section = section;
    add_working_line(builder, COLOUR_GREEN, "%s", heading);
}

void flush_letters(working_builder &builder)
{
    if (builder.letters[0] != '\0')
        add_working_line(builder, COLOUR_WHITE, "  %s", builder.letters);
    builder.letters[0] = '\0';
}

// A character of a romaji name as the working shows it: itself when it is
// a printable ASCII character or a double-byte sign, else its code.
void append_letter(working_builder &builder, std::int32_t byte, std::int32_t value)
{
    char shown[32];
    // A value above 0xFF holds a double-byte character with its first byte in the high half, so
    // the two bytes are written in that order.
    if (byte > 0xFF)
        std::snprintf(shown, sizeof shown, " %c%c=%ld", static_cast<char>(byte >> 8),
                      static_cast<char>(byte & 0xFF), static_cast<long>(value));
    else if (byte > 0x20 && byte < 0x7F)
        std::snprintf(shown, sizeof shown, " %c=%ld", static_cast<char>(byte), static_cast<long>(value));
    else
        std::snprintf(shown, sizeof shown, " <%02X>=%ld", static_cast<unsigned>(byte & 0xFF),
                      static_cast<long>(value));
    // The line is flushed before it would grow too wide, so an entry is not split. An entry like "
    // a=1" takes 4 columns: 14 of them fill the 56 exactly and the 15th starts a new line.
    if (std::strlen(builder.letters) + std::strlen(shown) > LETTERS_LINE_COLUMNS)
        flush_letters(builder);
    std::size_t used = std::strlen(builder.letters);
    std::snprintf(builder.letters + used, sizeof builder.letters - used, "%s", shown);
}

void name_heading(working_builder &builder, std::int16_t index)
{
    start_section(builder, SECTION_NAME_NUMBER, NAME_HEADING);
    // The range test must come first, because name_part reaches 2 after both names and would index
    // past part_headed. Letters and sums both call this, so a name without letters still gets its
    // heading.
    if (builder.name_part > 1 || builder.part_headed[builder.name_part])
        return;
    builder.part_headed[builder.name_part] = true;
    char romaji[ROMAJI_NAME_BYTES];
    printable_copy(romaji, sizeof romaji,
                   builder.name_part == 0 ? person_table.family_romaji[index]
                                          : person_table.given_romaji[index]);
    add_working_line(builder, COLOUR_WHITE, NAME_PART_LINE, NAME_PART_NAMES[builder.name_part], romaji);
}

void add_list(working_builder &builder, const char *format, const std::int16_t (&list)[TALLY_SLOTS])
{
    char values[PIECE_BYTES] = "";
    std::size_t used = 0;
    // The list ends at its first 0 or after TALLY_SLOTS entries. snprintf adds the length it
    // wanted, so used can pass the buffer's size, and the test on used stops the loop before the
    // remaining room would wrap around.
    for (int slot = 0; slot < TALLY_SLOTS && list[slot] != 0 && used < sizeof values; ++slot)
        used += static_cast<std::size_t>(std::snprintf(values + used, sizeof values - used, "%d ",
                                                       list[slot]));
    // An empty list still gives a line, with the label alone. The blank after the last number is
    // trimmed by add_working_line.
    add_working_line(builder, COLOUR_YELLOW, format, values);
}

bool listed(const std::int16_t (&list)[TALLY_SLOTS], int value)
{
    for (int slot = 0; slot < TALLY_SLOTS && list[slot] != 0; ++slot)
        if (list[slot] == value)
            return true;
    return false;
}

// The tallies are the computation's own: letter_counts and both lists as
// the name number and find_frequent_and_missing left them.
void add_letter_counts(working_builder &builder)
{
    start_section(builder, SECTION_LETTER_COUNTS, LETTERS_HEADING);
    for (int value = 1; value <= LETTER_VALUES; ++value) {
        int count = reading_state.letter_counts[value];
        bool frequent = listed(reading_state.frequent_numbers, value);
        bool missing = listed(reading_state.missing_numbers, value);
        char bar[PIECE_BYTES] = "";
        std::size_t used = 0;
        // The bar stops at 20 marks while the count beside it stays exact: 23 letters show 20
        // marks and the sign for more.
        for (int mark = 0; mark < count && mark < MOST_MARKS; ++mark)
            used += static_cast<std::size_t>(std::snprintf(bar + used, sizeof bar - used, "%s", MARK));
        if (count > MOST_MARKS)
            std::snprintf(bar + used, sizeof bar - used, "%s", MORE_MARKS);
        // Magenta wins over red, as on the destiny screen's chart.
        console_colour colour = frequent ? COLOUR_MAGENTA : missing ? COLOUR_RED : COLOUR_WHITE;
        add_working_line(builder, colour, LETTER_COUNT_LINE, value, count,
                         frequent ? FREQUENT_MARK : missing ? MISSING_MARK : "", bar);
    }
    // Shown when there were such bytes; they have no bar and take no part in the lists above.
    if (reading_state.letter_counts[0] != 0)
        add_working_line(builder, COLOUR_WHITE, NOT_LETTERS_LINE, reading_state.letter_counts[0]);
    add_list(builder, FREQUENT_RESULT, reading_state.frequent_numbers);
    add_list(builder, MISSING_RESULT, reading_state.missing_numbers);
}

// The day the age turned on, where the year has no day of birth: it is
// what "before this year's birthday" was counted against.
void add_moved_birthday(working_builder &builder, std::int32_t year, std::int16_t index)
{
    const std::int32_t month = person_table.birth_month[index];
    const std::int32_t day = person_table.birth_day[index];
    const calendar_day birthday = birthday_in_year(year, month, day);
    // When the birthday falls into another year the line must name that year too; otherwise month
    // and day are enough. A birthday that did not move adds no line.
    if (birthday.year != year)
        add_working_line(builder, COLOUR_WHITE, BIRTHDAY_NEXT_YEAR, static_cast<long>(year),
                         static_cast<long>(month), static_cast<long>(day), static_cast<long>(birthday.year),
                         static_cast<long>(birthday.month), static_cast<long>(birthday.day));
    else if (birthday.month != month || birthday.day != day)
        add_working_line(builder, COLOUR_WHITE, BIRTHDAY_MOVED, static_cast<long>(year),
                         static_cast<long>(month), static_cast<long>(day), static_cast<long>(birthday.month),
                         static_cast<long>(birthday.day));
}

// Writes the lines for one logged step. The meaning of values depends on the kind of step. Digit
// sums write nothing by themselves: they wait in the builder until the step that reports the
// reduced value takes them.
void add_step(working_builder &builder, const step &entry, std::int16_t index)
{
    const std::int32_t *values = entry.values;
    char chain[PIECE_BYTES];
    switch (entry.kind) {
    case STEP_DIGIT_SUM:
        // Only the first sum of a chain sets the start. For 1987 the sums 25 and 7 arrive as two
        // steps, and the second must not replace 1987 by 25.
        if (builder.chain_length == 0)
            builder.chain_start = values[0];
        // Sums past the eighth are left out of the chain, which keeps the array in bounds.
        if (builder.chain_length < 8)
            builder.chain[builder.chain_length++] = values[1];
        break;
    case STEP_AGE:
        start_section(builder, SECTION_AGE, AGE_HEADING);
        // A nonzero values[2] means that this year's birthday is still to come. The difference is
        // taken in 64 bits, since two 32-bit years could overflow. 2024 - 1990 = 34 before the
        // birthday is followed by an age of 33.
        add_working_line(builder, COLOUR_WHITE, values[2] ? AGE_BEFORE_BIRTHDAY : AGE_ON_OR_AFTER,
                         static_cast<long>(values[0]), static_cast<long>(values[1]),
                         static_cast<long>(static_cast<std::int64_t>(values[0]) - values[1]));
        add_moved_birthday(builder, values[0], index);
        add_working_line(builder, COLOUR_YELLOW, AGE_RESULT, static_cast<long>(values[3]));
        break;
    case STEP_BIRTH_PART:
        start_section(builder, SECTION_BIRTH_NUMBER, BIRTH_HEADING);
        // Taken before the part is checked, so that an unknown part does not leave its sums
        // pending.
        take_chain(builder, values[1], chain, sizeof chain, true);
        if (values[0] >= 0 && values[0] < 3) {
            builder.birth_parts[values[0]][0] = values[1];
            builder.birth_parts[values[0]][1] = values[2];
            add_working_line(builder, COLOUR_WHITE, "  %s %s", BIRTH_PART_NAMES[values[0]], chain);
        }
        break;
    case STEP_BIRTH_NUMBER: {
        // The parts join as digits: 7, 3 and 5 give 7×100 + 3×10 + 5 = 735, whose chain goes on
        // with 15 and 6. This needs the three part steps to have come before.
        if (values[0] == RULE_REDUCED) {
            add_working_line(builder, COLOUR_WHITE, BIRTH_JOINED, static_cast<long>(builder.birth_parts[0][1]),
                             static_cast<long>(builder.birth_parts[1][1]),
                             static_cast<long>(builder.birth_parts[2][1]), static_cast<long>(values[1]));
            take_chain(builder, values[1], chain, sizeof chain, true);
            add_working_line(builder, COLOUR_YELLOW, BIRTH_RESULT, chain, static_cast<long>(values[2]));
            break;
        }
        // The first part that holds the master number decided it; an 11
        // decides before a 22.
        bool also_22 = false;
        // Looks at all three parts before one is named, because the 22 may stand after the 11.
        // Parts 5, 11 and 22 with the result 11 name the month and add the note.
        for (int part = 0; part < 3; ++part)
            also_22 = also_22
                || (values[2] == MASTER_ELEVEN && builder.birth_parts[part][1] == MASTER_TWENTY_TWO);
        // Searches in the order year, month, day and stops at the first match, so one line is
        // written even when two parts hold the same master number.
        for (int part = 0; part < 3; ++part)
            if (builder.birth_parts[part][1] == values[2]) {
                char decided[PIECE_BYTES];
                // Gives the part's value and its end without the sums between, as take_chain has
                // already used those up: 2999 shows as "2999 → 11".
                std::snprintf(decided, sizeof decided, "%ld%s%ld",
                              static_cast<long>(builder.birth_parts[part][0]), ARROW,
                              static_cast<long>(values[2]));
                add_working_line(builder, COLOUR_YELLOW, BIRTH_MASTER, BIRTH_PART_NAMES[part], decided,
                                 static_cast<long>(values[2]), also_22 ? ELEVEN_FIRST : "");
                break;
            }
        break;
    }
    case STEP_LETTER:
        name_heading(builder, index);
        append_letter(builder, values[0], values[1]);
        break;
    case STEP_STRING_SUM:
        name_heading(builder, index);
        // The last letters are still waiting in the builder and must stand above their sum.
        flush_letters(builder);
        // With no digit sum logged, a sum of 11 or 22 was kept as it is and says so; other sums
        // show their chain, such as 34 → 7.
        if (builder.chain_length == 0 && is_master_number(values[0]))
            add_working_line(builder, COLOUR_WHITE, NAME_SUM_KEPT, static_cast<long>(values[0]));
        else {
            take_chain(builder, values[0], chain, sizeof chain, true);
            add_working_line(builder, COLOUR_WHITE, NAME_SUM, chain);
        }
        // Moving name_part on is what puts the letters that follow under the given name. Sums
        // after the second are not stored.
        if (builder.name_part < 2)
            builder.name_numbers[builder.name_part++] = values[1];
        break;
    case STEP_NAME_NUMBER: {
        start_section(builder, SECTION_NAME_NUMBER, NAME_HEADING);
        if (values[0] == RULE_REDUCED) {
            // Family 5 and given 3 join as 5×10 + 3 = 53, which then reduces to 8.
            add_working_line(builder, COLOUR_WHITE, NAME_JOINED, static_cast<long>(builder.name_numbers[0]),
                             static_cast<long>(builder.name_numbers[1]), static_cast<long>(values[1]));
            take_chain(builder, values[1], chain, sizeof chain, true);
            add_working_line(builder, COLOUR_YELLOW, NAME_RESULT, chain, static_cast<long>(values[2]));
        } else {
            const bool also_22 = values[2] == MASTER_ELEVEN
                && (builder.name_numbers[0] == MASTER_TWENTY_TWO
                    || builder.name_numbers[1] == MASTER_TWENTY_TWO);
            // The family name is tested first, so it is named when both hold the number; otherwise
            // the given name is taken without a test.
            add_working_line(builder, COLOUR_YELLOW, NAME_MASTER,
                             builder.name_numbers[0] == values[2] ? NAME_PART_NAMES[0] : NAME_PART_NAMES[1],
                             static_cast<long>(values[2]), static_cast<long>(values[2]),
                             also_22 ? ELEVEN_FIRST : "");
        }
        // The tallies have no step of their own, so their section is placed here, right after the
        // name number. The computation has ended before the replay, so both lists are final.
        add_letter_counts(builder);
        break;
    }
    case STEP_CYCLE_DIGIT:
        start_section(builder, SECTION_AGE_NUMBER, AGE_NUMBER_HEADING);
        // Passing false leaves out the note about stopping at 11 or 22.
        take_chain(builder, values[1], chain, sizeof chain, false);
        if (values[0] >= 0 && values[0] < 2) {
            builder.cycle_digits[values[0]] = values[3];
            // values[3] is the number used for counting. When it differs from the reduced
            // values[2], the line says what it is counted as.
            if (values[2] != values[3])
                add_working_line(builder, COLOUR_WHITE, CYCLE_FOLDED, CYCLE_PART_NAMES[values[0]], chain,
                                 static_cast<long>(values[3]));
            else
                add_working_line(builder, COLOUR_WHITE, CYCLE_PLAIN, CYCLE_PART_NAMES[values[0]], chain);
        }
        break;
    case STEP_AGE_NUMBER: {
        // Both cycle digit steps must have come before; a missing one would leave 0 here.
        const long age_digit = builder.cycle_digits[0];
        const long day_digit = builder.cycle_digits[1];
        // The position is the logged values[2], not counted again here. The line for a number that
        // is not reached has no position, yet the result line below still shows values[2].
        if (values[0] == RULE_COUNTED)
            add_working_line(builder, COLOUR_WHITE, COUNTED, day_digit, age_digit, static_cast<long>(values[2]));
        else if (values[0] == RULE_COUNTED_ROUND)
            add_working_line(builder, COLOUR_WHITE, COUNTED_ROUND, day_digit, age_digit,
                             static_cast<long>(values[2]));
        else
            add_working_line(builder, COLOUR_WHITE, NOT_REACHED, day_digit, age_digit);
        add_working_line(builder, COLOUR_YELLOW, AGE_NUMBER_RESULT, static_cast<long>(values[2]));
        break;
    }
    }
}

// Sections go whole onto a page where they fit beside the ones before.
void place_on_pages(working_lines &out)
{
    std::int16_t page = 1;
    int used = 0;
    for (int start = 0; start < out.count;) {
        int end = start;
        // Finds a run of neighbouring lines of one section, which is the unit that is kept
        // together.
        while (end < out.count && out.lines[end].section == out.lines[start].section)
            ++end;
        int length = end - start;
        // A new page starts when the section does not fit in what is left, but not on an empty
        // page, where moving it would gain nothing. If a page held 20 lines, sections of 12, 10
        // and 5 would go on pages 1, 2 and 2.
        if (used > 0 && used + length > WORKING_PAGE_LINES) {
            ++page;
            used = 0;
        }
        for (int at = start; at < end; ++at) {
            // Reached within a section longer than a whole page, which fills its page and runs on
            // over the next.
            if (used == WORKING_PAGE_LINES) {
                ++page;
                used = 0;
            }
            out.lines[at].page = page;
            ++used;
        }
        start = end;
    }
}

// One shared builder, so two workings cannot be collected at the same time.
working_builder builder;

} // namespace

void collect_working(std::int16_t index, working_lines &out)
{
    // The log runs just around the computation, so it holds the steps of this reading.
    // compute_reading also leaves its results in reading_state, which afterwards belongs to this
    // person.
    start_step_log();
    compute_reading(index);
    stop_step_log();

    builder = working_builder{};
    builder.out = &out;
    out.count = 0;
    // Set directly and not through start_section, because the person's lines carry no heading.
    builder.section = SECTION_PERSON;
    char family[KANJI_NAME_BYTES];
    char given[KANJI_NAME_BYTES];
    printable_copy(family, sizeof family, person_table.family_kanji[index]);
    printable_copy(given, sizeof given, person_table.given_kanji[index]);
    add_working_line(builder, COLOUR_WHITE, PERSON_LINE, family, given);
    add_working_line(builder, COLOUR_WHITE, DATES_LINE, static_cast<long>(person_table.birth_year[index]),
                     static_cast<long>(person_table.birth_month[index]),
                     static_cast<long>(person_table.birth_day[index]), static_cast<long>(today_year),
                     static_cast<long>(today_month), static_cast<long>(today_day));
    // The steps must be replayed in the order they were logged: sums before the value they reduce,
    // parts before the number they form.
    for (int at = 0; at < working_steps.count; ++at)
        add_step(builder, working_steps.steps[at], index);
    // Must come last, since fitting a section on a page needs its full length; until then the
    // lines stand on page 1.
    place_on_pages(out);
}
