// Form1's design: one row per control.
#include "widgets/form_design.h"

#include "gui/twips.h"
#include "widgets/widget_texts.h"

namespace tormela::widgets {
namespace {

using gui::SystemColor;
using Kind = ControlKind;

// Lays out the controls of Form1 as a constant table, one row each, with the fonts and alignments
// that recur in the rows named once here. Positions and sizes are in twips, 1440 to the inch, so a
// label 255 high comes to 17 pixels at 96 dpi. Rows refer to each other by name: a caption's last
// column holds the name of the text box it belongs to, so renaming a box means changing both rows.
// The tab indexes run from 0 to 22 without gaps or repeats, and they, not the order of the rows,
// give the order: Name_1 has 0 but stands sixth.
constexpr FontDesign SansBold975{FontDesign::SansSerif, 9.75, true};
// Shared by Label4 and Label6, which also share the ActiveTitleBar text colour. Both stand in the
// top line of the right half, at 120 twips.
constexpr FontDesign SerifBold975{FontDesign::Serif, 9.75, true};
// For Label5 and Label7, which stand right of Label4 and Label6 in the same line. Their text
// column is null, so the design gives them a font and a place but no words.
constexpr FontDesign SerifBold9{FontDesign::Serif, 9, true};
// Fills the font and both colour columns alike: nullopt converts to an empty optional of whichever
// type the column has. The text and buddy columns are plain pointers and take nullptr instead.
constexpr auto None = std::nullopt;
// Picture1 has this too, though its row carries no text to align.
constexpr Qt::Alignment TopLeft = Qt::AlignLeft | Qt::AlignTop;
// Centres within the control's own width: Label4's text is centred about 6480 + 2655 / 2, some
// 7807 twips from the left, and not about the middle of the canvas below it.
constexpr Qt::Alignment TopCentre = Qt::AlignHCenter | Qt::AlignTop;
// The same word as the control kind, without a clash: ControlKind is a scoped enum, so the rows
// have to write Kind::TextBox for the kind, and the bare name is this alignment.
constexpr Qt::Alignment TextBox = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter; // a button's caption; Qt centres it anyway

} // namespace

// clang-format off
const std::array<ControlDesign, 23> Form1Design = {{
//   name          kind           left   top    width  height tab text               font          text colour                  back colour                 alignment  buddy
    {"Label1",     Kind::Label,    240,   240,  5775,   255,  2, texts::Label1,     SansBold975,  SystemColor::Desktop,        SystemColor::HighlightText, TopLeft,   nullptr},
    {"Label14",    Kind::Label,   1920,   600,  1815,   255, 22, texts::Label14,    None,         None,                        None,                       TopLeft,   nullptr},
    {"Label2",     Kind::Label,    240,   960,  4815,   255,  3, texts::Label2,     None,         None,                        None,                       TopLeft,   "DateRoj"},
    {"DateRoj",    Kind::TextBox,  240,  1440,  1575,   375,  1, texts::DateRoj,    None,         None,                        None,                       TextBox,   nullptr},
    {"Label3",     Kind::Label,    240,  2280,  5535,   255,  4, texts::Label3,     None,         None,                        None,                       TopLeft,   "Name_1"},
    {"Name_1",     Kind::TextBox,  240,  2760,  5535,   375,  0, texts::Name_1,     None,         None,                        None,                       TextBox,   nullptr},
    {"Name1",      Kind::Label,    240,  3480,  3135,   255,  5, texts::Name1,      None,         None,                        None,                       TopLeft,   "Otch"},
    {"Otch",       Kind::TextBox,  240,  3960,  5535,   375,  7, texts::Otch,       None,         None,                        None,                       TextBox,   nullptr},
    {"Name2",      Kind::Label,    240,  4680,  3135,   255,  6, texts::Name2,      None,         None,                        None,                       TopLeft,   "Fam"},
    {"Fam",        Kind::TextBox,  240,  5160,  5535,   375,  8, texts::Fam,        None,         None,                        None,                       TextBox,   nullptr},
    {"GetTormela", Kind::Button,   240,  5880,  5535,   495,  9, texts::GetTormela, None,         None,                        None,                       Centre,    nullptr},
    {"Label8",     Kind::Label,    360,  6600,  5415,   255, 15, texts::Label8,     None,         None,                        None,                       TopLeft,   nullptr},
    {"Label9",     Kind::Label,    360,  7080,  5535,   255, 16, texts::Label9,     None,         None,                        None,                       TopLeft,   nullptr},
    {"Label10",    Kind::Label,    360,  7560,  5535,   255, 17, texts::Label10,    None,         None,                        None,                       TopLeft,   nullptr},
    {"Label11",    Kind::Label,    360,  8040,  5535,   255, 18, texts::Label11,    None,         None,                        None,                       TopLeft,   nullptr},
    {"Label12",    Kind::Label,    360,  8520,  5535,   255, 19, texts::Label12,    None,         None,                        None,                       TopLeft,   nullptr},
    {"Label13",    Kind::Label,    360,  9000,  5535,   255, 20, texts::Label13,    None,         None,                        None,                       TopLeft,   nullptr},
    {"SavePic",    Kind::Button,   360,  9480,  5415,   375, 21, texts::SavePic,    None,         None,                        None,                       Centre,    nullptr},
    {"Label4",     Kind::Label,   6480,   120,  2655,   255, 10, texts::Label4,     SerifBold975, SystemColor::ActiveTitleBar, None,                       TopCentre, nullptr},
    {"Label5",     Kind::Label,   9480,   120,  1335,   255, 12, nullptr,           SerifBold9,   None,                        None,                       TopLeft,   nullptr},
    {"Label6",     Kind::Label,  11040,   120,  1215,   255, 13, texts::Label6,     SerifBold975, SystemColor::ActiveTitleBar, None,                       TopLeft,   nullptr},
    {"Label7",     Kind::Label,  12480,   120,  3135,   255, 14, nullptr,           SerifBold9,   None,                        None,                       TopLeft,   nullptr},
    {"Picture1",   Kind::Canvas,  6480,   600, gui::CanvasSideTwips, gui::CanvasSideTwips, 11, nullptr, None, None,            None,                       TopLeft,   nullptr},
}};
// clang-format on

} // namespace tormela::widgets
