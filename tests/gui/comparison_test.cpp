// Two figures compared: which elements are shared, the three colours on the picture, the legend,
// and the SVG and PDF documents.
#include "gui/comparison.h"

#include "gui/twips.h"
#include "tests/support/qt_test_main.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTest>
#include <QXmlStreamReader>

using tormela::PairEntry;
using tormela::PairKind;
using namespace tormela::gui;

namespace {

// "1-2" a stroke as drawn first, "L3" a loop, in the comparison's order, per side.
QString describe(const std::vector<ComparedElement>& elements, ComparisonSide side) {
    // Entries of the other sides are skipped and the rest keep their order, so the expected
    // strings below also test the order compareElements gives. A side with no elements gives an
    // empty string.
    QStringList parts;
    for (const ComparedElement& element : elements) {
        if (element.side != side)
            continue;
        const PairEntry& entry = element.entry;
        // A loop is told by its first digit alone; a stroke keeps the direction it carries, so 4-2
        // and 2-4 would be different strings here.
        parts << (entry.Kind == PairKind::Loop
                      ? QStringLiteral("L%1").arg(entry.FirstDigit)
                      : QStringLiteral("%1-%2").arg(entry.FirstDigit).arg(entry.SecondDigit));
    }
    return parts.join(u' ');
}

// Digits 12042000111 and 12062000333: both have the stroke 1–2; the first alone 4–2 and the
// loop at 1, the second alone 6–2 and the loop at 3.
const Person First = {QStringLiteral("12.04.2000"), QStringLiteral("А"), QStringLiteral("А"),
                      QStringLiteral("Аа")};
// The neighbouring digits give 1-2, 2-0, 0-6, 6-2, pairs with zeros, then 3-3 twice; a pair with a
// zero draws nothing and the repeated loop counts once.
const Person Second = {QStringLiteral("12.06.2000"), QStringLiteral("В"), QStringLiteral("В"),
                       QStringLiteral("Вв")};

// The middle of the segment between two nodes' centres, in canvas pixels.
QPoint middle(QPoint firstTwips, QPoint secondTwips) {
    // The halving comes before the scaling, both in whole numbers: nodes at x 1000 and 4000 meet
    // at 2500 twips, which is then cut to a whole pixel.
    return QPoint((firstTwips.x() + secondTwips.x()) / 2 / TwipsPerPixel,
                  (firstTwips.y() + secondTwips.y()) / 2 / TwipsPerPixel);
}

} // namespace

// Qt Test calls a slot with the suffix _data to fill the table for the slot of the same name,
// which then runs once per row. The slots share nothing but the constants above, so their order
// does not matter.
class ComparisonTest : public QObject {
    Q_OBJECT

private slots:
    void sharedAndSeparateElements_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("both");
        QTest::addColumn<QString>("firstOnly");
        QTest::addColumn<QString>("secondOnly");
        // The neighbours 1-2, 2-2 and 2-3 give a stroke, a loop and a stroke.
        QTest::newRow("same figure") << "1223"
                                     << "1223"
                                     << "1-2 L2 2-3"
                                     << ""
                                     << "";
        // Direction is ignored in matching, but the shared element is written as the first string
        // draws it: 1-2, not 2-1.
        QTest::newRow("a stroke either way is one element") << "12"
                                                            << "21"
                                                            << "1-2"
                                                            << ""
                                                            << "";
        QTest::newRow("nothing shared") << "12"
                                        << "34"
                                        << ""
                                        << "1-2"
                                        << "3-4";
        QTest::newRow("a loop is not a stroke") << "11"
                                                << "12"
                                                << ""
                                                << "L1"
                                                << "1-2";
        // A zero or a letter breaks the path rather than being passed over: 1020x3 must not join 1
        // to 2 or 2 to 3, and 2030 must not join 2 to 3.
        QTest::newRow("zeros and other characters draw nothing") << "1020x3"
                                                                 << "2030"
                                                                 << ""
                                                                 << ""
                                                                 << "";
        // The second string goes 7-5, 5-2, 2-5, 5-8, 8-9, 9-5. Its first two strokes match the
        // first string's in reverse and the third is a repeat, so the shared list follows the
        // first string's order and direction, and the rest follow the second's.
        QTest::newRow("the second's own in its order") << "1257"
                                                       << "7525895"
                                                       << "2-5 5-7"
                                                       << "1-2"
                                                       << "5-8 8-9 9-5";
        QTest::newRow("empty sequences") << ""
                                         << ""
                                         << ""
                                         << ""
                                         << "";
    }

    void sharedAndSeparateElements() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, both);
        QFETCH(QString, firstOnly);
        QFETCH(QString, secondOnly);
        // The temporary UTF-16 strings are gone after this statement, so the returned elements
        // must not refer to them.
        const auto elements = compareElements(first.toStdU16String(), second.toStdU16String());
        // Checking the three sides apart catches an element filed under the wrong side as well as
        // one missing or doubled.
        QCOMPARE(describe(elements, ComparisonSide::Both), both);
        QCOMPARE(describe(elements, ComparisonSide::FirstOnly), firstOnly);
        QCOMPARE(describe(elements, ComparisonSide::SecondOnly), secondOnly);
    }

    void peopleAreComparedByTheirBuilds() {
        // Unlike the table above, the digits are worked out from the people here, so this also
        // covers the step from a person's date and names to the digits.
        const Comparison comparison = comparePeople(First, Second);
        QCOMPARE(comparison.first, First);
        QCOMPARE(comparison.second, Second);
        QCOMPARE(describe(comparison.elements, ComparisonSide::Both), QStringLiteral("1-2"));
        QCOMPARE(describe(comparison.elements, ComparisonSide::FirstOnly),
                 QStringLiteral("4-2 L1"));
        QCOMPARE(describe(comparison.elements, ComparisonSide::SecondOnly),
                 QStringLiteral("6-2 L3"));
    }

    void threeColoursOnTheCanvasGeometry() {
        const ComparisonColors colors = comparisonColors();
        // The pixel checks below tell the sides apart by colour alone; were two colours equal, a
        // stroke drawn for the wrong side could pass.
        QVERIFY(colors.first != colors.second && colors.second != colors.both &&
                colors.first != colors.both);
        const ComparisonPicture picture(comparePeople(First, Second), colors, QFont());
        const QImage image = picture.image();
        QCOMPARE(image.width(), 601);
        QVERIFY(image.height() > 601); // the legend is under the figure

        // Node centres in twips, 3000 apart: 2 is to the right of 1, and 4 is below 1. The stroke
        // 4-2 is therefore sampled at (2500, 2500) and 6-2 at (5500, 2500).
        const QPoint node1(1000, 1000), node2(4000, 1000), node4(1000, 4000), node6(7000, 4000);
        QCOMPARE(image.pixelColor(middle(node1, node2)), colors.both);
        QCOMPARE(image.pixelColor(middle(node4, node2)), colors.first);
        QCOMPARE(image.pixelColor(middle(node6, node2)), colors.second);
        // Loops are drawn at their anchors, as on the canvas: 1 is 200 twips left of its
        // ring, 3 is 200 below.
        QCOMPARE(image.pixelColor(pointFromTwips(800, 1000).toPoint()), colors.first);
        QCOMPARE(image.pixelColor(pointFromTwips(7000, 1200).toPoint()), colors.second);
        // An unused ring keeps the canvas's black disc; empty space the background.
        QCOMPARE(image.pixelColor(pointFromTwips(4000, 7000).toPoint()), colors.ringFill);
        // The three strokes lie between y 1000 and y 4000, so none of them reaches this point.
        QCOMPARE(image.pixelColor(pointFromTwips(2500, 6000).toPoint()), colors.background);
        // Three colour samples in the legend, in order.
        int samples = 0;
        // Walks down the column x = 15 from the first row below the figure. A sample counts where
        // its colour begins, that is where the pixel above differs, and the count then selects the
        // next colour, so the samples must follow the ComparisonSide values from 0. Row 601 looks
        // back at row 600, still inside the image.
        for (int y = 601; y < image.height(); ++y)
            if (image.pixelColor(15, y) == colors.of(ComparisonSide(samples)) &&
                image.pixelColor(15, y - 1) != colors.of(ComparisonSide(samples)))
                ++samples;
        QCOMPARE(samples, 3);
    }

    void shorterStrokeStaysVisibleOnALongerOne() {
        // 1–3 passes through node 2, over 1–2.
        Comparison comparison{First, Second, compareElements(u"12", u"13")};
        const ComparisonColors colors = comparisonColors();
        const QImage image = ComparisonPicture(comparison, colors, QFont()).image();
        // Both strokes cover this point, so the first colour shows that 1-2 was painted after 1-3.
        // The next point lies on 1-3 alone and shows that the longer stroke was painted too.
        QCOMPARE(image.pixelColor(middle({1000, 1000}, {4000, 1000})), colors.first);
        QCOMPARE(image.pixelColor(middle({4000, 1000}, {7000, 1000})), colors.second);
    }

    void legendNamesBothAndListsElements() {
        const auto legend = comparisonLegend(comparePeople(First, Second));
        // A failed QCOMPARE leaves the test function, so the indexing below is reached with three
        // entries present.
        QCOMPARE(legend.size(), std::size_t(3));
        QVERIFY2(legend[0].text.contains(QStringLiteral("Аа А А, 12.04.2000")),
                 qPrintable(legend[0].text));
        // The legend writes a stroke with an en dash, where describe uses a hyphen.
        QVERIFY2(legend[0].text.contains(QStringLiteral("штрих 4–2")) &&
                     legend[0].text.contains(QStringLiteral("петля у 1")),
                 qPrintable(legend[0].text));
        QVERIFY(legend[1].text.contains(QStringLiteral("Вв В В, 12.06.2000")));
        QVERIFY(legend[1].text.contains(QStringLiteral("штрих 6–2")));
        QVERIFY(legend[2].text.contains(QStringLiteral("штрих 1–2")));
        // The loops at 1 and 3 belong to one figure each, so the shared entry must not mention a
        // loop.
        QVERIFY(!legend[2].text.contains(QStringLiteral("петля")));

        // Nothing shared is said so.
        const auto apart = comparisonLegend({First, Second, compareElements(u"12", u"34")});
        QVERIFY2(apart[2].text.endsWith(QStringLiteral(": нет")), qPrintable(apart[2].text));

        // A mark that reorders text is shown by its code, not obeyed.
        Person reordering = First;
        // U+202E makes the text after it run from right to left; left in a surname, it could turn
        // round the rest of the legend line.
        reordering.surname = QStringLiteral("Аа\u202Eбб");
        const auto marked = comparisonLegend({reordering, Second, compareElements(u"12", u"12")});
        QVERIFY2(marked[0].text.contains(QStringLiteral("Аа\\u202eбб")),
                 qPrintable(marked[0].text));
    }

    void svgCarriesTheColoursAndTheLegend() {
        const ComparisonColors colors = comparisonColors();
        const ComparisonPicture picture(comparePeople(First, Second), colors, QFont());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.writeSvg(buffer));

        // The document is parsed rather than searched as text, so broken markup fails the test as
        // well.
        QXmlStreamReader xml(buffer.data());
        QMap<QString, int> linesByColour;
        QString title, texts;
        while (!xml.atEnd()) {
            // readElementText below moves the reader on to the element's end, and a child element
            // inside a title or text would raise a reader error.
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("line"))
                ++linesByColour[xml.attributes().value("stroke").toString()];
            else if (xml.name() == QLatin1String("title"))
                title = xml.readElementText();
            else if (xml.name() == QLatin1String("text"))
                texts += xml.readElementText();
        }
        // atEnd is also true after a parse error, so the end of the loop alone does not prove that
        // the whole document was read.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // One line element a colour stands for the strokes 1-2, 4-2 and 6-2; the loops and legend
        // samples must not add lines in these colours. The stroke attribute has to be spelt as
        // QColor::name does, such as #rrggbb in lower case.
        QCOMPARE(linesByColour.value(colors.both.name()), 1);
        QCOMPARE(linesByColour.value(colors.first.name()), 1);
        QCOMPARE(linesByColour.value(colors.second.name()), 1);
        QVERIFY(title.contains(QStringLiteral("Аа А А")) &&
                title.contains(QStringLiteral("Вв В В")));
        QVERIFY2(texts.contains(QStringLiteral("штрих 6–2")), qPrintable(texts));
    }

    void pdfIsOnePageDocument() {
        const ComparisonPicture picture(comparePeople(First, Second), comparisonColors(), QFont());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const auto error = picture.writePdf(buffer);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QVERIFY(buffer.data().startsWith("%PDF-"));
        // The shorter pattern also matches the page tree's "/Type /Pages". One page and one tree
        // node give 2 - 1 = 1.
        QCOMPARE(buffer.data().count("/Type /Page") - buffer.data().count("/Type /Pages"), 1);
    }
};

// Fonts and text painting need a QGuiApplication, so the macro is given that class.
TORMELA_QT_TEST_MAIN(QGuiApplication, ComparisonTest)

#include "comparison_test.moc"
