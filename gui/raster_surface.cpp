// The figure's drawing surface on a retained image.
#include "gui/raster_surface.h"

#include "gui/system_colors.h"
#include "gui/twips.h"

#include <QPainter>

namespace tormela::gui {

// Paints circles and lines given in twips onto one retained image, which comes into being only
// when a call first needs it. The constructor just records size, colours and ratio; drawing,
// clearing and reading all reach the pixels through ensureImage. Each drawing call opens its own
// QPainter and closes it on return, so no painter is active on the image between calls.
RasterSurface::RasterSurface(QSize size, Colors colors, qreal devicePixelRatio)
    : m_size(size), m_colors(std::move(colors)), m_devicePixelRatio(devicePixelRatio) {}

QImage& RasterSurface::ensureImage() const {
    if (m_image.isNull()) {
        // A 100 by 100 surface at ratio 1.5 gets 150 by 150 pixels; the ratio set next lets
        // painters keep using device-independent coordinates.
        m_image = QImage(m_size * m_devicePixelRatio, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(m_devicePixelRatio);
        m_image.fill(m_colors.background);
    }
    return m_image;
}

const QImage& RasterSurface::image() const {
    return ensureImage();
}

void RasterSurface::Cls() {
    ensureImage().fill(m_colors.background);
}

QPen RasterSurface::pen() const {
    return QPen(m_colors.drawing, m_drawWidth);
}

void RasterSurface::Circle(float centreX, float centreY, float radius) {
    QPainter painter(&ensureImage());
    painter.setPen(pen());
    painter.setBrush(m_fillStyle == FillStyle::Solid ? QBrush(m_colors.fill) : QBrush(Qt::NoBrush));
    const qreal r = pixelsFromTwips(qreal(radius));
    painter.drawEllipse(pointFromTwips(centreX, centreY), r, r);
}

void RasterSurface::Line(float firstX, float firstY, float secondX, float secondY) {
    QPainter painter(&ensureImage());
    painter.setPen(pen());
    painter.drawLine(pointFromTwips(firstX, firstY), pointFromTwips(secondX, secondY));
}

void RasterSurface::resize(QSize size) {
    if (size == m_size)
        return;
    // This shared copy keeps the old pixels while m_image is reset. The new size must be stored
    // before ensureImage runs, as it allocates from m_size.
    const QImage previous = m_image;
    m_size = size;
    m_image = QImage();
    if (!previous.isNull()) {
        QPainter painter(&ensureImage());
        painter.drawImage(0, 0, previous);
    }
}

void RasterSurface::drawImage(const QImage& picture) {
    QPainter painter(&ensureImage());
    painter.drawImage(0, 0, picture);
}

RasterSurface::Colors canvasColors() {
    return {systemColor(SystemColor::ButtonFace), systemColor(SystemColor::ButtonText)};
}

} // namespace tormela::gui
