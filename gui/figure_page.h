// The figure on a page: the inputs and both captions as text, the figure as vectors. The
// window's PDF files and its printouts are this one page.
#pragma once

#include "core/drawing_surface.h"
#include "core/figure.h"
#include "gui/person.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace tormela::gui {

// Draws the figure's elements as vectors on a painter, twips mapped onto a square.
class PainterSurface : public DrawingSurface {
public:
    // target: the square the canvas's 9015 twips fill, in the painter's coordinates.
    PainterSurface(QPainter& painter, const QRectF& target, QColor drawing, QColor fill);

    void Cls() override {}
    void SetFillStyle(FillStyle style) override { m_fillStyle = style; }
    std::int16_t DrawWidth() const override { return 1; }
    void Circle(float centreX, float centreY, float radius) override;
    void Line(float firstX, float firstY, float secondX, float secondY) override;

private:
    QPointF map(float x, float y) const;

    QPainter& m_painter;
    QRectF m_target;
    QColor m_drawing, m_fill;
    FillStyle m_fillStyle = FillStyle::Transparent;
};

// The margin on every side of the page, in millimetres, for PDF files and printers alike.
inline constexpr qreal PageMarginMm = 20;

// Where the figure stands on a page whose printable area (within the margins) has this
// size, in millimetres from the area's top-left corner.
QRectF figureRectOnPage(const QSizeF& printableSizeMm);

// Paints the page on a device that is not yet painted on. Returns the reason of a failure.
std::optional<QString> paintFigurePage(QPagedPaintDevice& device, const Figure& figure);
// The same page with a painter already painting on the device, as the first of several.
std::optional<QString> paintFigurePage(QPainter& painter, QPagedPaintDevice& device,
                                       const Figure& figure);

// One A4 page as a PDF file, written atomically. Returns the reason of a failure.
std::optional<QString> writeFigurePdf(const QString& path, const Figure& figure);

} // namespace tormela::gui
