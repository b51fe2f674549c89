// Picture1: the canvas widget, drawing into a retained image that every repaint shows.
#include "widgets/canvas.h"

#include "gui/twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace tormela::widgets {

Canvas::Canvas(QWidget* parent)
    : QWidget(parent), m_surface(gui::canvasPixelSize(), gui::canvasColors(), devicePixelRatioF()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::Cls() {
    m_surface.Cls();
    changed();
}

void Canvas::Circle(float centreX, float centreY, float radius) {
    m_surface.Circle(centreX, centreY, radius);
    changed();
}

void Canvas::Line(float firstX, float firstY, float secondX, float secondY) {
    m_surface.Line(firstX, firstY, secondX, secondY);
    changed();
}

void Canvas::resizeCanvas(QSize size) {
    m_surface.resize(size);
    resize(size);
    changed();
}

void Canvas::drawImage(const QImage& picture) {
    m_surface.drawImage(picture);
    changed();
}

void Canvas::changed() {
    // One repaint request per frame: a Build may draw a million elements before it.
    if (!m_updateRequested) {
        m_updateRequested = true;
        update();
    }
}

void Canvas::paintEvent(QPaintEvent* event) {
    m_updateRequested = false;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (m_surface.hasImage())
        painter.drawImage(QPoint(0, 0), m_surface.image());
    else
        painter.fillRect(rect(), m_surface.colors().background);
    // The fixed single border with its sunken three-dimensional look, as Windows draws it:
    // two pixels, shadow then dark shadow at the top and left, highlight then light at the
    // bottom and right. It lies over the image's edge, where the figure never reaches.
    qDrawWinPanel(&painter, rect(), palette(), true);
}

} // namespace tormela::widgets
