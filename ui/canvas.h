// Picture1: the canvas widget, drawing into a retained image that every repaint shows.
#pragma once

#include "raster_surface.h"

#include <QWidget>

namespace tormela::ui {

class Canvas : public QWidget, public DrawingSurface {
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    void Cls() override;
    void SetFillStyle(FillStyle style) override { m_surface.SetFillStyle(style); }
    std::int16_t DrawWidth() const override { return m_surface.DrawWidth(); }
    bool DrawsOpaquely() const override { return m_surface.DrawsOpaquely(); }
    void Circle(float centreX, float centreY, float radius) override;
    void Line(float firstX, float firstY, float secondX, float secondY) override;

    // The drawing is always retained. A new outer size; the retained image follows it.
    void resizeCanvas(QSize size);
    // Copies a picture onto the retained image from its top-left corner.
    void drawImage(const QImage& picture);
    const QImage& image() const { return m_surface.image(); }

    static RasterSurface::Colors canvasColors();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    RasterSurface m_surface;
    bool m_updateRequested = false;
};

} // namespace tormela::ui
