// Form1's design: one row per control.
#include "core/form_design.h"

// Qt's lupdate finds the design's texts by this marker; the marker leaves a text as it is,
// and the window translates it where it is built.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace tormela {
namespace {

using Kind = ControlKind;
using Align = TextAlignment;

// Aggregate order is family, point size, bold. 9.75 points come to exactly 13 pixels at 96 dpi
// (9.75 × 96 / 72), so rounding the size to 10 would change the letter height. Only the Label1
// title at the top of the form takes this font.
constexpr FontDesign SansBold975{FontDesign::SansSerif, 9.75, true};
// Shared by Label4 and Label6, the two halves of one heading above the canvas. They stand on one
// line at top 120, so a different size in either would show as a break in the sentence.
constexpr FontDesign SerifBold975{FontDesign::Serif, 9.75, true};
// For Label5 and Label7, which have a null text in their rows: Figure::DateCaption and
// Figure::NamesCaption fill them once a figure is made. At 96 dpi it is 12 pixels, one less than
// the headings beside them.
constexpr FontDesign SerifBold9{FontDesign::Serif, 9, true};
// One name for the empty font, text colour and back colour, because nullopt converts to an
// optional of any type. The text and buddy columns are plain pointers and take nullptr instead.
constexpr auto None = std::nullopt;

// The legend of the letter table; its runs of blanks place each letter under its digit.
constexpr const char* Legend0 =
    QT_TRANSLATE_NOOP("Form1", "___1______2______3______4______5______6______7______8______9__");
// The two adjacent literals join into one string, so the blanks that open the second piece belong
// to the gap between Д and Е, the fifth and sixth letters. The blanks are also part of the key a
// translation is found by: changing even one leaves the old translation unmatched until it is
// updated.
constexpr const char* Legend1 =
    QT_TRANSLATE_NOOP("Form1", "      А           Б            В            Г           Д          "
                               "  Е            Ё           Ж          З  ");
// The count starts again at 1 here: И stands under 1, Й under 2 and Р under 9. The columns line up
// only because the five legend labels share left 360, the same width and the default font.
constexpr const char* Legend2 =
    QT_TRANSLATE_NOOP("Form1", "      И           Й            К           Л           М           "
                               " Н            О           П          Р  ");
// С to Щ, again nine letters for 1 to 9. The legend is only shown; the input checks read
// LetterTable, so a letter moved there has to be moved here by hand.
constexpr const char* Legend3 =
    QT_TRANSLATE_NOOP("Form1", "      С            Т            У          Ф           Х           "
                               " Ц            Ч           Ш          Щ  ");
// The short last row: six letters under 1 to 6, which brings the legend to 9 + 9 + 9 + 6 = 33, the
// number of capitals asserted for LetterTable. The order is Ь, Ы, Ъ and not the alphabet's Ъ, Ы,
// Ь, so Ь reads as 1 and Ъ as 3; sorting the row would change what it tells the user.
constexpr const char* Legend4 = QT_TRANSLATE_NOOP(
    "Form1", "      Ь           Ы            Ъ            Э          Ю            Я");

} // namespace

// A const object at namespace scope has internal linkage by default; the extern declaration in the
// included header is what lets other sources link to this one. The context is spelled out as a
// literal because lupdate reads the source text, and it must equal FormContext, or the lookup
// misses and the Russian text stays.
const char* const WindowCaption = QT_TRANSLATE_NOOP("Form1", "Построение тормел Личностей");

// clang-format off
const std::array<ControlDesign, 23> Form1Design = {{
//   name          kind           left   top    width  height tab text
//       font          text colour                  back colour                 alignment         buddy
    {"Label1",     Kind::Label,    240,   240,  5775,   255,  2, QT_TRANSLATE_NOOP("Form1", "ПРОГРАММА ПОСТРОЕНИЯ ТОРМЕЛ ЛИЧНОСТЕЙ"),
         SansBold975,  SystemColor::Desktop,        SystemColor::HighlightText, Align::TopLeft,    nullptr},
    {"Label14",    Kind::Label,   1920,   600,  1815,   255, 22, QT_TRANSLATE_NOOP("Form1", "Версия: 1.00.3"),
         None,         None,                        None,                       Align::TopLeft,    nullptr},
    {"Label2",     Kind::Label,    240,   960,  4815,   255,  3, QT_TRANSLATE_NOOP("Form1", "Дата рождения в формате ДД.ММ.ГГГГ через точку"),
         None,         None,                        None,                       Align::TopLeft,    "DateRoj"},
    {"DateRoj",    Kind::TextBox,  240,  1440,  1575,   375,  1, QT_TRANSLATE_NOOP("Form1", "25.15.2015"),
         None,         None,                        None,                       Align::MiddleLeft, nullptr},
    {"Label3",     Kind::Label,    240,  2280,  5535,   255,  4, QT_TRANSLATE_NOOP("Form1", "Имя - вводить без пробелов большими буквами"),
         None,         None,                        None,                       Align::TopLeft,    "Name_1"},
    {"Name_1",     Kind::TextBox,  240,  2760,  5535,   375,  0, QT_TRANSLATE_NOOP("Form1", "ИВАН"),
         None,         None,                        None,                       Align::MiddleLeft, nullptr},
    {"Name1",      Kind::Label,    240,  3480,  3135,   255,  5, QT_TRANSLATE_NOOP("Form1", "Отчество"),
         None,         None,                        None,                       Align::TopLeft,    "Otch"},
    {"Otch",       Kind::TextBox,  240,  3960,  5535,   375,  7, QT_TRANSLATE_NOOP("Form1", "ПЕТРОВИЧ"),
         None,         None,                        None,                       Align::MiddleLeft, nullptr},
    {"Name2",      Kind::Label,    240,  4680,  3135,   255,  6, QT_TRANSLATE_NOOP("Form1", "Фамилия"),
         None,         None,                        None,                       Align::TopLeft,    "Fam"},
    {"Fam",        Kind::TextBox,  240,  5160,  5535,   375,  8, QT_TRANSLATE_NOOP("Form1", "СИДОРОВ"),
         None,         None,                        None,                       Align::MiddleLeft, nullptr},
    {"GetTormela", Kind::Button,   240,  5880,  5535,   495,  9, QT_TRANSLATE_NOOP("Form1", "<Построить нумерологическую тормелу>"),
         None,         None,                        None,                       Align::Centre,     nullptr},
    {"Label8",     Kind::Label,    360,  6600,  5415,   255, 15, QT_TRANSLATE_NOOP("Form1", "Декодер символов нумерологии-для проверки Тормелы (см. рис)"),
         None,         None,                        None,                       Align::TopLeft,    nullptr},
    {"Label9",     Kind::Label,    360,  7080,  5535,   255, 16, Legend0,
         None,         None,                        None,                       Align::TopLeft,    nullptr},
    {"Label10",    Kind::Label,    360,  7560,  5535,   255, 17, Legend1,
         None,         None,                        None,                       Align::TopLeft,    nullptr},
    {"Label11",    Kind::Label,    360,  8040,  5535,   255, 18, Legend2,
         None,         None,                        None,                       Align::TopLeft,    nullptr},
    {"Label12",    Kind::Label,    360,  8520,  5535,   255, 19, Legend3,
         None,         None,                        None,                       Align::TopLeft,    nullptr},
    {"Label13",    Kind::Label,    360,  9000,  5535,   255, 20, Legend4,
         None,         None,                        None,                       Align::TopLeft,    nullptr},
    {"SavePic",    Kind::Button,   360,  9480,  5415,   375, 21, QT_TRANSLATE_NOOP("Form1", "<Сохранить Тормелу в картинку и выйти из программы>"),
         None,         None,                        None,                       Align::Centre,     nullptr},
    {"Label4",     Kind::Label,   6480,   120,  2655,   255, 10, QT_TRANSLATE_NOOP("Form1", "Тормела текущей Сущности.."),
         SerifBold975, SystemColor::ActiveTitleBar, None,                       Align::TopCentre,  nullptr},
    {"Label5",     Kind::Label,   9480,   120,  1335,   255, 12, nullptr,
         SerifBold9,   None,                        None,                       Align::TopLeft,    nullptr},
    {"Label6",     Kind::Label,  11040,   120,  1215,   255, 13, QT_TRANSLATE_NOOP("Form1", ".. и Личности"),
         SerifBold975, SystemColor::ActiveTitleBar, None,                       Align::TopLeft,    nullptr},
    {"Label7",     Kind::Label,  12480,   120,  3135,   255, 14, nullptr,
         SerifBold9,   None,                        None,                       Align::TopLeft,    nullptr},
    {"Picture1",   Kind::Canvas,  6480,   600, CanvasSideTwips, CanvasSideTwips, 11, nullptr,
         None,         None,                        None,                       Align::TopLeft,    nullptr},
}};
// clang-format on

} // namespace tormela
