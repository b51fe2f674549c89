// Writes the browser page's data as JSON: Form1's design from the one design table, with
// the Qt layer's fonts and system colours, every text the page shows, in the window's own
// words, and the values the page passes to the core and reads back from it. The page is
// built from this file, so it never holds a second copy of any of them.
// Usage: tormela-page-data OUTPUT.json
#include "core/checked_int16.h"
#include "core/explanation.h"
#include "core/form_design.h"
#include "core/input_slips.h"
#include "gui/fonts.h"
#include "gui/gui_texts.h"
#include "gui/output_format.h"
#include "gui/raster_surface.h"
#include "gui/startup.h"
#include "gui/system_colors.h"
#include "gui/twips.h"
#include "web/binding.h"
#include "web/web_texts.h"
#include "widgets/widget_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace {

using namespace tormela;

// Enumerators by their names, for the page to name them as the core and the binding do; the
// macro writes the name from the enumerator, so the two cannot differ.
struct NamedValue {
    // Points at a string literal made by the macro below, so it stays valid for the whole run and
    // the tables can be constexpr.
    const char* name;
    int value;
};
// The # operator turns just the second argument into text, so the scope stays out of the JSON key:
// TORMELA_NAMED(web, InputDate) becomes { "InputDate", int(web::InputDate) }. The cast to int lets
// scoped and unscoped enumerators share one table type.
#define TORMELA_NAMED(scope, name)                                                                 \
    { #name, int(scope::name) }

// The array is taken by reference so that its length is deduced and the loop needs no end marker.
// QJsonObject keeps its keys sorted and replaces the value of a repeated key, so table order is
// lost here and a name must occur once per table.
template <std::size_t Count> QJsonObject byName(const NamedValue (&values)[Count]) {
    QJsonObject object;
    for (const NamedValue& value : values)
        object.insert(QLatin1String(value.name), value.value);
    return object;
}

// Row order matters: texts() writes the slip lines into an array by kind number, and the page
// finds a line through the number stored here under the name. A new kind needs its row at the
// position equal to its value.
constexpr NamedValue SlipKindNames[] = {
    TORMELA_NAMED(SlipKind, LatinLookAlike), TORMELA_NAMED(SlipKind, LowerCase),
    TORMELA_NAMED(SlipKind, SplitLetter),    TORMELA_NAMED(SlipKind, LeadingBlank),
    TORMELA_NAMED(SlipKind, TrailingBlank),  TORMELA_NAMED(SlipKind, InnerBlank),
    TORMELA_NAMED(SlipKind, OnlyBlanks),     TORMELA_NAMED(SlipKind, InvisibleSign),
    TORMELA_NAMED(SlipKind, OtherSign),      TORMELA_NAMED(SlipKind, DateBlank),
    TORMELA_NAMED(SlipKind, DateSeparator),  TORMELA_NAMED(SlipKind, StraySeparator),
    TORMELA_NAMED(SlipKind, OneDigitDay),    TORMELA_NAMED(SlipKind, OneDigitMonth),
    TORMELA_NAMED(SlipKind, TwoDigitYear),   TORMELA_NAMED(SlipKind, YearLength),
    TORMELA_NAMED(SlipKind, NoSuchDay),      TORMELA_NAMED(SlipKind, NoSuchMonth),
    TORMELA_NAMED(SlipKind, NoSuchYear),     TORMELA_NAMED(SlipKind, DateFormat),
};

// Every kind has its row, once: row i names kind i.
constexpr bool namesEveryKindInOrder() {
    // The length is compared first, so a missing or surplus row fails even when the rows present
    // are in order.
    if (std::size(SlipKindNames) != SlipKindCount)
        return false;
    // With the length right, value i at row i for each i also rules out duplicates and gaps. If
    // the first two rows were swapped, row 0 would hold 1 and the check would fail at once.
    for (std::size_t i = 0; i < std::size(SlipKindNames); ++i)
        if (SlipKindNames[i].value != int(i))
            return false;
    return true;
}
// Evaluated while compiling, so a table that does not match SlipKind stops the build before a page
// with misnamed slips can be written.
static_assert(namesEveryKindInOrder(), "a kind of slip without its name, or out of order");

// The values the page calls the core with and reads back from it.
constexpr NamedValue BindingValues[] = {
    TORMELA_NAMED(web, InputDate),           TORMELA_NAMED(web, InputFirstName),
    TORMELA_NAMED(web, InputPatronymic),     TORMELA_NAMED(web, InputSurname),
    TORMELA_NAMED(web, InputSvgTitle),       TORMELA_NAMED(web, InputSvgDescription),
    TORMELA_NAMED(web, ResultDateCaption),   TORMELA_NAMED(web, ResultNamesCaption),
    TORMELA_NAMED(web, ResultDigitSequence), TORMELA_NAMED(web, ResultError),
    TORMELA_NAMED(web, ResultFixed),         TORMELA_NAMED(web, EventDateCaption),
    TORMELA_NAMED(web, EventNamesCaption),   TORMELA_NAMED(web, EventMessage),
    TORMELA_NAMED(web, BuildOverflow),       TORMELA_NAMED(web, BuildFailed),
};
#undef TORMELA_NAMED

// A text made by a function of the Qt layer, with the values it was given replaced by the
// placeholders %1, %2, … in the order of the function's parameters, for the page to fill.
// Texts are given as private-use characters and numbers as 7000001, 7000002, …, so that
// neither can be mistaken for the words around them.
const QString Text1 = QStringLiteral("\uE001");
// The code points run on from U+E001 without a gap because placeholders() computes them as 0xE000
// + i. A sixth one would also need a higher loop limit there.
const QString Text2 = QStringLiteral("\uE002");
const QString Text3 = QStringLiteral("\uE003");
const QString Text4 = QStringLiteral("\uE004");
const QString Text5 = QStringLiteral("\uE005");
// Found again by their plain decimal digits, so a text function has to write the number without
// grouping: "7 000 001" would not be recognised and would stay in the page's text.
constexpr int Number1 = 7000001;
constexpr int Number2 = 7000002;
constexpr int Number3 = 7000003;

QString placeholders(QString text) {
    for (int i = 1; i <= 5; ++i) {
        // In "%%1" the first percent sign is not followed by a digit, so arg() leaves it and
        // replaces just "%1": for i = 2 the result is "%2".
        text.replace(QChar(0xE000 + i), QStringLiteral("%%1").arg(i));
        text.replace(QString::number(7000000 + i), QStringLiteral("%%1").arg(i));
    }
    return text;
}

// Builds a CSS font-family value: the design's family first, then the substitutes registered with
// QFont, then the generic family as the last resort. Without registered substitutes the list is
// simply the design family and the generic one.
QString cssFamily(const char* designFamily, const char* generic) {
    QStringList families{QLatin1String(designFamily)};
    families << QFont::substitutes(QLatin1String(designFamily));
    // Quotes are added before the generic name joins the list. CSS reads a quoted "serif" as the
    // name of a font, not as the generic family, so that entry must stay bare.
    for (QString& family : families)
        family = u'"' + family + u'"';
    families << QLatin1String(generic);
    return families.join(QStringLiteral(", "));
}

// Any family other than Serif is written as the sans-serif list. The size stays in points, unlike
// the control geometry in design(), which is in pixels.
QJsonObject font(const FontDesign& design) {
    return {{"family", design.family == FontDesign::Serif
                           ? cssFamily(SerifFamily, "serif")
                           : cssFamily(SansSerifFamily, "sans-serif")},
            {"size", design.pointSize},
            {"bold", design.bold}};
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// ControlKind grows. The return after it serves values outside the enumeration.
const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return "label";
    case ControlKind::TextBox:
        return "textbox";
    case ControlKind::Button:
        return "button";
    case ControlKind::Canvas:
        return "canvas";
    }
    return "label";
}

// Built like kindName(): the switch lists the enumerators without a default, and the last return
// covers a value that matches none of them.
const char* alignmentName(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
        return "top-left";
    case TextAlignment::TopCentre:
        return "top-centre";
    case TextAlignment::MiddleLeft:
        return "middle-left";
    case TextAlignment::Centre:
        return "centre";
    }
    return "top-left";
}

// One text for each part of the input, in the order of InputPart.
template <typename TextOfPart> QJsonArray perPart(TextOfPart text) {
    // The callable is a template parameter so that both a lambda, as for the part headings, and a
    // plain function such as partPlace can be passed. The page gets a bare array, so a text's
    // position is the only link to its part.
    QJsonArray texts;
    for (InputPart part :
         {InputPart::Date, InputPart::FirstName, InputPart::Patronymic, InputPart::Surname})
        texts.append(text(part));
    return texts;
}

// QColor::name() gives the form #rrggbb, which CSS reads as it stands; an alpha value would not be
// carried over.
QString colorName(SystemColor color) {
    return gui::systemColor(color).name();
}

// Reads translations, fonts and the palette from the running application, so main() calls it after
// startApplication(). The controls keep the order of Form1Design.
QJsonObject design() {
    QJsonArray controls;
    for (const ControlDesign& control : Form1Design) {
        const QRect rect =
            gui::rectFromTwips(control.left, control.top, control.width, control.height);
        // These keys are present for each control. A control without text gets an empty string
        // rather than a missing key, since a null QString becomes an empty JSON string.
        QJsonObject row{
            {"name", QLatin1String(control.name)},
            {"kind", QLatin1String(kindName(control.kind))},
            {"left", rect.left()},
            {"top", rect.top()},
            {"width", rect.width()},
            {"height", rect.height()},
            {"tab", control.tabIndex},
            {"text",
             control.text ? QCoreApplication::translate(FormContext, control.text) : QString()},
            {"align", QLatin1String(alignmentName(control.alignment))},
        };
        // From here on the keys are optional: font, colour, background and buddy are left out
        // altogether when the design gives none, so a reader must test for the key.
        if (control.font)
            row.insert("font", font(*control.font));
        if (control.textColor)
            row.insert("color", colorName(*control.textColor));
        if (control.backColor)
            row.insert("back", colorName(*control.backColor));
        if (control.buddy)
            row.insert("buddy", QLatin1String(control.buddy));
        controls.append(row);
    }
    const gui::RasterSurface::Colors canvas = gui::canvasColors();
    // Looked up without a colour group, a role gives the palette's current group. The disabled
    // text is therefore asked for with its group named.
    const QPalette palette = QGuiApplication::palette();
    // Units are mixed here: width and height are already pixels, while canvasSide stays in twips.
    // twipsPerPixel goes along so that the page can convert between the two.
    return {
        {"caption", QCoreApplication::translate(FormContext, WindowCaption)},
        {"width", gui::pixelsFromTwips(Form1ClientWidth)},
        {"height", gui::pixelsFromTwips(Form1ClientHeight)},
        {"twipsPerPixel", gui::TwipsPerPixel},
        {"canvasSide", CanvasSideTwips},
        {"font", font(DefaultFont)},
        {"controls", controls},
        {"canvasColors", QJsonObject{{"background", canvas.background.name()},
                                     {"drawing", canvas.drawing.name()},
                                     {"fill", canvas.fill.name()}}},
        // The window's own colours, as the Qt layer shows them.
        {"colors", QJsonObject{{"window", palette.color(QPalette::Window).name()},
                               {"windowText", palette.color(QPalette::WindowText).name()},
                               {"base", palette.color(QPalette::Base).name()},
                               {"text", palette.color(QPalette::Text).name()},
                               {"button", palette.color(QPalette::Button).name()},
                               {"buttonText", palette.color(QPalette::ButtonText).name()},
                               {"highlight", palette.color(QPalette::Highlight).name()},
                               {"light", palette.color(QPalette::Light).name()},
                               {"midlight", palette.color(QPalette::Midlight).name()},
                               {"mid", palette.color(QPalette::Mid).name()},
                               {"dark", palette.color(QPalette::Dark).name()},
                               {"shadow", palette.color(QPalette::Shadow).name()},
                               {"disabledText",
                                palette.color(QPalette::Disabled, QPalette::WindowText).name()}}},
    };
}

QJsonObject texts() {
    namespace w = widgets::texts;
    using namespace gui;
    // Two entries need marks of their own. OverflowError gets 7001 and 7002, which placeholders()
    // does not look for, so two replacements follow it. characterCodeName gets 0xABCD and is
    // searched for "ABCD"; that search is case-sensitive and relies on upper-case hex digits.
    QJsonObject t{
        {"applicationTitle", windowApplicationName()},
        {"emptyDate", buildMessageText(BuildMessage::EmptyDate)},
        {"dateFormat", buildMessageText(BuildMessage::DateFormat)},
        {"incompleteNames", buildMessageText(BuildMessage::IncompleteNames)},
        {"runTimeError",
         placeholders(runTimeErrorMessage(std::runtime_error(Text1.toStdString())))},
        {"overflowError", placeholders(runTimeErrorMessage(OverflowError(7001, 7002)))
                              .replace(QStringLiteral("7001"), QStringLiteral("%1"))
                              .replace(QStringLiteral("7002"), QStringLiteral("%2"))},
        {"unknownError", runTimeErrorMessage()},
        {"savedQuestion", w::savedQuestion()},
        {"savedQuestionTitle", w::savedQuestionTitle()},
        {"yes", w::yesButton()},
        {"no", w::noButton()},
        {"ok", w::okButton()},
        {"canvasName", w::canvasAccessibleName()},
        {"saveAs", w::saveAsCommand()},
        {"copy", w::copyCommand()},
        {"print", w::printCommand()},
        {"explain", w::explainCommand()},
        {"figureMenu", w::figureMenuName()},
        {"commandWithShortcut", placeholders(w::commandWithShortcut(Text1, Text2))},
        {"canvasToolTip", placeholders(w::canvasToolTip({Text1}))},
        {"noFigure", w::noFigureMessage()},
        {"saveDialogTitle", w::saveDialogTitle()},
        {"filterPng", tormela::gui::filterOf(tormela::gui::OutputFormat::Png)},
        {"filterSvg", tormela::gui::filterOf(tormela::gui::OutputFormat::Svg)},
        {"filterBmp", tormela::gui::filterOf(tormela::gui::OutputFormat::Bmp)},
        {"copyFailed", w::copyFailedMessage()},
        {"printFailed", placeholders(w::printFailedMessage(Text1))},
        {"explanationWindowTitle", w::explanationWindowTitle()},
        {"explanationTextName", w::explanationTextName()},
        {"loop", placeholders(loopText(Number1))},
        {"stroke", placeholders(strokeText(Number1, Number2))},
        {"figureEmpty", figureText({})},
        {"figure", placeholders(figureText({Text1}))},
        {"emptyCanvas", emptyCanvasText()},
        {"figureTitle", placeholders(figureTitle(Text1, Text2, Text3, Text4))},
        {"figureDetails", placeholders(figureDetails(Text1, Text2, Text3, Text4, Text5))},
        {"pageDateCaption", placeholders(pageDateCaptionLine(Text1))},
        {"pageNamesCaption", placeholders(pageNamesCaptionLine(Text1))},
        {"explanationTitle", placeholders(explanationTitle(Text1, Text2, Text3, Text4))},
        {"partHeadings",
         perPart([](InputPart part) { return placeholders(partHeading(part, Text1)); })},
        {"partPlaces", perPart(partPlace)},
        {"blank", blankCharacterName()},
        {"characterCode",
         characterCodeName(0xABCD).replace(QStringLiteral("ABCD"), QStringLiteral("%1"))},
        {"characterGave", placeholders(characterGaveLine(Text1, Text2))},
        {"notANode", notANodeNote()},
        {"gaveNothingMark", gaveNothingMark()},
        {"moreCharacters", placeholders(moreCharactersLine(Number1))},
        {"digitSequenceHeading", placeholders(digitSequenceHeading(Number1))},
        {"pairsHeading", pairsHeading()},
        {"elementsHeading", elementsHeading()},
        {"onlyRings", onlyRingsLine()},
        {"elementLine", placeholders(elementExplanationLine(Text1, Number2, Text3))},
        {"placeInPart", placeholders(placeInPart(Text1, Text2))},
        {"placeAcrossParts", placeholders(placeAcrossParts(Text1, Text2))},
        {"repeatedPlace", placeholders(repeatedPlace(Text1, Number2))},
        {"morePlaces", placeholders(morePlaces(Number1))},
        {"cutText", placeholders(cutText(Text1, Number2))},
        {"finished", web::texts::finishedLine()},
        {"save", web::texts::saveButton()},
        {"cancel", w::cancelButton()},
        {"close", web::texts::closeButton()},
        {"fileName", web::texts::fileNameLabel()},
        {"format", web::texts::formatLabel()},
        {"noScript", web::texts::noScript()},
        {"startFailed", web::texts::startFailed()},
        {"savePicFile", web::texts::savePicFileName()},
    };
    // Each role of a character, in the order of CharacterRole.
    QJsonArray roles;
    for (CharacterRole role :
         {CharacterRole::Gave, CharacterRole::DateSeparator, CharacterRole::DateCutOff,
          CharacterRole::NameSeparator, CharacterRole::LowerCase, CharacterRole::LatinLookAlike,
          CharacterRole::OtherSign, CharacterRole::NamesIncomplete})
        roles.append(placeholders(characterRoleLine(role, Text1, Text2)));
    t.insert("roles", roles);

    // The slips of the inputs: each kind's line for one character and for several.
    QJsonArray slips;
    // The last argument is the count that selects the wording: 1 for a single character, 2 for
    // several. The number passed is Number3 because the texts before it already take %1 and %2.
    // The static_assert on SlipKindNames guarantees that each index written here has a name.
    for (std::size_t kind = 0; kind < SlipKindCount; ++kind)
        slips.append(QJsonObject{
            {"one", placeholders(slipLine(SlipKind(kind), Text1, Text2, Number3, 1))},
            {"many", placeholders(slipLine(SlipKind(kind), Text1, Text2, Number3, 2))}});
    t.insert("slips", slips);
    // The kinds by name, so that the page's script names them as the core does.
    t.insert("slipKinds", byName(SlipKindNames));
    QJsonArray noSuchDay, noSuchDayInYear;
    // The month goes in as a real number, so each month has its finished line and %2 never occurs
    // in these texts. Month m lands at index m - 1: February is element 1. The first list passes
    // -1 in place of a year; the second passes Number3, which comes back as %3.
    for (int month = 1; month <= 12; ++month) {
        noSuchDay.append(placeholders(noSuchDayLine(Text1, month, -1)));
        noSuchDayInYear.append(placeholders(noSuchDayLine(Text1, month, Number3)));
    }
    t.insert("noSuchDay", noSuchDay);
    t.insert("noSuchDayInYear", noSuchDayInYear);
    t.insert("lowerCaseLetters", lowerCaseLettersLine());
    t.insert("innerBlanks", innerBlanksLine());
    t.insert("moreSlips", placeholders(moreSlipsLine(Number1)));
    // The part picks the wording and Text1 stands for the slip's own text, so each of the four
    // entries is a template with %1.
    t.insert("slipInPart",
             perPart([](InputPart part) { return placeholders(slipInPart(part, Text1)); }));
    t.insert("fixInput", w::fixInputCommand());
    t.insert("nothingToFix", w::nothingToFix());
    t.insert("cannotFix", placeholders(w::cannotFix({Text1})));
    return t;
}

} // namespace

// Sets up the same application state as the window, gathers the design, the texts and the binding
// values into one object, and writes it out. Exit status 2 means wrong usage, 1 a file that could
// not be written, 0 success.
int main(int argc, char* argv[]) {
    tormela::gui::prepareRuntimeFolder();
    // Must come before the application object, whose constructor chooses the platform plugin. It
    // replaces a value inherited from the environment, so a build machine needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // the renderer's colours: it draws offscreen too
    QGuiApplication application(argc, argv);
    // Has to run before design() and texts(), which read the application's translations, fonts and
    // colours.
    tormela::gui::startApplication(tormela::gui::windowApplicationName());
    // Tested after the QGuiApplication is made because its constructor removes Qt's own options
    // from argc and argv; what is left should be the program name and one path.
    if (argc != 2) {
        std::fputs("usage: tormela-page-data OUTPUT.json\n", stderr);
        return 2;
    }
    // Collected in full before the output is opened, so if gathering fails, an earlier file has
    // not yet been truncated.
    const QJsonObject data{
        {"design", design()}, {"texts", texts()}, {"binding", byName(BindingValues)}};
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray json = QJsonDocument(data).toJson(QJsonDocument::Compact);
    // write() returns -1 or the number of bytes taken, so comparing with the size also catches a
    // short write. QFile buffers its data, and a full disk may show only at flush(), which is why
    // that result is checked too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json) != json.size() ||
        !file.flush()) {
        std::fprintf(stderr, "tormela-page-data: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
