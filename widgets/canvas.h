// Picture1: the canvas widget, drawing into a retained image that every repaint shows.
#pragma once

#include "gui/raster_surface.h"

#include <QWidget>

namespace tormela::widgets {

class Canvas : public QWidget, public DrawingSurface {
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    void Cls() override;
    void SetFillStyle(FillStyle style) override { m_surface.SetFillStyle(style); }
    std::int16_t DrawWidth() const override { return m_surface.DrawWidth(); }
    bool MayDrawEachPairOnce() const override { return m_surface.MayDrawEachPairOnce(); }
    void Circle(float centreX, float centreY, float radius) override;
    void Line(float firstX, float firstY, float secondX, float secondY) override;

    // The drawing is always retained. A new outer size; the retained image follows it.
    void resizeCanvas(QSize size);
    // Copies a picture onto the retained image from its top-left corner.
    void drawImage(const QImage& picture);
    const QImage& image() const { return m_surface.image(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    gui::RasterSurface m_surface;
    bool m_updateRequested = false;
};

} // namespace tormela::widgets
