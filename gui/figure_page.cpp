// The figure on a page, for PDF files and printers.
#include "gui/figure_page.h"

#include "gui/figure_export.h"
#include "gui/fonts.h"
#include "gui/gui_texts.h"
#include "gui/pdf_file.h"
#include "gui/twips.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>

namespace tormela::gui {
namespace {

constexpr qreal FigureTopMm = 70; // below the title, the inputs and the captions
constexpr qreal MillimetresPerInch = 25.4;

} // namespace

// Keeps a reference to the painter, which must outlive the surface.
PainterSurface::PainterSurface(QPainter& painter, const QRectF& target, QColor drawing, QColor fill)
    : m_painter(painter), m_target(target), m_drawing(std::move(drawing)), m_fill(std::move(fill)) {
}

// Canvas twips to device units, from the target's top left corner. The scale comes from the width
// alone and serves both axes, so the target has to be square, as figureRectOnPage() makes it.
QPointF PainterSurface::map(float x, float y) const {
    const qreal scale = m_target.width() / CanvasSideTwips;
    return m_target.topLeft() + QPointF(x * scale, y * scale);
}

void PainterSurface::Circle(float centreX, float centreY, float radius) {
    const qreal scale = m_target.width() / CanvasSideTwips;
    // The width in pixels becomes twips and then device units, so lines thicken with the figure
    // and keep the canvas's proportions.
    m_painter.setPen(QPen(m_drawing, DrawWidth() * TwipsPerPixel * scale));
    m_painter.setBrush(m_fillStyle == FillStyle::Solid ? QBrush(m_fill) : QBrush(Qt::NoBrush));
    m_painter.drawEllipse(map(centreX, centreY), radius * scale, radius * scale);
}

void PainterSurface::Line(float firstX, float firstY, float secondX, float secondY) {
    const qreal scale = m_target.width() / CanvasSideTwips;
    m_painter.setPen(QPen(m_drawing, DrawWidth() * TwipsPerPixel * scale));
    m_painter.drawLine(map(firstX, firstY), map(secondX, secondY));
}

QRectF figureRectOnPage(const QSizeF& printableSizeMm) {
    // A printable area of 190 by 277 mm leaves 207 mm below the texts, so the side is 190. On 277
    // by 190 it is 120, with 78.5 mm free on either side. A page lower than 70 mm gives a side of
    // 0, not a negative one.
    const qreal side =
        qMax<qreal>(0, qMin(printableSizeMm.width(), printableSizeMm.height() - FigureTopMm));
    return {(printableSizeMm.width() - side) / 2, FigureTopMm, side, side};
}

std::optional<QString> paintFigurePage(QPagedPaintDevice& device, const Figure& figure) {
    QPainter painter;
    if (!painter.begin(&device))
        return pageNotPaintedReason();
    if (auto error = paintFigurePage(painter, device, figure))
        return error;
    // Finishing can fail after all drawing went well, so its result is tested as well.
    if (!painter.end())
        return pageNotPaintedReason();
    return std::nullopt;
}

std::optional<QString> paintFigurePage(QPainter& painter, QPagedPaintDevice& device,
                                       const Figure& figure) {
    painter.save();
    // Restores the caller's painter state on every way out, as the pen, brush, font and hint are
    // all changed below.
    const auto restore = qScopeGuard([&] { painter.restore(); });
    painter.setRenderHint(QPainter::Antialiasing);
    // Device units in a millimetre; the layout is worked out in millimetres and multiplied by
    // this.
    const qreal perMm = device.logicalDpiX() / MillimetresPerInch;
    const QSizeF printableMm(device.width() / perMm, device.height() / perMm);
    const QRectF figureMm = figureRectOnPage(printableMm);
    const QRectF figureRect(figureMm.topLeft() * perMm, figureMm.size() * perMm);

    // The figure in black on the paper, framed like the canvas; each element once.
    PainterSurface surface(painter, figureRect, Qt::black, Qt::black);
    DrawFigureElements(figure, surface);
    // The surface may leave its solid black brush set, and the frame would then be filled over the
    // figure.
    painter.setBrush(Qt::NoBrush);
    // As wide as one canvas pixel at the figure's scale.
    painter.setPen(QPen(Qt::black, figureRect.width() / CanvasSideTwips * TwipsPerPixel));
    painter.drawRect(figureRect);
    const RenderResult built = renderResult(figure);
    const Person person = personOf(figure);

    // The texts, each on one line, cut where the page ends.
    QFont font(installedFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(14);
    font.setBold(true);
    qreal top = 0;
    const qreal width = device.width();
    // Takes font and top by reference: changes to the font between calls apply to the next line,
    // and each call moves top down.
    auto line = [&](const QString& text) {
        painter.setFont(font);
        // Measured for the device, not the screen, so the cut and the spacing fit the page's
        // resolution.
        const QFontMetricsF metrics(font, &device);
        // Cutting to 2000 units first keeps a huge name from being measured whole.
        const QString shown = metrics.elidedText(text.left(2000), Qt::ElideRight, width);
        // drawText() places the baseline, so the ascent is added to keep the letters below top.
        painter.drawText(QPointF(0, top + metrics.ascent()), shown);
        top += metrics.lineSpacing() * 1.2;
    };
    line(figureTitle(person.date, person.name, person.patronymic, person.surname));
    top += 2 * perMm;
    font.setPointSizeF(11);
    font.setBold(false);
    QStringList details =
        figureDetails(person.date, person.name, person.patronymic, person.surname, QString())
            .split(u'\n');
    details.removeLast(); // the digits line: the captions below say it better
    for (const QString& text : details)
        line(text);
    top += 2 * perMm;
    font.setBold(true);
    line(pageDateCaptionLine(built.dateCaption));
    line(pageNamesCaptionLine(built.namesCaption));
    return std::nullopt;
}

std::optional<QString> writeFigurePdf(const QString& path, const Figure& figure) {
    const Person person = personOf(figure);
    return writePdfFile(path, a4PageLayout(),
                        figureTitle(person.date, person.name, person.patronymic, person.surname),
                        [&](QPagedPaintDevice& device) { return paintFigurePage(device, figure); });
}

} // namespace tormela::gui
