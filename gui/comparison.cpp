// Two people's figures laid over each other.
#include "gui/comparison.h"

#include "core/node_grid.h"
#include "gui/figure_export.h"
#include "gui/gui_texts.h"
#include "gui/null_surface.h"
#include "gui/raster_surface.h"
#include "gui/svg_surface.h"
#include "gui/text_conversion.h"
#include "gui/twips.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace tormela::gui {
namespace {

constexpr int ElementPenWidth = 3; // wider than the canvas's 1 pixel, so colours show
constexpr int LegendMargin = 10;
constexpr int SampleSide = 14;
constexpr int LegendTextLeft = LegendMargin + SampleSide + 8;
constexpr int LegendEntryGap = 6;

int elementKey(const PairEntry& entry) {
    return std::min(entry.FirstDigit, entry.SecondDigit) * 10 +
           std::max(entry.FirstDigit, entry.SecondDigit);
}

QString elementText(const PairEntry& entry) {
    return entry.Kind == PairKind::Loop ? loopText(entry.FirstDigit)
                                        : strokeText(entry.FirstDigit, entry.SecondDigit);
}

QString personText(const Person& person) {
    return visibleText(personLabel(person.date, person.name, person.patronymic, person.surname));
}

// Keeps what the core's figure rules draw, marked with the side being drawn.
template <typename Shape> class ShapeRecorder : public DrawingSurface {
public:
    explicit ShapeRecorder(std::vector<Shape>& shapes) : m_shapes(shapes) {}

    std::optional<ComparisonSide> side;

    void Cls() override { m_shapes.clear(); }
    void SetFillStyle(FillStyle style) override { m_fillStyle = style; }
    std::int16_t DrawWidth() const override { return 1; }
    void Circle(float centreX, float centreY, float radius) override {
        m_shapes.push_back(
            {true, centreX, centreY, radius, 0, m_fillStyle == FillStyle::Solid, side});
    }
    void Line(float firstX, float firstY, float secondX, float secondY) override {
        m_shapes.push_back({false, firstX, firstY, secondX, secondY, false, side});
    }

private:
    std::vector<Shape>& m_shapes;
    FillStyle m_fillStyle = FillStyle::Transparent;
};

QString svgNumber(qreal value) {
    return QString::number(value, 'g', 9);
}

} // namespace

std::vector<PairEntry> Comparison::on(ComparisonSide side) const {
    std::vector<PairEntry> entries;
    for (const ComparedElement& element : elements)
        if (element.side == side)
            entries.push_back(element.entry);
    return entries;
}

std::vector<ComparedElement> compareElements(std::u16string_view firstDigits,
                                             std::u16string_view secondDigits) {
    const std::vector<PairEntry> first = FigureElements(firstDigits);
    const std::vector<PairEntry> second = FigureElements(secondDigits);
    bool inFirst[100] = {};
    bool inSecond[100] = {};
    for (const PairEntry& entry : first)
        inFirst[elementKey(entry)] = true;
    for (const PairEntry& entry : second)
        inSecond[elementKey(entry)] = true;

    std::vector<ComparedElement> elements;
    for (const PairEntry& entry : first)
        elements.push_back({entry, inSecond[elementKey(entry)] ? ComparisonSide::Both
                                                               : ComparisonSide::FirstOnly});
    for (const PairEntry& entry : second)
        if (!inFirst[elementKey(entry)])
            elements.push_back({entry, ComparisonSide::SecondOnly});
    return elements;
}

Comparison comparePeople(const Person& first, const Person& second) {
    NullSurface surface;
    QString firstDigits, secondDigits;
    buildPerson(first, surface, &firstDigits);
    buildPerson(second, surface, &secondDigits);
    return {first, second, compareElements(toU16String(firstDigits), toU16String(secondDigits))};
}

QColor ComparisonColors::of(ComparisonSide side) const {
    switch (side) {
    case ComparisonSide::FirstOnly:
        return first;
    case ComparisonSide::SecondOnly:
        return second;
    case ComparisonSide::Both:
        return both;
    }
    return rings;
}

ComparisonColors comparisonColors() {
    const RasterSurface::Colors canvas = canvasColors();
    // Blue, vermilion and bluish green of the Okabe–Ito palette.
    return {canvas.background,        canvas.drawing,           canvas.fill,
            QColor(0x00, 0x72, 0xB2), QColor(0xD5, 0x5E, 0x00), QColor(0x00, 0x9E, 0x73)};
}

std::vector<LegendEntry> comparisonLegend(const Comparison& comparison) {
    const auto list = [&](ComparisonSide side) {
        QStringList texts;
        for (const PairEntry& entry : comparison.on(side))
            texts << elementText(entry);
        return texts.isEmpty() ? noElements() : texts.join(QStringLiteral(", "));
    };
    return {
        {ComparisonSide::FirstOnly,
         onlyFirstLegend(personText(comparison.first), list(ComparisonSide::FirstOnly))},
        {ComparisonSide::SecondOnly,
         onlySecondLegend(personText(comparison.second), list(ComparisonSide::SecondOnly))},
        {ComparisonSide::Both, sharedLegend(list(ComparisonSide::Both))},
    };
}

QString comparisonTitle(const Comparison& comparison) {
    return gui::comparisonTitle(personText(comparison.first), personText(comparison.second));
}

ComparisonPicture::ComparisonPicture(Comparison comparison, ComparisonColors colors, QFont font)
    : m_comparison(std::move(comparison)), m_colors(std::move(colors)), m_font(std::move(font)) {
    recordShapes();
    layOutLegend();
}

void ComparisonPicture::recordShapes() {
    ShapeRecorder<Shape> rings(m_shapes);
    DrawRingGrid(rings);

    std::vector<Shape> elements;
    ShapeRecorder<Shape> recorder(elements);
    FigureState state;
    FillNodeTable(state);
    recorder.SetFillStyle(FillStyle::Solid); // as after the ring grid on the canvas
    for (const ComparedElement& element : m_comparison.elements) {
        recorder.side = element.side;
        const char16_t pair[] = {char16_t(u'0' + element.entry.FirstDigit),
                                 char16_t(u'0' + element.entry.SecondDigit)};
        DrawPair(state, recorder, std::u16string_view(pair, 2));
    }
    // A stroke may lie along a longer one (1–2 along 1–3): shorter strokes go on top so that
    // both stay visible, and loops above all strokes.
    const auto length = [](const Shape& shape) {
        return shape.circle ? -1.0 : std::hypot(shape.c - shape.a, shape.d - shape.b);
    };
    std::stable_sort(elements.begin(), elements.end(),
                     [&](const Shape& a, const Shape& b) { return length(a) > length(b); });
    m_shapes.insert(m_shapes.end(), elements.begin(), elements.end());
}

void ComparisonPicture::layOutLegend() {
    const QSize canvas = canvasPixelSize();
    const QFontMetricsF metrics(m_font);
    const qreal width = canvas.width() - LegendTextLeft - LegendMargin;
    qreal top = canvas.height() + LegendMargin;
    for (const LegendEntry& entry : comparisonLegend(m_comparison)) {
        QTextLayout layout(entry.text, m_font);
        layout.beginLayout();
        bool first = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            m_legend.push_back({entry.side, entry.text.mid(line.textStart(), line.textLength()),
                                top + metrics.ascent(), first});
            first = false;
            top += metrics.lineSpacing();
        }
        layout.endLayout();
        top += LegendEntryGap;
    }
    m_size = QSize(canvas.width(), int(std::ceil(top)) + LegendMargin - LegendEntryGap);
}

void ComparisonPicture::paintFigure(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), canvasPixelSize()), m_colors.background);
    for (const Shape& shape : m_shapes) {
        const QColor color = shape.side ? m_colors.of(*shape.side) : m_colors.rings;
        painter.setPen(QPen(color, shape.side ? ElementPenWidth : 1, Qt::SolidLine, Qt::RoundCap));
        if (shape.circle) {
            const QColor fill = shape.side ? color : m_colors.ringFill;
            painter.setBrush(shape.filled ? QBrush(fill) : QBrush(Qt::NoBrush));
            const qreal radius = pixelsFromTwips(qreal(shape.c));
            painter.drawEllipse(pointFromTwips(shape.a, shape.b), radius, radius);
        } else {
            painter.drawLine(pointFromTwips(shape.a, shape.b), pointFromTwips(shape.c, shape.d));
        }
    }
    painter.restore();
}

void ComparisonPicture::paint(QPainter& painter) const {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), m_size), m_colors.background);
    paintFigure(painter);
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font);
    for (const LegendLine& line : m_legend) {
        if (line.first) {
            const QRectF sample(LegendMargin, line.y - metrics.ascent() + 1, SampleSide,
                                SampleSide);
            painter.fillRect(sample, m_colors.of(line.side));
        }
        painter.setPen(m_colors.rings);
        painter.drawText(QPointF(LegendTextLeft, line.y), line.text);
    }
    painter.restore();
}

QImage ComparisonPicture::image(qreal devicePixelRatio) const {
    QImage image(m_size * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(m_colors.background);
    QPainter painter(&image);
    paint(painter);
    return image;
}

bool ComparisonPicture::writeSvg(QIODevice& device) const {
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(m_size.width()));
    xml.writeAttribute(QStringLiteral("height"), QString::number(m_size.height()));
    xml.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("0 0 %1 %2").arg(m_size.width()).arg(m_size.height()));
    xml.writeTextElement(QStringLiteral("title"), xmlSafeText(comparisonTitle(m_comparison)));
    QStringList description;
    for (const LegendEntry& entry : comparisonLegend(m_comparison))
        description << entry.text;
    xml.writeTextElement(QStringLiteral("desc"), xmlSafeText(description.join(u'\n')));

    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(m_size.width()));
    xml.writeAttribute(QStringLiteral("height"), QString::number(m_size.height()));
    xml.writeAttribute(QStringLiteral("fill"), m_colors.background.name());

    for (const Shape& shape : m_shapes) {
        const QColor color = shape.side ? m_colors.of(*shape.side) : m_colors.rings;
        if (shape.circle) {
            const QColor fill = shape.side ? color : m_colors.ringFill;
            xml.writeEmptyElement(QStringLiteral("circle"));
            xml.writeAttribute(QStringLiteral("cx"), svgNumber(pixelsFromTwips(qreal(shape.a))));
            xml.writeAttribute(QStringLiteral("cy"), svgNumber(pixelsFromTwips(qreal(shape.b))));
            xml.writeAttribute(QStringLiteral("r"), svgNumber(pixelsFromTwips(qreal(shape.c))));
            xml.writeAttribute(QStringLiteral("fill"),
                               shape.filled ? fill.name() : QStringLiteral("none"));
        } else {
            xml.writeEmptyElement(QStringLiteral("line"));
            xml.writeAttribute(QStringLiteral("x1"), svgNumber(pixelsFromTwips(qreal(shape.a))));
            xml.writeAttribute(QStringLiteral("y1"), svgNumber(pixelsFromTwips(qreal(shape.b))));
            xml.writeAttribute(QStringLiteral("x2"), svgNumber(pixelsFromTwips(qreal(shape.c))));
            xml.writeAttribute(QStringLiteral("y2"), svgNumber(pixelsFromTwips(qreal(shape.d))));
            xml.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
        }
        xml.writeAttribute(QStringLiteral("stroke"), color.name());
        xml.writeAttribute(QStringLiteral("stroke-width"),
                           QString::number(shape.side ? ElementPenWidth : 1));
    }

    const QFontMetricsF metrics(m_font);
    for (const LegendLine& line : m_legend) {
        if (line.first) {
            xml.writeEmptyElement(QStringLiteral("rect"));
            xml.writeAttribute(QStringLiteral("x"), QString::number(LegendMargin));
            xml.writeAttribute(QStringLiteral("y"), svgNumber(line.y - metrics.ascent() + 1));
            xml.writeAttribute(QStringLiteral("width"), QString::number(SampleSide));
            xml.writeAttribute(QStringLiteral("height"), QString::number(SampleSide));
            xml.writeAttribute(QStringLiteral("fill"), m_colors.of(line.side).name());
        }
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), QString::number(LegendTextLeft));
        xml.writeAttribute(QStringLiteral("y"), svgNumber(line.y));
        xml.writeAttribute(QStringLiteral("font-family"), m_font.family());
        xml.writeAttribute(QStringLiteral("font-size"),
                           svgNumber(m_font.pixelSize() > 0 ? qreal(m_font.pixelSize())
                                                            : m_font.pointSizeF() * 96 / 72));
        xml.writeAttribute(QStringLiteral("fill"), m_colors.rings.name());
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml.writeCharacters(xmlSafeText(line.text));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

std::optional<QString> ComparisonPicture::writePdf(QIODevice& device) const {
    QPdfWriter pdf(&device);
    constexpr int Dpi = 96; // one device pixel per picture pixel
    pdf.setResolution(Dpi);
    pdf.setPageMargins({});
    pdf.setPageSize(
        QPageSize(QSizeF(m_size) * 72.0 / Dpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setTitle(comparisonTitle(m_comparison));
    pdf.setCreator(QStringLiteral("TORMELA"));
    QPainter painter;
    if (!painter.begin(&pdf))
        return device.errorString();
    paint(painter);
    if (!painter.end())
        return device.errorString();
    return std::nullopt;
}

} // namespace tormela::gui
