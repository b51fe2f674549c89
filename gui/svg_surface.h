// A drawing surface that keeps one SVG element per drawing operation, in twips.
#pragma once

#include "core/drawing_surface.h"
#include "gui/raster_surface.h"

#include <QString>

#include <vector>

class QIODevice;

namespace tormela::gui {

class SvgSurface : public DrawingSurface {
public:
    explicit SvgSurface(RasterSurface::Colors colors) : m_colors(std::move(colors)) {}

    // Cls starts the picture again from the background.
    void Cls() override { m_elements.clear(); }
    void SetFillStyle(FillStyle style) override { m_fillStyle = style; }
    std::int16_t DrawWidth() const override { return m_drawWidth; }
    void Circle(float centreX, float centreY, float radius) override;
    void Line(float firstX, float firstY, float secondX, float secondY) override;

    // The document: background, then the elements in the order drawn. The title and
    // description say whose figure it is.
    bool write(QIODevice& device, const QString& title, const QString& description) const;

private:
    struct Element {
        bool circle;
        float a, b, c, d; // circle: cx, cy, r; line: x1, y1, x2, y2
        bool filled;
    };

    RasterSurface::Colors m_colors;
    std::int16_t m_drawWidth = 1;
    FillStyle m_fillStyle = FillStyle::Transparent;
    std::vector<Element> m_elements;
};

// Text with the characters that XML 1.0 cannot carry replaced by U+FFFD.
QString xmlSafeText(const QString& text);

} // namespace tormela::gui
