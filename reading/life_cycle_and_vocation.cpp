/*
 * Shows a text on a period of life for the age number in the upper box and suggests occupations
 * for the birth number in the lower one. Both numbers are taken from reading_state, which must
 * hold the reading before the lines are built. The upper texts are fetched through
 * life_cycle_line, which carries its own fallback, whereas the vocations are looked up and laid
 * out row by row in life_cycle_and_vocation_lines. To show the screen, the console is cleared,
 * titles and boxes are drawn, and the lines are then written inside them.
 */
#include "reading/life_cycle_and_vocation.h"

#include <cstdint>

#include "console/colours.h"
#include "console/console.h"
#include "console/sequences.h"
#include "reading/result_box.h"
#include "reading/screen_lines.h"
#include "register/person_table.h"

namespace {

constexpr int LIFE_CYCLE_NUMBERS = 9;
// Set by the longest entry, that of 11, which fills the seven places.
constexpr int MOST_VOCATION_LINES = 7;

struct life_cycle_text {
    const char *first_line;
    const char *second_line;
};

// Lines past a number's last one are null.
struct vocation_text {
    std::int32_t birth_number;
    // Shorter entries leave the rest of the array null, which is what ends the row loop; 2, for
    // example, has three lines and four nulls.
    const char *lines[MOST_VOCATION_LINES];
};

// Indexed by age number - 1.
constexpr life_cycle_text LIFE_CYCLE_TEXTS[LIFE_CYCLE_NUMBERS] = {
    {"独立に適した時期",
     "しかし、人には頼れず自分の力で立ち開拓しなければならない"},
    {"創作活動や内政に適している",
     "焦りや取り越し苦労など精神のトラブルに注意"},
    {"趣味や娯楽など小さな喜びごとに恵まれる時期",
     "楽しいが大望の実現にはまだ早い"},
    {"自分を鍛え高めるのに適している",
     "厳しい状況かも知れないが忍耐で克服出来る"},
    {"引っ越しや旅行など変化の激しい時期",
     "しかし、やがて穏やかになっていく"},
    {"愛や友情家庭などに恵まれる平和で穏やかな時期",
     "物質的にも豊かになる"},
    {"変動があるがそれによって精神的に向上するきっかけとなる",
     "ハプニングに注意！"},
    {"非常に忙しい充実した時期",
     "情熱で乗り切らなければならないが実りも大きい"},
    {"あらゆる事に恵まれる実りの豊かな時期",
     "幸運な時期だが受け身的な恩恵"},
};

// The first three lines of 22 are those of 1.
constexpr vocation_text VOCATION_TEXTS[] = {
    {1,
     {"    経営者　政治家　俳優　歌手　コメディアン",
      "　  ダンサー　ファッションモデル  スポーツ選手",
      "　  ベンチャービジネスマン　土木建築業　貿易商　宝石商　"}},
    {2,
     {"    発明家　詩人　小説家　考古学者　音楽家",
      "　  神秘学者　占い師　マンガ家　雑誌編集者",
      "　  料理関係　弁護士　サービス業  看護婦"}},
    {3,
     {"    マスコミ関係　通訳　外交官　小説家  大学教授",
      "　  教育家　宗教家　パイロット  スチュワーデス",
      "　  カメラマン　コピーライター　デザイナー　",
      "    ジャーナリスト　モデル　タレント"}},
    {4,
     {"    科学者  研究者　技術者　設計士  建築家　会計士",
      "　  土木関係　弁護士  農業　薬剤師　出版関係　",
      "    不動産関係  骨董品関係　社会運動家"}},
    {5,
     {"    旅行代理業　ツアーコンダクター　外交官",
      "    ジャーナリスト　記者　ルポライター　通訳",
      "    小説家　アナウンサー　ニュースキャスター",
      "    運送業　運転手　貿易商　スチュワーデス"}},
    {6,
     {"    芸術家　デザイナー　室内装飾家　",
      "　  イラストレーター　マンガ家　タレント",
      "    楽器製造販売　化粧品関係　美容師　",
      "    スタイリスト　宝石・貴金属関係　園芸家",
      "    調理師　教師　看護婦"}},
    {7,
     {"　　学者　大学教授　教育家　弁護士  医師　小説家",
      "　  エンジニア　発明家  薬剤師　電気関係　工芸家",
      "　  デザイナー  カウンセラー　福祉関係　神秘家"}},
    {8,
     {"    政治家　建築関係　自衛官　警察官  消防士　",
      "    スポーツ選手　レーサー　外科医  料理人　漁師",
      "　  理容士　金属関係  経営者　俳優　監督　探検家",
      "  　マッサージ師  運送関係"}},
    {9,
     {"    福祉関係　医師　看護婦　教師  保母　宗教家",
      " 　 占い師　神秘家  カウンセラー　美容師　飲食業",
      "    サービス業　音楽関係　俳優　モデル　作家"}},
    {11,
     {"    発明家　詩人　小説家　音楽家  神秘学者　占い師",
      "    マンガ家　雑誌編集者  料理関係　弁護士　サービス業",
      "    看護婦  マスコミ関係　通訳　外交官　大学教授 ",
      "    教育家　宗教家　パイロット  スチュワーデス  ",
      "    カメラマン　コピーライター　デザイナー　ジャーナリスト",
      "　  モデル　タレント　学者　医師　エンジニア　薬剤師",
      "　  電気関係　工芸家  カウンセラー　福祉関係　"}},
    {22,
     {"    経営者　政治家　俳優　歌手　コメディアン",
      "　  ダンサー　ファッションモデル  スポーツ選手",
      "　  ベンチャービジネスマン　土木建築業　貿易商　宝石商　",
      "    建築関係　自衛官　警察官  消防士　レーサー　外科医",
      "    料理人　漁師  理容士　金属関係  監督　探検家",
      "  　マッサージ師  運送関係"}},
};

constexpr const char LIFE_CYCLE_FALLBACK[] = "**** Data Nothing ****";
constexpr const char VOCATION_FALLBACK[] = " **** Data Nothing ****";

// The age number and its lines start at column 12, the vocations at 10.
constexpr std::int16_t LIFE_CYCLE_COLUMN = 12;
constexpr std::int16_t VOCATION_COLUMN = 10;
constexpr std::int16_t VOCATION_FIRST_ROW = 12;
constexpr std::int16_t UPPER_BOX_BORDER_ROWS[] = {2, 4, 7};
// Rows 12 to 19 lie between these borders, so seven vocation lines from row 12 end at 18 and stay
// inside.
constexpr std::int16_t LOWER_BOX_BORDER_ROWS[] = {11, 20};

// Returns a pointer into the constant table, or null for a number outside 1 to 9, 11 and 22, which
// the caller answers with the fallback.
const vocation_text *find_vocation_text(std::int32_t birth_number)
{
    for (const vocation_text &text : VOCATION_TEXTS)
        if (text.birth_number == birth_number)
            return &text;
    return nullptr;
}

} // namespace

void life_cycle_and_vocation_titles(screen_lines &lines)
{
    add_text(add_line(lines, CONSOLE_WHITE, 24, 1), nullptr, "【 年齢数で見るライフサイクル 】");
    add_text(add_line(lines, CONSOLE_WHITE, 29, 9), nullptr, "【 誕生数で見る適職 】");
}

// The screen is the reading state's: the slot is not read.
void life_cycle_and_vocation_lines(screen_lines &lines, std::int16_t)
{
    std::int32_t age_number = reading_state.age_number;
    screen_line &number = add_line(lines, nullptr, LIFE_CYCLE_COLUMN, 3);
    add_text(number, nullptr, "年齢数  ");
    add_number(number, CONSOLE_YELLOW, "%ld", age_number);
    add_text(number, CONSOLE_WHITE, "");
    // The fallback takes the first line's place, and row 6 stays empty.
    add_text(add_line(lines, CONSOLE_YELLOW, LIFE_CYCLE_COLUMN, 5), nullptr, life_cycle_line(age_number, 0));
    // Null means the age number had no text and the fallback was already written, so no second
    // line is added.
    if (const char *second = life_cycle_line(age_number, 1))
        add_text(add_line(lines, nullptr, LIFE_CYCLE_COLUMN, 6), nullptr, second);

    // Yellow is selected again before the vocations, on the first of them.
    const vocation_text *text = find_vocation_text(reading_state.birth_number);
    if (!text) {
        add_text(add_line(lines, CONSOLE_YELLOW, VOCATION_COLUMN, VOCATION_FIRST_ROW), nullptr,
                 VOCATION_FALLBACK);
        // Without a table entry there are no lines to walk, and the loop below would read through
        // a null pointer.
        return;
    }
    std::int16_t row = VOCATION_FIRST_ROW;
    for (const char *line : text->lines) {
        // For 22 the loop stops at the seventh place after rows 12 to 17; for 11 it runs out of
        // places after row 18.
        if (!line)
            break;
        // The row tells the first line apart; the later ones pass no colour and keep its yellow.
        add_text(add_line(lines, row == VOCATION_FIRST_ROW ? CONSOLE_YELLOW : nullptr,
                          VOCATION_COLUMN, row),
                 nullptr, line);
        ++row;
    }
}

const char *life_cycle_line(std::int32_t age_number, int line)
{
    if (age_number < 1 || age_number > LIFE_CYCLE_NUMBERS)
        return line == 0 ? LIFE_CYCLE_FALLBACK : nullptr;
    const life_cycle_text &text = LIFE_CYCLE_TEXTS[age_number - 1];
    return line == 0 ? text.first_line : text.second_line;
}

void draw_life_cycle_and_vocation_frame()
{
    screen_lines titles{};
    life_cycle_and_vocation_titles(titles);
    draw_screen_line(titles.lines[0]);
    print(CONSOLE_GREEN);
    draw_result_box(UPPER_BOX_BORDER_ROWS);
    draw_screen_line(titles.lines[1]);
    print(CONSOLE_GREEN);
    draw_result_box(LOWER_BOX_BORDER_ROWS);
    print(CONSOLE_WHITE);
}

bool show_life_cycle_and_vocation(std::int16_t index)
{
    print(CONSOLE_CLEAR_SCREEN);
    draw_life_cycle_and_vocation_frame();
    screen_lines lines{};
    life_cycle_and_vocation_lines(lines, index);
    draw_screen_page(lines, 1);
    // The last lines were drawn in yellow, so white is restored for what is printed next.
    print(CONSOLE_WHITE);
    return true;
}
