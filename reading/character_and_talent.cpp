/*
 * Shows two short readings on one screen: a two-line character text chosen by the birth number and
 * a one-line talent text chosen by the name number. Both numbers come from reading_state, so a
 * reading must have been computed before the lines are built. The lines are first gathered in a
 * screen_lines and then drawn, after the screen has been cleared and the titles and boxes are in
 * place. Numbers without an entry in the tables lead to a fallback line.
 */
#include "reading/character_and_talent.h"

#include <cstdint>

#include "console/colours.h"
#include "console/console.h"
#include "console/sequences.h"
#include "reading/result_box.h"
#include "reading/screen_lines.h"
#include "register/person_table.h"

namespace {

struct character_text {
    std::int32_t birth_number;
    const char *first_line;
    const char *second_line;
};

struct talent_text {
    std::int32_t name_number;
    const char *line;
};

// The lines of 1 end in an ASCII space, all others in a full-width one.
constexpr character_text CHARACTER_TEXTS[] = {
    {1, "    強い意志　情熱的　寛大 ", "    世話好き　男性的　自信過剰 "},
    {2, "    豊かな感受性　親切　母性的　", "    繊細　内向的　わがまま　"},
    {3, "    快活　開放的　楽観的　", "    正義感　率直　友好的　無思慮　"},
    {4, "    勤勉　合理的　向上心　", "    独立心　思慮深い　忍耐力　強情　"},
    {5, "    機敏　知性的　柔軟　", "    器用　活動的　好奇心旺盛　神経質　"},
    {6, "    温和　家庭的愛情　誠実　", "    献身的　美的センス　頑固　"},
    {7, "    理知的　独創的　冷静　", "    内省的　洞察力　精神的　変わり者　"},
    {8, "    情熱的　積極的　大胆　", "    現実的　自信家　支配的　横柄　"},
    {9, "    包容力　情緒的　献身的　", "    同情深い　柔和　複雑な性格　"},
    {11, "    有能　卓越した才能　", "    豊かな霊感　理想主義的　自己中心　"},
    {22, "    有能　力強い意志力　", "    理想主義　強い意志力　短気　"},
};

constexpr talent_text TALENT_TEXTS[] = {
    {1, " 人を統率し指導し、新しい物を創造、開拓する才能。"},
    {2, " 感性を用いた創作。神秘的な事柄や人と協調する才能。"},
    {3, " 会話や文章における表現、芸術やクリエイティブな才能。"},
    {4, " 規則性、正確さを要求される仕事を計画的に進める才能。"},
    {5, " 敏速さ、機転、交渉力、適応力を要求される仕事の才能。"},
    {6, " 責任ある仕事の遂行。調和をもたらす事。芸術の才能。"},
    {7, " 精神的活動全般。直感と分析。人を教導し啓蒙する才能。"},
    {8, " 人を統率し引っ張る能力。物質的繁栄をもたらす才能。"},
    {9, " 人を感化させ教育する。柔軟性があり多方面での才能。"},
    {11, " 霊感による物質の創造、アイデア、それらを実現させる才能。"},
    {22, " あらゆる事への願望達成の力。カリスマ性を備えた才能。"},
};

constexpr const char CHARACTER_FALLBACK[] = " ***** Data Nothing *****";
constexpr const char TALENT_FALLBACK[] = " **** Nothing Data ****";

constexpr std::int16_t TEXT_COLUMN = 10;
// The borders leave row 4 for the number and rows 6 and 8 for the two texts; a text moved to row 5
// or 9 would overwrite a border.
constexpr std::int16_t UPPER_BOX_BORDER_ROWS[] = {3, 5, 9};
constexpr std::int16_t LOWER_BOX_BORDER_ROWS[] = {13, 15, 17};

// Searches by key, because the numbers run 1 to 9 and then jump to 11 and 22 and cannot serve as
// an index; 10, for example, ends in null.
const character_text *find_character_text(std::int32_t birth_number)
{
    for (const character_text &text : CHARACTER_TEXTS)
        if (text.birth_number == birth_number)
            return &text;
    return nullptr;
}

// A miss gives the fallback instead of null, so the result can go straight into add_text.
const char *find_talent_line(std::int32_t name_number)
{
    for (const talent_text &text : TALENT_TEXTS)
        if (text.name_number == name_number)
            return text.line;
    return TALENT_FALLBACK;
}

} // namespace

const char *character_line(std::int32_t birth_number, int line)
{
    const character_text *text = find_character_text(birth_number);
    // Callers get null here and choose their own fallback, as the pair screens do for a
    // compatibility number.
    if (!text)
        return nullptr;
    return line == 0 ? text->first_line : text->second_line;
}

void character_and_talent_titles(screen_lines &lines)
{
    // The frame picks the titles by position, so the upper one must be added first.
    add_text(add_line(lines, CONSOLE_WHITE, 29, 1), nullptr, "【 誕生数で見る性格 】");
    add_text(add_line(lines, CONSOLE_WHITE, 26, 11), nullptr, "【 姓名数で見る潜在的才能 】");
}

// The screen is the reading state's: the slot is not read.
void character_and_talent_lines(screen_lines &lines, std::int16_t)
{
    screen_line &birth_number = add_line(lines, nullptr, TEXT_COLUMN, 4);
    add_text(birth_number, nullptr, "  誕生数  ");
    add_number(birth_number, CONSOLE_YELLOW, "%ld", reading_state.birth_number);
    // An empty text that is there for its colour, so that white follows the yellow number.
    add_text(birth_number, CONSOLE_WHITE, "");
    // The fallback takes the first line's place, and the second row stays empty.
    const character_text *text = find_character_text(reading_state.birth_number);
    add_text(add_line(lines, CONSOLE_YELLOW, TEXT_COLUMN, 6), nullptr,
             text ? text->first_line : CHARACTER_FALLBACK);
    if (text)
        add_text(add_line(lines, nullptr, TEXT_COLUMN, 8), nullptr, text->second_line);

    screen_line &name_number = add_line(lines, CONSOLE_WHITE, TEXT_COLUMN, 14);
    add_text(name_number, nullptr, "  姓名数  ");
    add_number(name_number, CONSOLE_YELLOW, "%ld", reading_state.name_number);
    add_text(name_number, CONSOLE_WHITE, "");
    add_text(add_line(lines, CONSOLE_YELLOW, TEXT_COLUMN, 16), nullptr,
             find_talent_line(reading_state.name_number));
}

void draw_character_and_talent_frame()
{
    screen_lines titles{};
    character_and_talent_titles(titles);
    draw_screen_line(titles.lines[0]);
    print(CONSOLE_GREEN);
    draw_result_box(UPPER_BOX_BORDER_ROWS);
    draw_screen_line(titles.lines[1]);
    // The second title has switched to white, so green is selected again for the lower box.
    print(CONSOLE_GREEN);
    draw_result_box(LOWER_BOX_BORDER_ROWS);
    print(CONSOLE_WHITE);
}

bool show_character_and_talent(std::int16_t index)
{
    print(CONSOLE_CLEAR_SCREEN);
    draw_character_and_talent_frame();
    screen_lines lines{};
    character_and_talent_lines(lines, index);
    draw_screen_page(lines, 1);
    return true;
}
