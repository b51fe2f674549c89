// The figure's drawing surface on a retained image, shared by the window's canvas and
// the renderer so that both give the same pixels.
// Drawing is opaque, without antialiasing and repeatable.
#pragma once

#include "core/drawing_surface.h"

#include <QColor>
#include <QImage>
#include <QPen>

namespace tormela::gui {

class RasterSurface : public DrawingSurface {
public:
    struct Colors {
        QColor background; // button face
        QColor drawing;    // button text
        QColor fill = Qt::black;
    };

    // size in device-independent pixels; the image holds size × devicePixelRatio pixels.
    RasterSurface(QSize size, Colors colors, qreal devicePixelRatio = 1.0);

    void Cls() override;
    void SetFillStyle(FillStyle style) override { m_fillStyle = style; }
    std::int16_t DrawWidth() const override { return m_drawWidth; }
    bool MayDrawEachPairOnce() const override { return true; }
    void Circle(float centreX, float centreY, float radius) override;
    void Line(float firstX, float firstY, float secondX, float secondY) override;

    // A new size; what was drawn stays at the top-left, the rest is background.
    void resize(QSize size);
    // Copies a picture onto the image from its top-left corner.
    void drawImage(const QImage& picture);

    QSize size() const { return m_size; }
    const Colors& colors() const { return m_colors; }
    // The retained image, allocated on first use.
    const QImage& image() const;
    // False until something is drawn: a blank canvas needs no image.
    bool hasImage() const { return !m_image.isNull(); }

private:
    QImage& ensureImage() const;
    QPen pen() const;

    QSize m_size;
    Colors m_colors;
    qreal m_devicePixelRatio;
    std::int16_t m_drawWidth = 1;
    FillStyle m_fillStyle = FillStyle::Transparent;
    mutable QImage m_image;
};

// The canvas's colours as the window shows them, from the application palette.
RasterSurface::Colors canvasColors();

} // namespace tormela::gui
