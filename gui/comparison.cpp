// Two people's figures laid over each other.
#include "gui/comparison.h"

#include "core/node_grid.h"
#include "core/svg_document.h"
#include "gui/atomic_file.h"
#include "gui/figure_export.h"
#include "gui/gui_texts.h"
#include "gui/raster_surface.h"
#include "gui/text_conversion.h"
#include "gui/twips.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tormela::gui {
namespace {

constexpr int ElementPenWidth = 3; // wider than the canvas's 1 pixel, so colours show
constexpr int LegendMargin = 10;
constexpr int SampleSide = 14;
// Comes to 10 + 14 + 8 = 32 pixels, so that wrapped lines of an entry start below its first line's
// text and not below the colour sample.
constexpr int LegendTextLeft = LegendMargin + SampleSide + 8;
constexpr int LegendEntryGap = 6;

// A loop is named by its first digit alone; its second digit is not looked at here.
QString elementText(const PairEntry& entry) {
    return entry.Kind == PairKind::Loop ? loopText(entry.FirstDigit)
                                        : strokeText(entry.FirstDigit, entry.SecondDigit);
}

// Keeps what the core's figure rules draw, marked with the side being drawn.
template <typename Shape> class ShapeRecorder : public DrawingSurface {
public:
    // The vector is borrowed and not copied: it must outlive the recorder, and the shapes are read
    // from it directly afterwards.
    explicit ShapeRecorder(std::vector<Shape>& shapes) : m_shapes(shapes) {}

    // Copied into each shape as it is recorded, so it has to be set before the drawing call it
    // applies to. Left unset, it marks the shapes as ring grid.
    std::optional<ComparisonSide> side;

    // Empties the borrowed vector itself, whoever filled it.
    void Cls() override { m_shapes.clear(); }
    void SetFillStyle(FillStyle style) override { m_fillStyle = style; }
    std::int16_t DrawWidth() const override { return 1; }
    // The fill style is taken at the moment of the call, so a later SetFillStyle does not change
    // circles already recorded. The fourth number has no meaning for a circle and is stored as 0.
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

} // namespace

// Keeps the order of elements, so a legend made from this lists them in the order in which they
// were compared.
std::vector<PairEntry> Comparison::on(ComparisonSide side) const {
    std::vector<PairEntry> entries;
    for (const ComparedElement& element : elements)
        if (element.side == side)
            entries.push_back(element.entry);
    return entries;
}

std::vector<ComparedElement> compareElements(std::u16string_view firstDigits,
                                             std::u16string_view secondDigits) {
    return compareElements(FigureElements(firstDigits), FigureElements(secondDigits));
}

// Marks in two tables which keys each side has, then walks both lists in order. With 12, 23
// against 21, 34 the result is 12 for both, 23 for the first only and 34 for the second only. An
// entry repeated within one list is repeated in the result.
std::vector<ComparedElement> compareElements(const std::vector<PairEntry>& first,
                                             const std::vector<PairEntry>& second) {
    // Indexed by ElementKey, so each key must stay below ElementKeyCount. The key is also what
    // makes "12" and "21" one element.
    bool inFirst[ElementKeyCount] = {};
    bool inSecond[ElementKeyCount] = {};
    for (const PairEntry& entry : first)
        inFirst[ElementKey(entry)] = true;
    for (const PairEntry& entry : second)
        inSecond[ElementKey(entry)] = true;

    std::vector<ComparedElement> elements;
    for (const PairEntry& entry : first)
        elements.push_back({entry, inSecond[ElementKey(entry)] ? ComparisonSide::Both
                                                               : ComparisonSide::FirstOnly});
    // Shared elements were already added from the first list, in the direction the first person
    // draws them; adding them here too would list and draw them twice.
    for (const PairEntry& entry : second)
        if (!inFirst[ElementKey(entry)])
            elements.push_back({entry, ComparisonSide::SecondOnly});
    return elements;
}

Comparison compareFigures(const Figure& first, const Figure& second) {
    // Works on the elements the figures already hold and makes no figure anew.
    return {personOf(first), personOf(second), compareElements(first.Elements, second.Elements)};
}

Comparison comparePeople(const Person& first, const Person& second) {
    return compareFigures(makeFigure(first), makeFigure(second));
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
    // Reached by none of the three sides above. There is no default case, so a compiler can warn
    // when a new side is left out of the switch.
    return rings;
}

ComparisonColors comparisonColors() {
    // The values below are matched to the fields by position: the canvas's drawing colour becomes
    // rings and its fill colour ringFill. Reordering the fields of ComparisonColors would silently
    // swap colours.
    const RasterSurface::Colors canvas = canvasColors();
    // Blue, vermilion and bluish green of the Okabe–Ito palette.
    return {canvas.background,        canvas.drawing,           canvas.fill,
            QColor(0x00, 0x72, 0xB2), QColor(0xD5, 0x5E, 0x00), QColor(0x00, 0x9E, 0x73)};
}

// Gives three entries even when a side is empty, in the order in which the picture shows them from
// top to bottom.
std::vector<LegendEntry> comparisonLegend(const Comparison& comparison) {
    const auto list = [&](ComparisonSide side) {
        QStringList texts;
        for (const PairEntry& entry : comparison.on(side))
            texts << elementText(entry);
        // An empty side gets a text of its own, so its legend entry does not end in nothing.
        return texts.isEmpty() ? noElements() : texts.join(QStringLiteral(", "));
    };
    return {
        {ComparisonSide::FirstOnly,
         onlyFirstLegend(shownPersonLabel(comparison.first), list(ComparisonSide::FirstOnly))},
        {ComparisonSide::SecondOnly,
         onlySecondLegend(shownPersonLabel(comparison.second), list(ComparisonSide::SecondOnly))},
        {ComparisonSide::Both, sharedLegend(list(ComparisonSide::Both))},
    };
}

QString comparisonTitle(const Comparison& comparison) {
    // The call with two labels picks another overload, so this function does not call itself.
    return gui::comparisonTitle(shownPersonLabel(comparison.first),
                                shownPersonLabel(comparison.second));
}

// Shapes and legend lines are fixed once, here. The painting and writing methods only read them,
// so screen, image, SVG and PDF share one geometry and the same line breaks. Both calls need the
// members initialised above.
ComparisonPicture::ComparisonPicture(Comparison comparison, ComparisonColors colors, QFont font)
    : m_comparison(std::move(comparison)), m_colors(std::move(colors)), m_font(std::move(font)) {
    recordShapes();
    layOutLegend();
}

// The ring grid goes straight into m_shapes without a side. The elements are gathered apart, so
// that sorting them leaves the grid alone, and are appended last, so that they are drawn over it.
void ComparisonPicture::recordShapes() {
    ShapeRecorder<Shape> rings(m_shapes);
    DrawRingGrid(rings);

    std::vector<Shape> elements;
    ShapeRecorder<Shape> recorder(elements);
    FigureState state;
    FillNodeTable(state);
    recorder.SetFillStyle(FillStyle::Solid); // as after the ring grid on the canvas
    for (const ComparedElement& element : m_comparison.elements) {
        // Set before DrawPair, because the recorder stamps the shapes with the side it holds at
        // that moment.
        recorder.side = element.side;
        DrawPair(state, recorder, element.entry);
    }
    // A stroke may lie along a longer one (1–2 along 1–3): shorter strokes go on top so that
    // both stay visible, and loops above all strokes.
    const auto length = [](const Shape& shape) {
        // A circle gets -1, less than any real distance, so sorting from long to short puts it
        // last: strokes of 3000 and 1500 twips and a loop are drawn in just that order.
        return shape.circle ? -1.0 : std::hypot(shape.c - shape.a, shape.d - shape.b);
    };
    // Stable, so elements of equal length keep the order of the comparison and the same two people
    // give the same picture each time.
    std::stable_sort(elements.begin(), elements.end(),
                     [&](const Shape& a, const Shape& b) { return length(a) > length(b); });
    m_shapes.insert(m_shapes.end(), elements.begin(), elements.end());
}

// Breaks each entry into lines that fit beside the colour samples, stacks them below the canvas
// and derives the height of the whole picture from where they end.
void ComparisonPicture::layOutLegend() {
    const QSize canvas = canvasPixelSize();
    const QFontMetricsF metrics(m_font);
    // The canvas width less 32 pixels on the left and 10 on the right.
    const qreal width = canvas.width() - LegendTextLeft - LegendMargin;
    qreal top = canvas.height() + LegendMargin;
    for (const LegendEntry& entry : comparisonLegend(m_comparison)) {
        QTextLayout layout(entry.text, m_font);
        layout.beginLayout();
        bool first = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how many characters the line takes, so it must be set before the
            // line's start and length are read and before the next line is created.
            line.setLineWidth(width);
            // Text is later drawn at its baseline, so the ascent is added to the line's top.
            m_legend.push_back({entry.side, entry.text.mid(line.textStart(), line.textLength()),
                                top + metrics.ascent(), first});
            first = false;
            top += metrics.lineSpacing();
        }
        layout.endLayout();
        top += LegendEntryGap;
    }
    // The loop leaves a gap after the last entry too; it is taken off again and the margin put in
    // its place. Lines ending at 500.4 give a height of 501 + 10 - 6 = 505.
    m_size = QSize(canvas.width(), int(std::ceil(top)) + LegendMargin - LegendEntryGap);
}

// Fills its own background, so the figure can also be painted alone, without the legend.
void ComparisonPicture::paintFigure(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), canvasPixelSize()), m_colors.background);
    for (const Shape& shape : m_shapes) {
        // A shape without a side belongs to the ring grid and gets the canvas's colours and a
        // 1-pixel pen.
        const QColor color = shape.side ? m_colors.of(*shape.side) : m_colors.rings;
        painter.setPen(QPen(color, shape.side ? ElementPenWidth : 1, Qt::SolidLine, Qt::RoundCap));
        if (shape.circle) {
            const QColor fill = shape.side ? color : m_colors.ringFill;
            painter.setBrush(shape.filled ? QBrush(fill) : QBrush(Qt::NoBrush));
            // For a circle, c is the radius; for a line it is the second point's x.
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
            // Goes back from the baseline to the line's top and 1 pixel down: a baseline at 110
            // with an ascent of 12 puts the sample at 99.
            const QRectF sample(LegendMargin, line.y - metrics.ascent() + 1, SampleSide,
                                SampleSide);
            painter.fillRect(sample, m_colors.of(line.side));
        }
        // The text has the ring colour on each line; only the sample shows the side's colour.
        painter.setPen(m_colors.rings);
        painter.drawText(QPointF(LegendTextLeft, line.y), line.text);
    }
    painter.restore();
}

QImage ComparisonPicture::image(qreal devicePixelRatio) const {
    // The bitmap has size times ratio pixels, while painting stays in the picture's own units: 400
    // × 500 at ratio 2 gives 800 × 1000 pixels. The ratio must be set before the painter is opened
    // on the image.
    QImage image(m_size * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage has undefined pixels, and at a fractional ratio its rounded size may reach past
    // what paint covers: a width of 101 at 1.5 gives 152 pixels for 151.5.
    image.fill(m_colors.background);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Repeats paint as SVG elements, with the same shapes, order and colours. The document is built
// whole in memory and then written; false means that the device failed.
bool ComparisonPicture::writeSvg(QIODevice& device) const {
    const auto text = [](const QString& value) { return toU16String(value); };
    const auto number = [](qreal value) { return SvgNumber(double(value)); };
    const auto color = [](const QColor& value) { return SvgColor(value.rgb()); };
    const std::string width = std::to_string(m_size.width());
    const std::string height = std::to_string(m_size.height());
    // The view box equals the size, so one SVG unit is one picture pixel and the painted
    // coordinates can be used unchanged.
    SvgWriter svg(width, height, "0 0 " + width + " " + height);
    svg.TextElement("title", {}, text(comparisonTitle(m_comparison)));
    QStringList description;
    // Takes the entries whole, since m_legend holds them already broken into lines.
    for (const LegendEntry& entry : comparisonLegend(m_comparison))
        description << entry.text;
    svg.TextElement("desc", {}, text(description.join(u'\n')));
    svg.EmptyElement("rect",
                     {{"width", width}, {"height", height}, {"fill", color(m_colors.background)}});

    // SVG paints in document order, so keeping the order of m_shapes keeps short strokes and loops
    // on top.
    for (const Shape& shape : m_shapes) {
        const QColor stroke = shape.side ? m_colors.of(*shape.side) : m_colors.rings;
        const std::string strokeWidth = std::to_string(shape.side ? ElementPenWidth : 1);
        if (shape.circle) {
            const QColor fill = shape.side ? stroke : m_colors.ringFill;
            svg.EmptyElement("circle", {{"cx", number(pixelsFromTwips(qreal(shape.a)))},
                                        {"cy", number(pixelsFromTwips(qreal(shape.b)))},
                                        {"r", number(pixelsFromTwips(qreal(shape.c)))},
                                        {"fill", shape.filled ? color(fill) : "none"},
                                        {"stroke", color(stroke)},
                                        {"stroke-width", strokeWidth}});
        } else {
            svg.EmptyElement("line", {{"x1", number(pixelsFromTwips(qreal(shape.a)))},
                                      {"y1", number(pixelsFromTwips(qreal(shape.b)))},
                                      {"x2", number(pixelsFromTwips(qreal(shape.c)))},
                                      {"y2", number(pixelsFromTwips(qreal(shape.d)))},
                                      {"stroke-linecap", "round"},
                                      {"stroke", color(stroke)},
                                      {"stroke-width", strokeWidth}});
        }
    }

    const QFontMetricsF metrics(m_font);
    const std::string family = m_font.family().toStdString();
    // pixelSize is -1 for a font set in points; its size is then converted at 96 pixels to 72
    // points, so 9 points become 12 pixels.
    const std::string fontSize =
        number(m_font.pixelSize() > 0 ? qreal(m_font.pixelSize()) : m_font.pointSizeF() * 96 / 72);
    // Each wrapped line is a text element at its computed baseline, so the viewer need not break
    // lines itself.
    for (const LegendLine& line : m_legend) {
        if (line.first) {
            svg.EmptyElement("rect", {{"x", std::to_string(LegendMargin)},
                                      {"y", number(line.y - metrics.ascent() + 1)},
                                      {"width", std::to_string(SampleSide)},
                                      {"height", std::to_string(SampleSide)},
                                      {"fill", color(m_colors.of(line.side))}});
        }
        svg.TextElement("text",
                        {{"x", std::to_string(LegendTextLeft)},
                         {"y", number(line.y)},
                         {"font-family", family},
                         {"font-size", fontSize},
                         {"fill", color(m_colors.rings)},
                         {"xml:space", "preserve"}},
                        text(line.text));
    }
    const std::string document = svg.Finish();
    return writeAll(device, document.data(), qint64(document.size()));
}

std::optional<QString> ComparisonPicture::writePdf(QIODevice& device) const {
    QPdfWriter pdf(&device);
    constexpr int Dpi = 96; // one device pixel per picture pixel
    pdf.setResolution(Dpi);
    // Without margins the painter's origin is the corner of the page and the picture fills it
    // exactly.
    pdf.setPageMargins({});
    // Page sizes are in points: a picture of 480 × 600 pixels makes a page of 360 × 450. The exact
    // match keeps a size close to a standard format from being replaced by it.
    pdf.setPageSize(
        QPageSize(QSizeF(m_size) * 72.0 / Dpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setTitle(comparisonTitle(m_comparison));
    pdf.setCreator(QStringLiteral("TORMELA"));
    QPainter painter;
    // The reason is asked of the device underneath, which the PDF writer writes to.
    if (!painter.begin(&pdf))
        return device.errorString();
    paint(painter);
    if (!painter.end())
        return device.errorString();
    return std::nullopt;
}

} // namespace tormela::gui
