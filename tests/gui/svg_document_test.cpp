// The figure's SVG written in standard C++, checked against Qt's own XML writer as the
// oracle, and each element of a figure written once whatever the input's length.
#include "core/svg_document.h"

#include "core/figure.h"
#include "gui/text_conversion.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/recording_surface.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace tormela;

namespace {

// The oracle spells these values out as #efefef and #000000, so a change here needs the same
// change there.
constexpr FigureSvgColors Colors{0xefefef, 0x000000, 0x000000};

// The document as Qt's writer gives it for the elements a figure's vectors draw: the plain
// way of writing it, element by element.
QByteArray oracleDocument(const Figure& figure, const QString& title, const QString& desc) {
    // The recording keeps the drawing calls in order, so the oracle can replay them as XML without
    // using the writer under test.
    test::RecordingSurface recording;
    DrawFigureElements(figure, recording);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("svg");
    xml.writeDefaultNamespace("http://www.w3.org/2000/svg");
    xml.writeAttribute("width", "601");
    xml.writeAttribute("height", "601");
    // 9015 is 601 times 15, so a stroke width of 15 units is one pixel at the document's own size.
    xml.writeAttribute("viewBox", "0 0 9015 9015");
    for (const auto& [name, text] : {std::pair{"title", title}, std::pair{"desc", desc}}) {
        xml.writeStartElement(name);
        // An XML parser turns a bare carriage return into a line feed, so each one is written as a
        // character reference between the split parts. "line\nline\r\nend\r" splits into
        // "line\nline", "\nend" and an empty last part, which gives two references.
        const QStringList parts = text.split(u'\r');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                xml.writeEntityReference("#13");
            xml.writeCharacters(parts[i]);
        }
        xml.writeEndElement();
    }
    xml.writeEmptyElement("rect");
    xml.writeAttribute("width", "9015");
    xml.writeAttribute("height", "9015");
    xml.writeAttribute("fill", "#efefef");
    // Fill style is state set by its own operation and holds for the circles after it, until the
    // next style operation. Circles before the first one are written with no fill.
    bool filled = false;
    for (const test::SurfaceOp& op : recording.ops) {
        if (const auto* style = std::get_if<test::FillStyleOp>(&op))
            filled = style->style == FillStyle::Solid;
        if (const auto* circle = std::get_if<test::CircleOp>(&op)) {
            xml.writeEmptyElement("circle");
            // Nine significant digits, with no trailing zeros; the comparison is of text, so the
            // number format matters as much as the value.
            xml.writeAttribute("cx", QString::number(circle->x, 'g', 9));
            xml.writeAttribute("cy", QString::number(circle->y, 'g', 9));
            xml.writeAttribute("r", QString::number(circle->radius, 'g', 9));
            xml.writeAttribute("fill", filled ? "#000000" : "none");
        } else if (const auto* line = std::get_if<test::LineOp>(&op)) {
            xml.writeEmptyElement("line");
            xml.writeAttribute("x1", QString::number(line->x1, 'g', 9));
            xml.writeAttribute("y1", QString::number(line->y1, 'g', 9));
            xml.writeAttribute("x2", QString::number(line->x2, 'g', 9));
            xml.writeAttribute("y2", QString::number(line->y2, 'g', 9));
        } else {
            // Attributes go to the element opened last. Without this skip, a style operation would
            // add a second pair of stroke attributes to the element before it.
            continue;
        }
        xml.writeAttribute("stroke", "#000000");
        xml.writeAttribute("stroke-width", "15");
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray figureDocument(const Figure& figure, const QString& title, const QString& desc) {
    const std::string document =
        FigureSvg(figure, Colors, gui::toU16String(title), gui::toU16String(desc));
    // The size is passed along, so the bytes are taken whole and not up to a first zero byte.
    return QByteArray(document.data(), qsizetype(document.size()));
}

// The one-letter defaults let a case vary the date and first name alone while all four fields are
// still passed.
Figure figureOf(std::u16string date, std::u16string name, std::u16string patronymic = u"Б",
                std::u16string surname = u"В") {
    return MakeFigure(
        {std::move(date), std::move(name), std::move(patronymic), std::move(surname)});
}

} // namespace

// Checks the SVG output in three ways: byte for byte against a document built by Qt's writer, by
// reading it back with Qt's parser, and by comparing one call of the project's own code with
// another. Most cases build a figure with figureOf and get the document through figureDocument,
// while the last two drive the streaming call with a sink of their own. The oracle draws the same
// figure, so these tests judge how elements are written and how often, not whether the figure
// itself is right.
class SvgDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void documentIsWhatQtsWriterWrites_data();
    void documentIsWhatQtsWriterWrites();
    void aLongInputWritesTheShortInputsDocument();
    void everyFigureHoldsAtMostEachElementOnce();
    void writerEscapesAttributesAndTexts();
    void aTextInPartsIsWrittenAsTheJoinedText_data();
    void aTextInPartsIsWrittenAsTheJoinedText();
    void aRefusedPieceEndsTheStream();
};

// Each row gives a date, a first name and the two texts. In the long title, 65,535 letters fill
// units 0 to 65534, so the high half of the emoji is the last unit of the first block and its low
// half opens the second.
void SvgDocumentTest::documentIsWhatQtsWriterWrites_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("desc");
    QTest::newRow("a person") << "25.12.2015"
                              << "ИВАН"
                              << "Тормела: ИВАН"
                              << "Цифры: 2512";
    QTest::newRow("stopped at the date: the rings alone") << "25122015"
                                                          << "ИВАН"
                                                          << "t"
                                                          << "d";
    // Only the first name is empty here; the patronymic and surname keep the defaults of figureOf.
    QTest::newRow("without names: the date alone") << "1.2.3456"
                                                   << ""
                                                   << "t"
                                                   << "d";
    QTest::newRow("markup, quotes, tabs and line ends") << "9.8.7654"
                                                        << "ЁЖЗ"
                                                        << "a<b>&\"c'\td"
                                                        << "line\nline\r\nend\r";
    QTest::newRow("empty texts") << "1.1.1"
                                 << "А"
                                 << ""
                                 << "";
    // These characters take two UTF-16 units each, so the halves must be joined before they are
    // encoded.
    QTest::newRow("outside the first plane") << "2.2.2"
                                             << "Щ"
                                             << "😀 𝄞"
                                             << "\U0001F600";
    // The writer makes room a block of 65,536 units at a time: a pair split across blocks.
    QTest::newRow("long texts") << "3.3.3"
                                << "Ю" << QString(65535, u'а') + "😀<" + QString(70000, u'&')
                                << QString("\r😀").repeated(50000);
}

void SvgDocumentTest::documentIsWhatQtsWriterWrites() {
    QFETCH(QString, date);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, desc);
    const Figure figure = figureOf(gui::toU16String(date), gui::toU16String(name));
    QCOMPARE(figureDocument(figure, title, desc), oracleDocument(figure, title, desc));
}

void SvgDocumentTest::aLongInputWritesTheShortInputsDocument() {
    // "АБ" gives 12; a million of them give 1212…12: the same strokes in the same order.
    std::u16string longName;
    for (int i = 0; i < 500000; ++i)
        longName += u"АБ";
    const Figure shortFigure = figureOf(u"25.12.2015", u"АБ");
    const Figure longFigure = figureOf(u"25.12.2015", longName);
    // Title and description are the same on both sides, so a difference can come only from the
    // elements drawn.
    QCOMPARE(figureDocument(longFigure, "t", "d"), figureDocument(shortFigure, "t", "d"));
}

void SvgDocumentTest::everyFigureHoldsAtMostEachElementOnce() {
    // Every pair of digits 1 to 9, both ways, many times over: 9 rings, 36 strokes, 9 loops.
    const std::u16string_view oneToNine = u"АБВГДЕЁЖЗ";
    // 81 ordered pairs of two letters, repeated 100 times, make 16,200 letters.
    std::u16string everyPair;
    for (int round = 0; round < 100; ++round)
        for (char16_t a : oneToNine)
            for (char16_t b : oneToNine)
                everyPair.append({a, b});
    const std::pair<const char*, std::u16string> cases[] = {
        {"every pair", everyPair}, {"a short name", u"АННА"}, {"one letter", u"Я"}};
    for (const auto& [what, name] : cases) {
        const QByteArray document = figureDocument(figureOf(u"19.07.1985", name), "t", "d");
        QXmlStreamReader xml(document);
        int rects = 0, circles = 0, lines = 0;
        std::set<std::array<QString, 4>> seen;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto attributes = xml.attributes();
            if (xml.name() == u"rect")
                ++rects;
            else if (xml.name() == u"circle")
                ++circles;
            else if (xml.name() == u"line") {
                ++lines;
                // One segment whichever way it is drawn.
                std::array<QString, 4> ends = {
                    attributes.value("x1").toString(), attributes.value("y1").toString(),
                    attributes.value("x2").toString(), attributes.value("y2").toString()};
                // The smaller end goes first, so 1-2 and 2-1 give the same key. The order is that
                // of text, not of numbers, which is enough because it only has to be consistent.
                // The braces build a new array before assigning, so no end is overwritten while
                // still needed.
                if (std::tie(ends[2], ends[3]) < std::tie(ends[0], ends[1]))
                    ends = {ends[2], ends[3], ends[0], ends[1]};
                // The insert reports false when the segment is already in the set, and that fails
                // the case.
                QVERIFY2(seen.insert(ends).second, what);
            }
        }
        // The loop also ends on a parse error, so without this check a broken document would pass
        // with the counts reached so far.
        QVERIFY2(!xml.hasError(), what);
        QCOMPARE(rects, 1);
        // Nine rings and nine loops bound the circles at 18, and nine digits have 9 * 8 / 2 = 36
        // unordered pairs.
        QVERIFY2(circles <= 9 + 9 && lines <= 36, what);
        // Only the name holding every pair must reach the bounds; the others may stay below them.
        if (name == everyPair) {
            QCOMPARE(circles, 18);
            QCOMPARE(lines, 36);
        }
    }
}

// The value and the text both hold a tab, a line feed and a carriage return. A parser would turn
// raw ones in an attribute into spaces, so they come back unchanged only if they were written as
// references.
void SvgDocumentTest::writerEscapesAttributesAndTexts() {
    // What a parser reads back is what was written, for any text Qt's writer takes.
    const QString text =
        QString::fromUtf16(u"<&>\"'\t\n\r x\u0001y\uFFFEz\xD800w\xDC00 \U0001F600");
    SvgWriter writer("1", "2", "0 0 1 2");
    const std::string value = "a<b&c\"d'e\tf\ng\rh";
    writer.TextElement("text", {{"font-family", value}}, gui::toU16String(text), true);
    writer.EmptyElement("rect", {{"fill", "#ffffff"}});
    const std::string document = writer.Finish();
    QXmlStreamReader xml(QByteArray::fromStdString(document));
    QString readText, readValue;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") {
            // The attribute is read first because readElementText moves the reader on to the end
            // tag.
            readValue = xml.attributes().value("font-family").toString();
            readText = xml.readElementText();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(readValue, QString::fromStdString(value));
    // U+0001, U+FFFE and the two unpaired surrogates cannot stand in XML, so each comes back as
    // one U+FFFD, while the proper pair at the end is kept.
    QCOMPARE(readText, QString::fromUtf16(u"<&>\"'\t\n\r x\uFFFDy\uFFFDz\uFFFDw\uFFFD \U0001F600"));
}

// The streamed document, its title and description given as parts, is the document of the
// joined texts, handed over in pieces of at most 64 KiB.
void SvgDocumentTest::aTextInPartsIsWrittenAsTheJoinedText_data() {
    QTest::addColumn<QStringList>("parts");
    // Together the two halves are U+1F600; apart, each is an unpaired surrogate.
    const QString high(QChar(0xD83D)), low(QChar(0xDE00));
    QTest::newRow("a pair split between two parts") << QStringList{"a" + high, low + "b"};
    QTest::newRow("empty parts between the halves") << QStringList{high, "", "", low};
    QTest::newRow("a high half, then a part without the low one") << QStringList{"x" + high, "y"};
    QTest::newRow("a high half ending the last part") << QStringList{"x", high};
    QTest::newRow("a low half opening a part") << QStringList{"x", low + "y"};
    QTest::newRow("two high halves at a join") << QStringList{high, high + low};
    QTest::newRow("markup, returns and replaced characters at the joins")
        << QStringList{"<", "\r&", QString(QChar(0x1)) + "\n", QString(QChar(0xFFFE))};
    // The first part alone takes 200,000 bytes in UTF-8, more than three full pieces, and a later
    // join splits a pair as well.
    QTest::newRow("long parts over several pieces")
        << QStringList{QString(100000, u'Ж'), "&\r", QString(70000, u'7') + high,
                       low + QString(30000, u'<'), QString(40000, QChar(0x4E2D))};
    QTest::newRow("no parts") << QStringList{};
}

void SvgDocumentTest::aTextInPartsIsWrittenAsTheJoinedText() {
    QFETCH(QStringList, parts);
    const Figure figure = figureOf(u"25.12.2015", u"ИВАН");
    // These strings own the characters that the views point into, so the vector must be filled
    // before the views are made and must outlive the streaming call.
    std::vector<std::u16string> texts;
    for (const QString& part : parts)
        texts.push_back(gui::toU16String(part));
    const std::vector<std::u16string_view> views(texts.begin(), texts.end());
    std::string streamed;
    std::size_t largest = 0;
    // Returning true asks for the next piece. The sink copies the bytes and notes the largest
    // piece, which is checked once the stream has ended.
    QVERIFY(WriteFigureSvg(figure, Colors, views, views, [&](std::string_view bytes) {
        streamed += bytes;
        largest = std::max(largest, bytes.size());
        return true;
    }));
    // The expected document comes from the joined text, so a pair split between parts must be
    // written as one character and a half with no partner treated as it would be inside one text.
    const std::u16string joined = gui::toU16String(parts.join(QString()));
    QCOMPARE(QByteArray::fromStdString(streamed),
             QByteArray::fromStdString(FigureSvg(figure, Colors, joined, joined)));
    QVERIFY(largest <= 64 * 1024);
}

// A sink that refuses a piece is handed nothing more, and the writer says so, whether the
// piece is the first, one in the middle or the last, handed over when the document ends.
void SvgDocumentTest::aRefusedPieceEndsTheStream() {
    const Figure figure = figureOf(u"25.12.2015", u"ИВАН");
    // Each letter takes two bytes in UTF-8, so title and description come to 800,000 bytes, which
    // needs at least 13 pieces of 64 KiB.
    const std::u16string name(200000, u'Ж');
    const std::u16string_view parts[] = {name};
    int pieces = 0;
    // The first run accepts everything, only to learn how many pieces this document takes; the
    // last piece can then be refused by its number.
    QVERIFY(WriteFigureSvg(figure, Colors, parts, parts, [&](std::string_view) {
        ++pieces;
        return true;
    }));
    // With more than three pieces, the refusals at 1, 3 and the last are three different places.
    QVERIFY(pieces > 3);
    for (const int refused : {1, 3, pieces}) {
        int calls = 0;
        // The sink accepts the calls before the chosen one and refuses that one: for 3 it answers
        // true, true, false. A further call would raise the count to 4 and fail the comparison
        // below.
        QVERIFY(!WriteFigureSvg(figure, Colors, parts, parts,
                                [&](std::string_view) { return ++calls < refused; }));
        QCOMPARE(calls, refused);
    }
}

// The test class is defined in this source file, so the moc output for its Q_OBJECT has to be
// included after it.
TORMELA_QT_TEST_MAIN(QGuiApplication, SvgDocumentTest)

#include "svg_document_test.moc"
