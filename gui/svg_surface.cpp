// A drawing surface that keeps one SVG element per drawing operation, in twips.
#include "gui/svg_surface.h"

#include "gui/twips.h"

#include <QXmlStreamWriter>

namespace tormela::gui {
namespace {

// Records circles and lines as plain elements and turns them into an SVG document only when write
// is called. Coordinates stay in twips throughout: the viewBox spans the canvas in twips while
// width and height give its size in pixels, so the viewer does the scaling. Colours and stroke
// width are the same for the whole document, but the fill style is stored with each circle.
// Numbers carry nine significant digits, enough to read the same float back.
QString number(float value) {
    return QString::number(double(value), 'g', 9);
}

// Surrogates, U+FFFE and U+FFFF fall between the ranges. xmlSafeText asks about single units only,
// having already accepted whole surrogate pairs.
bool allowedInXml(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// A text element whose carriage returns survive: a parser turns a written CR into a line
// feed, so each is written as the reference &#13;.
void writeTextKeepingReturns(QXmlStreamWriter& xml, const QString& name, const QString& text) {
    xml.writeStartElement(name);
    // Carriage returns pass xmlSafeText, so they are still there to split on. Empty parts are
    // kept: "a\r\rb" gives "a", "" and "b", hence two references in a row.
    const QStringList parts = xmlSafeText(text).split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(parts[i]);
    }
    xml.writeEndElement();
}

} // namespace

QString xmlSafeText(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // A matched pair always encodes U+10000 to U+10FFFF, all of which XML allows, so it needs
        // no further test. The increment below steps over its second half.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += unit;
            safe += text[++i];
        } else if (!unit.isSurrogate() && allowedInXml(unit.unicode())) {
            safe += unit;
        } else {
            // A lone surrogate or a forbidden control character becomes exactly one unit, so the
            // result is as long as the input and the reserved space suffices.
            safe += QChar::ReplacementCharacter;
        }
    }
    return safe;
}

void SvgSurface::Circle(float centreX, float centreY, float radius) {
    // The fill style is fixed here, so a later SetFillStyle leaves circles already recorded as
    // they are. The fourth number has no use for a circle.
    m_elements.push_back({true, centreX, centreY, radius, 0, m_fillStyle == FillStyle::Solid});
}

void SvgSurface::Line(float firstX, float firstY, float secondX, float secondY) {
    m_elements.push_back({false, firstX, firstY, secondX, secondY, false});
}

bool SvgSurface::write(QIODevice& device, const QString& title, const QString& description) const {
    // The pen width is in pixels but the viewBox is in twips, so a width of 1 becomes
    // TwipsPerPixel units.
    const QString strokeWidth = QString::number(m_drawWidth * TwipsPerPixel);
    const QString drawing = m_colors.drawing.name();
    const QString fill = m_colors.fill.name();

    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(pixelsFromTwips(CanvasSideTwips)));
    xml.writeAttribute(QStringLiteral("height"), QString::number(pixelsFromTwips(CanvasSideTwips)));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %1").arg(CanvasSideTwips));
    writeTextKeepingReturns(xml, QStringLiteral("title"), title);
    writeTextKeepingReturns(xml, QStringLiteral("desc"), description);

    // SVG paints in document order, so the background must come before the elements or it would
    // cover them.
    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(CanvasSideTwips));
    xml.writeAttribute(QStringLiteral("height"), QString::number(CanvasSideTwips));
    xml.writeAttribute(QStringLiteral("fill"), m_colors.background.name());

    for (const Element& element : m_elements) {
        if (element.circle) {
            xml.writeEmptyElement(QStringLiteral("circle"));
            xml.writeAttribute(QStringLiteral("cx"), number(element.a));
            xml.writeAttribute(QStringLiteral("cy"), number(element.b));
            xml.writeAttribute(QStringLiteral("r"), number(element.c));
            xml.writeAttribute(QStringLiteral("fill"),
                               element.filled ? fill : QStringLiteral("none"));
        } else {
            xml.writeEmptyElement(QStringLiteral("line"));
            xml.writeAttribute(QStringLiteral("x1"), number(element.a));
            xml.writeAttribute(QStringLiteral("y1"), number(element.b));
            xml.writeAttribute(QStringLiteral("x2"), number(element.c));
            xml.writeAttribute(QStringLiteral("y2"), number(element.d));
        }
        xml.writeAttribute(QStringLiteral("stroke"), drawing);
        xml.writeAttribute(QStringLiteral("stroke-width"), strokeWidth);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // A failed write to the device does not stop the loop above; it is remembered by the writer
    // and reported here.
    return !xml.hasError();
}

} // namespace tormela::gui
